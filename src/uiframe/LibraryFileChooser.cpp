#include "uiframe/LibraryFileChooser.h"
#include "uiframe/WindowKeys.h"
#include "library/LibraryFiles.h"

namespace
{
    // The file a name given without the extension stands for: "Lead" and "Lead.SYX" are
    // "Lead.syx", "Lead.v2" is "Lead.v2.syx".
    juce::File withExtension (const juce::File& file, const juce::String& extension)
    {
        if (file == juce::File() || extension.isEmpty() || file.getFileExtension() == extension)
            return file;
        return file.getFileExtension().equalsIgnoreCase (extension) ? file.withFileExtension (extension)
                                                                     : file.getSiblingFile (file.getFileName() + extension);
    }
}

class LibraryFileChooser::Browser : public juce::FileBrowserComponent
{
public:
    Browser (int flags, const juce::File& initial, const juce::FileFilter* filterToUse,
             juce::StringArray recentFolders, juce::String workspace)
        : juce::FileBrowserComponent (flags, startingPoint (initial), filterToUse, nullptr),
          recent (std::move (recentFolders)), workspacePath (std::move (workspace))
    {
        // The base class asked for its roots before this class existed: ask again.
        resetRecentPaths();

        // The folder is listed only now: the listing's thread asks this object which files to
        // show, and must not do so while it is still being built (the base class was given an
        // empty folder, which asks nothing). A file given goes in the name box, as the base
        // class would have put it.
        const auto root = initial == juce::File() ? juce::File::getCurrentWorkingDirectory()
                        : initial.isDirectory()    ? initial
                                                   : initial.getParentDirectory();
        const auto placeholder = getRoot();
        if (placeholder == root)
            return;     // no empty folder could be made: the base class started at the root itself
        setRoot (root);
        if (root != initial && initial != juce::File())
            setFileName (initial.getFileName());
        placeholder.deleteRecursively();
    }

protected:
    void getRoots (juce::StringArray& names, juce::StringArray& paths) override
    {
        juce::FileBrowserComponent::getRoots (names, paths);
        for (auto& folder : recent)
            if (folder.isNotEmpty())
            {
                names.add (folder);
                paths.add (folder);
            }
        if (workspacePath.isNotEmpty())
        {
            names.add (workspacePath);
            paths.add (workspacePath);
        }
    }

private:
    // A new empty folder, which the base class lists, finding nothing to ask about, while this
    // object is constructed; where none can be made (no writable temporary folder) the initial
    // file or folder itself, as before.
    static juce::File startingPoint (const juce::File& initial)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("chooser-start", {}, false);
        return folder.createDirectory() ? folder : initial;
    }

    juce::StringArray recent;
    juce::String workspacePath;
};

namespace
{
    int browserFlags (ModalRunner::FileRequest::Mode mode)
    {
        using Mode = ModalRunner::FileRequest::Mode;
        switch (mode)
        {
            case Mode::saveFile:     return juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
            case Mode::chooseFolder: return juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
            case Mode::openFile:     break;
        }
        return juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    }

    std::unique_ptr<OrvoTextButton> makeButton (juce::Component& owner, const juce::String& text, const juce::String& tip)
    {
        auto b = std::make_unique<OrvoTextButton> (text);
        b->setTooltip (tip);
        owner.addAndMakeVisible (*b);
        return b;
    }
}

