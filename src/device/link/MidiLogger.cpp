#include "device/link/MidiLogger.h"
#include "config/SettingsGlobals.h"

MidiLogger::MidiLogger (juce::File logFile) : file (std::move (logFile)) {}

MidiLogger::~MidiLogger()
{
    stopTimer();
    flush();
}

void MidiLogger::logMessage (const juce::String& message)
{
    if (MIDILogEnabled.load() == 0)
        return;

    juce::String added;
    for (auto& line : juce::StringArray::fromLines (message.trimStart()))
    {
        if (line.isEmpty())
            continue;
        added << line.substring (0, maxLineLength) << "\r\n";
    }

    const juce::ScopedLock sl (lock);
    shown << added;
    if (shown.length() > maxShownLength)
        shown = shown.getLastCharacters (maxShownLength);
    unwritten << added;

    if (file != juce::File() && ! isTimerRunning())
        startTimer (500);
}

juce::String MidiLogger::getShownText() const
{
    const juce::ScopedLock sl (lock);
    return shown;
}

void MidiLogger::clearShownText()
{
    const juce::ScopedLock sl (lock);
    shown.clear();
}

void MidiLogger::flush()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        text.swapWith (unwritten);
    }

    if (text.isNotEmpty() && file != juce::File())
        file.appendText (text, false, false, nullptr);
}
