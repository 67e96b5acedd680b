#include "app/StripWindowCheck.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/ControlStripButton.h"
#include "config/PresetManager.h"
#include <cstring>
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

    void report (const char* what, ControlLayoutManager& strip)
    {
        auto* presets = PresetManager::getInstanceWithoutCreating();
        std::cout << "Orvo-Edit: strip " << what << " shows " << strip.getShownPresetNumber() << " \""
                  << strip.getShownPresetName() << "\", current " << (presets != nullptr ? presets->getCurrentPresetNumber() : -1)
                  << std::endl;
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

    juce::MemoryBlock bankFileBytes()
    {
        juce::MemoryBlock bytes;
        if (auto* presets = PresetManager::getInstanceWithoutCreating())
            juce::File (presets->getBankFile()).loadFileAsData (bytes);
        return bytes;
    }

    // What SAVE did to the bank file, by its bytes: "stored" when the current preset's slot now
    // holds the editor's preset as the save built it and every other byte is as it was.
    juce::String describeSave (const juce::MemoryBlock& before, const juce::MemoryBlock& after)
    {
        auto* presets = PresetManager::getInstanceWithoutCreating();
        const auto size = (size_t) PresetManager::getPresetSysexSize();
        if (presets == nullptr || before.getSize() != after.getSize() || before.getSize() < size * PresetManager::slotsPerBank)
            return "did not store (the bank file is not a whole bank)";

        const auto slot = (size_t) ((presets->getCurrentPresetNumber() - 1) % PresetManager::slotsPerBank);
        const auto* was = static_cast<const uint8_t*> (before.getData());
        const auto* now = static_cast<const uint8_t*> (after.getData());
        for (size_t k = 0; k < PresetManager::slotsPerBank; ++k)
        {
            const bool same = std::memcmp (was + k * size, now + k * size, size) == 0;
            if (k == slot && std::memcmp (now + k * size, presets->getPresetDumpBuffer(), size) != 0)
                return "did not store (slot " + juce::String ((int) k + 1) + " is not the editor's preset)";
            if (k != slot && ! same)
                return "did not store (slot " + juce::String ((int) k + 1) + " changed as well)";
        }
        return "stored";
    }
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

void schedule (juce::Component& editor, int quitDelayMs)
{
    if (juce::SystemStats::getEnvironmentVariable ("ORVO_STRIP_CLICK", {}).isEmpty())
        return;

    juce::Component::SafePointer<juce::Component> safeEditor (&editor);
    juce::Timer::callAfterDelay (quitDelayMs / 3, [safeEditor, quitDelayMs]
    {
        auto* unit = safeEditor != nullptr ? findUnit (*safeEditor) : nullptr;
        if (unit == nullptr)
        {
            std::cout << "Orvo-Edit: no control strip" << std::endl;
            return;
        }

        auto& strip = unit->getLayoutManager();
        report ("at start", strip);
        auto* up = strip.getButton ("presetUpButton");
        if (up == nullptr)
        {
            std::cout << "Orvo-Edit: the strip has no preset-up button" << std::endl;
            return;
        }
        up->triggerClick();

        juce::Component::SafePointer<ControlComponent> safeUnit (unit);
        juce::Timer::callAfterDelay (quitDelayMs / 4, [safeUnit]
        {
            if (safeUnit == nullptr)
                return;
            auto& s = safeUnit->getLayoutManager();
            report ("after up", s);

            const auto before = bankFileBytes();
            auto* save = s.getButton ("saveButton");
            if (save == nullptr)
                return;
            save->triggerClick();
            // The click is a posted message: what is posted after it runs once the save is done.
            juce::MessageManager::callAsync ([safeUnit, before]
            {
                if (safeUnit != nullptr)
                    std::cout << "Orvo-Edit: strip save " << describeSave (before, bankFileBytes()) << std::endl;
            });
        });
    });
}
}
