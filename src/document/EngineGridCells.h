#pragma once

#include "device/protocol/KestrixProtocolRecords.h"
#include <vector>

/*  The software processor's grid of the generation that a model index runs (3: the second,
    every other value: the first), cell by cell in the processor's numbering (column * 4 + row).
    One reader for the signal-chain model's load and for the document's grid image, so both
    read the two generations' cell tables alike.                                              */
class EngineGridCells
{
public:
    static constexpr int numCells = 48;
    static constexpr int firstShuntId = 200;

    explicit EngineGridCells (int modelIndex);

    bool isSecondGeneration() const noexcept   { return secondGeneration; }

    // The last shunt id this generation's engine has a record for (231 or 235).
    int getLastShuntId() const noexcept;

    struct Cell
    {
        bool occupied = false;      // a block other than the generation's empty sentinel
        int effectId = 0;
        int type = 0;               // the block's type number (1 = shunt)
        int bypassed = 0;           // the block's bypass word
        int inputIds[4] {};         // effect id in each input slot; 0 for none or the sentinel
        int inputMask = 0;          // bit m set when input slot m holds a block
    };
    // The cell's block; an unoccupied Cell for a cell number out of range.
    Cell readCell (int cell) const;

    // Resets the block standing in that cell (its inputs, its modifiers); the cell keeps it.
    void resetCell (int cell) const;

    // Puts the generation's empty sentinel into the cell; the block that stood there is marked
    // not in use. Clear every cell before placing again, or a block that only moved is lost.
    void clearCell (int cell) const;
    /*  Puts the block with that effect id into the cell and marks it placed; a block of type 0
        or an unknown id leaves the sentinel there. True when a block now stands in the cell.
        Inputs are left as they are (setInput).                                               */
    bool placeBlock (int cell, int effectId) const;
    // Input slot (0..3) of the block in the cell: the block with that effect id, 0 for none.
    void setInput (int cell, int slot, int effectId) const;

    /*  The modifiers of the generation, one entry each in their order: the effect id of the
        block each one drives and its source (0: off). Resetting a cell turns off the modifiers
        of its block by setting their source to 0; setModifierSource gives one its source back
        (or takes it away) the same way.                                                       */
    struct ModifierLink
    {
        int blockId = 0;
        int source = 0;
        bool operator== (const ModifierLink& other) const noexcept   { return blockId == other.blockId && source == other.source; }
    };
    std::vector<ModifierLink> readModifierLinks() const;
    void setModifierSource (int index, int source) const;
    // Every modifier of the generation back to its start state.
    void resetModifiers() const;

    // Whether this generation has a block with that effect id.
    bool hasBlock (int effectId) const;

    /*  The image a device takes: each cell's effect id (0 for none, or for an id this generation
        has no block for) and, outside column 0, its input mask.                               */
    void fillGridImage (KestrixGridCell (&cells)[kestrixGridCellCount]) const;

private:
    bool secondGeneration;
};
