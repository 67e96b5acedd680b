#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

// Lets a windowed check that drives the program through the X server (real clicks and keys)
// ask the running program where things are and what it holds, without calling into components.
// Started only when ORVO_CHECK_DIR names a folder. The check writes one command into
// "<folder>/command" (by renaming a finished file onto it); the program runs it on the message
// thread, also while a modal window is up, and answers in "<folder>/answer" the same way.
//
// Commands:
//   sync               answers "ok" once the message thread has handled what came before
//   layout             one line per visible component on screen, top-level windows first:
//                      "<depth> <class> x y w h name=<name> id=<componentID> text=<button text>"
//                      (a component without a name also gives its accessible title, "title=",
//                      as a menu item's text)
//   snapshot <path>    a PNG of the screen area that the program's windows cover, every visible
//                      top-level window drawn at its place (alerts and menus included)
//   unseen [name]      the controls of the window that holds the keyboard (and is not blocked by
//                      a modal one; with a name, the window whose name starts so) that can hold
//                      it and draw nothing when they do, one per line
//                      ("<class> x y w h name=<name> pixels=<n>"), or "none" (UnseenFocus)
//   report             the program's own state report lines (preset, status line, ...)
//   quit               asks the application to quit the normal way
//   utilities <n>      performs result n of the control strip's utilities menu at its settings
//                      button, as a choice in the menu would, also results the menu never offers
//                      (2, 3, 4, 998); answers "ok" first, since the result may open a modal dialog
//   <verb> <argument>  a command a build of the program added for its own checks (addCommand)
// A layout line also names what a component says to accessibility clients when it shows no
// text of its own ("title=", e.g. a menu item), and an alert's message is the text of its label.
class WindowCheckChannel : private juce::Timer
{
public:
    using Reporter = std::function<juce::String()>;
    using Quitter = std::function<void()>;
    using Command = std::function<juce::String (const juce::String& argument)>;

    // Adds a command (run on the message thread) to every channel; a test build of the program
    // uses it to reach what it added, such as a simulated processor. Not for the built-in verbs.
    // The same as CheckCommands::add, which the parts below the application use.
    static void addCommand (const juce::String& verb, Command command);

    // Returns nullptr unless ORVO_CHECK_DIR is set.
    static std::unique_ptr<WindowCheckChannel> startIfAsked (Reporter reporter, Quitter quitter);

    WindowCheckChannel (const juce::File& folder, Reporter reporter, Quitter quitter);
    ~WindowCheckChannel() override;

    static juce::String describeLayout();
    static bool writeScreenSnapshot (const juce::File& target);

private:
    void timerCallback() override;
    juce::String run (const juce::String& command);
    void answer (const juce::String& text);

    juce::File folder;
    Reporter reporter;
    Quitter quitter;
    bool busy = false;
};
