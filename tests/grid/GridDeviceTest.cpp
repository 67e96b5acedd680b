#include "grid/BlockGridTestSupport.h"
#include "config/PresetManager.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"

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

    struct PeerHost : iKestrixMidiProtocolHost
    {
        iKestrixMidiProtocol* protocol = nullptr;
        iKestrixMidiProtocol* getProtocol() override   { return protocol; }
    };

    struct QuartzSettings : ProtocolSettingsScope
    {
        QuartzSettings()   { DefaultProfile = 3; }
    };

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

TEST (GridOnDevice, GraniteReceivesCtrlBAsTheBypassThenTheGrid)
{
    GridOnDevice<GraniteLink, GraniteSettingsScope> s (false);
    s.run();
}