LibraryFileChooser::LibraryFileChooser (const ModalRunner::FileRequest& requestToUse)
    : request (requestToUse)
{
    const auto pattern = request.pattern.isNotEmpty() ? request.pattern : juce::String ("*");
    filter = std::make_unique<juce::WildcardFileFilter> (pattern, "*", request.title);
    browser = std::make_unique<Browser> (browserFlags (request.mode), request.initial, filter.get(),
                                         request.recentFolders, request.workspacePath);
    browser->addListener (this);
    addAndMakeVisible (*browser);
    lastRoot = browser->getRoot();

    // Words rather than signs ("<", "+", "R", "W"): a sign alone said nothing without its tip.
    backButton = makeButton (*this, "Back", "go back to previous directory");
    newFolderButton = makeButton (*this, "New Folder", "create new subdirectory");
    refreshButton = makeButton (*this, "Refresh", "refresh directory");
    workspaceButton = makeButton (*this, "Workspace", "go to workspace directory");
    backButton->onClick = [this] { goBack(); };
    newFolderButton->onClick = [this] { makeFolder(); };
    refreshButton->onClick = [this] { browser->refresh(); };
    workspaceButton->onClick = [this]
    {
        if (request.workspacePath.isNotEmpty())
            browser->setRoot (juce::File (request.workspacePath));
    };
    workspaceButton->setEnabled (request.workspacePath.isNotEmpty());

    if (request.showExportOptions)
    {
        stripBox = std::make_unique<TickBox> ("Strip Preset Numbers (to default)");
        unlinkBox = std::make_unique<TickBox> ("Unlink Global Blocks (if present)");
        stripBox->setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (*stripBox);
        addAndMakeVisible (*unlinkBox);
    }

    okButton = std::make_unique<OrvoTextButton> (browser->getActionVerb());
    cancelButton = std::make_unique<OrvoTextButton> ("Cancel");
    okButton->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    okButton->onClick = [this] { confirm(); };
    cancelButton->onClick = [this] { if (onFinish) onFinish (0); };
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*cancelButton);

    // Return in the file-name box confirms, as the OK button's own Return does elsewhere: the
    // browser takes the key in its box and would otherwise only look the name up. Escape there
    // cancels, as Cancel's own Escape does: the box spends the key, which Cancel never sees.
    for (auto* child : browser->getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*> (child))
        {
            box->onReturnKey = [this] { confirm(); };
            box->onEscapeKey = [this] { if (onFinish) onFinish (0); };
            nameBox = box;
        }

    setSize (620, request.showExportOptions ? 520 : 470);

    // A chooser that saves takes the name typed at once, as the program's other save windows do:
    // the name box has the keyboard when the window opens.
    if (request.mode == ModalRunner::FileRequest::Mode::saveFile && nameBox != nullptr)
        focusHandOn = std::make_unique<FocusHandOn> (*nameBox);
}

LibraryFileChooser::~LibraryFileChooser()
{
    focusHandOn.reset();
    browser->removeListener (this);
}

juce::FileBrowserComponent& LibraryFileChooser::getBrowser() noexcept   { return *browser; }

ModalRunner::FileAnswer LibraryFileChooser::getAnswer() const
{
    ModalRunner::FileAnswer answer;
    answer.chosen = accepted;
    if (request.mode == ModalRunner::FileRequest::Mode::chooseFolder)
    {
        const auto highlighted = browser->getHighlightedFile();
        answer.file = highlighted.isDirectory() ? highlighted : browser->getRoot();
    }
    else
    {
        answer.file = browser->getSelectedFile (0);
        // A name typed to save under is a file of the folder shown: a separator in it would name
        // another folder (made on the way), and a sign no file name takes would fail the write.
        // A whole path into a folder that exists says where it goes, and goes there.
        const auto path = typedPath();
        if (request.mode == ModalRunner::FileRequest::Mode::saveFile && path != juce::File())
        {
            answer.file = path;
        }
        else if (const auto legal = legalTypedName(); request.mode == ModalRunner::FileRequest::Mode::saveFile && legal.isNotEmpty())
        {
            const auto folder = browser->getRoot();
            answer.file = folder.getChildFile (legal);
            if (! answer.file.isAChildOf (folder))
                answer.file = juce::File();
        }
        // A name typed without the extension the chooser asks for ("My Tone" for "*.syx") is
        // that kind of file: without it, no listing of that kind would ever show it.
        const auto extension = request.pattern.fromFirstOccurrenceOf ("*", false, false);
        if (request.mode == ModalRunner::FileRequest::Mode::saveFile && request.pattern.startsWith ("*.")
            && extension.length() > 1 && ! extension.containsAnyOf ("*?;, ") && ! answer.file.isDirectory())
            answer.file = withExtension (answer.file, extension);
    }
    answer.stripNumbers = stripBox != nullptr ? stripBox->getToggleState() : true;
    answer.unlinkGlobals = unlinkBox != nullptr && unlinkBox->getToggleState();
    return answer;
}

juce::String LibraryFileChooser::typedName() const
{
    return nameBox != nullptr ? nameBox->getText().trim() : juce::String();
}

juce::String LibraryFileChooser::legalTypedName() const
{
    const auto typed = typedName();
    return typed.isEmpty() ? juce::String() : LibraryFiles::makeLegalName (typed);
}

juce::File LibraryFileChooser::typedPath() const
{
    const auto typed = typedName();
    if (! juce::File::isAbsolutePath (typed))
        return {};
    const juce::File file (typed);
    const auto name = file.getFileName();
    if (! file.getParentDirectory().isDirectory() || file.isDirectory() || name.isEmpty()
        || LibraryFiles::makeLegalName (name) != name)
        return {};
    return file;
}

