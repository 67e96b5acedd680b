#include "dialogs/WorkspaceDialog.h"
#include "dialogs/SettingsPageParts.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "library/AssetManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "platform/SpecialFolders.h"

namespace
{
    const char* const hintText = "(To continue using your current workspace, click cancel.\n"
                                 "NOTE: You can also change the workspace directory later from the settings menu.)";

    bool hasSubFolder (const juce::File& folder)
    {
        return folder.isDirectory() && ! folder.findChildFiles (juce::File::findDirectories, false).isEmpty();
    }

    std::unique_ptr<OrvoTextButton> makeButton (const juce::String& text, juce::Rectangle<int> area)
    {
        auto button = std::make_unique<OrvoTextButton> (text);
        button->setBounds (area);
        return button;
    }
}

WorkspaceDialog::WorkspaceDialog()
{
    setName ("WorkspaceDialog");
    currentWorkspacePath = defaultWorkspaceFolder.isEmpty() ? juce::String() : WorkspaceFolder::getWorkspaceFolderPath();
    newWorkspacePath = WorkspaceFolder::getWorkspaceFolderPath();

    resetServices.applyDefaultSourceFolders = []
    {
        if (auto* presets = PresetManager::getInstanceWithoutCreating())
            presets->applyDefaultSourceFolders();
    };
    // The libraries follow the new workspace at once, as they do after the Workspace page.
    resetServices.reopenLibraryDatabases = []
    {
        if (auto* assets = AssetManager::getInstanceWithoutCreating())
            assets->openLibraryDBs (true);
    };

    messageLabel = SettingsPageParts::makeLabel ("Please choose a default Orvo-Edit Workspace directory:");
    messageLabel->setBounds (10, 10, 580, 24);
    currentLabel = SettingsPageParts::makeLabel ("Current Workspace : ");
    currentLabel->setBounds (10, 44, 150, 24);
    newLabel = SettingsPageParts::makeLabel ("New Workspace : ");
    newLabel->setBounds (10, 78, 150, 24);
    for (auto* label : { messageLabel.get(), currentLabel.get(), newLabel.get() })
        addAndMakeVisible (label);

    currentPathField = std::make_unique<juce::TextEditor> ("currentPath");
    currentPathField->setBounds (160, 44, 420, 24);
    currentPathField->setEnabled (false);
    currentPathField->setWantsKeyboardFocus (false);
    addAndMakeVisible (*currentPathField);

    newPathField = std::make_unique<juce::TextEditor> ("newPath");
    newPathField->setBounds (160, 78, 320, 24);
    newPathField->setText (newWorkspacePath, false);
    newPathField->addListener (this);
    addAndMakeVisible (*newPathField);

    browseButton = makeButton ("Browse...", { 490, 78, 90, 24 });
    copyToggle = SettingsPageParts::makeToggle ("Copy assets from current workspace to new workspace.", true);
    copyToggle->setBounds (10, 120, 570, 24);
    resetToggle = SettingsPageParts::makeToggle ("Reset Preset Manager paths to new workspace location.", true);
    resetToggle->setBounds (10, 150, 570, 24);
    saveButton = makeButton ("SAVE", { 480, 356, 100, 28 });
    saveButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton = makeButton ("CANCEL", { 370, 356, 100, 28 });
    for (juce::Button* b : { (juce::Button*) browseButton.get(), (juce::Button*) copyToggle.get(), (juce::Button*) resetToggle.get(),
                             (juce::Button*) saveButton.get(), (juce::Button*) cancelButton.get() })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    applyEnablingRule();

    if (currentWorkspacePath.isEmpty())
        currentWorkspacePath = getLegacyWorkspaceFolder();

    if (currentWorkspacePath.isNotEmpty() && juce::File (currentWorkspacePath).isDirectory())
    {
        hintLabel = SettingsPageParts::makeLabel (hintText, juce::Justification::topLeft);
        hintLabel->setBounds (10, 200, 580, 60);
        addAndMakeVisible (*hintLabel);
    }
    else
    {
        cancelButton->setEnabled (false);
    }

    currentPathField->setText (currentWorkspacePath.isEmpty() ? "(NOT SET)" : currentWorkspacePath, false);
    setSize (600, 400);
}

