#include "manager/RenameAssetDialog.h"
#include "uiframe/DialogFrame.h"

namespace
{
    const juce::String assetNameCharacters (" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "~!@#$%^&*()_+-=`{}|[]\\\";:<>?./',");

    // A file name may not hold the marks the file system reserves.
    juce::String fileNameCharacters()
    {
        return assetNameCharacters.removeCharacters ("*|\\:?/");
    }
}

RenameAssetDialog::RenameAssetDialog (const juce::String& assetName, const juce::String& fileName,
                                      juce::String& assetNameResult, juce::String& fileNameResult)
    : initialAssetName (assetName), initialFileName (fileName),
      assetNameOut (assetNameResult), fileNameOut (fileNameResult)
{
    assetNameEditor = std::make_unique<juce::TextEditor> ("AssetNameEditor");
    assetNameEditor->setMultiLine (false);
    assetNameEditor->setInputRestrictions (31, assetNameCharacters);
    assetNameEditor->setSelectAllWhenFocused (true);
    assetNameEditor->setWantsKeyboardFocus (true);
    assetNameEditor->setExplicitFocusOrder (1);   // the field the dialog opens in
    assetNameEditor->setText (assetName, false);
    assetNameEditor->addListener (this);
    addAndMakeVisible (*assetNameEditor);

    fileNameEditor = std::make_unique<juce::TextEditor> ("FileNameEditor");
    fileNameEditor->setMultiLine (false);
    fileNameEditor->setInputRestrictions (256, fileNameCharacters());
    fileNameEditor->setText (fileName, false);
    fileNameEditor->addListener (this);
    addAndMakeVisible (*fileNameEditor);

    assetNameLabel = std::make_unique<juce::Label> ("AssetName", "Asset Name : ");
    assetNameLabel->attachToComponent (assetNameEditor.get(), false);
    fileNameLabel = std::make_unique<juce::Label> ("FileName", "File Name : ");
    fileNameLabel->attachToComponent (fileNameEditor.get(), false);

    linkToggle = std::make_unique<TickBox> ("Link Asset and File Names");
    linkToggle->addListener (this);
    addAndMakeVisible (*linkToggle);

    renameButton = std::make_unique<OrvoTextButton> ("RENAME");
    renameButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    resetButton = std::make_unique<OrvoTextButton> ("RESET");
    for (auto* b : { renameButton.get(), cancelButton.get(), resetButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    lastEdited = assetNameEditor.get();
    setSize (360, 200);
    // Not on screen yet: the field gets the focus once the window showing the dialog has it.
    focusHandOn = std::make_unique<FocusHandOn> (*assetNameEditor);
}

RenameAssetDialog::~RenameAssetDialog()
{
    focusHandOn.reset();
    // The labels leave the editors before the children go.
    assetNameLabel->attachToComponent (nullptr, false);
    fileNameLabel->attachToComponent (nullptr, false);
}

void RenameAssetDialog::resized()
{
    assetNameEditor->setBounds (10, 30, 340, 24);
    fileNameEditor->setBounds (10, 80, 340, 24);
    linkToggle->setBounds (10, 120, 340, 24);
    const int y = getHeight() - 40;
    renameButton->setBounds (getWidth() - 300, y, 80, 24);
    resetButton->setBounds (getWidth() - 200, y, 80, 24);
    cancelButton->setBounds (getWidth() - 100, y, 80, 24);
}

juce::String RenameAssetDialog::fileNameForAssetName (const juce::String& assetName)
{
    return juce::File::createLegalFileName (assetName) + ".syx";
}

juce::String RenameAssetDialog::assetNameForFileName (const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar ('.');
    return dot < 0 ? fileName : fileName.substring (0, dot);
}

void RenameAssetDialog::textEditorTextChanged (juce::TextEditor& editor)
{
    // Every edit counts as the last, linked or not: switching the link on later copies from
    // the field the user typed in, not over it.
    if (&editor == assetNameEditor.get() || &editor == fileNameEditor.get())
        lastEdited = &editor;

    if (! linkToggle->getToggleState())
        return;

    if (&editor == assetNameEditor.get())
        fileNameEditor->setText (fileNameForAssetName (assetNameEditor->getText()), false);
    else if (&editor == fileNameEditor.get())
        assetNameEditor->setText (assetNameForFileName (fileNameEditor->getText()), false);
}

void RenameAssetDialog::buttonClicked (juce::Button* button)
{
    if (button == resetButton.get())
    {
        linkToggle->setToggleState (false, juce::dontSendNotification);
        fileNameEditor->setText (initialFileName, true);
        assetNameEditor->setText (initialAssetName, true);
    }
    else if (button == linkToggle.get())
    {
        textEditorTextChanged (*lastEdited);
    }
    else if (button == renameButton.get() || button == cancelButton.get())
    {
        finish (button == renameButton.get());
    }
}

void RenameAssetDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    finish (true);
}

void RenameAssetDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    finish (false);
}

void RenameAssetDialog::finish (bool rename)
{
    result = rename ? (linkToggle->getToggleState() ? 2 : 1) : 0;
    fileNameOut = fileNameEditor->getText();
    assetNameOut = assetNameEditor->getText();
    DialogFrame::closeEnclosingDialog (*this, result);
}
