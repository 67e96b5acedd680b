#include "platform/KeyboardState.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{

static std::function<bool()>& shiftProbe()
{
    static std::function<bool()> probe;
    return probe;
}

bool isShiftKeyDownNow()
{
    if (auto& probe = shiftProbe())
        return probe();

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return false;   // no windowing system: nothing can be held

    return juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
}

void setShiftKeyProbe (std::function<bool()> probe)
{
    shiftProbe() = std::move (probe);
}

} // namespace platform
