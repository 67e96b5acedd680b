#pragma once

#include "config/ModalRunner.h"
#include "uiframe/FocusHandOn.h"
#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  The library's own file chooser: the framework's browser, never the system's dialog, with the
    recent folders and the workspace in its path box, buttons to go back, make a folder, refresh
    and go to the workspace, and for preset exports the two option boxes. ModalRunner shows it
    in a modal window; tests build it alone and read its state.                                */
class LibraryFileChooser : public juce::Component,
                           private juce::FileBrowserListener
{
public:
    explicit LibraryFileChooser (const ModalRunner::FileRequest& request);
    ~LibraryFileChooser() override;

    // What the chooser holds now, as the runner hands it back when OK closes it.
    ModalRunner::FileAnswer getAnswer() const;

    juce::FileBrowserComponent& getBrowser() noexcept;
    juce::ToggleButton* getStripNumbersBox() const noexcept   { return stripBox.get(); }
    juce::ToggleButton* getUnlinkGlobalsBox() const noexcept  { return unlinkBox.get(); }
    juce::Button& getBackButton() noexcept                    { return *backButton; }
    juce::Button& getWorkspaceButton() noexcept               { return *workspaceButton; }

    // Called when OK or Cancel ends the choice (the modal window closes with 1 or 0).
    std::function<void (int)> onFinish;

    void resized() override;
    void paint (juce::Graphics& g) override;

    // Runs the chooser in a modal window (needs a display).
    static ModalRunner::FileAnswer run (const ModalRunner::FileRequest& request);

private:
    class Browser;

    void confirm();
    // The name in the file-name box, trimmed, and the legal file name it becomes.
    juce::String typedName() const;
    juce::String legalTypedName() const;
    // A typed absolute path whose folder exists and whose name a file can have: that file, in
    // whatever folder; otherwise none, and the name is one of the folder shown.
    juce::File typedPath() const;
    void goBack();
    void makeFolder();
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void selectionChanged() override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File& newRoot) override;

    ModalRunner::FileRequest request;
    std::unique_ptr<juce::WildcardFileFilter> filter;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<OrvoTextButton> backButton, newFolderButton, refreshButton, workspaceButton;
    std::unique_ptr<TickBox> stripBox, unlinkBox;
    std::unique_ptr<OrvoTextButton> okButton, cancelButton;
    juce::TextEditor* nameBox = nullptr;     // the browser's file-name box
    std::unique_ptr<FocusHandOn> focusHandOn;
    juce::Array<juce::File> history;
    juce::File lastRoot;
    bool goingBack = false;
    bool accepted = false;

    JUCE_DECLARE_NON_COPYABLE (LibraryFileChooser)
};
