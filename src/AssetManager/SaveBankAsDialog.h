#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  The bank-letter question: a prompt, a box with "A", "B" and "C", SAVE and CANCEL. Shown
    inside a modal dialog window (ModalRunner::runDialog), which it closes with 1, 2 or 3 for
    the chosen bank, or 0.                                                                      */
class SaveBankAsDialog : public juce::Component,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener
{
public:
    explicit SaveBankAsDialog (const juce::String& prompt);
    ~SaveBankAsDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button* button) override;

    // The result the last button gave (-1 before any); what the enclosing window closes with.
    int getResult() const noexcept   { return result; }

    juce::ComboBox& getBankBox() noexcept        { return *bankBox; }
    juce::Button& getSaveButton() noexcept       { return *saveButton; }
    juce::Button& getCancelButton() noexcept     { return *cancelButton; }
    juce::Label& getPromptLabel() noexcept       { return *promptLabel; }

private:
    void finish (int value);

    std::unique_ptr<juce::Label> infoLabel, promptLabel;
    std::unique_ptr<juce::ComboBox> bankBox;
    std::unique_ptr<juce::TextButton> saveButton, cancelButton;
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveBankAsDialog)
};