WorkspaceDialog::~WorkspaceDialog()
{
    for (juce::Button* b : { (juce::Button*) browseButton.get(), (juce::Button*) copyToggle.get(), (juce::Button*) resetToggle.get(),
                             (juce::Button*) saveButton.get(), (juce::Button*) cancelButton.get() })
        b->removeListener (this);
    newPathField->removeListener (this);
}

juce::String WorkspaceDialog::getLegacyWorkspaceFolder()
{
    // Only a recorded folder counts. Without one, the older program fell back on its folder in
    // the application data, which here is the settings file's folder and no workspace.
    const auto recorded = platform::legacyWorkspaceRegistryValue();
    if (! juce::File::isAbsolutePath (recorded))
        return {};
    const juce::File folder (recorded);
    return hasSubFolder (folder) ? folder.getFullPathName() : juce::String();
}

void WorkspaceDialog::applyEnablingRule()
{
    copyToggle->setEnabled (newWorkspacePath != currentWorkspacePath && currentWorkspacePath.isNotEmpty());
}

void WorkspaceDialog::textEditorTextChanged (juce::TextEditor&)
{
    applyEnablingRule();
}

void WorkspaceDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    buttonClicked (saveButton.get());
}

void WorkspaceDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    buttonClicked (cancelButton.get());
}

void WorkspaceDialog::buttonClicked (juce::Button* button)
{
    applyEnablingRule();
    if (button == browseButton.get())
        browse();
    else if (button == saveButton.get())
        save();
    else if (button == cancelButton.get())
        cancel();
}

void WorkspaceDialog::browse()
{
    if (const auto chosen = SettingsPageParts::browseForWorkspaceFolder (newWorkspacePath); chosen.isNotEmpty())
    {
        newWorkspacePath = chosen;
        newPathField->setText (newWorkspacePath, true);
    }
    applyEnablingRule();
}

void WorkspaceDialog::save()
{
    // A whole path typed into the field counts as much as one picked with Browse....
    const auto typed = newPathField->getText().trim();
    if (juce::File::isAbsolutePath (typed))
        newWorkspacePath = juce::File (typed).getFullPathName();
    applyEnablingRule();

    const bool done = copyToggle->getToggleState() ? copyAssetsToNewWorkspace() : createWorkspaceFolders();

    // A workspace that the disk refused outright stays unchosen and the dialog stays open.
    if (! done && ! WorkspaceFolder::isSameFolder (defaultWorkspaceFolder.get(), newWorkspacePath))
        return;

    if (resetToggle->getToggleState())
        resetPresetManagerPaths();

    if (done)
        DialogFrame::closeEnclosingDialog (*this, 1);
}

void WorkspaceDialog::cancel()
{
    defaultWorkspaceFolder.set (currentWorkspacePath.isEmpty() ? newWorkspacePath : currentWorkspacePath);
    DialogFrame::closeEnclosingDialog (*this, 0);
}

WorkspaceFolder::Change WorkspaceDialog::describeChange() const
{
    WorkspaceFolder::Change change;
    change.currentPath = currentWorkspacePath;
    change.newPath = newWorkspacePath;
    return change;
}

bool WorkspaceDialog::reportIfFailed (const juce::Result& result)
{
    if (result.failed())
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, title,
                                  "The workspace could not be changed completely:\n" + result.getErrorMessage());
    return result.wasOk();
}

bool WorkspaceDialog::createWorkspaceFolders()
{
    return reportIfFailed (WorkspaceFolder::createWorkspaceFolders (describeChange()));
}

bool WorkspaceDialog::copyAssetsToNewWorkspace()
{
    return reportIfFailed (WorkspaceFolder::copyWorkspaceAssets (describeChange()));
}

void WorkspaceDialog::resetPresetManagerPaths()
{
    WorkspaceFolder::resetSourcePaths (false, resetServices);
}
