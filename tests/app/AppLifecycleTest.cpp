#include "app/KestrixComponent.h"
#include "config/ModalRunner.h"
#include "app/PluginHostApp.h"
#include "app/ProgramWiring.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/ProfileManager.h"
#include "uiframe/SkinableComponentRegistry.h"
#include "app/StandaloneFilterWindow.h"
#include "device/ports/TimerThread.h"
#include "uiframe/iSkinableComponent.h"
#include "config/AppProperties.h"
#include "config/SettingsFile.h"
#include "config/SettingsManager.h"
#include "config/WorkspaceFolder.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "device/link/MidiManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "mdi/MDICursorManager.h"
#include "platform/KeyboardState.h"
#include "support/TempFolder.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>
#include <iostream>

/*  The application object's start-up and shut-down change process-wide singletons for good, so
    each scenario runs whole in a process of its own and reports through its exit code.        */
namespace
{
    struct Checks
    {
        bool ok = true;
        void operator() (bool condition, const char* what)
        {
            if (! condition)
            {
                std::cerr << "check failed: " << what << std::endl;
                ok = false;
            }
        }
    };

    struct NoSkinComponent : iSkinableComponent
    {
        void applySkin() override {}
    };

    // A fresh home folder of the scenario's own, so the start is a first start: no settings, no
    // workspace. The skin comes from the built program's folder, which CTest names in
    // ORVO_PROGRAM_DIR.
    // The first-start window is answered as Escape would; what the build had done by then is kept.
    struct FirstStartWindows
    {
        juce::StringArray titles;
        bool skinLoadedBefore = false;
    };

    FirstStartWindows& firstStartWindows()
    {
        static FirstStartWindows shown;
        return shown;
    }

