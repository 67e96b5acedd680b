#pragma once

#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>

class KestrixFilter;
class KestrixKnob;

/*  "Debug...": three tuning values of the software processor that no other control reaches,
    each on a knob: the document's input and output gain multipliers and the engine's
    interpolator cutoff (read when the engine is prepared for a sample rate). A test-drive
    toggle and the "TEST DRIVE IR" and "SNAPSHOT" buttons only raise flags nothing reads yet.
    No menu entry opens it; the utilities menu's handler knows it.

    The audio callback reads the multipliers: they are written as one atomic pair. The cutoff
    is written with the audio held off, and only within 0 < cutoff <= 1.                    */
class DebugDialog : public juce::Component,
                    public juce::ComboBox::Listener,
                    public juce::Button::Listener,
                    public juce::ChangeListener
{
public:
    explicit DebugDialog (KestrixFilter& document);
    ~DebugDialog() override;

    void refreshFromDocument();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void resized() override;

    // The raw knob position (0 .. 254) of a cutoff, and back.
    static double cutoffToKnob (double cutoff) noexcept   { return (cutoff - 0.001) / 0.999 * 254.0; }

    KestrixKnob& getInputKnob() noexcept    { return *inputKnob; }
    KestrixKnob& getOutputKnob() noexcept   { return *outputKnob; }
    KestrixKnob& getCutoffKnob() noexcept   { return *cutoffKnob; }
    juce::ToggleButton& getTestDriveToggle() noexcept   { return *testDriveToggle; }
    juce::TextButton& getImpulseButton() noexcept       { return *impulseButton; }
    juce::TextButton& getSnapshotButton() noexcept      { return *snapshotButton; }
    juce::TextButton& getOkButton() noexcept            { return *okButton; }

    // The flags the toggle and the two buttons raise (the buttons never clear theirs).
    static std::atomic<bool> testDriveEnabled, impulseResponseRequested, snapshotRequested;

    static constexpr const char* title = "Debug...";

private:
    std::unique_ptr<KestrixKnob> makeKnob (const juce::String& name, const juce::String& parameterName);
    void writeCutoff (double cutoff);

    KestrixFilter& document;
    std::unique_ptr<KestrixKnob> inputKnob, outputKnob, cutoffKnob;
    std::unique_ptr<TickBox> testDriveToggle;
    std::unique_ptr<juce::Label> explanation;
    std::unique_ptr<OrvoTextButton> impulseButton, okButton, snapshotButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugDialog)
};
