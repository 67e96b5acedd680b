#include "app/DeviceManagerFactory.h"
#include "app/MidiSettingsWindowCheck.h"
#include "config/ModalRunner.h"
#include "app/PluginHostApp.h"
#include "app/StandaloneFilterWindow.h"
#include "config/SettingsGlobals.h"
#include "platform/KeyboardState.h"
#include "support/QuartzDevicePeer.h"
#include "support/TempFolder.h"
#include "support/WindowedRun.h"
#include <gtest/gtest.h>
#include <iostream>

/*  The whole program's main window, on a display (the check runs under xvfb-run), with its MIDI
    on the in-process backend and a Quartz device peer behind the processor's ports. The Audio /
    MIDI settings are opened over it as the utilities menu opens them; the ports are chosen on
    the MIDI tab and the status line must name the processor. The start changes process-wide
    singletons for good, so it runs in a process of its own.                                    */
namespace
{
    using windowedrun::hasDisplay;

    int closeFirstStartWindow (const ModalRunner::DialogRequest& r)
    {
        if (r.title == "Workspace Settings...")
            return 0;
        ModalRunner::setDialogAnswerer ({});
        const int result = ModalRunner::runDialog (r);
        ModalRunner::setDialogAnswerer (closeFirstStartWindow);
        return result;
    }

    int runMidiSettingsOverTheMainWindow()
    {
        TempFolder temp;
        setenv ("HOME", temp.child ("home").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", temp.child ("config").getFullPathName().toRawUTF8(), 1);
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        platform::setShiftKeyProbe ([] { return false; });
        // A fresh home is a first start: its workspace window is closed as Escape would close it;
        // every other dialog is the real window.
        ModalRunner::setDialogAnswerer (closeFirstStartWindow);

        auto backend = std::make_shared<InProcessMidiBackend>();
        QuartzDevicePeer quartz (*backend);
        quartz.version = 10;
        quartz.revision = 2;
        setStreamingMidiBackend (backend);

        const auto path = juce::SystemStats::getEnvironmentVariable ("ORVO_MIDI_SETTINGS_SNAPSHOT", {});
        const auto snapshot = juce::File::isAbsolutePath (path) ? juce::File (path) : temp.child ("midi-settings.png");
        snapshot.getParentDirectory().createDirectory();

        int failures = 0;
        {
            auto app = std::make_unique<PluginHostApp>();
            app->initialise ({});
            auto* window = app->getMainWindow();
            if (window == nullptr || ! window->isVisible())
            {
                std::cerr << "no main window" << std::endl;
                return 1;
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

            const auto outcome = MidiSettingsWindowCheck::run (*window, quartz.getProgramInputName(),
                                                               quartz.getProgramOutputName(), snapshot, 15000);
            std::cout << "midi settings status \"" << outcome.status << "\", snapshot " << snapshot.getFullPathName() << std::endl;

            auto check = [&failures] (bool ok, const char* what)
            {
                if (! ok)
                {
                    std::cerr << "check failed: " << what << std::endl;
                    ++failures;
                }
            };
            check (outcome.opened, "the dialog opened on its MIDI tab");
            check (outcome.tabs == juce::StringArray ({ "MIDI", "MERGE", "POLL", "CTRL", "MONITORS" }), "five tabs");
            check (outcome.status.startsWith ("Status : Kestrix : Quartz : 10.02"), "the status line names the processor");
            check (outcome.snapshotWritten && snapshot.getSize() > 0, "the picture was written");
            check (window->getDeviceManager()->isMidiInputEnabledForDevice (quartz.getProgramInputName(), kestrixDeviceID.load())
                       && window->getDeviceManager()->isMidiOutputEnabledForDevice (quartz.getProgramOutputName(), kestrixDeviceID.load()),
                   "the chosen ports stay open under the processor's id");

            app->shutdown();
            app.reset();
        }
        setStreamingMidiBackend (nullptr);
        juce::DeletedAtShutdown::deleteAll();
        ModalRunner::setAnswerer ({});
        ModalRunner::setDialogAnswerer ({});
        return failures == 0 ? 0 : 1;
    }
}

TEST (MidiSettingsWindowDeathTest, OverTheMainWindowTheMidiTabReachesTheProcessor)
{
    if (! hasDisplay())
    {
        if (windowedrun::displayRequired())
            FAIL() << "no display: the MIDI settings window was not tested";
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    }
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    EXPECT_EXIT (std::exit (runMidiSettingsOverTheMainWindow()), testing::ExitedWithCode (0), "");
}
