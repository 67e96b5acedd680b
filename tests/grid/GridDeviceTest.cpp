#include "grid/BlockGridTestSupport.h"
#include "presets/PresetManager.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"
#include "grid/GridPeerSupport.h"
#include "document/EngineGridCells.h"

/*  End to end: Ctrl+B on the selected cell of the grid reaches a device peer of each generation
    as the bypass of that block's effect, followed by the grid.                                 */
using namespace grid_test;

namespace
{
    using Bytes = DevicePeerTransport::Bytes;
    constexpr int setGridFunction = 12, paramSetFunction = 2, bypassParameter = 255;

    bool isGrid (const Bytes& m)   { return (m.size() == 200 || m.size() == 204) && m[5] == setGridFunction; }

    // The effect id of a bypass set, -1 for any other message.
    int bypassedEffect (const Bytes& m, bool secondGeneration)
    {
        if (m.size() < 10 || m[5] != paramSetFunction)
            return -1;
        const int parameter = secondGeneration ? (m[8] | m[9] << 7) : (m[8] | m[9] << 4);
        if (parameter != bypassParameter)
            return -1;
        return secondGeneration ? (m[6] | m[7] << 7) : (m[6] | m[7] << 4);
    }

    template <class Link, class Settings>
    struct GridOnDevice
    {
        explicit GridOnDevice (bool secondGenerationToUse) : secondGeneration (secondGenerationToUse)
        {
            MidiManager::getInstance()->setFilterDocument (&document);
            link = std::make_unique<Link>();
            host.protocol = link->protocol.get();
            MidiManager::getInstance()->setCurrentHost (&host);
            presets = PresetManager::getInstance();
            document.setPresetManager (presets);
            document.setGridModel (&model);
            presets->setPresetEdited (true);

            panel.setName ("GridEditor");
            panel.setSize (gridW, gridH);
            grid = std::make_unique<BlockComponentGrid> (4, 12, &model, nullptr, &document);
            grid->setBlockGeometry (blockW, blockH, spacingX, spacingY, offsetX, offsetY);
            grid->setBounds (0, 0, gridW, gridH);
            panel.addAndMakeVisible (*grid);
        }

        ~GridOnDevice()
        {
            grid.reset();
            document.setGridModel (nullptr);
            document.setPresetManager (nullptr);
            presets->setPresetEdited (false);
            MidiManager::getInstance()->setCurrentHost (nullptr);
            link.reset();
            MidiManager::getInstance()->setFilterDocument (nullptr);
        }

        void run()
        {
            // AMP at (1, 3) fed by CHORUS at (1, 2); the first grid reaches the peer.
            buildGrid (model, { { 1, 2, 116 }, { 1, 3, 106 } });
            model.connect (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
            model.normaliseConnections();
            grid->rebuildBlocks();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return countGrids() >= 1; }, eventBoundMs));

            // A click selects the cell; the key goes through the panel as the window sends it.
            auto& cell = *grid->getBlockComponentAt (1 * 12 + 3);
            cell.mouseDown (mouseAt (cell, { 20.0f, 20.0f }));
            runMessageLoopUntil ([&] { return cell.getToggleState(); }, eventBoundMs);
            ASSERT_EQ (grid->getSelectedBlockComponent(), &cell);
            link->peer.clearReceived();

