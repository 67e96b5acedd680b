#include "dialogs/PasteEffectDialog.h"
#include "uiframe/DialogFrame.h"

namespace
{
    juce::String printableAscii()
    {
        juce::String allowed;
        for (int c = 32; c <= 126; ++c)
            allowed << juce::String::charToString ((juce::juce_wchar) c);
        return allowed;
    }
}

PasteEffectDialog::PasteEffectDialog (const juce::String& suggestedName, juce::String& resultToUse)
    : initialName (suggestedName), result (&resultToUse)
{
    messageLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
    messageLabel->setFont (juce::Font (13.0f, juce::Font::plain));
    addAndMakeVisible (*messageLabel);

    nameLabel = std::make_unique<juce::Label> ("EffectName", "Effect Name : ");
    addAndMakeVisible (*nameLabel);

    nameEditor = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*nameEditor);
    nameEditor->setInputRestrictions (maxNameLength, printableAscii());
    nameEditor->setText (initialName, true);
    nameEditor->addListener (this);
    nameEditor->setWantsKeyboardFocus (true);
    nameLabel->attachToComponent (nameEditor.get(), false);

    enableToggle = std::make_unique<TickBox> ("Enable Effect");
    addAndMakeVisible (*enableToggle);
    enableToggle->setToggleState (true, juce::dontSendNotification);
    enableToggle->setVisible (false);

    saveToggle = std::make_unique<TickBox> ("Save Effect");
    addAndMakeVisible (*saveToggle);
    saveToggle->setToggleState (true, juce::dontSendNotification);
    saveToggle->setVisible (false);

    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL", juce::String());
    addAndMakeVisible (*cancelButton);
    cancelButton->addListener (this);
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    saveButton = std::make_unique<OrvoTextButton> ("SAVE", juce::String());
    addAndMakeVisible (*saveButton);
    saveButton->addListener (this);
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton->setWantsKeyboardFocus (true);

    setSize (360, 200);
    setWantsKeyboardFocus (true);
    // The name field takes the keys once the dialog is on screen.
    nameEditor->grabKeyboardFocus();
}

PasteEffectDialog::~PasteEffectDialog()
{
    nameEditor->removeListener (this);
    saveButton->removeListener (this);
    cancelButton->removeListener (this);
}

void PasteEffectDialog::resized()
{
    nameEditor->setBounds (10, 40, 340, 24);
    enableToggle->setBounds (10, 80, 340, 24);
    saveToggle->setBounds (10, 120, 340, 24);
    saveButton->setBounds (getWidth() - 200, getHeight() - 40, 80, 24);
    cancelButton->setBounds (getWidth() - 100, getHeight() - 40, 80, 24);
    messageLabel->setBounds (10, getHeight() - 80, getWidth() - 20, 80);
}

void PasteEffectDialog::focusGained (FocusChangeType)
{
    if (nameEditor->isShowing())
        nameEditor->grabKeyboardFocus();
}

void PasteEffectDialog::parentHierarchyChanged()
{
    if (isShowing() && ! nameEditor->hasKeyboardFocus (false))
        nameEditor->grabKeyboardFocus();
}

void PasteEffectDialog::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        finish (saveResult + (enableToggle->getToggleState() ? enableBit : 0) + (saveToggle->getToggleState() ? saveBit : 0));
    else if (button == cancelButton.get())
        finish (0);
}

void PasteEffectDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    buttonClicked (saveButton.get());
}

void PasteEffectDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    buttonClicked (cancelButton.get());
}

void PasteEffectDialog::finish (int resultCode)
{
    closedWith = resultCode;
    if (result != nullptr)
        *result = nameEditor->getText();
    DialogFrame::closeEnclosingDialog (*this, resultCode);
}

int PasteEffectDialog::run (juce::String& name)
{
    const auto suggestion = name;
    PasteEffectDialog dialog (suggestion, name);
    const int shown = DialogFrame::showModal ("Add Custom Effect...", dialog,
                                              juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
    // A test's answerer presses no button: its answer is the result.
    return dialog.getResult() >= 0 ? dialog.getResult() : shown;
}
