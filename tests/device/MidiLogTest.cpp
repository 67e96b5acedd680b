#include "support/ProtocolTestSupport.h"
#include "config/AppProperties.h"
#include "config/SettingsFile.h"
#include <cstdio>
#include <cstdlib>
#include <iostream>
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

namespace
{
// In a process of its own, so that the MIDI manager is made as the program makes it: after the
// settings file has its place, its log beside it.
int runTrafficIntoTheManagersLog()
{
    int failures = 0;
    auto check = [&] (bool ok, const char* what)
    {
        if (! ok)
        {
            std::cerr << "failed: " << what << std::endl;
            ++failures;
        }
    };

    SettingsFile::setUp();
    auto* settings = AppProperties::getInstance()->getUserSettings();
    const auto expected = settings->getFile().getSiblingFile ("Orvo-Edit.log");
    auto* logger = MidiManager::getInstance()->getLogger();
    check (logger->getLogFile() == expected, "the manager's log lies beside the settings file");
    {
        ProtocolSettingsScope scope;
        QuartzLink link;
        link.protocol->queryVersion (-1, -1);
        check (runMessageLoopUntil ([&] { return logger->getShownText().contains ("Quartz MIDI In -->"); }, 10000),
               "the query and its answer are logged");
        logger->flush();
    }

    const auto text = expected.loadFileAsString();
    check (text.contains ("Log started: "), "the file has the run's header");
    check (text.contains ("Quartz MIDI Out <-- SYSEX_QUERY_VERSION"), "the file has the query on its way out");
    check (text.contains ("Quartz MIDI In --> SYSEX : SYSEX_QUERY_VERSION"), "and the processor's answer");
    if (failures > 0)
        std::cerr << text << std::endl;
    check (expected.getSize() <= MidiLogger::fileSizeLimit, "the file stays within its limit");
    SettingsFile::stopWriting();
    return failures == 0 ? 0 : 1;
}
} // namespace

TEST (MidiLogDeathTest, TheProtocolsTrafficReachesTheManagersOwnLogFile)
{
    testing::GTEST_FLAG (death_test_style) = "threadsafe";
    // The child ends without running the statics' destructors: the framework's timer thread is
    // still running then, and would meet its own lock destroyed under it.
    EXPECT_EXIT ({ const int result = runTrafficIntoTheManagersLog(); std::fflush (nullptr); std::_Exit (result); },
                 testing::ExitedWithCode (0), "");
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

TEST (MidiLog, TheWindowKeepsTheLastHalfMegabyteOfTextAtEveryLength)
{
    // However much was logged, the window is given exactly the last maxShownLength characters
    // of it: read before the cut, just past it, and after the text ran far past twice the limit.
    ProtocolSettingsScope settings;
    MidiLogger logger;
    logger.takeWindowText();
    static_assert (MidiLogger::maxShownLength == 524288);
    const auto line = [] (int i) { return juce::String (i).paddedLeft ('0', 8) + juce::String::repeatedString ("-", 90); };
    std::string all;    // every line as the log keeps it (98 characters and CR LF)
    const auto lastOfAll = [&all] { return juce::String (all).getLastCharacters (MidiLogger::maxShownLength); };
    int logged = 0;
    for (int count : { 5000, 5400, 12000, 20000 })
    {
        for (; logged < count; ++logged)
        {
            logger.logMessage (line (logged));
            all += (line (logged) + "\r\n").toStdString();
        }
        const auto expected = lastOfAll();
        const auto shown = logger.getShownText();
        EXPECT_EQ (shown.length(), expected.length()) << count << " lines";
        EXPECT_TRUE (shown == expected) << count << " lines";
    }
    const auto taken = logger.takeWindowText();
    EXPECT_TRUE (taken == lastOfAll());
    EXPECT_TRUE (logger.getShownText().isEmpty());
    logger.logMessage ("after");
    EXPECT_EQ (logger.takeWindowText(), "after\r\n");
}
