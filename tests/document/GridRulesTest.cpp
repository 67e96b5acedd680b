// The signal-chain model's numbering, effect pool, cable rules and cell edits.
#include "document/GridTestSupport.h"

TEST (GridNumbering, ListIndexAndProcessorCellAreEachOthersInverse)
{
    struct Case { int listIndex, cell; };
    for (auto c : { Case { 0, 0 }, Case { 13, 5 }, Case { 47, 47 }, Case { 11, 44 }, Case { 12, 1 }, Case { 36, 3 } })
    {
        EXPECT_EQ (GridFilterGraph::processorCellOfIndex (c.listIndex), c.cell) << c.listIndex;
        EXPECT_EQ (GridFilterGraph::indexOfProcessorCell (c.cell), c.listIndex) << c.cell;
    }
}

TEST (GridEffectPool, KeepsEffectInstancesOnlyAndReadsBypassExactly)
{
    GridFilterGraph graph;
    auto config = juce::parseXML (R"(<CONFIG><EffectPool>
        <EffectPoolInstance name="Amp 1" id="106" blockid="3" type="Amp" bypass="true"/>
        <EffectPoolInstance name="Amp 2" id="107" type="Amp" bypass="TRUE"/>
        <EffectPoolInstance name="Low" id="99" type="Amp"/>
        <EffectPoolInstance name="None" type="Amp"/>
        </EffectPool></CONFIG>)");
    graph.loadEffectPool (config.get());

    ASSERT_EQ (graph.getNumPoolEntries(), 2);
    auto* amp1 = graph.getEffectInfo (106);
    ASSERT_NE (amp1, nullptr);
    EXPECT_EQ (amp1->name, "Amp 1");
    EXPECT_EQ (amp1->blockid, 3);
    EXPECT_TRUE (amp1->bypass);
    EXPECT_EQ (amp1->bypassModifier, 0);
    EXPECT_FALSE (graph.getEffectInfo (107)->bypass);
    EXPECT_EQ (graph.getEffectInfo (99), nullptr);

    auto bare = juce::parseXML ("<CONFIG/>");
    graph.loadEffectPool (bare.get());
    EXPECT_EQ (graph.getNumPoolEntries(), 0);
}

TEST_F (GridModelTest, FreeInstancesOfATypeFollowTheGrid)
{
    EXPECT_EQ (graph.findFreeEffectIdOfType ("Amp"), 106);
    place (0, 0, 106);
    EXPECT_EQ (graph.findFreeEffectIdOfType ("Amp"), 107);
    place (0, 1, 107);
    EXPECT_EQ (graph.findFreeEffectIdOfType ("Amp"), -1);
    EXPECT_FALSE (graph.hasFreeInstanceOfType ("Amp"));
    EXPECT_TRUE (graph.hasFreeInstanceOfType ("Cab"));
    EXPECT_EQ (graph.findFreeEffectIdOfType (""), -1);
    EXPECT_EQ (graph.findPoolEntryOfType ("Cab")->id, 108);

    graph.selectBlock (blockAt (0, 1), false);
    EXPECT_TRUE (graph.containsEffectId (107, false));
    EXPECT_FALSE (graph.containsEffectId (107, true));
    EXPECT_TRUE (graph.containsEffectId (106, true));
}

TEST_F (GridModelTest, LookupsOfAbsentBlocks)
{
    EXPECT_EQ (graph.getNumBlocks(), 48);
    EXPECT_EQ (graph.indexOfBlockId (999), -1);
    EXPECT_EQ (graph.getBlockById (999), nullptr);
    EXPECT_EQ (graph.columnOfBlock (-1), -1);
    EXPECT_EQ (graph.columnOfBlock (1000), -1);
    EXPECT_EQ (graph.getBlockIdAt (48), 0);
    EXPECT_EQ (graph.getBlockIdOfEffect (106), -1);
    GridBlockRecord copy;
    EXPECT_FALSE (graph.getBlock (48, copy));
    EXPECT_TRUE (graph.getBlock (47, copy));
    EXPECT_EQ (copy.blockid, 48);
}

