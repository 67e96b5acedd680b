#include "dialogs/WorkspaceTabComponent.h"
#include "dialogs/FirstStartWindowCheck.h"
#include "dialogs/SettingsPageStyle.h"
#include "dialogs/SettingsPageParts.h"
#include "uiframe/DialogFrame.h"
#include "config/ModalRunner.h"
#include "library/AssetManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/WorkspaceFolder.h"
#include "platform/SpecialFolders.h"

namespace
{
    const char* const startupNote = "Note: Workspace directory structure has changed in 1.0.\n"
                                    "If you are upgrading from 0.9.x, please select a new empty workspace directory.\n";

    const char* const modelWarning = "IMPORTANT!\nBanks, Presets, Effect Settings, and Cabs for the Basalt/Granite are "
                                     "NOT compatible with the Kestrix Quartz at this time (and vice versa)";

    void setUpPathField (juce::TextEditor& field, const juce::String& id, const juce::String& text)
    {
        field.setComponentID (id);
        field.setMultiLine (false);
        field.setReadOnly (false);
        field.setScrollbarsShown (true);
        field.setCaretVisible (true);
        field.setPopupMenuEnabled (true);
        field.setText (text, false);
    }
}

WorkspaceTabComponent::WorkspaceTabComponent (bool isStartup)
    : startupMode (isStartup)
{
    setName ("WorkspaceTabComponent");

    currentWorkspacePath = defaultWorkspaceFolder.isEmpty() ? juce::String() : WorkspaceFolder::getWorkspaceFolderPath();
    newWorkspacePath = WorkspaceFolder::getWorkspaceFolderPath();
    const int stored = DefaultProfile.load();
    selectedModel = stored == -1 ? quartzModel : stored;

    folderGroup.setText ("Please choose a default Orvo-Edit Workspace directory: ");
    optionsGroup.setText ("Workspace Options");
    configGroup.setText ("Default Configuration");
    for (auto* group : { &folderGroup, &optionsGroup, &configGroup })
        addAndMakeVisible (*group);

    SettingsPageStyle::styleLabel (currentLabel, "Current Workspace:");
    SettingsPageStyle::styleLabel (newLabel, "New Workspace:");
    addAndMakeVisible (currentLabel);
    addAndMakeVisible (newLabel);

    setUpPathField (currentPathField, "currentPath", currentWorkspacePath.isEmpty() ? "(NOT SET)" : currentWorkspacePath);
    setUpPathField (newPathField, "newPath", newWorkspacePath);
    addAndMakeVisible (currentPathField);
    addAndMakeVisible (newPathField);

    browseButton.setComponentID ("browse");
    browseButton.addListener (this);
    addAndMakeVisible (browseButton);

    SettingsPageStyle::setUpToggle (copyToggle, "copy", false, *this);
    SettingsPageStyle::setUpToggle (resetToggle, "reset", true, *this);
    SettingsPageStyle::setUpToggle (smartStartupToggle, "smartStartup", OESmartStartup.load() != 0, *this);
    copyToggle.setEnabled (false);
    resetToggle.setEnabled (false);
    for (auto* toggle : { &copyToggle, &resetToggle, &smartStartupToggle })
        addAndMakeVisible (*toggle);

    SettingsPageStyle::setUpToggle (basaltToggle, "basalt", selectedModel == basaltModel, *this, 999);
    SettingsPageStyle::setUpToggle (graniteToggle, "granite", selectedModel == graniteModel, *this, 999);
    SettingsPageStyle::setUpToggle (quartzToggle, "quartz", selectedModel == quartzModel, *this, 999);
    for (auto* toggle : { &basaltToggle, &graniteToggle, &quartzToggle })
    {
        toggle->setEnabled (startupMode);
        addAndMakeVisible (*toggle);
    }

    warningLabel.setText (modelWarning, juce::dontSendNotification);
    warningLabel.setFont (juce::Font (12.0f, juce::Font::plain));
    warningLabel.setJustificationType (juce::Justification::topLeft);
    warningLabel.setColour (juce::Label::textColourId, juce::Colour (0xff8b0000));
    addChildComponent (warningLabel);
    warningLabel.setVisible (startupMode);

    SettingsPageStyle::styleLabel (messageLabel, startupMode ? startupNote : "", juce::Justification::topLeft);
    messageLabel.setComponentID ("message");
    addAndMakeVisible (messageLabel);

    saveButton.setComponentID ("save");
    saveButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);

    if (startupMode)
    {
        cancelButton = std::make_unique<OrvoTextButton> ("Cancel");
        cancelButton->setComponentID ("cancel");
        cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        cancelButton->addListener (this);
        cancelButton->setEnabled (currentWorkspacePath.isNotEmpty() && juce::File (currentWorkspacePath).isDirectory());
        addAndMakeVisible (*cancelButton);
    }

    setSize (728, 400);
}