    void prepareEnvironment (const TempFolder& temp)
    {
        setenv ("HOME", temp.child ("home").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", temp.child ("config").getFullPathName().toRawUTF8(), 1);
        ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest& r)
        {
            auto& shown = firstStartWindows();
            shown.titles.add (r.title);
            auto* skins = SkinManager::getInstanceWithoutCreating();
            shown.skinLoadedBefore = shown.skinLoadedBefore || (skins != nullptr && skins->isSkinChanged());
            return 0;
        });
    }

    // What the framework does once shutdown has returned and the application object is gone.
    void deleteRemainingSingletons (std::unique_ptr<PluginHostApp>& app)
    {
        app.reset();
        juce::DeletedAtShutdown::deleteAll();
    }

    juce::File settingsFile()
    {
        auto* settings = AppProperties::getInstance()->getUserSettings();
        return settings != nullptr ? settings->getFile() : juce::File();
    }

    int runStartWithoutShift()
    {
        TempFolder temp;
        prepareEnvironment (temp);
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        platform::setShiftKeyProbe ([] { return false; });

        Checks check;
        auto app = std::make_unique<PluginHostApp>();
        app->initialise ({});

        auto* window = app->getMainWindow();
        check (window != nullptr && window->isVisible(), "main window shown");
        check (ModalRunner::takeAskedQuestions().isEmpty(), "nothing asked");
        check (firstStartWindows().titles == juce::StringArray ("Workspace Settings..."), "first-start window shown once");
        check (! firstStartWindows().skinLoadedBefore, "first-start window shown before the skin and the splash");
        check (PluginHostApp::initialised && ! PluginHostApp::settingsResetRequested, "flags");
        check (app->getCommandManager() != nullptr, "command manager made");

        // The editor's build ran inside the window's construction, in its order.
        auto* editor = window != nullptr ? window->getEditor() : nullptr;
        check (editor != nullptr && editor->getWidth() == 1024 && editor->getHeight() == 642, "editor 1024 x 642");
        check (editor != nullptr && editor->getMainWindow() == window, "editor knows its window");
        check (SettingsManager::getInstanceWithoutCreating() != nullptr, "settings loaded");
        auto* skins = SkinManager::getInstanceWithoutCreating();
        check (skins != nullptr && skins->isSkinChanged() && skins->getSkinRoot() != nullptr, "skin loaded");
        check (MDICursorManager::getInstanceWithoutCreating() != nullptr, "cursor manager made");
        auto* config = ConfigManager::getInstanceWithoutCreating();
        check (config != nullptr && config->getConfigXml() != nullptr, "model configuration loaded");
        check (ProfileManager::getInstanceWithoutCreating() != nullptr
                   && ProfileManager::getInstanceWithoutCreating()->getProfileXml() != nullptr, "profile loaded");
        check (PresetManager::getInstanceWithoutCreating() != nullptr
                   && PresetManager::getInstanceWithoutCreating()->getPresetFolder().isNotEmpty(), "preset folders chosen");
        check (AssetUtilities::getInstanceWithoutCreating() != nullptr && AssetManager::getInstanceWithoutCreating() != nullptr,
               "asset library made");
        check (ProgramWiring::isInstalled(), "managers joined up");
        check (SkinableComponentRegistry::getInstanceWithoutCreating() != nullptr, "skin registry made");
        check (Wyn_LookAndFeel::getGlobal() != nullptr && Wyn_LookAndFeel::getGlobal()->isSkinRead()
                   && &juce::LookAndFeel::getDefaultLookAndFeel() == Wyn_LookAndFeel::getGlobal(),
               "the skinned look-and-feel read the skin and is the default");
        auto* clock = TimerThread::getInstanceWithoutCreating();
        check (clock != nullptr && clock->isPlaying(), "internal clock runs with useTimerDevice on");
        check (window != nullptr && window->getDeviceManager() != nullptr, "device manager made");

        // A first start leaves the default workspace with its library, and the library opens.
        const auto workspace = temp.child ("home").getChildFile ("Documents/Corvane Audio/Workspace");
        check (workspace.getChildFile ("OrvoEdit/Banks").isDirectory() && workspace.getChildFile ("OrvoEdit/Cabs").isDirectory()
                   && workspace.getChildFile ("Kestrix/Cabs").isDirectory() && workspace.getChildFile ("Utilities/Cache").isDirectory(),
               "default workspace made");
        if (auto* assets = AssetManager::getInstanceWithoutCreating())
            check (assets->openBankLibraryDB() != nullptr && assets->openPresetLibraryDB() != nullptr
                       && assets->openCabLibraryDB() != nullptr && assets->getBankDB (0) != nullptr,
                   "library databases open");
        if (auto* presets = PresetManager::getInstanceWithoutCreating())
            check (juce::File (presets->getPresetFolder()).isDirectory() && juce::File (presets->getCacheFolder()).isDirectory()
                       && juce::File (presets->getBankFile()).isAChildOf (workspace),
                   "source folders inside the workspace");

        // The grid panel makes the signal-chain model; the MIDI log holds a line not yet written.
        check (GridFilterGraph::getInstance() != nullptr, "signal-chain model made");
        MIDILogEnabled = 1;
        auto* midi = MidiManager::getInstance();
        const auto logFile = midi != nullptr ? midi->getLogger()->getLogFile() : juce::File();
        check (logFile != juce::File(), "the MIDI log has a file");
        if (midi != nullptr)
            midi->getLogger()->logMessage ("the last line before quitting");
        // The window made the document, streams it and took its editor from it.
        auto* document = window != nullptr ? window->getFilter() : nullptr;
        check (document != nullptr && document->getActiveEditor() == editor, "the editor is the document's");
        check (document != nullptr && document->getDeviceManager() == window->getDeviceManager(), "the document knows its device manager");
        check (window != nullptr && window->getDeviceManager()->getFilter() == document, "the device manager streams the document");
        check (MidiManager::getInstance()->getFilter() == document, "the MIDI manager serves the document");
        check (document != nullptr && document->getPresetManager() == PresetManager::getInstanceWithoutCreating(), "preset manager attached");
        const auto blocksAtStart = document != nullptr ? document->getProcessedBlockCount() : 0;
        // Bounded far above any real delay: under a sanitizer on two loaded cores the clock's
        // first blocks can take seconds to come.
        const auto blocksDue = juce::Time::getMillisecondCounter() + 120000;
        while (document != nullptr && document->getProcessedBlockCount() < blocksAtStart + 3
                && juce::Time::getMillisecondCounter() < blocksDue)
            juce::Thread::sleep (10);
        check (document != nullptr && document->getProcessedBlockCount() >= blocksAtStart + 3, "the clock drives the document's callback");

        const auto file = settingsFile();
        app->shutdown();

        check (clock != nullptr && ! clock->isPlaying(), "clock stopped at shut-down");
        check (! ProgramWiring::isInstalled(), "managers parted with the editor");
        check (Wyn_LookAndFeel::getGlobal() == nullptr
                   && dynamic_cast<Wyn_LookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) == nullptr,
               "the look-and-feel deleted after the window");
        check (SkinableComponentRegistry::getInstanceWithoutCreating() == nullptr, "registry deleted");
        {
            NoSkinComponent late;
            check (SkinableComponentRegistry::getInstanceWithoutCreating() == nullptr, "registry never made again");
        }

        check (GridFilterGraph::getInstanceWithoutCreating() == nullptr && GridFilterGraph::getInstance() == nullptr,
               "signal-chain model deleted for good");

        // The framework deletes the remaining singletons after shutdown; the settings manager
        // writes every setting as it goes, the MIDI log what it still held.
        deleteRemainingSingletons (app);
        check (MidiManager::getInstanceWithoutCreating() == nullptr, "MIDI manager deleted");
        check (logFile.loadFileAsString().contains ("the last line before quitting"), "the last MIDI log line written");
        const auto saved = file.loadFileAsString();
        check (file.existsAsFile(), "settings file written");
        check (saved.contains ("name=\"windowWidth\"") && saved.contains ("name=\"windowHeight\""), "window bounds saved");
        check (saved.contains ("name=\"MIDIBufferSize\""), "settings saved");
        check (saved.contains ("name=\"filterState\""), "document state saved");
        check (MidiManager::getInstanceWithoutCreating() == nullptr || MidiManager::getInstance()->getFilter() == nullptr,
               "no document left with the MIDI manager");
        check (saved.contains ("name=\"defaultSkinFile\" val=\"Obsidian/Obsidian.sorvy\""), "skin choice saved");
        check (PluginHostApp::lastResetOutcome == PluginHostApp::ResetOutcome::none, "nothing deleted");

        ModalRunner::setAnswerer ({});
        return check.ok ? 0 : 1;
    }

    int runStartWithShift (bool acceptReset)
    {
        TempFolder temp;
        prepareEnvironment (temp);
        ModalRunner::setAnswerer ([acceptReset] (const ModalRunner::Question& q)
                                  {
                                      return q.kind == ModalRunner::Question::Kind::okCancel ? (acceptReset ? 1 : 0) : 0;
                                  });
        platform::setShiftKeyProbe ([] { return true; });

        Checks check;
        auto app = std::make_unique<PluginHostApp>();
        app->initialise ({});

        const auto asked = ModalRunner::takeAskedQuestions();
        check (asked.size() == (acceptReset ? 2 : 1), "questions asked");
        check (asked.size() > 0 && asked[0].title == "Reset Orvo-Edit?"
                   && asked[0].message == "Are you sure you want to reset all Orvo-Edit settings?"
                   && asked[0].icon == juce::MessageBoxIconType::WarningIcon, "reset offer text");
        check (asked.size() > 0 && asked[0].cancelIsDefault, "the reset offer defaults to Cancel");
        if (acceptReset)
            check (asked.size() > 1 && asked[1].title == "Orvo-Edit Settings Have Been Reset!"
                       && asked[1].message == "Please restart the application normally.  The application will now quit.",
                   "reset confirmation text");

        auto* window = app->getMainWindow();
        check (window != nullptr && window->isVisible() == ! acceptReset, "window shown only without a reset");
        check (PluginHostApp::settingsResetRequested == acceptReset, "reset flag");

        const auto file = settingsFile();
        check (! acceptReset || PluginHostApp::resetSettingsPath == file, "the properties object's own file is the one to delete");

        // Make sure there is a file to delete.
        if (auto* settings = AppProperties::getInstance()->getUserSettings())
            settings->saveIfNeeded();
        AppProperties::getInstance()->getUserSettings()->setValue ("probe", 1);
        AppProperties::getInstance()->saveIfNeeded();
        check (file.existsAsFile(), "settings file present before shut-down");

        app->shutdown();

        if (acceptReset)
        {
            check (SettingsManager::getInstanceWithoutCreating() == nullptr, "settings manager deleted first");
            check (! file.exists(), "settings file deleted");
            check (PluginHostApp::lastResetOutcome == PluginHostApp::ResetOutcome::deleted, "deletion reported");
        }
        else
        {
            check (file.existsAsFile(), "settings file kept");
        }

        // The managers the framework deletes afterwards (the preset manager keeps its start-up
        // source) and the properties object itself must not bring the file back.
        deleteRemainingSingletons (app);
        if (acceptReset)
            check (! file.exists(), "no settings file after the program has ended");
        else
            check (file.loadFileAsString().contains ("name=\"OESmartStartupMode\""), "settings kept and written");

        ModalRunner::setAnswerer ({});
        return check.ok ? 0 : 1;
    }
}

