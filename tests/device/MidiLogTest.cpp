#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

namespace
{
// Lines of 100 bytes each (99 characters and LF), numbered, so a cut is easy to place.
juce::String numberedLines (int count)
{
    juce::String text;
    text.preallocateBytes ((size_t) count * 100 + 1);   // a String grows only by what each append needs
    for (int i = 0; i < count; ++i)
        text << juce::String (i).paddedLeft ('0', 8) << juce::String::repeatedString ("-", 91) << "\n";
    return text;
}
} // namespace

TEST (MidiLog, TheFileIsCutToItsLastBytesFromTheirFirstLineBreakWhenTheLogOpens)
{
    ProtocolSettingsScope settings;
    TempFolder folder;
    const auto file = folder.child ("Orvo-Edit.log");
    ASSERT_TRUE (file.replaceWithText (numberedLines (2000), false, false, "\n"));   // 200,000 bytes
    ASSERT_EQ (file.getSize(), 200000);

    static_assert (MidiLogger::fileSizeLimit == 131072);
    {
        MIDILogEnabled = 0;
        MidiLogger logger (file, {}, MidiLogger::fileSizeLimit);
        const auto kept = file.loadFileAsString();
        // The last 131,072 bytes start 28 bytes into line 689: from its line break on.
        EXPECT_EQ (kept.length(), 131072 - 71);
        EXPECT_TRUE (kept.startsWith ("\n00000690-")) << kept.substring (0, 20);
        EXPECT_TRUE (kept.endsWith ("00001999" + juce::String::repeatedString ("-", 91) + "\n"));
        EXPECT_TRUE (logger.takeWindowText().isEmpty()) << "the header stays out of the window while logging is off";
    }

    // The header of the run follows, written when the log closes.
    const auto after = file.loadFileAsString();
    EXPECT_TRUE (after.contains (juce::String::repeatedString ("*", 58) + "\r\nLog started: "));
    EXPECT_LE (file.getSize(), MidiLogger::fileSizeLimit);
}

TEST (MidiLog, TheHeaderNamesTheStartInTwelveHourTime)
{
    const juce::Time when (2011, 5, 30, 14, 5, 9);
    const auto header = MidiLogger::buildHeader ("Welcome", when);
    EXPECT_TRUE (header.startsWith ("\r\n" + juce::String::repeatedString ("*", 58) + "\r\nWelcome\r\nLog started: "));
    EXPECT_TRUE (header.endsWith ("2:05:09pm\r\n")) << header;
}

TEST (MidiLog, TheWindowTakesWhatWasLoggedAndEachMessageIsCutOnItsOwn)
{
    ProtocolSettingsScope settings;
    MidiLogger logger;
    logger.takeWindowText();

    logger.logMessage (juce::String::repeatedString ("x", 2000));
    const auto taken = logger.takeWindowText();
    EXPECT_EQ (taken, juce::String::repeatedString ("x", 1024) + "\r\n");
    EXPECT_TRUE (logger.takeWindowText().isEmpty()) << "taken once";

    logger.logMessage ("  \r\n  QUERY_VERSION --> Quartz MIDI Out  ");
    EXPECT_EQ (logger.takeWindowText(), "QUERY_VERSION --> Quartz MIDI Out  \r\n") << "leading space goes, trailing stays";
}

TEST (MidiLog, OnlyALogWithAFileKeepsTextForItsNextWrite)
{
    // A log without a file once kept every line for a write that never came: its memory grew
    // with the traffic, and each line logged copied all of it again.
    ProtocolSettingsScope settings;
    MidiLogger memoryOnly;
    for (int i = 0; i < 200; ++i)
        memoryOnly.logMessage (numberedLines (10));
    EXPECT_EQ (memoryOnly.getUnwrittenLength(), 0);
    EXPECT_GT (memoryOnly.takeWindowText().length(), 0);

    TempFolder folder;
    MidiLogger withFile (folder.child ("Orvo-Edit.log"));
    withFile.flush();
    withFile.logMessage (numberedLines (10));
    EXPECT_EQ (withFile.getUnwrittenLength(), 1010);
    withFile.flush();
    EXPECT_EQ (withFile.getUnwrittenLength(), 0);
}

TEST (MidiLog, WritesAfterEachFlushKeepTheFileWithinItsLimit)
{
    ProtocolSettingsScope settings;
    TempFolder folder;
    const auto file = folder.child ("Orvo-Edit.log");
    MidiLogger logger (file, {}, MidiLogger::fileSizeLimit);
    for (int i = 0; i < 30; ++i)
    {
        logger.logMessage (numberedLines (60));
        logger.flush();
        EXPECT_LE (file.getSize(), MidiLogger::fileSizeLimit);
    }
    EXPECT_TRUE (file.loadFileAsString().trimEnd().endsWith ("00000059" + juce::String::repeatedString ("-", 91)));
}

TEST (MidiLog, TheProtocolsTrafficReachesTheFile)
{
    ProtocolSettingsScope settings;
    TempFolder folder;
    const auto file = folder.child ("Orvo-Edit.log");
    auto* logger = MidiManager::getInstance()->getLogger();
    QuartzLink link;
    link.protocol->queryVersion (-1, -1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return logger->getShownText().contains ("Quartz MIDI Out"); }, 3000));

    // What the manager's log shows is what a log with a file writes there.
    MidiLogger withFile (file);
    withFile.logMessage (logger->getShownText());
    withFile.flush();
    EXPECT_TRUE (file.loadFileAsString().contains ("Quartz MIDI Out"));
    EXPECT_TRUE (file.loadFileAsString().contains ("Log started: "));
}

TEST (MidiLog, AFirstStartMakesTheFolderTheLogLiesIn)
{
    ProtocolSettingsScope settings;
    TempFolder folder;
    // On a first start the settings folder does not exist until the settings are saved at quit.
    const auto file = folder.child ("Corvane Audio").getChildFile ("Orvo-Edit.log");
    {
        MidiLogger logger (file, {}, MidiLogger::fileSizeLimit);
        logger.flush();
        EXPECT_TRUE (file.existsAsFile());
    }
    EXPECT_TRUE (file.loadFileAsString().contains ("Log started: "));
}
