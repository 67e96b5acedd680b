#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  Every synchronous alert and question the program asks goes through here, so tests can answer
    them without a display and the order of steps around them stays as the program runs it.   */
class ModalRunner
{
public:
    struct Question
    {
        enum class Kind { message, okCancel, yesNoCancel };
        Kind kind = Kind::message;
        juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
        juce::String title, message, button1, button2, button3;
    };

    // Returns the button the user chose: for okCancel 1 = OK, 0 = Cancel; for yesNoCancel
    // 1 = yes, 2 = no, 0 = cancel; a plain message returns 0.
    using Answerer = std::function<int (const Question&)>;

    static int ask (const Question& question);

    static void showMessage (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    static bool showOkCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                              const juce::String& okText = {}, const juce::String& cancelText = {});
    static int showYesNoCancel (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                                const juce::String& yesText = {}, const juce::String& noText = {},
                                const juce::String& cancelText = {});

    // Installs an answerer in place of the real windows (tests); an empty one restores them.
    static void setAnswerer (Answerer answerer);

    // The questions asked since the answerer was installed (tests read them).
    static juce::Array<Question> takeAskedQuestions();

    // A popup menu shown synchronously: returns the chosen item's result id, 0 when dismissed.
    static int showPopupMenu (const juce::PopupMenu& menu,
                              const juce::PopupMenu::Options& options = juce::PopupMenu::Options());

    // Answers popup menus in place of the real menu window (tests): gets the menu and the options
    // it would be shown with, returns the result id. An empty one restores the real menus.
    using MenuAnswerer = std::function<int (const juce::PopupMenu&, const juce::PopupMenu::Options&)>;
    static void setMenuAnswerer (MenuAnswerer answerer);
};
