#include "uiframe/ModalRunner.h"

namespace
{
    struct RunnerState
    {
        juce::CriticalSection lock;
        ModalRunner::Answerer answerer;
        juce::Array<ModalRunner::Question> asked;
        ModalRunner::MenuAnswerer menuAnswerer;
    };

    RunnerState& state()
    {
        static RunnerState s;
        return s;
    }

    ModalRunner::Question makeQuestion (ModalRunner::Question::Kind kind, juce::MessageBoxIconType icon,
                                        const juce::String& title, const juce::String& message,
                                        const juce::String& button1, const juce::String& button2 = {},
                                        const juce::String& button3 = {})
    {
        ModalRunner::Question q;
        q.kind = kind;
        q.icon = icon;
        q.title = title;
        q.message = message;
        q.button1 = button1;
        q.button2 = button2;
        q.button3 = button3;
        return q;
    }
   #if JUCE_MODAL_LOOPS_PERMITTED
    // When a question closes, the keyboard goes back to the window and the component that had
    // it: without a window manager nothing else gives it back, and keys would reach no window
    // until one is clicked.
    struct KeyboardGivenBack
    {
        KeyboardGivenBack()
        {
            focused = juce::Component::getCurrentlyFocusedComponent();
            if (auto* c = focused.getComponent())
                window = c->getTopLevelComponent();
            else
                window = juce::TopLevelWindow::getActiveTopLevelWindow();
        }

        ~KeyboardGivenBack()
        {
            auto* top = window.getComponent();
            if (top == nullptr || ! top->isShowing())
                return;
            top->toFront (true);
            if (auto* c = focused.getComponent(); c != nullptr && c->isShowing())
                c->grabKeyboardFocus();
        }

        juce::Component::SafePointer<juce::Component> focused, window;
    };

    // An alert of our own: the tick box question, and any question whose OK destroys work, where
    // Cancel takes the keyboard and Return presses the button that has it.
    int runAlertWindow (const ModalRunner::Question& question)
    {
        const bool tickBox = question.kind == ModalRunner::Question::Kind::tickBoxAlert;
        juce::AlertWindow window (question.title, question.message, question.icon);
        juce::ToggleButton box (question.tickBoxText);
        if (tickBox)
        {
            // The alert draws a custom component's name above it: the box says its text itself.
            box.setName ({});
            box.setSize (300, 24);
            box.setToggleState (question.tickBoxTicked, juce::dontSendNotification);
            window.addCustomComponent (&box);
        }

        const juce::KeyPress escape (juce::KeyPress::escapeKey);
        const juce::KeyPress okKey = question.cancelIsDefault ? juce::KeyPress() : juce::KeyPress (juce::KeyPress::returnKey);
        if (tickBox)
        {
            window.addButton (question.button1, 0, escape);
            window.addButton (question.button2, 1, okKey);
            if (question.button3.isNotEmpty())
                window.addButton (question.button3, 2);
        }
        else
        {
            window.addButton (question.button1.isNotEmpty() ? question.button1 : juce::String ("OK"), 1, okKey);
            window.addButton (question.button2.isNotEmpty() ? question.button2 : juce::String ("Cancel"), 0, escape);
        }

        window.enterModalState (true);
        if (question.cancelIsDefault)
            for (auto* child : window.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getCommandID() == 0)
                    button->grabKeyboardFocus();

        const int result = window.runModalLoop();
        if (tickBox)
        {
            question.tickBoxTicked = box.getToggleState();
            window.removeCustomComponent (0);
        }
        return result;
    }
   #endif
}

int ModalRunner::ask (const Question& question)
{
    ModalRunner::Answerer answerer;
    {
        const juce::ScopedLock sl (state().lock);
        answerer = state().answerer;
        if (answerer)
            state().asked.add (question);
    }

    if (answerer)
        return answerer (question);

   #if JUCE_MODAL_LOOPS_PERMITTED
    const KeyboardGivenBack giveBack;
    switch (question.kind)
    {
        case Question::Kind::message:
            juce::AlertWindow::showMessageBox (question.icon, question.title, question.message, question.button1);
            return 0;
        case Question::Kind::okCancel:
            if (question.cancelIsDefault)
                return runAlertWindow (question);
            return juce::AlertWindow::showOkCancelBox (question.icon, question.title, question.message,
                                                      question.button1, question.button2, nullptr, nullptr) ? 1 : 0;
        case Question::Kind::yesNoCancel:
            return juce::AlertWindow::showYesNoCancelBox (question.icon, question.title, question.message,
                                                         question.button1, question.button2, question.button3,
                                                         nullptr, nullptr);
        case Question::Kind::tickBoxAlert:
            return runAlertWindow (question);
        case Question::Kind::textPrompt:
        {
            juce::AlertWindow window (question.title, question.message, question.icon);
            window.addTextEditor ("text", question.text);
            window.addButton (question.button1, 0, juce::KeyPress (juce::KeyPress::escapeKey));
            window.addButton (question.button2, 1, juce::KeyPress (juce::KeyPress::returnKey));
            const int result = window.runModalLoop();
            question.text = window.getTextEditorContents ("text");
            return result;
        }
    }
   #endif
    return 0;
}

juce::String ModalRunner::askForText (const juce::String& title, const juce::String& message)
{
    juce::String text;
    return askForText (title, message, text) == 1 ? text : juce::String();
}

void ModalRunner::showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    ask (makeQuestion (Question::Kind::message, icon, title, message, {}));
}

bool ModalRunner::showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& okText, const juce::String& cancelText)
{
    return ask (makeQuestion (Question::Kind::okCancel, icon, title, message, okText, cancelText)) == 1;
}

