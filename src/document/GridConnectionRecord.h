#pragma once

class GridFilterGraph;

/*  One cable of the signal-chain grid: from the output of srcBlock to the input of dstBlock,
    both blockids; -1 as the source is the grid's input, 1000 as the destination its output.   */
struct GridConnectionRecord
{
    int srcBlock = 0;
    int dstBlock = 0;
    int srcChannel = 0;                 // 0 in every cable the model makes itself
    int dstChannel = 0;
    GridFilterGraph* owner = nullptr;   // never saved

    GridConnectionRecord() = default;
    GridConnectionRecord (int src, int dst, int srcCh, int dstCh, GridFilterGraph* ownerToUse = nullptr)
        : srcBlock (src), dstBlock (dst), srcChannel (srcCh), dstChannel (dstCh), owner (ownerToUse) {}

    // The same cable: both ends and both channels agree (the owner does not count).
    bool isSameCable (int src, int dst, int srcCh, int dstCh) const noexcept
    {
        return srcBlock == src && dstBlock == dst && srcChannel == srcCh && dstChannel == dstCh;
    }
    bool isSameCable (const GridConnectionRecord& other) const noexcept
    {
        return isSameCable (other.srcBlock, other.dstBlock, other.srcChannel, other.dstChannel);
    }
};
