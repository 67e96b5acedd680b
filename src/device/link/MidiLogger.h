#pragma once

#include <juce_events/juce_events.h>

/*  The MIDI log: the protocols hand it batches of lines, it keeps the recent text for display
    and appends to "Orvo-Edit.log" beside the settings file on its own timer. It records only while
    the "MIDILogEnabled" setting is on. Each line is cut to 1024 characters on its own, so one long
    line never swallows the lines batched after it.                                              */
class MidiLogger : public juce::Logger,
                   private juce::Timer
{
public:
    // Without a file the log is kept in memory only.
    explicit MidiLogger (juce::File logFile = {});
    ~MidiLogger() override;

    void logMessage (const juce::String& message) override;

    juce::String getShownText() const;
    void clearShownText();
    juce::File getLogFile() const   { return file; }
    void flush();

    static constexpr int maxLineLength = 1024;
    static constexpr int maxShownLength = 524288;

private:
    void timerCallback() override   { flush(); }

    juce::File file;
    mutable juce::CriticalSection lock;
    juce::String shown, unwritten;
};