bool ModalRunner::confirmDestructive (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                     const juce::String& okText, const juce::String& cancelText)
{
    auto question = makeQuestion (Question::Kind::okCancel, icon, title, message, okText, cancelText);
    question.cancelIsDefault = true;
    return ask (question) == 1;
}

int ModalRunner::showYesNoCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                  const juce::String& yesText, const juce::String& noText, const juce::String& cancelText)
{
    return ask (makeQuestion (Question::Kind::yesNoCancel, icon, title, message, yesText, noText, cancelText));
}

int ModalRunner::showAlertWithTickBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                       const juce::String& tickBoxText, bool& ticked,
                                       const juce::String& button1, const juce::String& button2,
                                       const juce::String& button3, bool cancelIsDefault)
{
    auto question = makeQuestion (Question::Kind::tickBoxAlert, icon, title, message, button1, button2, button3);
    question.cancelIsDefault = cancelIsDefault;
    question.tickBoxText = tickBoxText;
    question.tickBoxTicked = ticked;
    const int result = ask (question);
    ticked = question.tickBoxTicked;
    return result;
}

int ModalRunner::askForText (const juce::String& title, const juce::String& message, juce::String& text,
                             const juce::String& button1, const juce::String& button2)
{
    auto question = makeQuestion (Question::Kind::textPrompt, juce::MessageBoxIconType::NoIcon, title, message, button1, button2);
    question.text = text;
    const int result = ask (question);
    text = question.text;
    return result;
}

void ModalRunner::setAnswerer (Answerer answerer)
{
    const juce::ScopedLock sl (state().lock);
    state().answerer = std::move (answerer);
    state().asked.clear();
}

juce::Array<ModalRunner::Question> ModalRunner::takeAskedQuestions()
{
    const juce::ScopedLock sl (state().lock);
    auto result = state().asked;
    state().asked.clear();
    return result;
}

//==================================================================================================
// File choosers and custom dialogs.

#include "uiframe/LibraryFileChooser.h"

namespace
{
    struct ChooserState
    {
        juce::CriticalSection lock;
        ModalRunner::FileAnswerer fileAnswerer;
        ModalRunner::DialogAnswerer dialogAnswerer;
        juce::Array<ModalRunner::FileRequest> requests;
    };

    ChooserState& chooserState()
    {
        static ChooserState s;
        return s;
    }

    // Lets the component it holds close the modal window with a result of its own.
    class RunnerDialogWindow : public juce::DialogWindow
    {
    public:
        RunnerDialogWindow (const ModalRunner::DialogRequest& r)
            : juce::DialogWindow (r.title, r.background, r.escapeCloses, true)
        {
            setUsingNativeTitleBar (false);
            setResizable (r.resizable, false);
            setContentNonOwned (r.content, true);
        }

        void closeButtonPressed() override   { exitModalState (0); }

        bool canModalEventBeSentToComponent (const juce::Component* target) override
        {
            auto* open = alsoTakesInput.getComponent();
            return open != nullptr && target != nullptr && (target == open || open->isParentOf (target));
        }

        juce::Component::SafePointer<juce::Component> alsoTakesInput;
    };
}

ModalRunner::FileAnswer ModalRunner::chooseFile (const FileRequest& request)
{
    FileAnswerer answerer;
    {
        const juce::ScopedLock sl (chooserState().lock);
        answerer = chooserState().fileAnswerer;
        if (answerer)
            chooserState().requests.add (request);
    }
    if (answerer)
        return answerer (request);
    return LibraryFileChooser::run (request);
}

void ModalRunner::setFileAnswerer (FileAnswerer answerer)
{
    const juce::ScopedLock sl (chooserState().lock);
    chooserState().fileAnswerer = std::move (answerer);
    chooserState().requests.clear();
}

juce::Array<ModalRunner::FileRequest> ModalRunner::takeFileRequests()
{
    const juce::ScopedLock sl (chooserState().lock);
    auto result = chooserState().requests;
    chooserState().requests.clear();
    return result;
}

int ModalRunner::runDialog (const DialogRequest& request)
{
    DialogAnswerer answerer;
    {
        const juce::ScopedLock sl (chooserState().lock);
        answerer = chooserState().dialogAnswerer;
    }
    if (answerer)
        return answerer (request);
    if (request.content == nullptr)
        return 0;
   #if JUCE_MODAL_LOOPS_PERMITTED
    RunnerDialogWindow window (request);
    window.alsoTakesInput = request.alsoTakesInput;
    if (request.centreAround != nullptr)
        window.centreAroundComponent (request.centreAround, window.getWidth(), window.getHeight());
    else
        window.centreWithSize (window.getWidth(), window.getHeight());
    window.setVisible (true);
    return window.runModalLoop();
   #else
    return 0;
   #endif
}

void ModalRunner::setDialogAnswerer (DialogAnswerer answerer)
{
    const juce::ScopedLock sl (chooserState().lock);
    chooserState().dialogAnswerer = std::move (answerer);
}

//==================================================================================================
int ModalRunner::showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    MenuAnswerer answerer;
    {
        const juce::ScopedLock sl (state().lock);
        answerer = state().menuAnswerer;
    }

    if (answerer)
        return answerer (menu, options);

   #if JUCE_MODAL_LOOPS_PERMITTED
    auto shown = menu;   // showing needs a menu of its own
    return shown.showMenu (options);
   #else
    return 0;
   #endif
}

void ModalRunner::setMenuAnswerer (MenuAnswerer answerer)
{
    const juce::ScopedLock sl (state().lock);
    state().menuAnswerer = std::move (answerer);
}
