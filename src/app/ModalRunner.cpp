#include "app/ModalRunner.h"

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
    switch (question.kind)
    {
        case Question::Kind::message:
            juce::AlertWindow::showMessageBox (question.icon, question.title, question.message, question.button1);
            return 0;
        case Question::Kind::okCancel:
            return juce::AlertWindow::showOkCancelBox (question.icon, question.title, question.message,
                                                      question.button1, question.button2, nullptr, nullptr) ? 1 : 0;
        case Question::Kind::yesNoCancel:
            return juce::AlertWindow::showYesNoCancelBox (question.icon, question.title, question.message,
                                                         question.button1, question.button2, question.button3,
                                                         nullptr, nullptr);
    }
   #endif
    return 0;
}

void ModalRunner::showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    ask ({ Question::Kind::message, icon, title, message, {}, {}, {} });
}

bool ModalRunner::showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& okText, const juce::String& cancelText)
{
    return ask ({ Question::Kind::okCancel, icon, title, message, okText, cancelText, {} }) == 1;
}

int ModalRunner::showYesNoCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                  const juce::String& yesText, const juce::String& noText, const juce::String& cancelText)
{
    return ask ({ Question::Kind::yesNoCancel, icon, title, message, yesText, noText, cancelText });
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