namespace
{
    enum class SettingsTrouble { unreadableFile, unreadableState, unwritableFolder };

    // A start with a settings problem: the user is told once, in one message, before anything
    // else is asked, and the start goes on. (The two unreadable texts hung the start before.)
    int runStartWithSettingsTrouble (SettingsTrouble trouble)
    {
        TempFolder temp;
        prepareEnvironment (temp);
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        platform::setShiftKeyProbe ([] { return false; });

        const auto file = SettingsFile::makeOptions().getDefaultFile();
        const juce::String hang ("<PROPERTIES><?x?>t</PROPERTIES>");
        juce::String stateText;
        switch (trouble)
        {
            case SettingsTrouble::unreadableFile:
                file.getParentDirectory().createDirectory();
                file.replaceWithText (hang);
                break;

            case SettingsTrouble::unreadableState:
            {
                // A state block as the framework writes one, around a text that hangs its parser.
                const juce::String text ("<PLUGINSETTINGS modelNum=\"1\"><?x?>t</PLUGINSETTINGS>");
                juce::MemoryOutputStream block;
                block.writeInt (0x21324356);
                block.writeInt ((int) text.getNumBytesAsUTF8());
                block.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
                block.writeByte (0);
                stateText = block.getMemoryBlock().toBase64Encoding();
                juce::PropertiesFile settings (file, SettingsFile::makeOptions());
                settings.setValue ("filterState", stateText);
                // A workspace that is there: one that went away is a trouble of its own, told apart.
                temp.child ("workspace").createDirectory();
                settings.setValue ("defaultWorkspaceFolder", temp.child ("workspace").getFullPathName());
                settings.saveIfNeeded();
                break;
            }

            case SettingsTrouble::unwritableFolder:
                // The settings folder's parent is a file: the folder can never be made.
                temp.child ("config").createDirectory();
                temp.child ("config").getChildFile ("Corvane Audio").replaceWithText ("in the way");
                break;
        }

        Checks check;
        auto app = std::make_unique<PluginHostApp>();
        app->initialise ({});
        check (app->getMainWindow() != nullptr && app->getMainWindow()->isVisible(), "main window shown");

        const auto asked = ModalRunner::takeAskedQuestions();
        check (asked.size() == 1, "told once");
        const auto message = asked.isEmpty() ? juce::String() : asked[0].message;
        check (! asked.isEmpty() && asked[0].title == "Orvo-Edit Settings", "the message's title");
        for (const auto& q : asked)
            std::cerr << "asked: " << q.title << ": " << q.message << std::endl;

        switch (trouble)
        {
            case SettingsTrouble::unreadableFile:
            {
                const auto kept = file.getSiblingFile ("Orvo-Edit.settings.unreadable");
                check (message.contains ("The settings file could not be read") && message.contains (kept.getFullPathName()),
                       "says where the file was kept");
                check (kept.loadFileAsString() == hang, "the file kept as it was");
                check (firstStartWindows().titles.size() == 1, "a new start: the workspace is asked for");
                break;
            }

            case SettingsTrouble::unreadableState:
            {
                const auto kept = file.getSiblingFile ("Orvo-Edit.settings.filterState.unreadable");
                check (message.contains ("The saved editor state could not be read") && message.contains (kept.getFullPathName()),
                       "says where the state was kept");
                check (kept.loadFileAsString() == stateText, "the state kept as it stood");
                check (DefaultProfile.load() == 3, "the refused state changed nothing");
                check (firstStartWindows().titles.isEmpty(), "the other settings were read");
                break;
            }

            case SettingsTrouble::unwritableFolder:
                check (message.startsWith ("Settings cannot be saved: the folder \"" + file.getParentDirectory().getFullPathName()),
                       "says that settings cannot be saved and why");
                check (message.contains ("The default workspace"), "says which workspace is used");
                check (firstStartWindows().titles.isEmpty(), "no workspace asked for that could not be kept");
                check (WorkspaceFolder::getDefaultWorkspaceFolder().getChildFile ("OrvoEdit/Banks").isDirectory(),
                       "the default workspace serves");
                break;
        }

        app->shutdown();
        deleteRemainingSingletons (app);
        check (ModalRunner::takeAskedQuestions().isEmpty(), "nothing said at quit");

        if (trouble == SettingsTrouble::unreadableState)
        {
            juce::PropertiesFile settings (file, SettingsFile::makeOptions());
            juce::MemoryBlock state;
            state.fromBase64Encoding (settings.getValue ("filterState"));
            auto xml = KestrixFilter::readStateXml (state.getData(), (int) state.getSize());
            check (xml != nullptr && xml->hasTagName ("PLUGINSETTINGS"), "a readable state saved at quit");
        }

        ModalRunner::setAnswerer ({});
        return check.ok ? 0 : 1;
    }
}

