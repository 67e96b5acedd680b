#include "app/StripWindowCheck.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "platform/StartupTimes.h"
#include <iostream>

namespace StripWindowCheck
{
namespace
{
    ControlComponent* findUnit (juce::Component& root)
    {
        if (auto* unit = dynamic_cast<ControlComponent*> (&root))
            return unit;
        for (auto* child : root.getChildren())
            if (auto* unit = findUnit (*child))
                return unit;
        return nullptr;
    }

    struct StartupWatch : juce::Timer
    {
        juce::Component::SafePointer<juce::Component> window;
        bool loopRunning = false;
        void timerCallback() override
        {
            if (window == nullptr)
            {
                stopTimer();
                return;
            }
            if (! loopRunning)
            {
                loopRunning = true;
                platform::startup::mark ("message loop: first timer");
            }
            auto* unit = findUnit (*window);
            if (unit == nullptr || ! unit->isShowing())
                return;

            stopTimer();
            platform::startup::mark ("message loop: control strip showing");
            // The window's first paint is handled in the turn of the loop that showed it.
            juce::MessageManager::callAsync ([]
            {
                namespace startup = platform::startup;
                startup::mark ("editor drawn");
                std::cout << "Orvo-Edit: start-up steps (since start, step, resident, step):" << std::endl;
                for (auto& line : startup::reportLines())
                    std::cout << "Orvo-Edit:   " << line << std::endl;
                std::cout << "Orvo-Edit: editor drawn after " << juce::roundToInt (startup::millisecondsSinceProcessStart())
                          << " ms, peak resident " << juce::String (startup::peakResidentMegabytes(), 1) << " MB" << std::endl;
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
    };
}

juce::String describeStrip (juce::Component& mainWindow)
{
    auto* unit = findUnit (mainWindow);
    if (unit == nullptr)
        return {};
    auto& strip = unit->getLayoutManager();
    return "Orvo-Edit: strip shows " + juce::String (strip.getShownPresetNumber()) + " \"" + strip.getShownPresetName().trimEnd()
           + "\", tempo " + juce::String (strip.getTempo()) + " BPM\n";
}

void reportStartup (juce::Component& mainWindow)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_STARTUP_REPORT", {}).isEmpty())
        return;

    static StartupWatch watch;
    watch.window = &mainWindow;
    watch.startTimer (5);
}
}
