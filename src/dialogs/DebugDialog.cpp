#include "dialogs/DebugDialog.h"
#include "uiframe/DialogFrame.h"
#include "document/KestrixFilter.h"
#include "engine/core/engine_state.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixKnobRotaryOverlay.h"

std::atomic<bool> DebugDialog::testDriveEnabled { false };
std::atomic<bool> DebugDialog::impulseResponseRequested { false };
std::atomic<bool> DebugDialog::snapshotRequested { false };

namespace
{
    const char* const testDriveText = "Test Drive (up/downsample filters)\nfcorner = RECIPUS * cutoff\n driveKnob = sinewave freq\n"
                                      " clipMenu = (0 = raw, 1 = up & down, 2 = down only)";
    const char* const explanationText = "(Click Test Drive IR button to send impulse to drive interpolator and dump the response to "
                                        "text file.\nNote: change sample rate for cutoff to take effect.)";

    // These knobs hold no processor parameter: their value goes to the overlay as a first-
    // generation knob's does, whatever model is chosen (no 16-bit split).
    void showKnobValue (KestrixKnob& knob, double value)
    {
        knob.getOverlay().setValueByScaleType (value, false);
    }
}

DebugDialog::DebugDialog (KestrixFilter& doc)
    : document (doc)
{
    inputKnob = makeKnob ("INPUT_GAIN_MULT", "input gain mult");
    inputKnob->setRange (1.0, 10.0, 0.1, 1.0, 10.0, 1.0);
    inputKnob->setScaleType ("INT");
    showKnobValue (*inputKnob, 3.0);
    inputKnob->addChangeListener (this);

    outputKnob = makeKnob ("OUTPUT_GAIN_MULT", "output gain mult");
    outputKnob->setRange (1.0, 10.0, 0.1, 1.0, 10.0, 1.0);
    outputKnob->setScaleType ("INT");
    showKnobValue (*outputKnob, 1.5);
    outputKnob->addChangeListener (this);

    cutoffKnob = makeKnob ("INTERP_CUTOFF", "Interpolator Cutoff");
    cutoffKnob->setRange (0.001, 1.0, 0.001, 0.001, 1.0, 1.0);
    cutoffKnob->setScaleType ("LIN");
    showKnobValue (*cutoffKnob, cutoffToKnob (interp_cutoff));
    cutoffKnob->addChangeListener (this);

    testDriveToggle = std::make_unique<TickBox> (testDriveText);
    testDriveToggle->setToggleState (testDriveEnabled.load(), juce::dontSendNotification);
    testDriveToggle->setSize (300, 80);
    testDriveToggle->setColour (juce::ToggleButton::textColourId, juce::Colours::black);
    addAndMakeVisible (*testDriveToggle);

    explanation = std::make_unique<juce::Label> ("TEST_DRIVE_LABEL", explanationText);
    explanation->setJustificationType (juce::Justification::topLeft);
    explanation->setColour (juce::Label::textColourId, juce::Colours::black);
    explanation->setSize (400, 80);
    addAndMakeVisible (*explanation);

    impulseButton = std::make_unique<OrvoTextButton> ("TEST DRIVE IR");
    okButton = std::make_unique<OrvoTextButton> ("OK");
    okButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    snapshotButton = std::make_unique<OrvoTextButton> ("SNAPSHOT");
    for (juce::Button* b : { (juce::Button*) testDriveToggle.get(), (juce::Button*) impulseButton.get(),
                             (juce::Button*) okButton.get(), (juce::Button*) snapshotButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    setSize (400, 400);
    refreshFromDocument();
}

DebugDialog::~DebugDialog()
{
    for (auto* knob : { inputKnob.get(), outputKnob.get(), cutoffKnob.get() })
        knob->removeChangeListener (this);
    for (juce::Button* b : { (juce::Button*) testDriveToggle.get(), (juce::Button*) impulseButton.get(),
                             (juce::Button*) okButton.get(), (juce::Button*) snapshotButton.get() })
        b->removeListener (this);
}

std::unique_ptr<KestrixKnob> DebugDialog::makeKnob (const juce::String& name, const juce::String& parameterName)
{
    auto knob = std::make_unique<KestrixKnob> (parameterName, name, "_widget_light.stf", juce::Colours::black, 12.0f,
                                               (int) juce::Justification::centred, juce::Rectangle<int> (0, 106, 96, 14),
                                               "common_knob.png", 48, 50, "common_knob_bg.png", "common_knob_readout.png",
                                               18, 88, "_lcd_display.stf", juce::Colour (243, 239, 73), 12.0f, 0, "",
                                               "_widget_light.stf", juce::Colour (119, 119, 119), 12.0f, -1, -1, "", "");
    knob->setName (name);
    knob->setContiguous (true);
    addAndMakeVisible (*knob);
    return knob;
}

void DebugDialog::refreshFromDocument()
{
    const juce::ScopedLock hold (document.getCallbackLock());
    showKnobValue (*inputKnob, document.getInputGainMultiplier());
    showKnobValue (*outputKnob, document.getOutputGainMultiplier());
    showKnobValue (*cutoffKnob, cutoffToKnob (interp_cutoff));
}

void DebugDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == inputKnob.get())
        document.setGainMultipliers (inputKnob->getValue(), document.getOutputGainMultiplier());
    else if (source == outputKnob.get())
        document.setGainMultipliers (document.getInputGainMultiplier(), outputKnob->getValue());
    else if (source == cutoffKnob.get())
        writeCutoff (cutoffKnob->getValue());
}

void DebugDialog::writeCutoff (double cutoff)
{
    // A cutoff outside (0, 1] would design no filter at the next preparation.
    if (! (cutoff > 0.0 && cutoff <= 1.0))
        return;
    const bool wasSuspended = document.isSuspended();
    document.suspendProcessing (true);
    interp_cutoff = (float) cutoff;
    if (! wasSuspended)
        document.suspendProcessing (false);
}

void DebugDialog::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        DialogFrame::closeEnclosingDialog (*this, 1);
    else if (button == snapshotButton.get())
        snapshotRequested = true;
    else if (button == testDriveToggle.get())
        testDriveEnabled = testDriveToggle->getToggleState();
    else if (button == impulseButton.get())
        impulseResponseRequested = true;
}

void DebugDialog::resized()
{
    inputKnob->setTopLeftPosition (20, 6);
    outputKnob->setTopLeftPosition (200, 6);
    cutoffKnob->setTopLeftPosition (20, 132);
    testDriveToggle->setTopLeftPosition (96, 150);
    impulseButton->setBounds (20, 262, 140, 24);
    explanation->setTopLeftPosition (0, 290);
    snapshotButton->setBounds (20, getHeight() - 40, 100, 24);
    okButton->setBounds (getWidth() - 120, getHeight() - 40, 100, 24);
}