WorkspaceTabComponent::~WorkspaceTabComponent()
{
    for (juce::Button* b : { (juce::Button*) &browseButton, (juce::Button*) &copyToggle, (juce::Button*) &resetToggle,
                             (juce::Button*) &smartStartupToggle, (juce::Button*) &basaltToggle,
                             (juce::Button*) &graniteToggle, (juce::Button*) &quartzToggle, (juce::Button*) &saveButton })
        b->removeListener (this);
    if (cancelButton != nullptr)
        cancelButton->removeListener (this);
}

int WorkspaceTabComponent::showFirstStartWindow()
{
    WorkspaceTabComponent page (true);
    FirstStartWindowCheck::schedule (page);
    return DialogFrame::showModal (firstStartTitle, page, nullptr);
}

void WorkspaceTabComponent::resized()
{
    folderGroup.setBounds (10, 5, 708, 110);
    currentLabel.setBounds (20, 30, 140, 24);
    currentPathField.setBounds (160, 30, 440, 24);
    newLabel.setBounds (20, 70, 140, 24);
    newPathField.setBounds (160, 70, 440, 24);
    browseButton.setBounds (610, 70, 98, 24);

    optionsGroup.setBounds (10, 122, 450, 112);
    copyToggle.setBounds (20, 144, 430, 24);
    resetToggle.setBounds (20, 172, 430, 24);
    smartStartupToggle.setBounds (20, 200, 430, 24);

    configGroup.setBounds (470, 122, 248, 214);
    basaltToggle.setBounds (480, 144, 228, 24);
    graniteToggle.setBounds (480, 170, 228, 24);
    quartzToggle.setBounds (480, 196, 228, 24);
    warningLabel.setBounds (480, 224, 228, 104);

    messageLabel.setBounds (10, 242, 450, 90);

    const int buttonsY = getHeight() - 38;
    saveButton.setBounds (getWidth() - 130, buttonsY, 120, 28);
    if (cancelButton != nullptr)
        cancelButton->setBounds (getWidth() - 260, buttonsY, 120, 28);
}

void WorkspaceTabComponent::recomputeSelectedModel()
{
    selectedModel = basaltToggle.getToggleState() ? basaltModel
                  : graniteToggle.getToggleState() ? graniteModel
                                                   : quartzModel;
}

bool WorkspaceTabComponent::isChosenModelCompatible() const
{
    const int stored = DefaultProfile.load();
    return (stored == quartzModel && selectedModel == quartzModel) || (stored < 2 && selectedModel < 2);
}

void WorkspaceTabComponent::applyEnablingRules()
{
    const bool otherFolder = WorkspaceFolder::canEnableCopy (currentWorkspacePath, newWorkspacePath);
    copyToggle.setEnabled (otherFolder && isChosenModelCompatible());
    resetToggle.setEnabled (otherFolder && ! startupMode);
}

