#pragma once

#include "dialogs/SettingsPageParts.h"
#include "config/WorkspaceFolder.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  "Workspace Settings...": changes the workspace folder while the program runs, as the
    Workspace page does (a new folder, an optional copy of the current workspace into it, an
    optional reset of the source paths), without the model choice. Both options start ticked
    and act whenever ticked. No menu entry opens it; the utilities menu's handler knows it.

    A workspace that an older program recorded is taken as the current one only when it is a
    recorded folder with content: never the application-data folder, which on this system holds
    the settings file and would be copied into the new workspace.                            */
class WorkspaceDialog : public juce::Component,
                        public juce::Button::Listener,
                        public juce::TextEditor::Listener
{
public:
    WorkspaceDialog();
    ~WorkspaceDialog() override;

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}

    // The steps of a change; each reports what the disk refused and answers whether it all went.
    bool createWorkspaceFolders();
    bool copyAssetsToNewWorkspace();
    void resetPresetManagerPaths();

    // The workspace an older program recorded, when it names a folder with a sub-folder; else empty.
    static juce::String getLegacyWorkspaceFolder();

    // What the reset reaches: the preset manager's default sources and the asset manager's
    // libraries, reopened on the new workspace (tests put their own in).
    void setResetServices (WorkspaceFolder::Services services)   { resetServices = std::move (services); }

    const juce::String& getCurrentWorkspacePath() const noexcept   { return currentWorkspacePath; }
    const juce::String& getNewWorkspacePath() const noexcept       { return newWorkspacePath; }
    juce::TextEditor& getCurrentPathField() noexcept   { return *currentPathField; }
    juce::TextEditor& getNewPathField() noexcept       { return *newPathField; }
    juce::ToggleButton& getCopyToggle() noexcept       { return *copyToggle; }
    juce::ToggleButton& getResetToggle() noexcept      { return *resetToggle; }
    juce::TextButton& getBrowseButton() noexcept       { return *browseButton; }
    juce::TextButton& getSaveButton() noexcept         { return *saveButton; }
    juce::TextButton& getCancelButton() noexcept       { return *cancelButton; }
    bool hasHint() const noexcept                      { return hintLabel != nullptr; }

    static constexpr const char* title = "Workspace Settings...";
    static constexpr const char* chooserTitle = SettingsPageParts::workspaceChooserTitle;

private:
    void applyEnablingRule();
    void browse();
    void save();
    void cancel();
    WorkspaceFolder::Change describeChange() const;
    bool reportIfFailed (const juce::Result& result);

    juce::String currentWorkspacePath, newWorkspacePath;
    WorkspaceFolder::Services resetServices;

    std::unique_ptr<juce::Label> messageLabel, currentLabel, newLabel, hintLabel;
    std::unique_ptr<juce::TextEditor> currentPathField, newPathField;
    std::unique_ptr<OrvoTextButton> browseButton, saveButton, cancelButton;
    std::unique_ptr<TickBox> copyToggle, resetToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkspaceDialog)
};