// Each case: effects placed in row/column cells, one cable drawn, the cables between cells after
// normalisation, and which cells turned into shunts.
TEST_F (GridModelTest, CablesAreLaidOneColumnAtATime)
{
    struct Placed { int row, column, effect; };
    struct Case
    {
        const char* what;
        std::vector<Placed> effects;
        int r1, c1, r2, c2;
        bool accepted;
        std::set<Cable> expected;
        std::vector<int> shuntCells;
    };
    const Case cases[] = {
        { "next column", { { 1, 3, 106 }, { 1, 4, 108 } }, 1, 3, 1, 4, true, { { 15, 16 } }, {} },
        { "two columns on, through a shunt", { { 0, 3, 106 }, { 0, 5, 108 } }, 0, 3, 0, 5, true,
          { { 3, 4 }, { 4, 5 } }, { 4 } },
        { "down-right diagonal", { { 0, 3, 106 }, { 3, 6, 108 } }, 0, 3, 3, 6, true,
          { { 3, 16 }, { 16, 29 }, { 29, 42 } }, { 16, 29 } },
        { "up-right diagonal", { { 3, 3, 106 }, { 0, 6, 108 } }, 3, 3, 0, 6, true,
          { { 39, 28 }, { 28, 17 }, { 17, 6 } }, { 28, 17 } },
        { "into an empty cell", { { 2, 0, 106 } }, 2, 0, 2, 1, true, { { 24, 25 } }, { 25 } },
        { "two columns on, no line", { { 0, 3, 106 }, { 2, 6, 108 } }, 0, 3, 2, 6, false, {}, {} },
        { "leftwards", { { 0, 5, 106 }, { 0, 4, 108 } }, 0, 5, 0, 4, false, {}, {} },
        { "same column", { { 0, 5, 106 }, { 1, 5, 108 } }, 0, 5, 1, 5, true, {}, {} },
    };

    for (auto& c : cases)
    {
        SetUp();
        for (auto& p : c.effects)
            place (p.row, p.column, p.effect);

        EXPECT_EQ (graph.connect (blockAt (c.r1, c.c1), blockAt (c.r2, c.c2), 0, 0), c.accepted) << c.what;
        graph.normaliseConnections();
        EXPECT_EQ (innerCables(), c.expected) << c.what;

        for (int cell : c.shuntCells)
        {
            auto* record = graph.getBlock (cell);
            EXPECT_TRUE (record->isShunt()) << c.what << " cell " << cell;
            EXPECT_GE (record->id, 200) << c.what;
            EXPECT_LE (record->id, 231) << c.what;
        }
    }
}

TEST_F (GridModelTest, InputAndOutputCablesOnePerEdgeBlock)
{
    place (0, 0, 106);
    place (2, 0, 107);
    place (1, 11, 108);
    EXPECT_TRUE (graph.connect (-1, blockAt (0, 0), 0, 0));
    EXPECT_TRUE (graph.connect (blockAt (1, 11), 1000, 0, 0));
    graph.normaliseConnections();

    EXPECT_EQ (cables(), (std::set<Cable> { { -1, 0 }, { -1, 24 }, { 23, 1000 } }));
    EXPECT_EQ (graph.getNumConnections(), 3);   // no duplicates

    graph.makeEmpty (blockAt (2, 0), false);
    EXPECT_EQ (cables(), (std::set<Cable> { { -1, 0 }, { 23, 1000 } }));
}

TEST_F (GridModelTest, ACableReversedByAColumnSwapIsRelaidRightwards)
{
    place (0, 3, 106);
    place (0, 4, 108);
    place (0, 5, 110);
    place (0, 6, 116);
    link (0, 3, 0, 4);
    link (0, 4, 0, 5);
    link (0, 5, 0, 6);
    graph.pushUndoState();

    // Column 4 moves right: the amp's cab and delay change places, and the cable that ran from
    // the cab to the delay now runs leftwards.
    graph.swapColumns (4, false);
    EXPECT_EQ (recordAt (0, 4).id, 110);
    EXPECT_EQ (recordAt (0, 5).id, 108);
    EXPECT_EQ (innerCables(), (std::set<Cable> { { 3, 4 }, { 4, 5 }, { 5, 6 } }));
}