namespace
{
    // The real windows are installed before the start could first ask: the first start's
    // workspace window, asked for while the main window is built, already finds them there.
    int runStartFindsTheRealWindowsInstalled()
    {
        TempFolder temp;
        prepareEnvironment (temp);
        platform::setShiftKeyProbe ([] { return false; });
        int asked = 0, withoutWindows = 0;
        const auto note = [&] { ++asked; withoutWindows += ModalRunner::getPresenter() == nullptr ? 1 : 0; };
        ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest&) { note(); return 0; });
        ModalRunner::setAnswerer ([&] (const ModalRunner::Question&) { note(); return 1; });

        Checks check;
        check (ModalRunner::getPresenter() == nullptr, "no windows before the start");
        auto app = std::make_unique<PluginHostApp>();
        app->initialise ({});
        check (asked > 0, "the first start asked");
        check (withoutWindows == 0, "every question of the start found the real windows installed");

        app->shutdown();
        deleteRemainingSingletons (app);
        ModalRunner::setAnswerer ({});
        ModalRunner::setDialogAnswerer ({});
        return check.ok ? 0 : 1;
    }
}

TEST (PluginHostAppDeathTest, TheRealWindowsAreInstalledBeforeTheStartFirstAsks)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::exit (runStartFindsTheRealWindowsInstalled()), ::testing::ExitedWithCode (0), "");
}