            const auto ctrlB = juce::KeyPress ('b', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0);
            EXPECT_TRUE (grid->keyPressed (ctrlB, &panel));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return countGrids() >= 1; }, eventBoundMs));

            const auto received = link->peer.getReceived();
            int bypassAt = -1, gridAt = -1;
            for (int i = 0; i < (int) received.size(); ++i)
            {
                if (bypassAt < 0 && bypassedEffect (received[(size_t) i], secondGeneration) == 106)
                    bypassAt = i;
                if (gridAt < 0 && isGrid (received[(size_t) i]))
                    gridAt = i;
            }
            EXPECT_GE (bypassAt, 0);
            EXPECT_GT (gridAt, bypassAt);

            // The model holds the bypass and the cell shows it.
            EXPECT_TRUE (model.getBlockById (blockIdAt (1, 3))->bypass);
            runMessageLoopUntil ([&] { return cell.isBypassedLook(); }, eventBoundMs);
            EXPECT_TRUE (cell.isBypassedLook());
        }

        // The effect id and input rows of processor cell k in a second-generation grid message.
        static std::pair<int, int> gridCell (const Bytes& m, int k)
        {
            const size_t at = (size_t) (6 + 4 * k);
            return { m[at] | m[at + 1] << 7, m[at + 2] | m[at + 3] << 7 };
        }

        // A cable drawn from the selected AMP with Ctrl+L and ended by a press on DELAY beside it.
        void runCable()
        {
            buildGrid (model, { { 1, 2, 106 }, { 1, 3, 112 } });
            model.normaliseConnections();
            grid->rebuildBlocks();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return countGrids() >= 1; }, eventBoundMs));

            auto& amp = *grid->getBlockComponentAt (1 * 12 + 2);
            amp.mouseDown (mouseAt (amp, { 20.0f, 20.0f }));
            amp.mouseUp (mouseAt (amp, { 20.0f, 20.0f }, juce::ModifierKeys()));
            runMessageLoopUntil ([&] { return amp.getToggleState(); }, eventBoundMs);
            const auto ctrlL = juce::KeyPress ('l', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0);
            EXPECT_TRUE (grid->keyPressed (ctrlL, &panel));
            link->peer.clearReceived();

            auto& delay = *grid->getBlockComponentAt (1 * 12 + 3);
            const auto centre = delay.getLocalBounds().getCentre().toFloat();
            grid->mouseMove (mouseAt (*grid, delay.getBounds().getCentre().toFloat()));
            delay.mouseDown (mouseAt (delay, centre));
            delay.mouseUp (mouseAt (delay, centre, juce::ModifierKeys()));

            // The processor's cell of DELAY (column 3, row 1) takes row 1 of column 2.
            const int delayCell = 3 * 4 + 1, rowOne = 1 << 1;
            std::pair<int, int> sent;
            ASSERT_TRUE (runMessageLoopUntil ([&]
            {
                for (auto& m : link->peer.getReceived())
                    if (isGrid (m) && gridCell (m, delayCell).second != 0)
                    {
                        sent = gridCell (m, delayCell);
                        return true;
                    }
                return false;
            }, eventBoundMs)) << model.isConnected (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
            EXPECT_EQ (sent, std::make_pair (112, rowOne));

            // The engine routes it too.
            const auto routed = EngineGridCells (3).readCell (delayCell);
            EXPECT_EQ (routed.inputMask, rowOne);
            EXPECT_EQ (routed.inputIds[1], 106);
            EXPECT_EQ (model.getSelectedBlockId(), blockIdAt (1, 3));
        }

        int countGrids() const
        {
            int n = 0;
            for (auto& m : link->peer.getReceived())
                n += isGrid (m) ? 1 : 0;
            return n;
        }

        DocumentGlobalsScope globals;
        Settings settings;
        bool secondGeneration;
        KestrixFilter document;
        GridFilterGraph model;
        PeerHost host;
        PresetManager* presets = nullptr;
        std::unique_ptr<Link> link;
        juce::Component panel;
        std::unique_ptr<BlockComponentGrid> grid;
    };
}

TEST (GridOnDevice, QuartzReceivesCtrlBAsTheBypassThenTheGrid)
{
    GridOnDevice<QuartzLink, QuartzSettings> s (true);
    s.run();
}

TEST (GridOnDevice, ACableEndedByAPressOnACellReachesTheEngineAndTheQuartzGrid)
{
    GridOnDevice<QuartzLink, QuartzSettings> s (true);
    s.runCable();
}

TEST (GridOnDevice, GraniteReceivesCtrlBAsTheBypassThenTheGrid)
{
    GridOnDevice<GraniteLink, GraniteSettingsScope> s (false);
    s.run();
}
