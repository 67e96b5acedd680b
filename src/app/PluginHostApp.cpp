#include "app/PluginHostApp.h"
#include "app/StripWindowCheck.h"
#include "app/WindowCheckChannel.h"
#include "config/ModalRunner.h"
#include "uiframe/ModalWindows.h"
#include "uiframe/SkinableComponentRegistry.h"
#include "config/SkinManager.h"
#include "app/StandaloneFilterWindow.h"
#include "config/AppProperties.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsFile.h"
#include "config/SettingsManager.h"
#include "controlstrip/TunerDisplayComponent.h"
#include "device/link/MidiManager.h"
#include "device/link/MidiMergeThreadHost.h"
#include "document/EngineGridCells.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "platform/KeyboardState.h"
#include "platform/StartupTimes.h"
#include "platform/WindowEventWake.h"
#include "platform/dsp/Denormals.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <iostream>

bool PluginHostApp::initialised = false;
bool PluginHostApp::settingsResetRequested = false;
juce::File PluginHostApp::resetSettingsPath;
PluginHostApp::ResetOutcome PluginHostApp::lastResetOutcome = PluginHostApp::ResetOutcome::none;

PluginHostApp::PluginHostApp() = default;
PluginHostApp::~PluginHostApp() = default;

const juce::String PluginHostApp::getApplicationVersion()
{
    return juce::StringArray { juce::String (1), juce::String (0), juce::String (196) }.joinIntoString (".");
}

void PluginHostApp::initialise (const juce::String&)
{
    platform::enableFlushToZero();

    // Before anything could ask: the settings' and the skin's troubles at start are told in
    // real windows from here on.
    ModalWindows::install();
    // No click or key may wait unread in the X library's queue while the program waits for it.
    platform::startWindowEventWake();

    settingsResetRequested = false;
    initialised = true;

    platform::startup::mark ("application: started");
    SettingsFile::setUp();

    // A windowed check's questions are answered from here on, through the first-start windows too.
    checkChannel = WindowCheckChannel::startIfAsked ([this] { return stateReport(); }, [this] { systemRequestedQuit(); });

    // The window's construction builds the whole editor before it returns; it is not shown yet.
    mainWindow = std::make_unique<StandaloneFilterWindow> ("Orvo-Edit", juce::Colours::black);
    platform::startup::mark ("application: main window built");

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget (this);

    if (platform::isShiftKeyDownNow() && offerSettingsReset())
        return;

    mainWindow->setVisible (true);
    platform::startup::mark ("application: main window shown");
    StripWindowCheck::reportStartup (*mainWindow);
    scheduleTestQuitIfAsked();
}

bool PluginHostApp::offerSettingsReset()
{
    if (! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Reset Orvo-Edit?",
                                     "Are you sure you want to reset all Orvo-Edit settings?"))
        return false;

    // The file to delete is the one the properties object really uses: on Linux the framework
    // keeps it elsewhere than a path rebuilt by hand would say.
    settingsResetRequested = true;
    if (auto* settings = AppProperties::getInstance()->getUserSettings())
        resetSettingsPath = settings->getFile();

    ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Orvo-Edit Settings Have Been Reset!",
                              "Please restart the application normally.  The application will now quit.");
    quit();
    return true;
}