void WorkspaceTabComponent::buttonClicked (juce::Button* button)
{
    if (button == cancelButton.get())
    {
        DialogFrame::closeEnclosingDialog (*this, 0);
    }
    else if (button == &basaltToggle || button == &graniteToggle || button == &quartzToggle)
    {
        recomputeSelectedModel();
        applyEnablingRules();
    }
    else if (button == &browseButton)
    {
        browse();
    }
    else if (button == &saveButton)
    {
        if (saveChanges())
            DialogFrame::closeEnclosingDialog (*this, 1);
    }
    else if (button == &smartStartupToggle)
    {
        OESmartStartup = smartStartupToggle.getToggleState() ? 1 : 0;
    }
}

void WorkspaceTabComponent::browse()
{
    if (const auto chosen = SettingsPageParts::browseForWorkspaceFolder (newWorkspacePath); chosen.isNotEmpty())
    {
        newWorkspacePath = chosen;
        newPathField.setText (newWorkspacePath, false);
    }
    applyEnablingRules();
}

bool WorkspaceTabComponent::saveChanges()
{
    auto typed = newPathField.getText().trim();
    if (typed.isEmpty())
    {
        reportFailure ("Please choose a workspace folder.");
        return false;
    }
    // A relative path is resolved once, against the home folder, and shown as it is stored.
    newWorkspacePath = WorkspaceFolder::resolveFolder (typed).getFullPathName();
    newPathField.setText (newWorkspacePath, false);

    recomputeSelectedModel();
    applyEnablingRules();

    const bool copy = copyToggle.getToggleState() && copyToggle.isEnabled();
    const bool reset = resetToggle.getToggleState() && resetToggle.isEnabled();

    // The model goes with the workspace: a change the disk refused changes neither.
    const int previousModel = DefaultProfile.load();
    if (startupMode)
        DefaultProfile = selectedModel;

    const bool done = copy ? copyAssetsToNewWorkspace() : createWorkspaceFolders();
    if (! done && ! WorkspaceFolder::isSameFolder (defaultWorkspaceFolder.get(), newWorkspacePath))
    {
        DefaultProfile = previousModel;
        return false;
    }

    // The workspace is in place now (perhaps with files missing, as reported): the asset
    // manager follows it even so, or it would keep showing the old one.
    if (reset)
        resetAssetManagerPaths();

    if (done)
        return true;

    // Some of it failed: the page stays, now showing the workspace in use.
    currentWorkspacePath = WorkspaceFolder::getWorkspaceFolderPath();
    currentPathField.setText (currentWorkspacePath, false);
    applyEnablingRules();
    return false;
}

WorkspaceFolder::Change WorkspaceTabComponent::describeChange() const
{
    WorkspaceFolder::Change change;
    change.currentPath = currentWorkspacePath;
    change.newPath = newWorkspacePath;
    change.firstRun = startupMode;
    change.chosenModel = selectedModel;
    change.noRegistryWorkspace = platform::legacyWorkspaceRegistryValue().isEmpty();
    return change;
}

bool WorkspaceTabComponent::reportIfFailed (const juce::Result& result)
{
    if (result.failed())
        reportFailure (result.getErrorMessage());
    return result.wasOk();
}

bool WorkspaceTabComponent::createWorkspaceFolders()
{
    return reportIfFailed (WorkspaceFolder::createWorkspaceFolders (describeChange()));
}

bool WorkspaceTabComponent::copyAssetsToNewWorkspace()
{
    return reportIfFailed (WorkspaceFolder::copyWorkspaceAssets (describeChange()));
}

void WorkspaceTabComponent::resetAssetManagerPaths()
{
    WorkspaceFolder::Services services;
    services.applyDefaultSourceFolders = []
    {
        if (auto* presets = PresetManager::getInstanceWithoutCreating())
            presets->applyDefaultSourceFolders();
    };
    // The databases are reference counted: a view still holding one keeps it alive until it lets go.
    services.reopenLibraryDatabases = []
    {
        if (auto* assets = AssetManager::getInstanceWithoutCreating())
            assets->openLibraryDBs (true);
    };
    WorkspaceFolder::resetSourcePaths (false, services);
}

void WorkspaceTabComponent::reportFailure (const juce::String& what)
{
    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon,
                              startupMode ? firstStartTitle : "Application Settings...",
                              "The workspace could not be changed completely:\n" + what);
}
