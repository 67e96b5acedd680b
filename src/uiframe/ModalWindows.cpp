#include "uiframe/ModalWindows.h"
#include "uiframe/OrvoTextButton.h"
#include "uiframe/TickBox.h"
#include "uiframe/FocusHandOn.h"
#include "uiframe/LibraryFileChooser.h"
#include "uiframe/WindowKeys.h"

namespace
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    // When a question or a dialog closes, the keyboard goes back to the window and the component
    // that had it: without a window manager nothing else gives it back, and keys would reach no
    // window until one is clicked.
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

    using Kind = ModalRunner::Question::Kind;

    // A question of two or three answers, made as the framework's own alerts make it (the
    // look-and-feel's alert window, its buttons' shortcuts included).
    std::unique_ptr<juce::AlertWindow> makeQuestionWindow (const ModalRunner::Question& question)
    {
        const bool three = question.kind == Kind::yesNoCancel;
        auto text = [] (const juce::String& given, const char* otherwise) { return given.isNotEmpty() ? given : juce::translate (otherwise); };
        return std::unique_ptr<juce::AlertWindow> (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
            question.title, question.message, text (question.button1, three ? "Yes" : "OK"),
            text (question.button2, three ? "No" : "Cancel"), text (question.button3, "Cancel"), question.icon, three ? 3 : 2, nullptr));
    }

    // An alert of our own: the tick box question, the text prompt, and a question whose OK
    // destroys work, where OK has no Return.
    std::unique_ptr<juce::AlertWindow> makeOwnAlert (const ModalRunner::Question& question, TickBox& box)
    {
        auto window = std::make_unique<juce::AlertWindow> (question.title, question.message, question.icon);
        if (question.kind == Kind::tickBoxAlert)
        {
            // The alert draws a custom component's name above it: the box says its text itself.
            box.setName ({});
            box.setSize (300, 24);
            box.setToggleState (question.tickBoxTicked, juce::dontSendNotification);
            window->addCustomComponent (&box);
        }
        if (question.kind == Kind::textPrompt)
            window->addTextEditor ("text", question.text);

        // Return goes to the question's default button: OK, or Cancel where OK destroys work. A
        // ringed push button takes it alone; a ringed tick box leaves it to the default button.
        const juce::KeyPress escape (juce::KeyPress::escapeKey), returnKey (juce::KeyPress::returnKey);
        const juce::KeyPress okKey = question.cancelIsDefault ? juce::KeyPress() : returnKey;
        const juce::KeyPress cancelReturn = question.cancelIsDefault ? returnKey : juce::KeyPress();
        if (question.kind == Kind::tickBoxAlert || question.kind == Kind::textPrompt)
        {
            window->addButton (question.button1, 0, escape, cancelReturn);
            window->addButton (question.button2, 1, okKey);
            if (question.button3.isNotEmpty())
                window->addButton (question.button3, 2);
        }
        else
        {
            window->addButton (question.button1.isNotEmpty() ? question.button1 : juce::String ("OK"), 1, okKey);
            window->addButton (question.button2.isNotEmpty() ? question.button2 : juce::String ("Cancel"), 0, escape, cancelReturn);
        }
        return window;
    }

    // Every question with more than one answer. Its buttons keep Return while they hold the
    // keyboard (OrvoTextButton::keepReturn): the default button's shortcut would otherwise answer
    // as well, so a Cancel reached with Tab and Return would answer OK after all. A question whose
    // OK destroys work gives Cancel the keyboard, so that Return presses Cancel; a prompt gives
    // its field the keyboard, where Return accepts what was typed.
    int runAlertWindow (const ModalRunner::Question& question)
    {
        TickBox box (question.tickBoxText);
        auto window = question.kind == Kind::yesNoCancel || (question.kind == Kind::okCancel && ! question.cancelIsDefault)
                          ? makeQuestionWindow (question) : makeOwnAlert (question, box);
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                OrvoTextButton::keepReturn (*button);

        window->enterModalState (true);
        std::unique_ptr<FocusHandOn> handOn;
        if (auto* field = window->getTextEditor ("text"))
            handOn = std::make_unique<FocusHandOn> (*field);
        else if (question.cancelIsDefault)
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getCommandID() == 0)
                    handOn = std::make_unique<FocusHandOn> (*button);

        const int result = window->runModalLoop();
        handOn.reset();
        if (question.kind == Kind::tickBoxAlert)
        {
            question.tickBoxTicked = box.getToggleState();
            window->removeCustomComponent (0);
        }
        if (question.kind == Kind::textPrompt)
            question.text = window->getTextEditorContents ("text");
        return result;
    }
   #endif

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
            WindowKeys::giveOneMeaning (*r.content, r.escapeCloses);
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

ModalWindows::~ModalWindows()
{
    if (ModalRunner::getPresenter() == this)
        ModalRunner::setPresenter (nullptr);
}

void ModalWindows::install()
{
    // The runner's record is made first, so that it is still there when this presenter goes at
    // exit and takes itself out of it.
    ModalRunner::getPresenter();
    static ModalWindows windows;
    ModalRunner::setPresenter (&windows);
}

int ModalWindows::ask (const ModalRunner::Question& question)
{
    using Question = ModalRunner::Question;
   #if JUCE_MODAL_LOOPS_PERMITTED
    const KeyboardGivenBack giveBack;
    switch (question.kind)
    {
        case Question::Kind::message:
            juce::AlertWindow::showMessageBox (question.icon, question.title, question.message, question.button1);
            return 0;
        case Question::Kind::okCancel:
        case Question::Kind::yesNoCancel:
        case Question::Kind::tickBoxAlert:
        case Question::Kind::textPrompt:
            return runAlertWindow (question);
    }
   #endif
    return 0;
}

ModalRunner::FileAnswer ModalWindows::chooseFile (const ModalRunner::FileRequest& request)
{
    return LibraryFileChooser::run (request);
}

int ModalWindows::runDialog (const ModalRunner::DialogRequest& request)
{
    if (request.content == nullptr)
        return 0;
   #if JUCE_MODAL_LOOPS_PERMITTED
    const KeyboardGivenBack giveBack;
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

int ModalWindows::showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    auto shown = menu;   // showing needs a menu of its own
    return shown.showMenu (options);
   #else
    juce::ignoreUnused (menu, options);
    return 0;
   #endif
}
