#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class KestrixKnob;

/*  The knob of the small dialogs (tempo, tuner offsets): the first generation's silver knob with
    its readout under it, a dark label and a grey unit, from fixed skin resources.               */
namespace DialogKnob
{
    // The skin resources the knob is made of.
    const juce::StringArray& fontNames();
    const juce::StringArray& imageNames();

    std::unique_ptr<KestrixKnob> make (const juce::String& name, const juce::String& label);

    // Sets, without notification, a knob that shows a first-generation engine value to a position
    // on the 254-step scale. On the second-generation model every knob takes 16-bit positions,
    // so the position is carried over to 65534 steps: the knob shows the same value on both.
    void setStepPosition (KestrixKnob& knob, double stepOf254);
}
