#include "config/ModalRunner.h"

namespace
{
    struct RunnerState
    {
        juce::CriticalSection lock;
        ModalRunner::Answerer answerer;
        juce::Array<ModalRunner::Question> asked;
        ModalRunner::MenuAnswerer menuAnswerer;
        ModalRunner::Presenter* presenter = nullptr;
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

    ModalRunner::Presenter* presenter()
    {
        const juce::ScopedLock sl (state().lock);
        return state().presenter;
    }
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

    if (auto* shower = presenter())
        return shower->ask (question);

    // Nothing installed that could show it: dismissed, which loses nothing.
    jassertfalse;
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
    if (auto* shower = presenter())
        return shower->chooseFile (request);
    jassertfalse;
    return {};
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
    if (auto* shower = presenter())
        return shower->runDialog (request);
    jassertfalse;
    return 0;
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
    if (auto* shower = presenter())
        return shower->showPopupMenu (menu, options);
    jassertfalse;
    return 0;
}

void ModalRunner::setMenuAnswerer (MenuAnswerer answerer)
{
    const juce::ScopedLock sl (state().lock);
    state().menuAnswerer = std::move (answerer);
}

//==================================================================================================
void ModalRunner::setPresenter (Presenter* newPresenter)
{
    const juce::ScopedLock sl (state().lock);
    state().presenter = newPresenter;
}

ModalRunner::Presenter* ModalRunner::getPresenter()
{
    return presenter();
}
