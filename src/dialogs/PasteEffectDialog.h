#pragma once

#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  "Add Custom Effect...": the name under which an effect's settings are saved as a custom effect
    file. The name field takes at most 20 printable ASCII characters. SAVE (Return) closes the
    dialog with 1, plus 2 for "Enable Effect" and 4 for "Save Effect", both ticked and hidden, so
    always 7; CANCEL (Escape) with 0. Either way the field's text goes into the caller's string.  */
class PasteEffectDialog : public juce::Component,
                          public juce::Button::Listener,
                          public juce::TextEditor::Listener
{
public:
    PasteEffectDialog (const juce::String& suggestedName, juce::String& result);
    ~PasteEffectDialog() override;

    // Shows the dialog modally, centred on what is under the mouse; the closing result, with the
    // edited name in name (which holds the suggestion on entry).
    static int run (juce::String& name);

    static constexpr int maxNameLength = 20;
    static constexpr int saveResult = 1, enableBit = 2, saveBit = 4;

    juce::TextEditor& getNameEditor() const noexcept     { return *nameEditor; }
    juce::Button& getSaveButton() const noexcept         { return *saveButton; }
    juce::Button& getCancelButton() const noexcept       { return *cancelButton; }
    juce::ToggleButton& getEnableToggle() const noexcept { return *enableToggle; }
    juce::ToggleButton& getSaveToggle() const noexcept   { return *saveToggle; }
    // What the last button press closed with (-1 before one).
    int getResult() const noexcept                       { return closedWith; }

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override   {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override     {}
    void paint (juce::Graphics&) override                     {}
    void resized() override;
    // The window gives its content the focus once it shows: the name field takes it.
    void focusGained (FocusChangeType) override;
    void parentHierarchyChanged() override;

private:
    void finish (int result);

    juce::String initialName;
    juce::String* result;
    std::unique_ptr<juce::Label> messageLabel, nameLabel;
    std::unique_ptr<OrvoTextButton> saveButton, cancelButton;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<TickBox> enableToggle, saveToggle;
    int closedWith = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteEffectDialog)
};
