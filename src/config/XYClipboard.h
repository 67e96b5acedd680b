#pragma once

#include <cstdint>

/*  The X/Y clipboard: the two parameter sets of the effect copied last (slot 0 its X set, slot 1
    its Y set), the side the user copied, and a scratch pair for swapping sets. One per program
    run; every new effect selector bar empties it.

    Besides the effect id it remembers the engine block type the sets came from, so that a paste
    can be refused into a block of another type, whose words mean other things.              */
struct XYClipboard
{
    static constexpr int slotWords = 200;

    int effectId = -1;      // -1 while empty
    int side = -1;          // 0 X, 1 Y; -1 before the first copy
    int32_t blockType = -1; // the engine block type of the copied sets
    int32_t slots[2][slotWords] = {};
    int32_t swap[2][slotWords] = {};

    void reset() noexcept;
    bool isEmpty() const noexcept   { return effectId < 0; }

    static XYClipboard& get() noexcept;
};
