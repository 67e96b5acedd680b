#pragma once

#include "uiframe/FocusHandOn.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  Renames an asset in one step: the name inside its image and the name of its file, which can
    be kept linked while typing. Shown through DialogFrame::showModal; it closes its window
    with 0 (CANCEL, Escape), 1 (RENAME) or 2 (RENAME with the names linked) and writes both
    fields into the caller's strings whichever button ends it.                                 */
class RenameAssetDialog : public juce::Component,
                          public juce::Button::Listener,
                          public juce::TextEditor::Listener
{
public:
    RenameAssetDialog (const juce::String& assetName, const juce::String& fileName,
                       juce::String& assetNameResult, juce::String& fileNameResult);
    ~RenameAssetDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    // The result the last RENAME or CANCEL gave (-1 before either).
    int getResult() const noexcept   { return result; }

    juce::TextEditor& getAssetNameEditor() noexcept   { return *assetNameEditor; }
    juce::TextEditor& getFileNameEditor() noexcept    { return *fileNameEditor; }
    juce::ToggleButton& getLinkToggle() noexcept      { return *linkToggle; }
    juce::Button& getRenameButton() noexcept          { return *renameButton; }
    juce::Button& getCancelButton() noexcept          { return *cancelButton; }
    juce::Button& getResetButton() noexcept           { return *resetButton; }

    // The file name a linked asset name gives: legal as a file name, at most 128 characters, ".syx".
    static juce::String fileNameForAssetName (const juce::String& assetName);
    // The asset name a linked file name gives: the text before its last dot (all of it without one).
    static juce::String assetNameForFileName (const juce::String& fileName);

private:
    void finish (bool rename);

    const juce::String initialAssetName, initialFileName;
    juce::String& assetNameOut;
    juce::String& fileNameOut;

    std::unique_ptr<juce::Label> assetNameLabel, fileNameLabel;
    std::unique_ptr<juce::TextEditor> assetNameEditor, fileNameEditor;
    std::unique_ptr<TickBox> linkToggle;
    std::unique_ptr<OrvoTextButton> renameButton, cancelButton, resetButton;
    juce::TextEditor* lastEdited = nullptr;
    int result = -1;
    // The asset-name field takes the keyboard when the window opens.
    std::unique_ptr<FocusHandOn> focusHandOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameAssetDialog)
};
