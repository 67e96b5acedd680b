#pragma once

#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class ControlLayoutManager;
class KestrixKnob;

/*  "Tempo...": which tempo the processor follows (the preset's own or the global one), whether
    delays follow the tempo, and the tempo itself. The selectors write the controllers block of
    the software processor at once; the knob hands its tempo to the control strip, which keeps
    the tempo display, the pulse and the preset's edited state. Closing keeps every change; only
    OK (or Return) ends the dialog with 1.                                                      */
class TempoDialog : public juce::Component,
                    public juce::ComboBox::Listener,
                    public juce::Button::Listener,
                    public juce::ChangeListener
{
public:
    explicit TempoDialog (ControlLayoutManager& strip);
    ~TempoDialog() override;

    // Shows the dialog for the strip, centred over the editor; true when it ended with OK.
    static bool run (ControlLayoutManager& strip);

    // The knob's raw position for a tempo: 30..250 BPM over the processor's full scale (65534 on
    // the second generation, 254 on the first).
    static double knobPositionForTempo (double bpm);

    void refreshFromProcessor();

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;

    KestrixKnob& getTempoKnob() noexcept              { return *tempoKnob; }
    juce::ComboBox& getTempoToUseMenu() noexcept      { return tempoToUseMenu; }
    juce::ComboBox& getAutoDelayMenu() noexcept       { return autoDelayMenu; }
    juce::TextButton& getOkButton() noexcept          { return okButton; }
    // The raw position the knob was last set to from the processor.
    double getShownPosition() const noexcept          { return shownPosition; }

private:
    ControlLayoutManager& strip;
    std::unique_ptr<KestrixKnob> tempoKnob;
    juce::Label tempoToUseLabel { "tempoToUseLabel", "Tempo To Use:" };
    // Named as the other label: the pair is styled as one.
    juce::Label autoDelayLabel { "tempoToUseLabel", "Auto Delay:" };
    juce::ComboBox tempoToUseMenu { "CONTROLLERS_TEMPOTOUSE" };
    juce::ComboBox autoDelayMenu { "CONTROLLERS_AUTODELAY" };
    OrvoTextButton okButton { "OK" };
    double shownPosition = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempoDialog)
};
