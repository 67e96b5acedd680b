#include "manager/SaveBankAsDialog.h"
#include "uiframe/DialogFrame.h"

SaveBankAsDialog::SaveBankAsDialog (const juce::String& prompt, Use use)
{
    infoLabel = std::make_unique<juce::Label> (juce::String(), juce::String());
    infoLabel->setFont (juce::Font (13.0f, juce::Font::plain));
    addAndMakeVisible (*infoLabel);

    promptLabel = std::make_unique<juce::Label> ("presetNumberLabel", prompt);
    promptLabel->setJustificationType (juce::Justification::topLeft);
    addAndMakeVisible (*promptLabel);

    bankBox = std::make_unique<juce::ComboBox>();
    bankBox->addItem ("A", 1);
    bankBox->addItem ("B", 2);
    bankBox->addItem ("C", 3);
    bankBox->setSelectedId (1, juce::dontSendNotification);
    bankBox->setEditableText (true);
    bankBox->addListener (this);
    addAndMakeVisible (*bankBox);

    saveButton = std::make_unique<OrvoTextButton> ("SAVE");
    if (use == Use::bankOfFile)
        saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton->addListener (this);
    addAndMakeVisible (*saveButton);

    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    cancelButton->addListener (this);
    addAndMakeVisible (*cancelButton);

    setSize (360, 200);
    if (use == Use::overwriteProcessorBank)
        focusHandOn = std::make_unique<FocusHandOn> (*cancelButton);
}

SaveBankAsDialog::~SaveBankAsDialog()
{
    focusHandOn.reset();
    bankBox->removeListener (this);
    saveButton->removeListener (this);
    cancelButton->removeListener (this);
}

void SaveBankAsDialog::resized()
{
    promptLabel->setBounds (10, 10, 355, 80);
    bankBox->setBounds (10, 60, 300, 24);
    saveButton->setBounds (getWidth() - 200, getHeight() - 40, 80, 24);
    cancelButton->setBounds (getWidth() - 100, getHeight() - 40, 80, 24);
    infoLabel->setBounds (10, getHeight() - 80, getWidth() - 20, 80);
}

void SaveBankAsDialog::buttonClicked (juce::Button* button)
{
    if (button == saveButton.get())
        finish (typedBank (bankBox->getText()));
    else if (button == cancelButton.get())
        finish (0);
}

void SaveBankAsDialog::finish (int value)
{
    result = value;
    DialogFrame::closeEnclosingDialog (*this, value);
}

int SaveBankAsDialog::typedBank (const juce::String& text)
{
    // The box takes typing: only its own letters name a bank, whatever item was picked before.
    const juce::StringArray letters { "A", "B", "C" };
    return letters.indexOf (text) + 1;
}

int SaveBankAsDialog::chooseBank (const juce::String& title, const juce::String& message, juce::Component* centreAround,
                                  Use use)
{
    SaveBankAsDialog dialog (message, use);
    return DialogFrame::showModal (title, dialog, centreAround);
}

int SaveBankAsDialog::chooseTargetBank (const juce::String& title, juce::Component* centreAround)
{
    return chooseBank (title, overwriteWarning, centreAround, Use::overwriteProcessorBank);
}

int SaveBankAsDialog::chooseTargetBankForUpload (juce::Component* centreAround)
{
    return chooseTargetBank (uploadTitle, centreAround);
}

int SaveBankAsDialog::chooseBankForBankFile (juce::Component* centreAround)
{
    return chooseBank (bankFileTitle, "Select Bank for Bank File :", centreAround);
}

const char* const SaveBankAsDialog::bankFileTitle = "Select Bank For Bank File...";
const char* const SaveBankAsDialog::uploadTitle = "Select Target Bank In Hardware To Send This Bank To...";
const char* const SaveBankAsDialog::overwriteWarning =
    "Warning!!!  This will overwrite the selected bank in the hardware with the currently edited bank!\nSelect target bank.";
