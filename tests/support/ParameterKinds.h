#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <map>
#include <mutex>

/*  A simulated processor's table of parameter kinds, as a profiler finds them: while it holds an
    entry for an effect's parameter, a set value is held within 0..maximum and answered with the
    entry's text. The test fills it; the peer reads it on its input thread.                     */
class ParameterKinds
{
public:
    struct Kind
    {
        int maximum = 0;
        std::function<juce::String (int)> text;
    };

    void set (int effectId, int paramId, Kind kind)
    {
        std::lock_guard<std::mutex> g (lock);
        kinds[{ effectId, paramId }] = std::move (kind);
    }

    // The value held within the entry's range; as given when the table has no entry.
    int limit (int effectId, int paramId, int value) const
    {
        std::lock_guard<std::mutex> g (lock);
        auto k = kinds.find ({ effectId, paramId });
        return k != kinds.end() ? juce::jlimit (0, k->second.maximum, value) : value;
    }

    // The entry's text for a raw value; the peer's own text when the table has no entry.
    juce::String text (int effectId, int paramId, int value, juce::String (*ownText) (int, int, int)) const
    {
        {
            std::lock_guard<std::mutex> g (lock);
            auto k = kinds.find ({ effectId, paramId });
            if (k != kinds.end())
                return k->second.text (value);
        }
        return ownText (effectId, paramId, value);
    }

private:
    mutable std::mutex lock;
    std::map<std::pair<int, int>, Kind> kinds;
};
