// The GUI log's collector and the two log windows.
#include "support/ProtocolTestSupport.h"
#include "tools/GUILogger.h"
#include "tools/GUILogWindow.h"
#include "tools/MIDILogWindow.h"
#include <gtest/gtest.h>

TEST (GUILoggerTest, LinesCarryTheTimeOfDayAndAreKeptWithinBounds)
{
    EXPECT_EQ (GUILogger::formatLine (juce::Time (2026, 0, 1, 9, 5, 7), "Menu : Assets"), "9:05:07 : Menu : Assets \n");
    EXPECT_EQ (GUILogger::formatLine (juce::Time (2026, 0, 1, 23, 59, 0), "x"), "23:59:00 : x \n");

    GUILogger logger;
    logger.logMessage ("dropped while off");
    EXPECT_TRUE (logger.takePendingText().isEmpty());

    logger.setDisabled (false);
    logger.logMessage (juce::String::repeatedString ("a", 40000));
    const auto longLine = logger.takePendingText();
    EXPECT_EQ (longLine.length(), 32184);
    EXPECT_FALSE (longLine.endsWithChar ('\n'));
    EXPECT_TRUE (logger.takePendingText().isEmpty());

    // 200,000 characters between two takes: the last 163,840 stay, the newest line whole.
    for (int i = 0; i < 20; ++i)
        logger.logMessage (juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) ('a' + i)), 10000));
    const auto kept = logger.takePendingText();
    EXPECT_EQ (kept.length(), 163840);
    EXPECT_TRUE (kept.endsWith (juce::String::repeatedString ("t", 10000) + " \n"));
}

TEST (LogWindowTest, TheGuiLogShowsOnlyWhatWasLoggedWhileItWasShown)
{
    // One process, one GUI logger: the window owns it and deletes it with itself.
    EXPECT_EQ (GUILogger::getInstanceWithoutCreating(), nullptr);
    // Before the window was ever made, only a kept line waits for it (it makes the logger).
    GUILogger::keepMessage ("Orvo-Change: nothing was sent");
    ASSERT_NE (GUILogger::getInstanceWithoutCreating(), nullptr);
    GUILogger::getInstanceWithoutCreating()->logMessage ("Command : before");
    {
        GUILogWindow window;
        auto* logger = GUILogger::getInstanceWithoutCreating();
        ASSERT_NE (logger, nullptr);
        EXPECT_TRUE (logger->isDisabled());

        window.startUpdates();
        EXPECT_TRUE (window.isUpdating());
        logger->logMessage ("Command : Copy");
        window.getTextView().setText ("typed by the user ");
        window.getTextView().setCaretPosition (0);
        window.refresh();
        EXPECT_TRUE (window.getTextView().getText().startsWith ("typed by the user "));
        EXPECT_TRUE (window.getTextView().getText().endsWith (" : Command : Copy \n"));
        EXPECT_TRUE (window.getTextView().getText().contains (" : Orvo-Change: nothing was sent \n"));
        EXPECT_FALSE (window.getTextView().getText().contains ("before"));

        // Nothing waiting: the caret stays where it is.
        window.getTextView().setCaretPosition (3);
        window.refresh();
        EXPECT_EQ (window.getTextView().getCaretPosition(), 3);

        window.closeButtonPressed();
        EXPECT_FALSE (window.isUpdating());
        EXPECT_TRUE (window.getTextView().isEmpty());
        logger->logMessage ("while hidden");
        window.startUpdates();
        window.refresh();
        EXPECT_TRUE (window.getTextView().isEmpty());

        // A kept line logged while the window was hidden is there when it shows again.
        window.closeButtonPressed();
        GUILogger::keepMessage ("Orvo-Change: kept while hidden");
        window.startUpdates();
        window.refresh();
        EXPECT_TRUE (window.getTextView().getText().endsWith (" : Orvo-Change: kept while hidden \n"));
    }
    EXPECT_EQ (GUILogger::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (GUILogger::getInstance(), nullptr);   // never made twice
}

TEST (LogWindowTest, TheMidiLogShowsThePeersTrafficBothWays)
{
    ProtocolSettingsScope settings;
    auto clock = std::make_shared<ManualProtocolClock>();
    QuartzLink link (clock);
    MidiManager::getInstance()->getLogger()->takeWindowText();

    MIDILogWindow window;
    window.startUpdates();
    link.protocol->queryVersion (-1, -1);
    // The protocol hands its lines to the log on its own clock; each refresh adds what came.
    EXPECT_TRUE (runMessageLoopUntil ([&]
    {
        clock->advance (1);
        window.refresh();
        const auto text = window.getTextView().getText();
        return text.contains ("Quartz MIDI Out <-- ") && text.contains ("Quartz MIDI In --> ");
    })) << window.getTextView().getText();
    EXPECT_EQ (window.getName(), "MIDI I/O Log...");
}
