#include "GridTestSupport.h"

// Attaching a modifier to a block's bypass: stored on the block, and with notification the
// block's bypass state is sent as parameter 255.
TEST_F (GridModelTest, ABypassModifierIsStoredAndTheBypassSent)
{
    place (0, 0, 106);
    place (0, 1, 116);
    graph.setBlockBypass (blockAt (0, 1), true, false);
    protocol.calls.clear();

    graph.setBlockBypassModifier (blockAt (0, 0), 3, true);
    graph.setBlockBypassModifier (blockAt (0, 1), 7, true);
    EXPECT_EQ (recordAt (0, 0).bypassModifier, 3);
    EXPECT_EQ (recordAt (0, 1).bypassModifier, 7);
    const std::vector<RecordingProtocol::Call> sent { { "setParameter", 106, 255, 0 }, { "setParameter", 116, 255, 1 } };
    EXPECT_EQ (protocol.calls, sent);

    // Without notification it is only stored; a negative number takes the modifier away.
    graph.setBlockBypassModifier (blockAt (0, 0), -101, false);
    EXPECT_EQ (recordAt (0, 0).bypassModifier, -101);
    EXPECT_EQ (protocol.calls.size(), 2u);

    // With no protocol at all the number is still stored.
    host.protocol = nullptr;
    graph.setBlockBypassModifier (blockAt (0, 0), 2, true);
    EXPECT_EQ (recordAt (0, 0).bypassModifier, 2);
}

TEST_F (GridModelTest, BlocksWithoutABypassOrABusyLinkKeepTheirModifier)
{
    place (0, 0, 137);
    place (0, 1, 138);
    place (0, 2, 142);
    place (0, 3, 106);
    ASSERT_TRUE (graph.makeShunt (blockAt (1, 0), false));
    protocol.calls.clear();

    struct Row { const char* what; int row, column; };
    const Row rows[] = { { "mixer 1", 0, 0 }, { "mixer 2", 0, 1 }, { "send", 0, 2 }, { "shunt", 1, 0 }, { "empty", 2, 0 } };
    for (const auto& r : rows)
    {
        const int before = recordAt (r.row, r.column).bypassModifier;
        graph.setBlockBypassModifier (blockAt (r.row, r.column), 5, true);
        EXPECT_EQ (recordAt (r.row, r.column).bypassModifier, before) << r.what;
    }

    // A batch transfer owns the protocol: nothing is stored, nothing sent.
    const int attached = recordAt (0, 3).bypassModifier;
    protocol.transferOwner = this;
    graph.setBlockBypassModifier (blockAt (0, 3), attached + 1, true);
    EXPECT_EQ (recordAt (0, 3).bypassModifier, attached);
    protocol.transferOwner = nullptr;

    // A key that no block has.
    graph.setBlockBypassModifier (9999, 5, true);
    EXPECT_TRUE (protocol.calls.empty());
}
