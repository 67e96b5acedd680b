#include "dialogs/OffsetsDialog.h"
#include "uiframe/DialogFrame.h"
#include "dialogs/DialogKnob.h"
#include "engine/core/engine_types.h"
#include "engine/core/global_settings.h"
#include "widgets/KestrixKnob.h"

namespace
{
    constexpr float widestOffset = 12.7f;
    const char* const labels[OffsetsDialog::stringCount] = { "E 1", "B 2", "G 3", "D 4", "A 5", "E 6" };
}

int OffsetsDialog::run (TunerComponent* tunerPanel, juce::Component* centreAround)
{
    OffsetsDialog dialog (tunerPanel);
    return DialogFrame::showModal ("Tuner Offsets...", dialog, centreAround);
}

OffsetsDialog::OffsetsDialog (TunerComponent* panel) : tunerPanel (panel)
{
    for (int i = 0; i < stringCount; ++i)
    {
        auto knob = DialogKnob::make ("GLOBAL_OFFSET" + juce::String (i + 1), labels[i]);
        addAndMakeVisible (*knob);
        knob->setRange (-widestOffset, widestOffset, 0.01, -widestOffset, widestOffset, 1.0);
        knob->setUnitText ("CTS");
        knob->setScaleType ("LIN");
        knob->setParameterId (firstParameterId + i);
        DialogKnob::setStepPosition (*knob, 127.0);
        knob->addChangeListener (this);
        offsetKnobs[(size_t) i] = std::move (knob);
    }

    okButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setSize (320, 230);
    refreshValues();
}

OffsetsDialog::~OffsetsDialog()
{
    for (auto& knob : offsetKnobs)
        knob->removeChangeListener (this);
    okButton.removeListener (this);
}

void OffsetsDialog::refreshValues()
{
    // One raw step is a tenth of a cent: -12.7 is 0, 0 is 127, +12.7 is 254.
    for (int i = 0; i < stringCount; ++i)
        DialogKnob::setStepPosition (*offsetKnobs[(size_t) i], (tuner_string_offsets[i] + widestOffset) * 10.0);
}

void OffsetsDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        DialogFrame::closeEnclosingDialog (*this, 1);
}

void OffsetsDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& knob : offsetKnobs)
        if (source == knob.get())
            global_set_param (knob->getParameterId(), MODE_SET, (float) knob->getValue());
}

void OffsetsDialog::resized()
{
    // Strings 1 to 3 above, 4 to 6 below, 90 pixels apart.
    for (int i = 0; i < stringCount; ++i)
        offsetKnobs[(size_t) i]->setTopLeftPosition (30 + (i % 3) * 90, 8 + (i / 3) * 90);
    okButton.setBounds (240, 195, 70, 25);
}
