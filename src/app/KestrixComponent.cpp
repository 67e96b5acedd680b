#include "app/KestrixComponent.h"
#include "app/CustomSplash.h"
#include "app/ProgramWiring.h"
#include "uiframe/SkinableComponentRegistry.h"
#include "app/StandaloneFilterWindow.h"
#include "device/ports/TimerThread.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "library/PresetCSV.h"
#include "config/AppProperties.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsFile.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsManager.h"
#include "config/SkinManager.h"
#include "config/WorkspaceFolder.h"
#include "config/ModalRunner.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/TunerComponent.h"
#include "device/link/MidiManager.h"
#include "device/link/MidiMergeThreadHost.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "dialogs/WorkspaceTabComponent.h"
#include "document/KestrixFilter.h"
#include "editor/EffectsComponent.h"
#include "grid/GridComponent.h"
#include "mdi/MDICursorManager.h"
#include "platform/StartupTimes.h"
#include "widgets/Wyn_LookAndFeel.h"

KestrixComponent::KestrixComponent (KestrixFilter& documentToEdit)
    : juce::AudioProcessorEditor (documentToEdit), document (documentToEdit),
      deviceManager (documentToEdit.getDeviceManager())
{
    setName ("KestrixComponent");
    build();
}

KestrixComponent::~KestrixComponent()
{
    // The selector bar listens to the strip and the grid: it goes before them.
    effects.reset();
    controlStrip.reset();
    grid.reset();
    tuner.reset();
    PresetCSV::deleteInstance();

    if (installedWiring)
        ProgramWiring::uninstall();
}

void KestrixComponent::build()
{
    using platform::startup::mark;
    width = editorWidth;
    height = expandedHeight;

    // The same storage parameters as the application object's; a second call changes nothing.
    SettingsFile::setUp();

    settingsManager = SettingsManager::getInstance();
    if (settingsManager != nullptr)
        settingsManager->loadSettings();
    mark ("editor: settings loaded");

    // What went wrong with the settings is said once, before anything else is asked. With
    // settings that cannot be saved, a workspace chosen now would be forgotten at quit and asked
    // for again at every start: the default workspace serves instead, and the notice says so.
    const bool settingsCanBeSaved = SettingsFile::canBeSaved();
    for (const auto& notice : SettingsFile::takeNotices())
    {
        auto message = notice.message;
        if (! settingsCanBeSaved && defaultWorkspaceFolder.isEmpty() && notice.kind == SettingsFile::Notice::Kind::cannotSave)
            message << " The default workspace \"" << WorkspaceFolder::getDefaultWorkspaceFolder().getFullPathName()
                    << "\" is used.";
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, notice.title, message);
    }

    // First start: with no workspace stored the user chooses one (and the model) before anything
    // else is built. Whatever it chose, an empty setting means the default workspace, and the
    // source folders and the library databases made below point into the workspace in use: its
    // folders must exist first.
    const bool workspaceChosenBefore = ! defaultWorkspaceFolder.isEmpty();
    if (defaultWorkspaceFolder.isEmpty() && settingsCanBeSaved)
    {
        // The window draws with the program's look, its keyboard ring among it, although no
        // skin is read yet (the ring then has the look's own accent); the look reads the skin
        // once it is loaded below.
        Wyn_LookAndFeel::installGlobal();
        WorkspaceTabComponent::showFirstStartWindow();
    }
    mark ("editor: workspace known");

    // A workspace that was there and is gone (removed or moved while the program was away) is
    // made anew, empty: said once it is, or the library would seem to have lost everything.
    const auto remade = WorkspaceFolder::makeFoldersAndSayIfRemade (workspaceChosenBefore, []
    {
        if (auto* library = OMXMLParserHelper::getInstance())
            library->createLibraryFolders();
    });
    if (remade.isNotEmpty())
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Workspace Not Found...", remade);
    mark ("editor: library folders made");

    skinManager = SkinManager::getInstance();
    if (skinManager != nullptr)
        skinManager->loadDefaultSkin();
    mark ("editor: skin loaded");

    // The skinned look-and-feel, one for the program: every window and component draws with it.
    Wyn_LookAndFeel::installGlobal();
    mark ("editor: look-and-feel installed");

    CustomSplash::showSplash();
    mark ("editor: splash shown");

    // Device link: the current protocol host and the status timers, then the foot controller's
    // merge into the processor and the processor's echo to the foot controller.
    if (auto* midi = MidiManager::getInstance())
        midi->setFilter (&document);

    if (auto* merge = MidiMergeThreadHost::getInstance())
    {
        auto* ports = document.getDeviceManager();
        merge->createMergeThread ({ pedalDeviceID.load(), kestrixDeviceID.load() }, ports);
        merge->createMergeThread ({ kestrixDeviceID.load(), pedalDeviceID.load() }, ports);
    }

    if (useTimerDevice.load() != 0)
        if (auto* clock = ::TimerThread::getInstance())
            clock->startWithDeviceManager (deviceManager);
    mark ("editor: device link, merge threads, clock");

    // The configuration's model change, the engine's profile and the library's locations are
    // joined up before the first configuration loads.
    if (! ProgramWiring::isInstalled())
    {
        ProgramWiring::install();
        installedWiring = true;
    }

    // A configuration that fails to load has been reported; the editor is built anyway.
    configManager = ConfigManager::getInstance();
    if (configManager != nullptr)
        configManager->loadDefaultConfig (false);
    mark ("editor: configuration and profile loaded");

    presetManager = PresetManager::getInstance();
    if (presetManager != nullptr)
        presetManager->resetDefaultFolders (&document);
    mark ("editor: preset manager and start-up source");

    cursorManager = MDICursorManager::getInstance();
    skinRegistry = SkinableComponentRegistry::getInstance();
    assetUtilities = AssetUtilities::getInstance();
    assetManager = AssetManager::getInstance();
    mark ("editor: asset manager (library opened)");

    // The panels, rearmost first: TunerComponent (hidden), GridComponent, ControlComponent and
    // EffectsComponent, each given the document, the preset, configuration and skin managers.
    if (presetManager != nullptr && configManager != nullptr && skinManager != nullptr)
    {
        // Hidden until the strip's tuner button shows it; it reads its skin when first painted.
        tuner = std::make_unique<TunerComponent> (&document, presetManager, configManager, skinManager);
        addChildComponent (*tuner);

        grid = std::make_unique<GridComponent> (document, *presetManager, *configManager, *skinManager);
        addAndMakeVisible (*grid);
        mark ("editor: grid built");

        controlStrip = std::make_unique<ControlComponent> (document, *presetManager, *configManager, *skinManager);
        addAndMakeVisible (*controlStrip);
        mark ("editor: control strip built");

        // The strip's container is the bar's tempo broadcaster.
        effects = std::make_unique<EffectsComponent> (&document, presetManager, configManager, skinManager,
                                                      dynamic_cast<GridComponent*> (grid.get()),
                                                      dynamic_cast<juce::ActionBroadcaster*> (controlStrip.get()));
        addAndMakeVisible (*effects);
        mark ("editor: effect panel built");
    }

    setSize (width, height);
    mark ("editor: panels laid out");

    // Recalls the start-up preset. The grid's timer 1 starts at 500 ms once the grid is built.
    document.setPresetManager (presetManager);
    // A processor remembered as the source is opened now, whether or not the link's first
    // reconnection is still to come (it may have come during a question before the build); its
    // preset follows once it answers.
    if (presetManager != nullptr && presetManager->willOpenDeviceAtStartup())
        presetManager->connectToCurrentProtocol();
    mark ("editor: start-up preset recalled");
    if (auto* gridPanel = dynamic_cast<GridComponent*> (grid.get()))
        gridPanel->startTimer (1, 500);

    setTooltipsEnabled (showTooltips.load() != 0);
    mark ("editor: built");
}