TEST_F (GridModelTest, MovesAndSwaps)
{
    place (0, 3, 106);
    place (0, 4, 108);
    place (0, 5, 110);
    link (0, 3, 0, 4);
    link (0, 4, 0, 5);
    const int amp = blockAt (0, 3), cab = blockAt (0, 4);

    // Onto an empty cell: the block takes its cables along (and loses those that no longer fit).
    ASSERT_TRUE (graph.moveBlock (cab, blockAt (1, 4)));
    EXPECT_EQ (recordAt (1, 4).id, 108);
    EXPECT_TRUE (recordAt (0, 4).isEmptyCell());
    EXPECT_EQ (innerCables(), (std::set<Cable> { { 3, 16 }, { 16, 5 } }));

    // Onto another effect: a shunt stays behind with the moved block's cables, the other effect
    // is gone.
    ASSERT_TRUE (graph.moveBlock (blockAt (1, 4), blockAt (0, 5)));
    EXPECT_EQ (recordAt (0, 5).id, 108);
    EXPECT_TRUE (recordAt (1, 4).isShunt());
    EXPECT_FALSE (graph.containsEffectId (110));
    EXPECT_EQ (innerCables(), (std::set<Cable> { { 3, 16 }, { 16, 5 } }));

    // Whole rows: the block at list index 3 goes to 15.
    graph.swapRows (0, false);
    EXPECT_EQ (graph.getBlockIdAt (15), amp);
    graph.swapRows (0, false);
    EXPECT_EQ (graph.getBlockIdAt (3), amp);
    graph.swapRows (3, false);   // no row below: nothing
    EXPECT_EQ (graph.getBlockIdAt (3), amp);
}

// The engine of each generation has its own number of shunts; a grid never holds more.
TEST_F (GridModelTest, ShuntIdsStayWithinTheEnginesRange)
{
    struct Case { int model, lastShunt; };
    for (auto c : { Case { 0, 231 }, Case { 1, 231 }, Case { 3, 235 } })
    {
        SetUp();
        host.model = c.model;
        const int count = c.lastShunt - 200 + 1;
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE (graph.makeShunt (graph.getBlockIdAt (k), false)) << c.model << " " << k;
        EXPECT_EQ (graph.getBlock (count - 1)->id, c.lastShunt);
        EXPECT_EQ (graph.findFreeShuntId(), -1);

        // A new shunt is refused and leaves the cell as it was.
        EXPECT_FALSE (graph.makeShunt (graph.getBlockIdAt (count), false)) << c.model;
        EXPECT_TRUE (graph.getBlock (count)->isEmptyCell());

        // A cable through an empty cell needs a shunt: refused, nothing recorded.
        const int a = graph.getBlockIdAt (cellIndex (3, 9)), b = graph.getBlockIdAt (cellIndex (3, 10));
        graph.applyEffectToBlock (a, *graph.getEffectInfo (106), false);
        const int snapshots = graph.getNumUndoSnapshots();
        EXPECT_FALSE (graph.connect (a, b, 0, 0)) << c.model;
        EXPECT_EQ (graph.getNumUndoSnapshots(), snapshots);
        EXPECT_TRUE (innerCables().empty());

        // A shunt taken off the grid frees its id for the next.
        graph.makeEmpty (graph.getBlockIdAt (5), false);
        EXPECT_TRUE (graph.connect (a, b, 0, 0)) << c.model;
        EXPECT_EQ (graph.getBlockById (b)->id, 205);
    }
}

TEST_F (GridModelTest, AMoveThatNeedsAShuntIsRefusedWhenNoneIsFree)
{
    place (3, 0, 106);
    place (3, 1, 108);
    place (3, 2, 110);
    link (3, 0, 3, 1);
    for (int k = 0; k < 32; ++k)
        ASSERT_TRUE (graph.makeShunt (graph.getBlockIdAt (k), false));

    EXPECT_FALSE (graph.moveBlock (blockAt (3, 1), blockAt (3, 2)));
    EXPECT_EQ (recordAt (3, 1).id, 108);
    EXPECT_EQ (recordAt (3, 2).id, 110);
    EXPECT_EQ (innerCables(), (std::set<Cable> { { 36, 37 } }));
}

