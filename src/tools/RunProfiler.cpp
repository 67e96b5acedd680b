#include "tools/RunProfiler.h"
#include "config/ModalRunner.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "tools/ParameterProfiler.h"
#include "tools/ParameterProfiler2.h"

const juce::String RunProfiler::profilingText =
    "Profiling Hardware... please wait...\nDo not use the Kestrix front panel during this process.\nClick Abort to cancel at any time.";

void RunProfiler::run (ProgressWork& work)
{
    work.setProgress (progress.load());
    work.setStatus ("Running Profiler...");
    work.wait (2000);

    while (progress.load() < 1.0)
    {
        if (work.shouldExit())
            return;
        work.setProgress (progress.load());
        work.setStatus (profilingText);
        work.wait (500);
    }

    work.setProgress (progress.load());
    work.setStatus ("Done!");
    work.wait (2000);
}

ProfilerOutcome runParameterProfiler (std::shared_ptr<iProtocolClock> clock)
{
    ProfilerOutcome outcome;
    const bool secondGeneration = DefaultProfile.load() == 3;
    ParameterProfilerBase* profiler = secondGeneration ? static_cast<ParameterProfilerBase*> (ParameterProfiler2::getInstance())
                                                       : static_cast<ParameterProfilerBase*> (ParameterProfiler::getInstance());
    if (profiler == nullptr || profiler->isRunning())
        return outcome;

    if (! ModalRunner::showOkCancel (juce::MessageBoxIconType::WarningIcon, "Kestrix Profiler...",
                                     "The Profiler can be used to scan the Kestrix for parameter additions and changes.\n"
                                     "This tool is for debugging and development purposes only,\n"
                                     "should not be used by end users, and will be removed in release builds.\n",
                                     "Run Profiler", "Cancel"))
        return outcome;

    if (clock != nullptr)
        profiler->setClock (clock);
    profiler->getProgressValue() = 0.0;
    profiler->startProfiling();
    outcome.started = true;

    RunProfiler watcher (profiler->getProgressValue());
    ProgressWindowRun::Window window;
    window.title = "Kestrix Profiler...";
    outcome.completed = ProgressWindowRun::run (window, [&watcher] (ProgressWork& work) { watcher.run (work); });

    // However it ended, the run gives back the settings and the flag it changed.
    profiler->stopProfiling();

    if (outcome.completed)
    {
        outcome.written = profiler->wasWritten();
        outcome.file = profiler->getLastFile();
        if (outcome.written)
            ModalRunner::showMessage (juce::MessageBoxIconType::NoIcon, "Profile Complete...", {});
        else
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Profile Complete...",
                                      "The profile could not be written:\n" + outcome.file.getFullPathName());
        if (auto* config = ConfigManager::getInstanceWithoutCreating())
            config->loadDefaultConfig (false);
    }
    else
    {
        // Abort: the walk stopped where it was; a profile is only written at the walk's end.
        outcome.written = profiler->wasWritten();
        outcome.file = profiler->getLastFile();
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Kestrix Profiler...",
                                  outcome.written ? "Profiler stopped; the profile was written before the stop:\n" + outcome.file.getFullPathName()
                                                  : juce::String ("Profiler stopped; the profile was not written."));
    }

    if (auto* presets = PresetManager::getInstanceWithoutCreating())
        presets->recallPreset (-1, -1);
    return outcome;
}