KestrixComponent::Bands KestrixComponent::computeBands (int w, bool isCollapsed, bool tunerShown)
{
    Bands b;
    int y = 0;
    const int stripHeight = isCollapsed ? 64 : 128;
    b.controlStrip = { 0, y, w, stripHeight };
    y += stripHeight;

    if (tunerShown)
    {
        // The panel is 64 high: a taller band would cover the grid's top rows.
        b.tuner = { 0, y, w, 64 };
        y += 64;
    }

    const int gridHeight = isCollapsed ? 64 : 256;
    b.grid = { 0, y + 1, w, gridHeight };
    y += gridHeight + 1;

    b.effects = { 0, y + 1, w, 256 };
    b.height = (isCollapsed ? collapsedHeight : expandedHeight) + (tunerShown ? tunerExtraHeight : 0);
    return b;
}

void KestrixComponent::resized()
{
    const auto bands = computeBands (getWidth(), collapsed, ! tunerHidden);

    if (controlStrip != nullptr)  controlStrip->setBounds (bands.controlStrip);
    if (tuner != nullptr)
    {
        tuner->setBounds (bands.tuner);
        tuner->setVisible (! tunerHidden);
    }
    if (grid != nullptr)          grid->setBounds (bands.grid);
    if (effects != nullptr)
    {
        effects->setBounds (bands.effects);
        effects->resized();
    }
}

void KestrixComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (! painted)
    {
        painted = true;
        platform::startup::mark ("editor: first paint");
    }
}

void KestrixComponent::setTunerHidden (bool shouldBeHidden)
{
    tunerHidden = shouldBeHidden;
    setCollapsed (collapsed);
    resizeWindowToEditor (true);
}

void KestrixComponent::setCollapsed (bool shouldBeCollapsed)
{
    collapsed = shouldBeCollapsed;
    // ControlComponent::setCollapsed and GridComponent::setCollapsed follow the flag.
    if (auto* strip = dynamic_cast<ControlComponent*> (controlStrip.get()))
        strip->setCollapsed (collapsed);
    if (auto* gridPanel = dynamic_cast<GridComponent*> (grid.get()))
        gridPanel->setCollapsed (collapsed);
    height = (collapsed ? collapsedHeight : expandedHeight) + (tunerHidden ? 0 : tunerExtraHeight);
    setSize (width, height);
}

void KestrixComponent::resizeWindowToEditor (bool applyScale)
{
    // An editor shown outside a main window (tests, a host) has no window to fit.
    if (mainWindow != nullptr)
        mainWindow->resizeToEditor (applyScale);
}

juce::Component* KestrixComponent::getMainWindowComponent() const noexcept
{
    return mainWindow;
}

void KestrixComponent::setTooltipsEnabled (bool enabled)
{
    if (! enabled)
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, 700);
}

void KestrixComponent::timerCallback()
{
    // Never started: it would stop and recall preset 1 (PresetManager::recallPreset (1, -1)).
    stopTimer();
}
