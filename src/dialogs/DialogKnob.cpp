#include "dialogs/DialogKnob.h"
#include "config/ModelNumbers.h"
#include "widgets/KestrixKnob.h"

namespace DialogKnob
{
namespace
{
    constexpr const char* labelFont = "_widget_light.stf";
    constexpr const char* readoutFont = "_lcd_display.stf";
    constexpr const char* grip = "common_knob_grip.png";
    constexpr const char* background = "common_knob_silver2_bg.png";
    constexpr const char* readoutField = "common_knob_readout.png";
    constexpr int centredTop = juce::Justification::horizontallyCentred | juce::Justification::top;
}

const juce::StringArray& fontNames()
{
    static const juce::StringArray names { labelFont, readoutFont };
    return names;
}

const juce::StringArray& imageNames()
{
    static const juce::StringArray names { grip, background, readoutField };
    return names;
}

std::unique_ptr<KestrixKnob> make (const juce::String& name, const juce::String& label)
{
    auto knob = std::make_unique<KestrixKnob> (name, label, labelFont, juce::Colour (0xff333333), 12.0f, centredTop,
                                               juce::Rectangle<int> (-5, 48, 63, 30), grip, 26, 26, background,
                                               readoutField, 5, -16, readoutFont, juce::Colours::white, 12.0f,
                                               centredTop, juce::String(), juce::String(), juce::Colour (0xff777777),
                                               12.0f, -1, -1, juce::String(), juce::String());
    knob->setName (name);
    return knob;
}

void setStepPosition (KestrixKnob& knob, double stepOf254)
{
    knob.setValue (isSecondGeneration() ? stepOf254 / 254.0 * 65534.0 : stepOf254, false);
}
}
