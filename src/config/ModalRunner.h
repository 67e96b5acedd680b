#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  Every synchronous alert and question the program asks goes through here, so tests can answer
    them without a display and the order of steps around them stays as the program runs it.
    A question is data: the layer that asks need know nothing of windows. The real windows are
    shown by a Presenter the UI's frame implements (uiframe/ModalWindows) and the application
    installs at its start; an installed answerer (tests) takes precedence over it.            */
class ModalRunner
{
public:
    struct Question
    {
        enum class Kind { message, okCancel, yesNoCancel, tickBoxAlert, textPrompt };
        Kind kind = Kind::message;
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::String title, message, button1, button2, button3;
        juce::String tickBoxText;
        mutable bool tickBoxTicked = false;   // an answerer ticks the box by setting it
        mutable juce::String text;            // a text prompt's field: an answerer types by setting it
        // A question whose OK destroys work: Cancel has the keyboard focus and Return presses the
        // focused button, so a key pressed out of habit loses nothing.
        bool cancelIsDefault = false;
    };

    // Returns the button the user chose: for okCancel 1 = OK, 0 = Cancel; for yesNoCancel
    // 1 = yes, 2 = no, 0 = cancel; a plain message returns 0.
    using Answerer = std::function<int (const Question&)>;

    static int ask (const Question& question);

    static void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    static bool showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText = {}, const juce::String& cancelText = {});
    // The same question for an OK that destroys work (deletes, overwrites, drops edits): Cancel
    // is the default answer.
    static bool confirmDestructive (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                    const juce::String& okText = "OK", const juce::String& cancelText = "Cancel");
    static int showYesNoCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& yesText = {}, const juce::String& noText = {},
                                const juce::String& cancelText = {});

    // An alert with a tick box under the message: button1 returns 0 (Escape), button2 returns 1
    // (Return, unless cancelIsDefault), a third button when named returns 2. ticked gives the
    // box's first state and takes its state when the alert closed.
    static int showAlertWithTickBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                     const juce::String& tickBoxText, bool& ticked,
                                     const juce::String& button1 = "Cancel", const juce::String& button2 = "OK",
                                     const juce::String& button3 = {}, bool cancelIsDefault = false);

    // An alert with one text field holding text, no icon: button1 returns 0 (Escape), button2
    // returns 1 (Return); text takes the field's contents when the alert closed.
    static int askForText (const juce::String& title, const juce::String& message, juce::String& text,
                           const juce::String& button1 = "Cancel", const juce::String& button2 = "OK");
    // The same prompt with an empty field and "Cancel" / "OK": the text typed when OK was chosen,
    // else an empty string.
    static juce::String askForText (const juce::String& title, const juce::String& message);

    // Installs an answerer in place of the real windows (tests); an empty one restores them.
    static void setAnswerer (Answerer answerer);

    // The questions asked since the answerer was installed (tests read them).
    static juce::Array<Question> takeAskedQuestions();

    // --- file choosers and custom dialogs ---------------------------------------------------
    // The library's chooser: never the system's dialog; recent folders and the workspace in its
    // path box, and for preset exports the two option boxes.
    struct FileRequest
    {
        enum class Mode { openFile, saveFile, chooseFolder };
        Mode mode = Mode::openFile;
        juce::String title;
        juce::File initial;
        juce::String pattern;
        juce::StringArray recentFolders;
        juce::String workspacePath;
        bool showExportOptions = false;
    };

    // What the chooser hands back; the option states are those of its boxes when it closed.
    struct FileAnswer
    {
        bool chosen = false;
        juce::File file;
        bool stripNumbers = true;
        bool unlinkGlobals = false;
    };

    using FileAnswerer = std::function<FileAnswer (const FileRequest&)>;
    static FileAnswer chooseFile (const FileRequest& request);
    static void setFileAnswerer (FileAnswerer answerer);
    static juce::Array<FileRequest> takeFileRequests();

    // A component of the caller's shown in a modal dialog window; returns the result the
    // component closed the window with (0 for the close button and Escape).
    struct DialogRequest
    {
        juce::String title;
        juce::Component* content = nullptr;
        juce::Component* centreAround = nullptr;
        juce::Colour background { 0xff303030 };
        bool escapeCloses = true;
        bool resizable = false;
        // A component outside the dialog that still takes the mouse while the dialog is up (a
        // toolbar being customised from it); null for none.
        juce::Component* alsoTakesInput = nullptr;
    };

    using DialogAnswerer = std::function<int (const DialogRequest&)>;
    static int runDialog (const DialogRequest& request);
    static void setDialogAnswerer (DialogAnswerer answerer);

    // A popup menu shown synchronously: returns the chosen item's result id, 0 when dismissed.
    static int showPopupMenu (const juce::PopupMenu& menu,
                              const juce::PopupMenu::Options& options = juce::PopupMenu::Options());

    // Answers popup menus in place of the real menu window (tests): gets the menu and the options
    // it would be shown with, returns the result id. An empty one restores the real menus.
    using MenuAnswerer = std::function<int (const juce::PopupMenu&, const juce::PopupMenu::Options&)>;
    static void setMenuAnswerer (MenuAnswerer answerer);

    // --- what shows the real windows --------------------------------------------------------
    // Called on the thread that asked, as the calls above are, when no answerer of the kind is
    // installed. Each returns what the static call of the same name returns.
    class Presenter
    {
    public:
        virtual ~Presenter() = default;
        virtual int ask (const Question& question) = 0;
        virtual FileAnswer chooseFile (const FileRequest& request) = 0;
        // Only called with a content component.
        virtual int runDialog (const DialogRequest& request) = 0;
        virtual int showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) = 0;
    };

    // Installs the presenter (not owned; null removes it). With neither a presenter nor an
    // answerer a question is answered as if dismissed: 0, false, no file chosen.
    static void setPresenter (Presenter* presenter);
    static Presenter* getPresenter();
};
