#include "GridPanelFixture.h"
#include "support/ProtocolTestSupport.h"
#include "grid/GridPeerSupport.h"
#include "support/QuartzDevicePeer.h"
#include "support/HandTimers.h"
#include <gtest/gtest.h>

/*  Grid edits that the processor's edit buffer must follow: a Quartz peer's edit buffer holds
    the grid after an undo of a placement and after "Delete All Blocks".                      */
namespace
{
    // A second-generation image holds cell k's effect id in word 34 + 2 k (k = column * 4 + row).
    int effectAt (const QuartzDevicePeer::Image& image, int row, int column)
    {
        return (int) image[(size_t) (34 + 2 * (column * 4 + row))];
    }

    /*  The grid panel of the program (shipped configuration, the program's wiring) with a Quartz
        peer at the far end of the link; a store of the edit buffer reaches the peer's buffer.  */
    struct StoreFixture
    {
        StoreFixture()
        {
            link = std::make_unique<QuartzLink>();
            host.protocol = link->protocol.get();
            MidiManager::getInstance()->setCurrentHost (&host);
            panel = std::make_unique<GridPanelFixture> ("", 3, true);
            presets = PresetManager::getInstance();
            deliver();
        }

        ~StoreFixture()
        {
            panel.reset();
            MidiManager::getInstance()->setCurrentHost (nullptr);
            link.reset();
        }

        GridFilterGraph& model()   { return panel->model(); }

        // The model's edits reach the document, which places the engine's blocks.
        static void deliver()   { deliverQueuedMessages(); }

        // The pool's instance placed in a cell as an edit does, one undo step, and its store.
        void place (int row, int column, int effectId)
        {
            auto& graph = model();
            auto* entry = graph.getEffectInfo (effectId);
            ASSERT_NE (entry, nullptr);
            graph.applyEffectToBlock (blockIdAt (row, column), *entry, true);
            graph.pushUndoState();
            ASSERT_TRUE (hand_timers::hold (graph, GridFilterGraph::storeEditBufferTimer));
            deliver();
            ASSERT_TRUE (linkIdle());
            graph.timerCallback (GridFilterGraph::storeEditBufferTimer);
        }

        // A link still sending an earlier block refuses the next one (the program's timer
        // tries again later): the test's hand-called store waits until it has finished.
        bool linkIdle()
        {
            return runMessageLoopUntil ([&] { return ! link->protocol->isSendingSysEx(); });
        }

        // An empty grid, then the delay and the amp beside it, each placed and stored on the
        // model's timer (called by hand in place of its 1.3 s) and each at the peer.
        void placeDelayThenAmp()
        {
            buildGrid (model(), {});
            model().resetUndo();
            place (0, 0, 112);
            ASSERT_TRUE (peerHolds (112, 0));
            place (0, 1, 106);
            ASSERT_TRUE (peerHolds (112, 106));
        }

        // Waits for the peer's edit buffer to hold the effect ids given at (0, 0) and (0, 1).
        bool peerHolds (int first, int second)
        {
            return runMessageLoopUntil ([&]
            {
                const auto image = link->peer.getPresetImage (-1);
                // Only a link that has finished sending takes the next store.
                return effectAt (image, 0, 0) == first && effectAt (image, 0, 1) == second
                    && ! link->protocol->isSendingSysEx();
            });
        }

        grid_test::QuartzSettings settings;
        std::unique_ptr<QuartzLink> link;
        grid_test::PeerHost host;
        std::unique_ptr<GridPanelFixture> panel;
        PresetManager* presets = nullptr;
    };
}

TEST (GridStore, UndoingAPlacementStoresTheEditBufferWithoutIt)
{
    StoreFixture f;
    ASSERT_TRUE (f.panel->configLoaded);
    auto& graph = f.model();
    ASSERT_NO_FATAL_FAILURE (f.placeDelayThenAmp());

    // The undo of the second placement.
    graph.undo();
    ASSERT_TRUE (hand_timers::hold (graph, GridFilterGraph::storeEditBufferTimer));
    f.deliver();
    ASSERT_TRUE (f.linkIdle());
    graph.timerCallback (GridFilterGraph::storeEditBufferTimer);
    EXPECT_TRUE (f.peerHolds (112, 0));
    EXPECT_TRUE (f.presets->isPresetEdited());
}

TEST (GridStore, DeletingAllBlocksStoresTheEmptiedGridAtOnce)
{
    StoreFixture f;
    ASSERT_TRUE (f.panel->configLoaded);
    auto& graph = f.model();
    ASSERT_NO_FATAL_FAILURE (f.placeDelayThenAmp());
    f.presets->setPresetEdited (false);

    graph.deleteAllBlocks();

    EXPECT_TRUE (f.peerHolds (0, 0));
    EXPECT_TRUE (f.presets->isPresetEdited());
}
