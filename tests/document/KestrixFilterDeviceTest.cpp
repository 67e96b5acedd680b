#include "document/KestrixFilterTestSupport.h"
#include "presets/PresetManager.h"
#include "support/GraniteLink.h"
#include "support/ProtocolTestSupport.h"
#include <optional>

/*  The grid reaches a device peer of each generation: the image it receives, the order of a
    bypass and the grid that follows it, and the wait while a transfer holds the protocol.     */
namespace
{
    using Bytes = DevicePeerTransport::Bytes;
    constexpr int setGridFunction = 12, paramSetFunction = 2, bypassParameter = 255;

    struct GridImage
    {
        int effectId[48] {};
        int inputRows[48] {};
    };

    // The grid message of either generation, decoded; none for any other message.
    std::optional<GridImage> decodeGrid (const Bytes& m)
    {
        GridImage image;
        if (m.size() == 200 && m[5] == setGridFunction)        // 7-bit groups, low first
        {
            for (int k = 0; k < 48; ++k)
            {
                image.effectId[k] = m[(size_t) (6 + 4 * k)] | m[(size_t) (7 + 4 * k)] << 7;
                image.inputRows[k] = m[(size_t) (8 + 4 * k)] | m[(size_t) (9 + 4 * k)] << 7;
            }
            return image;
        }
        if (m.size() == 204 && m[5] == setGridFunction)        // nibbles, low first
        {
            for (int k = 0; k < 48; ++k)
            {
                image.effectId[k] = m[(size_t) (9 + 4 * k)] | m[(size_t) (10 + 4 * k)] << 4;
                image.inputRows[k] = m[(size_t) (11 + 4 * k)] | m[(size_t) (12 + 4 * k)] << 4;
            }
            return image;
        }
        return std::nullopt;
    }

    bool isBypassSet (const Bytes& m, bool secondGeneration)
    {
        if (m.size() < 10 || m[5] != paramSetFunction)
            return false;
        const int parameter = secondGeneration ? (m[8] | m[9] << 7) : (m[8] | m[9] << 4);
        return parameter == bypassParameter;
    }

    struct PeerHost : iKestrixMidiProtocolHost
    {
        iKestrixMidiProtocol* protocol = nullptr;
        iKestrixMidiProtocol* getProtocol() override   { return protocol; }
    };

    template <class Link, class Settings>
    struct DeviceSync
    {
        explicit DeviceSync (bool secondGenerationToUse) : secondGeneration (secondGenerationToUse)
        {
            MidiManager::getInstance()->setFilterDocument (&document);
            link = std::make_unique<Link>();
            host.protocol = link->protocol.get();
            MidiManager::getInstance()->setCurrentHost (&host);

            presets = PresetManager::getInstance();
            document.setPresetManager (presets);
            document.setGridModel (&grid);
            presets->setPresetEdited (true);
        }

        ~DeviceSync()
        {
            document.setGridModel (nullptr);
            document.setPresetManager (nullptr);
            presets->setPresetEdited (false);
            MidiManager::getInstance()->setCurrentHost (nullptr);
            link.reset();
            MidiManager::getInstance()->setFilterDocument (nullptr);
        }

        // A grid with CHORUS 1 at (row 1, column 2) cabled to AMP 1 at (row 1, column 3).
        void editGrid()
        {
            buildGrid (grid, { { 1, 2, 116 }, { 1, 3, 106 } });
            grid.connect (blockIdAt (1, 2), blockIdAt (1, 3), 0, 0);
            grid.normaliseConnections();   // an edit: the model announces it
        }

        std::vector<GridImage> gridsReceived()
        {
            std::vector<GridImage> grids;
            for (auto& m : link->peer.getReceived())
                if (auto image = decodeGrid (m))
                    grids.push_back (*image);
            return grids;
        }

        bool waitForGrids (size_t count, int timeoutMs = 120000)
        {
            return runMessageLoopUntil ([&] { return gridsReceived().size() >= count; }, timeoutMs);
        }

        DocumentGlobalsScope globals;
        Settings settings;
        bool secondGeneration;
        KestrixFilter document;
        GridFilterGraph grid;
        PeerHost host;
        PresetManager* presets = nullptr;
        std::unique_ptr<Link> link;
    };

    struct QuartzSettings : ProtocolSettingsScope
    {
        QuartzSettings()   { DefaultProfile = 3; }
    };

    template <class Sync>
    void expectTheEditedGrid (Sync& s)
    {
        s.editGrid();
        ASSERT_TRUE (s.waitForGrids (1));
        const auto image = s.gridsReceived().back();
        EXPECT_EQ (image.effectId[2 * 4 + 1], 116);
        EXPECT_EQ (image.inputRows[2 * 4 + 1], 0);
        EXPECT_EQ (image.effectId[3 * 4 + 1], 106);
        EXPECT_EQ (image.inputRows[3 * 4 + 1], 1 << 1);
        for (int k = 0; k < 48; ++k)
            if (k != 9 && k != 13)
                EXPECT_EQ (image.effectId[k], 0) << k;
    }

    template <class Sync>
    void expectTheBypassBeforeTheGrid (Sync& s)
    {
        s.editGrid();
        ASSERT_TRUE (s.waitForGrids (1));
        s.link->peer.clearReceived();

        s.grid.toggleBlockBypass (blockIdAt (1, 3));
        ASSERT_TRUE (s.waitForGrids (1));

        const auto received = s.link->peer.getReceived();
        int bypassAt = -1, gridAt = -1;
        for (int i = 0; i < (int) received.size(); ++i)
        {
            if (bypassAt < 0 && isBypassSet (received[(size_t) i], s.secondGeneration))
                bypassAt = i;
            if (gridAt < 0 && decodeGrid (received[(size_t) i]))
                gridAt = i;
        }
        EXPECT_GE (bypassAt, 0);
        EXPECT_GT (gridAt, bypassAt);
    }

    template <class Sync>
    void expectTheGridToWaitForATransfer (Sync& s)
    {
        // A batch transfer claims the protocol before each of its items; the protocol's own
        // watchdogs may drop a claim that nothing renews.
        int owner = 0;
        s.link->protocol->setTransferOwner (&owner);
        s.editGrid();
        EXPECT_FALSE (runMessageLoopUntil ([&]
        {
            s.link->protocol->setTransferOwner (&owner);
            return ! s.gridsReceived().empty();
        }, 400));

        s.link->protocol->setTransferOwner (nullptr);
        EXPECT_TRUE (s.waitForGrids (1));
    }
}

using QuartzSync = DeviceSync<QuartzLink, QuartzSettings>;
using GraniteSync = DeviceSync<GraniteLink, GraniteSettingsScope>;

TEST (KestrixFilterDevice, QuartzReceivesTheEditedGrid)           { QuartzSync s (true);   expectTheEditedGrid (s); }
TEST (KestrixFilterDevice, GraniteReceivesTheEditedGrid)          { GraniteSync s (false); expectTheEditedGrid (s); }
TEST (KestrixFilterDevice, QuartzGetsTheBypassBeforeTheGrid)      { QuartzSync s (true);   expectTheBypassBeforeTheGrid (s); }
TEST (KestrixFilterDevice, GraniteGetsTheBypassBeforeTheGrid)     { GraniteSync s (false); expectTheBypassBeforeTheGrid (s); }
// The second generation's protocol never reports a transfer owner: only the first generation's
// grid waits for one.
TEST (KestrixFilterDevice, GraniteGetsTheGridOnceTheTransferEnds) { GraniteSync s (false); expectTheGridToWaitForATransfer (s); }
