#pragma once

#include "uiframe/FocusHandOn.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  The bank-letter question: a prompt, a box with "A", "B" and "C" that also takes typing,
    SAVE and CANCEL. Shown in the dialog frame (DialogFrame::showModal), which it closes with
    1, 2 or 3 for the chosen bank, or 0 (also for SAVE on a typed text that names no bank).
    Asked before a bank is sent over one of the processor's banks, which nothing brings back,
    it keeps Return from sending: SAVE answers no key, CANCEL holds the keyboard, and Return
    presses the button that has it (as the program's alerts do for an OK that destroys work).
    Escape is CANCEL either way.                                                              */
class SaveBankAsDialog : public juce::Component,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener
{
public:
    // What SAVE does with the answer: names the bank a written file carries, or overwrites
    // the processor's bank (Return then cancels).
    enum class Use { bankOfFile, overwriteProcessorBank };

    explicit SaveBankAsDialog (const juce::String& prompt, Use use = Use::bankOfFile);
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

    // The result SAVE gives for the box's text: 1, 2, 3 for "A", "B", "C", else 0.
    static int typedBank (const juce::String& text);

    // Shows the question in the dialog frame centred on centreAround; the modal result.
    static int chooseBank (const juce::String& title, const juce::String& message, juce::Component* centreAround,
                           Use use = Use::bankOfFile);
    // The question before a bank is sent over the processor's bank: the warning, Return cancels.
    // The manager's send has a title of its own, the strip's the bank file's.
    static int chooseTargetBank (const juce::String& title, juce::Component* centreAround);
    static int chooseTargetBankForUpload (juce::Component* centreAround);
    // The question Save Bank As asks once its file is chosen (the library's bank question).
    static int chooseBankForBankFile (juce::Component* centreAround);

    static const char* const bankFileTitle;      // saving a bank file and the strip's bank send
    static const char* const uploadTitle;        // sending a bank from the manager
    static const char* const overwriteWarning;   // both sends' message

private:
    void finish (int value);

    std::unique_ptr<juce::Label> infoLabel, promptLabel;
    std::unique_ptr<juce::ComboBox> bankBox;
    std::unique_ptr<OrvoTextButton> saveButton, cancelButton;
    int result = -1;
    // Before an overwrite: CANCEL takes the keyboard when the window opens.
    std::unique_ptr<FocusHandOn> focusHandOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveBankAsDialog)
};
