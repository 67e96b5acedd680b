#include "EffectSettingsTestSupport.h"
#include "support/HostRig.h"
#include "support/QuartzDevicePeer.h"
#include <gtest/gtest.h>

/*  End to end: the store that follows a paste brings the pasted settings into the edit buffer of
    a second-generation processor on the in-process MIDI link.                                 */
using namespace effect_settings_test;

TEST (PasteOnDevice, TheProcessorsEditBufferHoldsThePastedSettings)
{
    engine_reset_for_tests();
    engine2_reset_for_tests();
    // The program's wiring first, then the link and the workspace of the test.
    GridPanelFixture f ("", 3, true);
    ASSERT_TRUE (f.configLoaded);
    HostRig<QuartzDevicePeer> link (3, 4);
    auto& graph = f.model();
    auto& grid = *f.panel->getBlockGrid();

    const auto entry = *graph.getEffectInfo (chorusId);
    graph.applyEffectToBlock (cellBlockId (0, 1), entry, true);
    deliverQueuedMessages();
    moveOffDefaults (3, chorusId);
    const auto settings = storedWords (3, chorusId);
    const int free = graph.findFreeEffectIdOfType (entry.type);
    ASSERT_GT (free, 0);

    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    grid.findBlockComponent (cellBlockId (0, 1))->setToggleState (true, juce::dontSendNotification);
    grid.keyPressed (juce::KeyPress ('c', ctrl, 0));
    grid.findBlockComponent (cellBlockId (0, 1))->setToggleState (false, juce::dontSendNotification);
    grid.findBlockComponent (cellBlockId (2, 6))->setToggleState (true, juce::dontSendNotification);
    grid.keyPressed (juce::KeyPress ('v', ctrl, 0));
    ASSERT_TRUE (hand_timers::hold (grid, BlockComponentGrid::pasteStoreTimer));
    ASSERT_EQ (graph.getBlockById (cellBlockId (2, 6))->id, free);

    // The grid's store timer, run by hand in place of its half second: after the messages the
    // paste posted (the document places the block in the engine on them), as the real half
    // second comes after them. It is the one store: the graph has none of its own left to come.
    deliverQueuedMessages();
    grid.timerCallback (BlockComponentGrid::pasteStoreTimer);
    EXPECT_FALSE (graph.isTimerRunning (GridFilterGraph::storeEditBufferTimer));

    auto recordInEditBuffer = [&link] (int effectId)
    {
        const auto image = link.peer.getPresetImage (-1);
        std::vector<int32_t> values;
        for (size_t pos = 130; pos + 2 <= image.size();)
        {
            const int w = (int) image[pos], n = (int) image[pos + 1];
            if ((w & 0xFF) == effectId)
            {
                for (int k = 0; k < n && pos + 2 + (size_t) k < image.size(); ++k)
                    values.push_back ((int32_t) image[pos + 2 + (size_t) k]);
                break;
            }
            if (w == 0 || n < 0)
                break;
            pos += 2 + (size_t) n;
        }
        return values;
    };
    EXPECT_TRUE (link.pumpUntil ([&] { return recordInEditBuffer (free) == settings; }));
    // The cell the paste filled holds the instance there too: word 34 + 2 x (column 6 x 4 + row 2).
    EXPECT_EQ ((int) link.peer.getPresetImage (-1)[34 + 2 * (6 * 4 + 2)], free);
}
