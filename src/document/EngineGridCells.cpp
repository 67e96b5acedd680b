#include "document/EngineGridCells.h"

#include "engine/engine_generation.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "engine/gen2/engine2.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"

namespace
{
    // Effect id of a block that stands in a cell or an input slot; 0 for none or a sentinel.
    template <class Block>
    int placedId (const Block* block, const Block* empty)
    {
        if (block == nullptr || block == empty || block->type == 0)
            return 0;
        return block->id;
    }

    template <class Block>
    EngineGridCells::Cell readFrom (Block* const* cells, const Block* empty, int cell)
    {
        EngineGridCells::Cell result;
        const Block* block = cells[cell];
        if (block == nullptr || block == empty || block->type == 0)
            return result;

        result.occupied = true;
        result.effectId = block->id;
        result.type = block->type;
        result.bypassed = block->bypassed;
        for (int m = 0; m < 4; ++m)
        {
            result.inputIds[m] = placedId<Block> (block->inputs[m], empty);
            if (result.inputIds[m] != 0)
                result.inputMask |= 1 << m;
        }
        return result;
    }
}

EngineGridCells::EngineGridCells (int modelIndex)
    : secondGeneration (engine_generation_for_model (modelIndex) == 2)
{
}

int EngineGridCells::getLastShuntId() const noexcept
{
    return secondGeneration ? BLOCK2_ID_FIRST_SHUNT + ENGINE2_SHUNT_COUNT - 1
                            : BLOCK_ID_LAST_SHUNT;
}

EngineGridCells::Cell EngineGridCells::readCell (int cell) const
{
    if (cell < 0 || cell >= numCells)
        return {};
    if (secondGeneration)
        return readFrom<engine2_block> (grid2_cell_blocks(), engine2_empty_block(), cell);
    return readFrom<fx_block> (getGen1GridCells(), getGen1EmptyBlock(), cell);
}

void EngineGridCells::resetCell (int cell) const
{
    if (cell < 0 || cell >= numCells)
        return;
    if (secondGeneration)
        grid2_reset_cell_block (grid2_cell_blocks()[cell]);
    else
        grid_reset_cell_block (getGen1GridCells()[cell]);
}

void EngineGridCells::clearCell (int cell) const
{
    if (cell < 0 || cell >= numCells)
        return;
    // The block taken out is no longer in use (the strip's amp names read that), until a
    // placement puts it into a cell again.
    if (secondGeneration)
    {
        auto*& slot = grid2_cell_blocks()[cell];
        if (slot != nullptr && slot != engine2_empty_block())
            engine2_store (slot->in_use, 0);
        slot = engine2_empty_block();
    }
    else
    {
        auto*& slot = getGen1GridCells()[cell];
        if (slot != nullptr && slot != getGen1EmptyBlock())
            slot->in_use = 0;
        slot = getGen1EmptyBlock();
    }
}

bool EngineGridCells::placeBlock (int cell, int effectId) const
{
    if (cell < 0 || cell >= numCells)
        return false;
    if (secondGeneration)
    {
        auto* placed = grid2_place_cell_block (effectId > 0 ? findEngineBlockById (effectId) : nullptr, cell);
        grid2_cell_blocks()[cell] = placed;
        return placed != engine2_empty_block();
    }
    auto* placed = grid_place_cell_block (effectId > 0 ? block_find_by_id (effectId) : nullptr, cell);
    getGen1GridCells()[cell] = placed;
    return placed != getGen1EmptyBlock() && placed->type != 0;
}

void EngineGridCells::setInput (int cell, int slot, int effectId) const
{
    // The sentinel stands in many cells at once: its slots stay empty.
    if (cell < 0 || cell >= numCells || slot < 0 || slot >= 4 || ! readCell (cell).occupied)
        return;
    if (secondGeneration)
        grid2_cell_blocks()[cell]->inputs[slot] = effectId > 0 ? findEngineBlockById (effectId) : nullptr;
    else
        getGen1GridCells()[cell]->inputs[slot] = effectId > 0 ? block_find_by_id (effectId) : nullptr;
}

bool EngineGridCells::hasBlock (int effectId) const
{
    if (effectId <= 0)
        return false;
    return secondGeneration ? findEngineBlockById (effectId) != nullptr
                            : block_find_by_id (effectId) != nullptr;
}

void EngineGridCells::fillGridImage (KestrixGridCell (&cells)[kestrixGridCellCount]) const
{
    static_assert (kestrixGridCellCount == numCells, "one image entry per cell");
    for (int k = 0; k < numCells; ++k)
    {
        const auto cell = readCell (k);
        cells[k] = {};
        if (cell.occupied && cell.effectId > 0 && hasBlock (cell.effectId))
        {
            cells[k].effectId = cell.effectId;
            cells[k].inputRows = k >= 4 ? cell.inputMask : 0;
        }
    }
}

std::vector<EngineGridCells::ModifierLink> EngineGridCells::readModifierLinks() const
{
    std::vector<ModifierLink> links;
    if (secondGeneration)
    {
        const auto* records = modifier2_table();
        for (int i = 0; i < MODIFIER2_COUNT; ++i)
            links.push_back ({ records[i].block_id, records[i].source });
    }
    else
    {
        const auto* rows = modifier_rows();
        for (int i = 0; i < MODIFIER_ROWS; ++i)
            links.push_back ({ rows[i].block_id, rows[i].source });
    }
    return links;
}

void EngineGridCells::resetModifiers() const
{
    if (secondGeneration)
        engine2_modifiers_init();
    else
        engine_modifiers_init();
}

void EngineGridCells::setModifierSource (int index, int source) const
{
    // Index 0 of a modifier's words is its source, in both generations.
    if (secondGeneration)
    {
        if (index >= 0 && index < MODIFIER2_COUNT)
            modifier2_set_param (MODIFIER2_FIRST_ID + index, 0, MODE_SET, (float) source);
    }
    else if (index >= 0 && index < MODIFIER_ROWS)
    {
        modifier_set_param (index, 0, MODE_SET, (float) source);
    }
}
