#pragma once

#include "device/protocol/KestrixProtocolRecords.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

class iKestrixMidiProtocol;

/*  Picks the SysEx id (0 to 127) of the processor to use as a source: each id chosen is asked
    for its version, and the line under the heading says which processor, if any, answered.
    Nothing opens it yet; the chosen id is getSelectedId() when it closes with 1.

    An id goes out in 7 bits: a typed number above 127 would ask another processor, so it is
    refused and the id chosen before is shown again.                                          */
class KestrixSourceDialog : public juce::Component,
                            public juce::ComboBox::Listener,
                            public juce::Button::Listener,
                            public juce::ChangeListener
{
public:
    // protocol: the device protocol to ask; the current one for the processor when null.
    explicit KestrixSourceDialog (int initialSysexId, iKestrixMidiProtocol* protocol = nullptr);
    ~KestrixSourceDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Shows a version reply as the protocol's broadcast delivers it.
    void showReply (const KestrixVersionInfo& reply);

    // "Kestrix : Quartz : 10.02 : ID = 5".
    static juce::String describeReply (const KestrixVersionInfo& reply);

    int getSelectedId() const noexcept            { return selectedId; }
    juce::String getAnswerText() const            { return answerLine->getText(); }
    juce::ComboBox& getIdBox() noexcept           { return *idBox; }
    juce::TextButton& getOkButton() noexcept      { return *okButton; }
    juce::TextButton& getCancelButton() noexcept  { return *cancelButton; }

    static constexpr const char* noSource = "(no source found)";

private:
    iKestrixMidiProtocol* protocol = nullptr;
    KestrixVersionInfo lastReply;
    int selectedId = 0;
    std::unique_ptr<juce::Label> heading, answerLine;
    std::unique_ptr<juce::ComboBox> idBox;
    std::unique_ptr<OrvoTextButton> okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixSourceDialog)
};
