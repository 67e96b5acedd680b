#include "support/ProtocolTestSupport.h"
#include "config/ModalRunner.h"
#include "app/StandaloneFilterWindow.h"
#include "config/SettingsGlobals.h"
#include "presets/PresetManager.h"
#include <gtest/gtest.h>

// Closing the main window while a transfer to the processor runs.

namespace
{
// A host with no batch of its own: the block below is the protocol's alone (as the editor's own
// store sends one), so Quit must stop it without the host's help.
struct ProtocolOnlyHost : iKestrixMidiProtocolHost
{
    iKestrixMidiProtocol* protocol = nullptr;
    iKestrixMidiProtocol* getProtocol() override   { return protocol; }
};

struct QuitPrompt : ::testing::Test
{
    ProtocolSettingsScope settings;
    QuartzLink link;
    ProtocolOnlyHost host;
    juce::Array<ModalRunner::Question> asked;
    std::vector<juce::uint8> block = std::vector<juce::uint8> (256 * 64, 0x10);

    void SetUp() override
    {
        host.protocol = link.protocol.get();
        MidiManager::getInstance()->setCurrentHost (&host);
        MIDIBufferDelay = 30;   // a send that takes seconds
        block.front() = 0xf0;
        block.back() = 0xf7;
    }

    void TearDown() override
    {
        ModalRunner::setAnswerer ({});
        link.protocol->cancel();
        MidiManager::getInstance()->setCurrentHost (nullptr);
    }

    void answerWith (int button)
    {
        ModalRunner::setAnswerer ([this, button] (const ModalRunner::Question& q) { asked.add (q); return button; });
    }
};
} // namespace

TEST_F (QuitPrompt, WithoutTransfersItQuitsWithoutAsking)
{
    answerWith (0);
    EXPECT_TRUE (StandaloneFilterWindow::confirmQuit());
    EXPECT_TRUE (asked.isEmpty());
}

TEST_F (QuitPrompt, DuringATransferItAsksAndOnlyQuitEndsTheTransfer)
{
    link.protocol->sendSysExBlock (block.data(), (int) block.size(), 0);
    ASSERT_TRUE (link.protocol->isSendingSysEx());

    answerWith (0);
    EXPECT_FALSE (StandaloneFilterWindow::confirmQuit());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Orvo-Manager Transfers in Progress...");
    EXPECT_EQ (asked[0].message, "There are currently transfers in progress.\nIf you close the Editor, the transfers will be stopped.\n"
                                 "Are you sure you want to quit now?");
    EXPECT_EQ (asked[0].button1, "Quit");
    EXPECT_EQ (asked[0].button2, "Cancel");
    EXPECT_TRUE (asked[0].cancelIsDefault) << "Return must not stop the transfer";
    EXPECT_TRUE (link.protocol->isSendingSysEx()) << "Cancel keeps the transfer";

    answerWith (1);
    EXPECT_TRUE (StandaloneFilterWindow::confirmQuit());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! link.protocol->isSendingSysEx(); }, eventBoundMs)) << "Quit ends it";
}

// Quitting with an edited preset asks about the edits under a title that says what happens, and
// names the preset with the number the strip shows ("000" for the first start's single preset).
TEST_F (QuitPrompt, UnsavedEditsAreAskedAboutAsQuittingWithTheStripsNumber)
{
    const int warned = OMEditWarnOnSourceChange.load();
    OMEditWarnOnSourceChange = 1;
    auto* presets = PresetManager::getInstance();
    presets->setSourceType (PresetManager::singleFileSource);
    presets->setCurrentPresetNumber (1);
    presets->setPresetEditedAndNotify (true, false);

    answerWith (0);
    EXPECT_FALSE (StandaloneFilterWindow::confirmQuit()) << "Cancel keeps the program";
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Quitting Orvo-Edit...");
    EXPECT_TRUE (asked[0].message.startsWith ("Preset 000 ")) << asked[0].message;
    EXPECT_TRUE (asked[0].message.contains ("Quitting now discards them.")) << asked[0].message;
    EXPECT_EQ (asked[0].button1, "Cancel");
    EXPECT_EQ (asked[0].button2, "Quit");
    EXPECT_TRUE (asked[0].cancelIsDefault);

    answerWith (1);
    EXPECT_TRUE (StandaloneFilterWindow::confirmQuit());

    PresetManager::deleteInstance();
    OMEditWarnOnSourceChange = warned;
}
