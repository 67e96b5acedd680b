#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

/*  A tool window that shows a log: a non-modal, resizable top-level window holding one editable
    text view, refreshed once a second with whatever text its source has gathered since the last
    refresh. The close button only hides it (and empties the view); the next show starts again.
    The MIDI I/O log and the GUI log are two of these with their own title and source.        */
class LogWindow : public juce::DialogWindow,
                  private juce::Timer
{
public:
    using TextSource = std::function<juce::String()>;

    LogWindow (const juce::String& title, TextSource source);
    ~LogWindow() override;

    // Sizes it to 1024 x 640 around the editor that holds `around` (the screen without one) and
    // puts it on the desktop with its own task-bar entry.
    void placeAround (juce::Component* around);

    // Shows it again when hidden or minimised and brings it to the front.
    void bringBack();

    virtual void startUpdates();
    virtual void stopUpdates();
    bool isUpdating() const   { return isTimerRunning(); }

    // One refresh: the source's new text goes at the end of the view; nothing when there is none.
    void refresh();

    juce::TextEditor& getTextView() noexcept   { return textView; }

    void closeButtonPressed() override;

    static constexpr int refreshMs = 1000;

    // The show of a window that exists at most once: made and placed on first use, then
    // updating and in front.
    template <class Window>
    static Window* showOnce (std::unique_ptr<Window>& window, juce::Component* around)
    {
        if (window == nullptr)
        {
            window = std::make_unique<Window>();
            window->placeAround (around);
        }
        window->startUpdates();
        window->bringBack();
        return window.get();
    }

private:
    void timerCallback() override   { refresh(); }

    juce::TextEditor textView;
    TextSource source;
};