juce::String PluginHostApp::stateReport() const
{
    juce::String report;
    // The document's audio blocks: the count rises while the internal clock drives it.
    if (auto* document = mainWindow != nullptr ? mainWindow->getFilter() : nullptr)
        report << "Orvo-Edit: audio blocks processed " << juce::String (document->getProcessedBlockCount()) << "\n";
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        report << "Orvo-Edit: status line \"" << statusLineText << "\", version probes " << midi->getProbeCount() << "\n";

    // How often input or other window events had been left waiting unread (and were woken).
    report << "Orvo-Edit: window events woken " << platform::windowEventWakes() << "\n";
    // What the main window's title bar drew beside its title at its latest paint.
    report << "Orvo-Edit: title bar message \"" << Wyn_LookAndFeel::getLastTitleBarMessage() << "\"\n";
    // The skin the editor is drawn with: the file of the chosen skin, or the built-in one.
    if (auto* skins = SkinManager::getInstanceWithoutCreating())
        report << "Orvo-Edit: skin \"" << (skins->isUsingBuiltInSkin() ? juce::String ("built-in") : skins->getFile().getFileName())
               << "\"\n";

    // The preset the editor holds: its source, number and name, the blocks the engine placed
    // from it, how many of them the signal-chain model shows, and whether it is marked edited.
    if (auto* presets = PresetManager::getInstanceWithoutCreating())
    {
        juce::StringArray blocks;
        int shown = 0;
        const EngineGridCells engine (DefaultProfile.load());
        auto* grid = GridFilterGraph::getInstanceWithoutCreating();
        for (int c = 0; c < EngineGridCells::numCells; ++c)
        {
            const auto cell = engine.readCell (c);
            if (! cell.occupied || cell.effectId >= EngineGridCells::firstShuntId)
                continue;
            blocks.add (juce::String (cell.effectId));
            shown += grid != nullptr && grid->getBlockIdOfEffect (cell.effectId) >= 0 ? 1 : 0;
        }
        report << "Orvo-Edit: preset source " << presets->getSourceType() << ", preset " << presets->getCurrentPresetNumber()
               << " \"" << presets->getCurrentPresetName() << "\", engine blocks [" << blocks.joinIntoString (" ")
               << "], grid shows " << shown << ", edited " << (presets->isPresetEdited() ? 1 : 0) << "\n";

        // The engine's cables as the preset's bytes hold them: each effect outside the first
        // column with its cell's input mask, "effect@cell:mask".
        juce::StringArray inputs;
        for (int c = 4; c < EngineGridCells::numCells; ++c)
        {
            const auto cell = engine.readCell (c);
            if (cell.occupied && cell.effectId < EngineGridCells::firstShuntId)
                inputs.add (juce::String (cell.effectId) + "@" + juce::String (c) + ":" + juce::String (cell.inputMask));
        }
        report << "Orvo-Edit: engine inputs [" << inputs.joinIntoString (" ") << "]\n";
    }
    if (mainWindow != nullptr)
        report << StripWindowCheck::describeStrip (*mainWindow);

    // What the tuner display holds from the processor's tuner messages, while it is shown.
    if (mainWindow != nullptr)
        if (auto* display = TunerDisplayComponent::findShownIn (*mainWindow))
        {
            if (! display->isShowingNote())
                report << "Orvo-Edit: tuner shows no note\n";
            else
                report << "Orvo-Edit: tuner note " << display->getNote() << ", string " << display->getStringIndex()
                       << ", cents " << juce::roundToInt (display->getCents()) << "\n";
        }
    return report;
}

void PluginHostApp::scheduleTestQuitIfAsked()
{
    // The start-up bench quits by itself once the editor is drawn; this only ends a start that
    // never gets there.
    const auto quitAfter = juce::SystemStats::getEnvironmentVariable ("ORVO_QUIT_AFTER_MS", {});
    if (quitAfter.isNotEmpty())
        juce::Timer::callAfterDelay (juce::jmax (2, quitAfter.getIntValue()), [this] { systemRequestedQuit(); });
}

void PluginHostApp::shutdown()
{
    if (! initialised)
        return;

    // Stops the device link and the clock, saves the window bounds, "audioSetup" and
    // "filterState", and deletes the document, the device manager and the editor.
    checkChannel = nullptr;
    mainWindow = nullptr;

    // A fade still under way when the loop stopped (the manager's grid preview fading as a
    // message box took the keyboard, or faded by its list's deletion just above) keeps a window
    // of its own on the desktop, which the framework would delete only after it has closed the
    // display: it goes now, while the display is open.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    platform::stopWindowEventWake();

    // A windowed check reads from the output that quitting stopped the device link.
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_CHECK_DIR", {}).isNotEmpty())
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        auto* merge = MidiMergeThreadHost::getInstanceWithoutCreating();
        bool merging = false;
        for (int i = 0; merge != nullptr && i < merge->getNumThreads(); ++i)
            merging = merging || merge->getThread (i)->isMerging();
        std::cout << "Orvo-Edit: at quit the MIDI manager " << (midi != nullptr && midi->isRunning() ? "runs" : "is stopped")
                  << ", merge threads " << (merge != nullptr ? merge->getNumThreads() : 0) << (merging ? " merging" : " stopped")
                  << std::endl;
    }

    // Every window is gone: nothing draws with the look-and-feel any more.
    Wyn_LookAndFeel::deleteGlobal();

    AppProperties::getInstance()->closeFiles();

    // From here on no skinnable object can register any more.
    SkinableComponentRegistry::deleteInstance();

    commandManager = nullptr;

    lastResetOutcome = ResetOutcome::none;
    if (settingsResetRequested)
    {
        // The settings manager writes every setting as it goes; the file is deleted after it.
        SettingsManager::deleteInstance();

        // The managers the framework deletes next still write settings as they go (the preset
        // manager its start-up source), and so would the properties object when it closes:
        // from here on nothing may bring the old settings back.
        SettingsFile::stopWriting();

        if (! resetSettingsPath.existsAsFile())
            lastResetOutcome = ResetOutcome::alreadyAbsent;
        else if (resetSettingsPath.deleteFile() && ! resetSettingsPath.exists())
            lastResetOutcome = ResetOutcome::deleted;
        else
        {
            lastResetOutcome = ResetOutcome::couldNotDelete;
            std::cerr << "Orvo-Edit: the settings file could not be deleted: "
                      << resetSettingsPath.getFullPathName() << std::endl;
        }
    }

    // The framework deletes the remaining managers next, the most recently made first; the
    // signal-chain model, made with the grid, is the latest of them.
    GridFilterGraph::deleteInstance();
}
