#include "uiframe/ModalWindows.h"
#include "uiframe/FocusHandOn.h"
#include "uiframe/LibraryFileChooser.h"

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
        std::unique_ptr<FocusHandOn> cancelHoldsKeyboard;
        if (question.cancelIsDefault)
            for (auto* child : window.getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getCommandID() == 0)
                    cancelHoldsKeyboard = std::make_unique<FocusHandOn> (*button);

        const int result = window.runModalLoop();
        cancelHoldsKeyboard.reset();
        if (tickBox)
        {
            question.tickBoxTicked = box.getToggleState();
            window.removeCustomComponent (0);
        }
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
            // The alert hands the keyboard to its first button, Cancel, where typed keys go
            // nowhere and Return cancels: a prompt is there to be typed into, and Return accepts
            // what was typed (the field passes Return on to the OK button's shortcut).
            window.enterModalState (true);
            std::unique_ptr<FocusHandOn> fieldHoldsKeyboard;
            if (auto* field = window.getTextEditor ("text"))
                fieldHoldsKeyboard = std::make_unique<FocusHandOn> (*field);
            const int result = window.runModalLoop();
            fieldHoldsKeyboard.reset();
            question.text = window.getTextEditorContents ("text");
            return result;
        }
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