TEST_F (GridModelTest, BypassIsStoredSentAndRefusedAsTheProcessorAllows)
{
    place (0, 0, 106);
    place (0, 1, 137);
    place (0, 2, 138);
    place (0, 3, 142);
    graph.makeShunt (blockAt (0, 4), false);

    // Blocks the processor bypasses by other means: nothing at all.
    for (int column : { 1, 2, 3 })
    {
        graph.clearChangedFlag();
        graph.setBlockBypass (blockAt (0, column), true, true);
        EXPECT_FALSE (recordAt (0, column).bypass) << column;
        EXPECT_FALSE (graph.hasChanged()) << column;
    }
    graph.setBlockBypass (-1, true, true);
    EXPECT_FALSE (graph.hasChanged());
    EXPECT_TRUE (protocol.calls.empty());

    // A shunt has no bypass, but the edit still counts as a change.
    graph.setBlockBypass (blockAt (0, 4), true, true);
    EXPECT_TRUE (graph.hasChanged());
    EXPECT_FALSE (recordAt (0, 4).bypass);
    EXPECT_FALSE (graph.takeBypassSentFlag());

    graph.toggleBlockBypass (blockAt (0, 0));
    EXPECT_TRUE (recordAt (0, 0).bypass);
    EXPECT_EQ (protocol.calls, (std::vector<RecordingProtocol::Call> { { "setParameter", 106, 255, 1 } }));
    EXPECT_TRUE (graph.takeBypassSentFlag());
    EXPECT_FALSE (graph.takeBypassSentFlag());

    // While a transfer owns the protocol the bypass is neither kept nor sent.
    int owner = 0;
    protocol.transferOwner = &owner;
    protocol.calls.clear();
    graph.toggleBlockBypass (blockAt (0, 0));
    EXPECT_TRUE (recordAt (0, 0).bypass);
    EXPECT_TRUE (protocol.calls.empty());
}

TEST_F (GridModelTest, SelectingTheInputOrOutputReplacesTheFirstCellsEffectTwice)
{
    place (0, 0, 106);
    graph.markChanged();
    graph.selectBlock (-1, true);
    EXPECT_EQ (graph.getSelectedBlockId(), -1);
    EXPECT_TRUE (graph.getSelectionByte());
    EXPECT_FALSE (graph.hasChanged());
    EXPECT_EQ (protocol.calls, (std::vector<RecordingProtocol::Call> { { "placeEffect", 106, 0, 0 }, { "placeEffect", 106, 0, 0 } }));
    EXPECT_EQ (host.waits, std::vector<int> { 333 });

    protocol.calls.clear();
    graph.selectBlock (blockAt (0, 0), false);
    EXPECT_TRUE (protocol.calls.empty());
}

TEST_F (GridModelTest, GridXmlRoundTrip)
{
    place (0, 0, 106);
    place (0, 1, 108);
    link (0, 0, 0, 1);
    graph.setBlockBypass (blockAt (0, 1), true, false);

    const auto xml = graph.writeToXml().toString();
    auto* first = graph.writeToXml().getChildByName ("FILTER");
    ASSERT_NE (first, nullptr);
    const juce::StringArray filterOrder { "blockid", "id", "name", "count", "typeid", "type", "bypass" };
    for (int k = 0; k < filterOrder.size(); ++k)
        EXPECT_EQ (first->getAttributeName (k), filterOrder[k]);
    auto* cable = graph.writeToXml().getChildByName ("CONNECTION");
    ASSERT_NE (cable, nullptr);
    EXPECT_EQ (cable->getAttributeName (2), "dstChannel");
    EXPECT_EQ (cable->getAttributeName (3), "srcChannel");

    juce::XmlElement parent ("PARENT");
    parent.addChildElement (new juce::XmlElement (graph.writeToXml()));
    GridFilterGraph copy;
    copy.readFromXml (parent);
    EXPECT_EQ (copy.writeToXml().toString(), xml);
    EXPECT_TRUE (copy.getBlock (1)->bypass);

    // A block added after a read gets a blockid of its own.
    copy.addBlock ("block", 0, GridBlockRecord::emptyKind);
    EXPECT_EQ (copy.getBlock (48)->blockid, 49);

    juce::XmlElement empty ("PARENT");
    copy.readFromXml (empty);
    EXPECT_EQ (copy.getNumBlocks(), 48);
    EXPECT_EQ (copy.getNumConnections(), 0);
}
