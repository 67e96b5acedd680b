#include "document/KestrixFilterTestSupport.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2.h"

namespace
{
    // One generation's cell table and blocks, as the routing tests read them.
    struct Engine
    {
        int model;

        const void* cell (int column, int row) const
        {
            const int k = column * 4 + row;
            return model == 3 ? (const void*) grid2_cell_blocks()[k] : (const void*) getGen1GridCells()[k];
        }
        const void* empty() const        { return model == 3 ? (const void*) engine2_empty_block() : (const void*) getGen1EmptyBlock(); }
        const void* block (int id) const { return model == 3 ? (const void*) findEngineBlockById (id) : (const void*) block_find_by_id (id); }
        const void* input (int id, int slot) const
        {
            return model == 3 ? (const void*) findEngineBlockById (id)->inputs[slot] : (const void*) block_find_by_id (id)->inputs[slot];
        }
        int bypassed (int id) const   { return model == 3 ? findEngineBlockById (id)->bypassed : block_find_by_id (id)->bypassed; }
    };

    struct Routed
    {
        explicit Routed (int modelIndex) : engine { modelIndex }
        {
            DefaultProfile = modelIndex;
            document = std::make_unique<KestrixFilter>();
            document->setGridModel (&grid);
        }
        ~Routed()   { document->setGridModel (nullptr); }

        // What the model's change message does, without waiting for it.
        void rebuild()
        {
            grid.markChanged();
            document->changeListenerCallback (&grid);
        }

        DocumentGlobalsScope globals;
        Engine engine;
        GridFilterGraph grid;
        std::unique_ptr<KestrixFilter> document;
    };
}

TEST (KestrixFilterRouting, TheModelsCablesBecomeTheBlocksInputsInBothGenerations)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        Routed r (model);
        // AMP 1 at (row 1, column 3), CHORUS 1 at (row 1, column 4), DELAY 1 at (row 2, column 11),
        // COMPRESSOR 1 at (row 0, column 0), an id below the effects at (row 3, column 5).
        buildGrid (r.grid, { { 1, 3, 106 }, { 1, 4, 116, true }, { 2, 11, 112 }, { 0, 0, 100 }, { 3, 5, 99 } });
        ASSERT_TRUE (r.grid.connect (blockIdAt (1, 3), blockIdAt (1, 4), 0, 0));
        r.grid.normaliseConnections();
        r.document->changeListenerCallback (&r.grid);

        const auto& e = r.engine;
        EXPECT_EQ (e.cell (3, 1), e.block (106));
        EXPECT_EQ (e.cell (4, 1), e.block (116));
        EXPECT_EQ (e.input (116, 1), e.block (106));
        EXPECT_EQ (e.input (116, 0), nullptr);
        EXPECT_EQ (e.bypassed (116), 1);
        EXPECT_EQ (e.bypassed (106), 0);
        EXPECT_EQ (e.input (100, 0), e.block (139));       // column 0 is fed from the input block
        EXPECT_EQ (e.input (140, 2), e.block (112));       // the last column feeds the output
        EXPECT_EQ (e.input (140, 0), nullptr);
        EXPECT_EQ (e.cell (5, 3), e.empty());              // not an effect: not placed
        EXPECT_EQ (e.cell (0, 1), e.empty());

        r.grid.disconnect (blockIdAt (1, 3), blockIdAt (1, 4), 0, 0);
        r.rebuild();
        EXPECT_EQ (e.input (116, 1), nullptr);

        buildGrid (r.grid, {});
        r.rebuild();
        EXPECT_EQ (e.cell (3, 1), e.empty());
        EXPECT_EQ (e.input (140, 2), nullptr);
    }
}

TEST (KestrixFilterRouting, ABlockThatLeavesTheGridIsNoLongerInUseAndOneThatMovesStaysInUse)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        Routed r (model);
        auto inUse = [model] (int id)
        {
            return model == 3 ? findEngineBlockById (id)->in_use != 0 : block_find_by_id (id)->in_use != 0;
        };

        // The amp moves to a cell the rebuild reaches before its old one (column 1 to column 0).
        buildGrid (r.grid, { { 0, 1, 106 }, { 1, 1, 116 } });
        r.rebuild();
        ASSERT_TRUE (inUse (106));
        buildGrid (r.grid, { { 0, 0, 106 }, { 1, 1, 116 } });
        r.rebuild();
        EXPECT_EQ (r.engine.cell (0, 0), r.engine.block (106));
        EXPECT_TRUE (inUse (106));

        // Taken out of the grid (a redo that removes it resets no cell): no longer in use, so
        // the strip's amp names drop it.
        buildGrid (r.grid, { { 1, 1, 116 } });
        r.rebuild();
        EXPECT_FALSE (inUse (106));
        EXPECT_TRUE (inUse (116));
    }
}

TEST (KestrixFilterRouting, TheCpuEstimateAddsTheCurrentGenerationsBlocks)
{
    for (int model : { 1, 3 })
    {
        SCOPED_TRACE (model);
        Routed r (model);
        buildGrid (r.grid, {});
        r.rebuild();
        EXPECT_DOUBLE_EQ (r.document->getCpuEstimate(), 9.0);

        buildGrid (r.grid, { { 0, 0, 106 }, { 0, 1, 116 } });
        r.rebuild();
        const double amp = model == 3 ? findEngineBlockById (106)->cpu_percent : block_find_by_id (106)->cpu_percent;
        const double chorus = model == 3 ? findEngineBlockById (116)->cpu_percent : block_find_by_id (116)->cpu_percent;
        EXPECT_DOUBLE_EQ (r.document->getCpuEstimate(), 9.0 + amp + chorus);
    }
}

TEST (KestrixFilterRouting, ASelectionAloneLeavesTheRoutingAsItIs)
{
    Routed r (1);
    buildGrid (r.grid, { { 0, 0, 106 } });
    r.rebuild();
    ASSERT_EQ (r.engine.cell (0, 0), r.engine.block (106));
    // The edit's own message goes out first (a selection would deliver it before itself).
    r.grid.dispatchPendingMessages();

    getGen1GridCells()[0] = getGen1EmptyBlock();   // would be put back by a rebuild
    r.grid.selectBlock (blockIdAt (0, 0), false);
    r.document->changeListenerCallback (&r.grid);
    EXPECT_EQ (r.engine.cell (0, 0), r.engine.empty());
}
