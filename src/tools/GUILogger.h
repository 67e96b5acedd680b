#pragma once

#include "config/Singleton.h"
#include <juce_events/juce_events.h>

/*  Short lines about what the interface does, collected for the GUI log window while that window
    is shown. Off until the window switches it on; no file, only a bounded text that the window
    takes on its refresh. A producer asks getInstanceWithoutCreating first, so nothing is made or
    formatted while the window has never been opened; only keepMessage's lines wait for it.     */
class GUILogger
{
public:
    GUILogger() = default;
    ~GUILogger();

    // Appends "h:mm:ss : message \n" (the local time of day), cut to maxLineLength; the oldest
    // characters go once more than maxPendingLength wait. Nothing while disabled.
    void logMessage (const juce::String& message);

    // A line that explains something the user was told about (why nothing was sent): kept
    // whether the window is shown, hidden or was never opened, and shown when it next opens.
    // Makes the logger when there is none yet; nothing once it was deleted at shut-down.
    static void keepMessage (const juce::String& message);

    bool isDisabled() const noexcept         { return disabled.load(); }
    void setDisabled (bool shouldBeDisabled) noexcept   { disabled = shouldBeDisabled; }

    // The text logged since the last call; empties it.
    juce::String takePendingText();

    static juce::String formatLine (juce::Time when, const juce::String& message);

    static constexpr int maxLineLength = 32184;
    static constexpr int maxPendingLength = 163840;

    ORVO_DECLARE_SINGLETON (GUILogger)

private:
    void append (const juce::String& message);

    juce::CriticalSection lock;
    juce::String pendingText;
    std::atomic<bool> disabled { true };

    JUCE_DECLARE_NON_COPYABLE (GUILogger)
};
