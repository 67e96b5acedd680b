#include "config/ModalRunner.h"
#include <gtest/gtest.h>
#include <functional>

/*  The runner sits below the windows that show its questions: what it does when none are
    installed, and who answers when both an answerer and the windows are.                      */
namespace
{
    using Icon = juce::MessageBoxIconType;

    // Stands in for the real windows: says what it was handed; a question's OK, 5 for the rest.
    struct RecordingPresenter : ModalRunner::Presenter
    {
        juce::StringArray shown;

        int ask (const ModalRunner::Question& q) override
        {
            shown.add ("ask " + q.title);
            q.text = "typed";
            q.tickBoxTicked = true;
            return 1;
        }

        ModalRunner::FileAnswer chooseFile (const ModalRunner::FileRequest& r) override
        {
            shown.add ("file " + r.title);
            return { true, juce::File ("/presenter") };
        }

        int runDialog (const ModalRunner::DialogRequest& r) override   { shown.add ("dialog " + r.title); return 5; }

        int showPopupMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&) override
        {
            shown.add ("menu");
            return 5;
        }
    };

    struct ModalRunnerSeam : ::testing::Test
    {
        ModalRunnerSeam()   { clear(); }
        ~ModalRunnerSeam() override   { clear(); }

        static void clear()
        {
            ModalRunner::setPresenter (nullptr);
            ModalRunner::setAnswerer ({});
            ModalRunner::setFileAnswerer ({});
            ModalRunner::setDialogAnswerer ({});
            ModalRunner::setMenuAnswerer ({});
        }

        juce::Component content;
    };
}

// Nothing to show the question and nothing to answer it (a program that never installed the
// windows): every kind comes back as if dismissed, leaving what the caller passed in as it was.
TEST_F (ModalRunnerSeam, WithNothingInstalledEveryKindIsDismissed)
{
    bool ticked = true;
    juce::String text ("kept");
    ModalRunner::DialogRequest dialog;
    dialog.content = &content;
    juce::PopupMenu menu;
    menu.addItem (1, "One");

    const struct { const char* kind; std::function<int()> answer; } cases[] = {
        { "message",         [] { ModalRunner::showMessage (Icon::WarningIcon, "t", "m"); return 0; } },
        { "ok / cancel",     [] { return (int) ModalRunner::showOkCancel (Icon::QuestionIcon, "t", "m"); } },
        { "destructive",     [] { return (int) ModalRunner::confirmDestructive (Icon::WarningIcon, "t", "m"); } },
        { "yes / no / cancel", [] { return ModalRunner::showYesNoCancel (Icon::QuestionIcon, "t", "m"); } },
        { "tick box",        [&] { return ModalRunner::showAlertWithTickBox (Icon::WarningIcon, "t", "m", "box", ticked); } },
        { "text prompt",     [&] { return ModalRunner::askForText ("t", "m", text); } },
        { "empty prompt",    [] { return ModalRunner::askForText ("t", "m").length(); } },
        { "file chooser",    [] { ModalRunner::FileRequest r; r.mode = ModalRunner::FileRequest::Mode::saveFile;
                                  const auto a = ModalRunner::chooseFile (r); return (a.chosen ? 1 : 0) + (a.file != juce::File() ? 2 : 0); } },
        { "dialog",          [&] { return ModalRunner::runDialog (dialog); } },
        { "popup menu",      [&] { return ModalRunner::showPopupMenu (menu); } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.answer(), 0) << c.kind;

    EXPECT_TRUE (ticked) << "the box keeps the state it was given";
    EXPECT_EQ (text, "kept") << "the field keeps its text";
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
    EXPECT_TRUE (ModalRunner::takeFileRequests().isEmpty());
}

// The windows show what no answerer takes; an answerer of a kind answers that kind in their place
// (as the tests' answerers do in the real program), and only those questions are recorded.
TEST_F (ModalRunnerSeam, AnAnswerInstalledWinsOverTheWindowsOfItsKind)
{
    RecordingPresenter windows;
    ModalRunner::setPresenter (&windows);
    ModalRunner::DialogRequest dialog;
    dialog.title = "d";
    dialog.content = &content;
    ModalRunner::FileRequest file;
    file.title = "f";
    const juce::PopupMenu menu;

    bool ticked = false;
    EXPECT_EQ (ModalRunner::showAlertWithTickBox (Icon::NoIcon, "q", "m", "box", ticked), 1);
    EXPECT_TRUE (ticked) << "the windows' tick reaches the caller";
    EXPECT_EQ (ModalRunner::askForText ("p", "m"), "typed");
    EXPECT_EQ (ModalRunner::chooseFile (file).file, juce::File ("/presenter"));
    EXPECT_EQ (ModalRunner::runDialog (dialog), 5);
    EXPECT_EQ (ModalRunner::showPopupMenu (menu), 5);
    EXPECT_EQ (windows.shown, juce::StringArray ({ "ask q", "ask p", "file f", "dialog d", "menu" }));
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty()) << "only an answerer's questions are recorded";

    windows.shown.clear();
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    ModalRunner::setFileAnswerer ([] (const ModalRunner::FileRequest&) { return ModalRunner::FileAnswer { true, juce::File ("/answerer") }; });
    ModalRunner::setDialogAnswerer ([] (const ModalRunner::DialogRequest&) { return 2; });
    ModalRunner::setMenuAnswerer ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 3; });

    EXPECT_TRUE (ModalRunner::showOkCancel (Icon::NoIcon, "q", "m"));
    EXPECT_EQ (ModalRunner::chooseFile (file).file, juce::File ("/answerer"));
    EXPECT_EQ (ModalRunner::runDialog (dialog), 2);
    EXPECT_EQ (ModalRunner::showPopupMenu (menu), 3);
    EXPECT_TRUE (windows.shown.isEmpty()) << windows.shown.joinIntoString (", ");
    EXPECT_EQ (ModalRunner::takeAskedQuestions().size(), 1);
    EXPECT_EQ (ModalRunner::takeFileRequests().size(), 1);
}
