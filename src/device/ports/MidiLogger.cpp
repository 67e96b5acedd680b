#include "device/ports/MidiLogger.h"
#include "config/FileWriting.h"
#include "config/SettingsGlobals.h"

MidiLogger::MidiLogger (juce::File logFile, const juce::String& welcomeText, int initialSizeLimit)
    : file (std::move (logFile))
{
    if (file != juce::File() && initialSizeLimit >= 0)
        trimLogFile (initialSizeLimit);

    // The file marks where each run's log starts, whether or not the traffic is being logged.
    append (buildHeader (welcomeText, juce::Time::getCurrentTime()), MIDILogEnabled.load() != 0);
}

MidiLogger::~MidiLogger()
{
    stopTimer();
    flush();
}

juce::String MidiLogger::buildHeader (const juce::String& welcomeText, juce::Time when)
{
    return "\r\n" + juce::String::repeatedString ("*", 58) + "\r\n" + welcomeText + "\r\n"
           + "Log started: " + when.toString (true, true, true, false) + "\r\n";
}

void MidiLogger::logMessage (const juce::String& message)
{
    if (MIDILogEnabled.load() != 0)
        append (message, true);
}

void MidiLogger::append (const juce::String& message, bool toWindow)
{
    juce::String added;
    for (auto& line : juce::StringArray::fromLines (message.trimStart()))
    {
        if (line.isEmpty())
            continue;
        added << line.substring (0, maxLineLength) << "\r\n";
    }

    const juce::ScopedLock sl (lock);
    if (toWindow)
    {
        // The window sees only the last maxShownLength characters. The text is kept as bytes
        // and cut down to them once it holds twice as many, rather than at every line: a
        // juce::String walks its whole text to append to it, and a long transfer's logging (with
        // no window taking the text away) went through half a megabyte several times a line.
        shown += added.toStdString();
        shownLength += added.length();
        if (shownLength > 2 * maxShownLength)
        {
            shown = shownText().toStdString();
            shownLength = maxShownLength;
        }
    }
    // Without a file nothing would ever take this text away.
    if (file == juce::File())
        return;

    unwritten << added;
    if (! isTimerRunning())
        startTimer (500);
}

int MidiLogger::getUnwrittenLength() const
{
    const juce::ScopedLock sl (lock);
    return unwritten.length();
}

juce::String MidiLogger::shownText() const
{
    const auto text = juce::String::fromUTF8 (shown.data(), (int) shown.size());
    return shownLength > maxShownLength ? text.getLastCharacters (maxShownLength) : text;
}

juce::String MidiLogger::getShownText() const
{
    const juce::ScopedLock sl (lock);
    return shownText();
}

void MidiLogger::clearShownText()
{
    const juce::ScopedLock sl (lock);
    shown.clear();
    shownLength = 0;
}

juce::String MidiLogger::takeWindowText()
{
    const juce::ScopedLock sl (lock);
    const auto text = shownText();
    shown.clear();
    shownLength = 0;
    return text;
}

void MidiLogger::flush()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        text.swapWith (unwritten);
    }

    if (text.isEmpty() || file == juce::File())
        return;

    // On a first start the settings folder the log lies in is only made when the settings are
    // first saved, which is at quit.
    const juce::ScopedLock sl (fileLock);
    if (! file.getParentDirectory().createDirectory() || ! file.appendText (text, false, false, nullptr))
    {
        // Kept for the next try rather than lost, no more than the file itself would keep.
        const juce::ScopedLock unwrittenLock (lock);
        unwritten = text + unwritten;
        if (unwritten.length() > fileSizeLimit)
            unwritten = unwritten.getLastCharacters (fileSizeLimit);
        return;
    }
    if (file.getSize() > fileSizeLimit)
        trimLogFile (fileSizeLimit);
}

bool MidiLogger::trimLogFile (int byteLimit)
{
    const juce::ScopedLock sl (fileLock);

    if (byteLimit < 1)
        return ! file.existsAsFile() || file.deleteFile();

    const auto size = file.getSize();
    if (size <= byteLimit)
        return true;

    juce::MemoryBlock tail;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk() || ! in.setPosition (size - byteLimit))
            return false;
        if (in.readIntoMemoryBlock (tail, byteLimit) != (size_t) byteLimit)
            return false;
    }

    // Keep whole lines only: from the first line break of the tail on, the break included.
    const auto* bytes = static_cast<const char*> (tail.getData());
    size_t start = 0;
    while (start < tail.getSize() && bytes[start] != '\r' && bytes[start] != '\n')
        ++start;

    return FileWriting::replaceWithBytes (file, bytes + start, tail.getSize() - start);
}
