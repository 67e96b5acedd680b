#include "dialogs/SaveAsBanksDialog.h"
#include "dialogs/SettingsPageParts.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "config/SettingsManager.h"
#include "config/WorkspaceFolder.h"

const char* const SaveAsBanksDialog::warningText =
    "Warning!!!  By default, this operation saves the presets currently in memory (cached), whether or not they have "
    "recently been sync'd to the hardware!\nThis is useful if you have edited presets in the editor while disconnected "
    "from the hardware and wish to create banks to send back to the hardware.\nHowever if this is not your intent, you "
    "should cancel and sync the bank(s) from the hardware first.";

namespace
{
    const char bankLetters[] = { 'A', 'B', 'C' };
}

SaveAsBanksDialog::SaveAsBanksDialog (const juce::String& componentName, bool showWarning,
                                      juce::String* pathA, juce::String* pathB, juce::String* pathC)
{
    setName (componentName);

    messageLabel = SettingsPageParts::makeLabel ("Which Banks do you want to save?");
    messageLabel->setName ("Message:");
    messageLabel->setBounds (10, 10, 480, 24);
    addAndMakeVisible (*messageLabel);

    const juce::File bankFolder = juce::File (WorkspaceFolder::getWorkspaceFolderPath()).getChildFile ("Banks");
    juce::String* paths[] = { pathA, pathB, pathC };
    for (int i = 0; i < 3; ++i)
    {
        auto& bank = banks[i];
        const juce::String letter = juce::String::charToString ((juce::juce_wchar) bankLetters[i]);
        const int y = 44 + i * 64;
        bank.path = paths[i];

        bank.toggle = SettingsPageParts::makeToggle ("Save Bank " + letter + ".", true);
        bank.toggle->setBounds (10, y, 300, 24);
        bank.field = std::make_unique<juce::TextEditor> ("bank" + letter);
        bank.field->setBounds (30, y + 28, 360, 24);
        bank.field->setText (bankFolder.getChildFile ("Custom_" + letter + ".syx").getFullPathName(), true);
        bank.browse = std::make_unique<OrvoTextButton> ("Browse...");
        bank.browse->setBounds (400, y + 28, 90, 24);
        for (juce::Component* c : { (juce::Component*) bank.toggle.get(), (juce::Component*) bank.field.get(),
                                    (juce::Component*) bank.browse.get() })
            addAndMakeVisible (c);
        bank.toggle->addListener (this);
        bank.browse->addListener (this);
    }

    if (showWarning)
    {
        warningLabel = SettingsPageParts::makeLabel (warningText, juce::Justification::topLeft);
        warningLabel->setName ("Warning:");
        warningLabel->setBounds (10, 240, 480, 180);
        addAndMakeVisible (*warningLabel);
    }

    saveButton = std::make_unique<OrvoTextButton> ("SAVE");
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton->setBounds (390, 460, 100, 28);
    cancelButton = std::make_unique<OrvoTextButton> ("CANCEL");
    cancelButton->setBounds (280, 460, 100, 28);
    for (auto* b : { saveButton.get(), cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    setSize (500, 500);
}

SaveAsBanksDialog::~SaveAsBanksDialog()
{
    for (auto& bank : banks)
    {
        bank.toggle->removeListener (this);
        bank.browse->removeListener (this);
    }
    saveButton->removeListener (this);
    cancelButton->removeListener (this);
}

void SaveAsBanksDialog::recomputeFlags()
{
    bankFlags = 0;
    for (int i = 0; i < 3; ++i)
    {
        const bool on = banks[i].toggle->getToggleState();
        if (on)
            bankFlags |= 1 << i;
        banks[i].field->setEnabled (on);
        banks[i].browse->setEnabled (on);
    }
}

void SaveAsBanksDialog::buttonClicked (juce::Button* button)
{
    recomputeFlags();
    for (int i = 0; i < 3; ++i)
        if (button == banks[i].browse.get())
            browse (i);

    if (button == saveButton.get())
        finish (bankFlags);
    else if (button == cancelButton.get())
        finish (0);
}

void SaveAsBanksDialog::browse (int bank)
{
    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::saveFile;
    request.title = juce::String ("Select Bank File To Save As For Bank ") + bankLetters[bank] + "...";
    request.initial = juce::File (banks[bank].field->getText());
    request.pattern = "*.syx";
    if (auto* settings = SettingsManager::getInstanceWithoutCreating())
        request.recentFolders = settings->getRecentBankFiles();
    request.workspacePath = WorkspaceFolder::getWorkspaceFolderPath();

    const auto answer = ModalRunner::chooseFile (request);
    if (answer.chosen && answer.file != juce::File())
        banks[bank].field->setText (answer.file.getFullPathName(), true);
}

void SaveAsBanksDialog::finish (int result)
{
    for (auto& bank : banks)
        if (bank.path != nullptr)
            *bank.path = bank.field->getText();
    DialogFrame::closeEnclosingDialog (*this, result);
}
