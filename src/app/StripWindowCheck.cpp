#include "app/StripWindowCheck.h"
#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/ControlStripButton.h"
#include "config/PresetManager.h"
#include <cstring>
#include <iostream>
#include <unistd.h>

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

    // Milliseconds since this process started, from the kernel's own record of it.
    double millisecondsSinceProcessStart()
    {
        const auto stat = juce::File ("/proc/self/stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        const auto uptime = juce::File ("/proc/uptime").loadFileAsString().getDoubleValue();
        const double ticks = (double) sysconf (_SC_CLK_TCK);
        if (fields.size() < 20 || ticks <= 0.0)
            return -1.0;
        // Field 22 of the whole line (the start time) is the 20th after the command's closing
        // parenthesis; the text after it starts with a blank, trimmed so it makes no empty field.
        return (uptime - fields[19].getDoubleValue() / ticks) * 1000.0;
    }

    double peakResidentMegabytes()
    {
        for (auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
            if (line.startsWith ("VmHWM:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getDoubleValue() / 1024.0;
        return -1.0;
    }

    struct StartupWatch : juce::Timer
    {
        juce::Component::SafePointer<juce::Component> window;
        void timerCallback() override
        {
            if (window == nullptr)
            {
                stopTimer();
                return;
            }
            auto* unit = findUnit (*window);
            if (unit == nullptr || ! unit->isShowing())
                return;

            stopTimer();
            // The window's first paint is handled in the turn of the loop that showed it.
            juce::MessageManager::callAsync ([]
            {
                std::cout << "Orvo-Edit: editor drawn after " << juce::roundToInt (millisecondsSinceProcessStart())
                          << " ms, peak resident " << juce::String (peakResidentMegabytes(), 1) << " MB" << std::endl;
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