TEST (PluginHostAppDeathTest, SettingsTroubleIsToldOnceAndTheStartGoesOn)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    for (const auto trouble : { SettingsTrouble::unreadableFile, SettingsTrouble::unreadableState, SettingsTrouble::unwritableFolder })
        EXPECT_EXIT (std::exit (runStartWithSettingsTrouble (trouble)), ::testing::ExitedWithCode (0), "") << (int) trouble;
}

TEST (PluginHostAppDeathTest, StartsAndShutsDownInOrderWithoutShift)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::exit (runStartWithoutShift()), ::testing::ExitedWithCode (0), "");
}

TEST (PluginHostAppDeathTest, ShiftHeldAndResetAcceptedDeletesTheRealSettingsFile)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::exit (runStartWithShift (true)), ::testing::ExitedWithCode (0), "");
}

TEST (PluginHostAppDeathTest, ShiftHeldAndResetCancelledStartsNormally)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::exit (runStartWithShift (false)), ::testing::ExitedWithCode (0), "");
}

TEST (PluginHostApp, NameAndVersion)
{
    // Made and dropped without initialising: nothing of the shell runs.
    PluginHostApp app;
    EXPECT_EQ (app.getApplicationName(), "Orvo-Edit");
    EXPECT_EQ (app.getApplicationVersion(), "1.0.196");
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
}

TEST (KestrixComponent, BandsFollowTheTunerAndTheCollapsedMode)
{
    const auto shown = KestrixComponent::computeBands (1024, false, true);
    EXPECT_EQ (shown.height, 706);
    EXPECT_EQ (shown.controlStrip, juce::Rectangle<int> (0, 0, 1024, 128));
    EXPECT_EQ (shown.tuner, juce::Rectangle<int> (0, 128, 1024, 64));
    EXPECT_EQ (shown.grid, juce::Rectangle<int> (0, 193, 1024, 256));
    EXPECT_FALSE (shown.tuner.intersects (shown.grid)) << "the tuner covers the grid's top rows";
    EXPECT_EQ (shown.effects, juce::Rectangle<int> (0, 450, 1024, 256));

    const auto hidden = KestrixComponent::computeBands (1024, false, false);
    EXPECT_EQ (hidden.height, 642);
    EXPECT_EQ (hidden.grid, juce::Rectangle<int> (0, 129, 1024, 256));
    EXPECT_EQ (hidden.effects, juce::Rectangle<int> (0, 386, 1024, 256));

    const auto collapsed = KestrixComponent::computeBands (1024, true, false);
    EXPECT_EQ (collapsed.height, 386);
    EXPECT_EQ (collapsed.grid, juce::Rectangle<int> (0, 65, 1024, 64));
    EXPECT_EQ (collapsed.effects, juce::Rectangle<int> (0, 130, 1024, 256));
    EXPECT_EQ (KestrixComponent::computeBands (1024, true, true).height, 450);
}

TEST (StandaloneFilterWindow, PreferredSetUpSelectsChannelsZeroAndOne)
{
    const auto setup = StandaloneFilterWindow::preferredSetup (2, 2);
    EXPECT_EQ (setup.inputChannels.toInteger(), 3);
    EXPECT_EQ (setup.outputChannels.toInteger(), 3);
    EXPECT_TRUE (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty());
}
