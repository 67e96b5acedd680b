#pragma once

#include <juce_events/juce_events.h>
#include <string>

/*  The MIDI log: the protocols and the merge threads hand it lines, it keeps the recent text for
    the log window and appends to "Orvo-Edit.log" beside the settings file on its own timer. It
    records only while the "MIDILogEnabled" setting is on. Each line is cut to 1024 characters on
    its own, so one long line never swallows the lines batched after it. The file is kept to its
    last 131072 bytes: trimmed when the log opens and after each write.
    Its own lock guards the text, never the message manager's: a port closing on the message
    thread may be logging at that moment.                                                      */
class MidiLogger : public juce::Logger,
                   private juce::Timer
{
public:
    // Without a file the log is kept in memory only. A size limit of 0 or more trims the file
    // to it first (below 1: the file is deleted). The header with the welcome text and the time
    // the log started goes to the file first, and to the window only while logging is on.
    explicit MidiLogger (juce::File logFile = {}, const juce::String& welcomeText = {}, int initialSizeLimit = -1);
    ~MidiLogger() override;

    void logMessage (const juce::String& message) override;

    juce::String getShownText() const;
    void clearShownText();

    // The text logged since the last call, for the log window; emptied by the call.
    juce::String takeWindowText();

    juce::File getLogFile() const   { return file; }
    // How many characters wait for the next write to the file.
    int getUnwrittenLength() const;
    void flush();

    // Keeps the file's last byteLimit bytes from their first line break on; a limit below 1
    // deletes it. False when the file could not be read or rewritten (it is then left as it was).
    bool trimLogFile (int byteLimit);

    static juce::String buildHeader (const juce::String& welcomeText, juce::Time when);

    static constexpr int maxLineLength = 1024;
    static constexpr int maxShownLength = 524288;
    static constexpr int fileSizeLimit = 131072;

private:
    void timerCallback() override   { flush(); }
    void append (const juce::String& message, bool toWindow);
    juce::String shownText() const;     // the window's text, under the lock

    juce::File file;
    mutable juce::CriticalSection lock;
    juce::CriticalSection fileLock;
    juce::String unwritten;
    std::string shown;          // UTF-8, up to twice the window's text
    int shownLength = 0;        // its characters
};
