#pragma once

#include "config/Singleton.h"
#include "document/GridBlockRecord.h"
#include <memory>
#include <vector>

/*  The signal-chain model: the blocks of the current preset in list order. Readers get a copy of
    a block, so a change of the model on the message thread never leaves them with a stale one.  */
class GridFilterGraph
{
public:
    GridFilterGraph() = default;
    ~GridFilterGraph();

    // The block at that list index; false past the end.
    bool getBlock (int index, GridBlockRecord& out) const;
    int getNumBlocks() const;

    void addBlock (const GridBlockRecord& block);
    void clearBlocks();

    ORVO_DECLARE_SINGLETON (GridFilterGraph)

private:
    mutable juce::CriticalSection lock;
    std::vector<GridBlockRecord> blocks;
};