void LibraryFileChooser::confirm()
{
    const auto answer = getAnswer();
    if (request.mode != ModalRunner::FileRequest::Mode::chooseFolder && answer.file == juce::File())
        return;
    // The name as typed cannot be the file's: the user sees the name it will have, and where,
    // before anything is written (Cancel goes back to the chooser).
    if (request.mode == ModalRunner::FileRequest::Mode::saveFile && typedPath() == juce::File() && legalTypedName() != typedName()
        && ! ModalRunner::showOkCancel (juce::MessageBoxIconType::QuestionIcon, "File Name Changed...",
                                        "\"" + typedName() + "\" cannot be a file name as typed: a / or \\ would make folders of it, "
                                        "and \" # @ , ; : < > * ^ | ? cannot be in a file name (nor a dot at its start).\n\n"
                                        "Save it as \"" + answer.file.getFileName() + "\" in " + answer.file.getParentDirectory().getFullPathName()
                                          + "?",
                                        "Save", "Cancel"))
        return;
    if (request.mode == ModalRunner::FileRequest::Mode::openFile && ! answer.file.existsAsFile())
        return;
    if (request.mode == ModalRunner::FileRequest::Mode::saveFile && answer.file.exists()
        && ! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "File already exists",
                                        "There's already a file called: " + answer.file.getFullPathName()
                                          + "\n\nAre you sure you want to overwrite it?",
                                        "Overwrite", "Cancel"))
        return;
    accepted = true;
    if (onFinish)
        onFinish (1);
}

void LibraryFileChooser::goBack()
{
    if (history.isEmpty())
        return;
    const auto previous = history.removeAndReturn (history.size() - 1);
    goingBack = true;
    browser->setRoot (previous);
    goingBack = false;
}

void LibraryFileChooser::makeFolder()
{
    juce::String typed ("New Folder");
    if (ModalRunner::askForText ("New Folder", "Please enter the name for the folder", typed) != 1)
        return;
    const auto name = juce::File::createLegalFileName (typed.trim());
    if (name.isEmpty())
        return;
    const auto folder = browser->getRoot().getChildFile (name);
    if (folder.createDirectory().wasOk())
        browser->setRoot (folder);
}

void LibraryFileChooser::fileDoubleClicked (const juce::File& file)
{
    if (file.existsAsFile())
        confirm();
}

void LibraryFileChooser::browserRootChanged (const juce::File& newRoot)
{
    if (! goingBack && lastRoot != juce::File() && lastRoot != newRoot)
        history.add (lastRoot);
    lastRoot = newRoot;
    backButton->setEnabled (! history.isEmpty());
}

void LibraryFileChooser::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void LibraryFileChooser::resized()
{
    auto area = getLocalBounds().reduced (8);
    auto buttons = area.removeFromBottom (28);
    cancelButton->setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    okButton->setBounds (buttons.removeFromRight (90));
    area.removeFromBottom (6);
    if (stripBox != nullptr)
    {
        unlinkBox->setBounds (area.removeFromBottom (24));
        stripBox->setBounds (area.removeFromBottom (24));
        area.removeFromBottom (4);
    }
    auto tools = area.removeFromTop (26);
    for (auto* b : { workspaceButton.get(), refreshButton.get(), newFolderButton.get(), backButton.get() })
    {
        auto* text = static_cast<juce::TextButton*> (b);
        text->changeWidthToFitText (tools.getHeight());
        b->setBounds (tools.removeFromRight (text->getWidth() + 8));
        tools.removeFromRight (4);
    }
    area.removeFromTop (4);
    browser->setBounds (area);
}

ModalRunner::FileAnswer LibraryFileChooser::run (const ModalRunner::FileRequest& request)
{
    ModalRunner::FileAnswer answer;
   #if JUCE_MODAL_LOOPS_PERMITTED
    LibraryFileChooser chooser (request);
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = juce::translate (request.title);
    options.content.setNonOwned (&chooser);
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = true;
    options.useNativeTitleBar = false;
    WindowKeys::giveOneMeaning (chooser, true);
    std::unique_ptr<juce::DialogWindow> window (options.create());
    chooser.onFinish = [&window] (int result) { window->exitModalState (result); };
    window->centreWithSize (chooser.getWidth(), chooser.getHeight());
    window->setVisible (true);
    if (window->runModalLoop() == 1)
        answer = chooser.getAnswer();
   #else
    juce::ignoreUnused (request);
   #endif
    return answer;
}
