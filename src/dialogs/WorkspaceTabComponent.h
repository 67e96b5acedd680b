#pragma once

#include "dialogs/SettingsPageParts.h"
#include "config/WorkspaceFolder.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The workspace page: chooses the workspace folder, creates its library folders, may copy the
    old workspace into the new one and point the asset manager's source paths at it. It is the
    first page of the application settings and, in start-up mode, the first-start window, where
    it also chooses the model configuration.

    A change the disk refuses (a folder that cannot be made, a file that cannot be copied, a new
    workspace inside the current one) is reported and the page stays open; only a change that
    went through closes the dialog with 1.                                                    */
class WorkspaceTabComponent : public juce::Component,
                              public juce::Button::Listener
{
public:
    explicit WorkspaceTabComponent (bool startupMode);
    ~WorkspaceTabComponent() override;

    // The first-start window: this page in start-up mode, "Workspace Settings...", on the screen.
    static int showFirstStartWindow();

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    // The three steps of a change; each works on the page's fields. They answer whether the
    // disk did all that was asked; a failure has been reported to the user.
    bool createWorkspaceFolders();
    bool copyAssetsToNewWorkspace();
    void resetAssetManagerPaths();

    bool isStartupMode() const noexcept              { return startupMode; }
    const juce::String& getCurrentWorkspacePath() const noexcept   { return currentWorkspacePath; }
    const juce::String& getNewWorkspacePath() const noexcept       { return newWorkspacePath; }
    int getSelectedModel() const noexcept            { return selectedModel; }

    // Model indexes of the three model toggles.
    static constexpr int basaltModel = 0, graniteModel = 1, quartzModel = 3;

    static constexpr const char* firstStartTitle = "Workspace Settings...";
    static constexpr const char* chooserTitle = SettingsPageParts::workspaceChooserTitle;

private:
    void recomputeSelectedModel();
    void applyEnablingRules();
    bool isChosenModelCompatible() const;
    bool saveChanges();
    void browse();
    void reportFailure (const juce::String& what);
    bool reportIfFailed (const juce::Result& result);
    WorkspaceFolder::Change describeChange() const;

    const bool startupMode;
    juce::String currentWorkspacePath, newWorkspacePath;
    int selectedModel = quartzModel;

    juce::GroupComponent folderGroup, optionsGroup, configGroup;
    juce::Label currentLabel, newLabel, warningLabel, messageLabel;
    juce::TextEditor currentPathField, newPathField;
    OrvoTextButton browseButton { "Browse..." };
    TickBox copyToggle { "Copy assets from current workspace to new workspace." };
    TickBox resetToggle { "Reset Asset Manager Paths to new workspace location." };
    TickBox smartStartupToggle { "Remember most recently used source (Smart-Startup)." };
    TickBox basaltToggle { "Basalt" }, graniteToggle { "Granite" }, quartzToggle { "Kestrix Quartz" };
    OrvoTextButton saveButton { "Save Changes" };
    std::unique_ptr<OrvoTextButton> cancelButton;   // only in start-up mode

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkspaceTabComponent)
};
