#include "document/GridFilterGraph.h"

ORVO_IMPLEMENT_SINGLETON (GridFilterGraph)

GridFilterGraph::~GridFilterGraph()
{
    clearSingletonInstance();
}

bool GridFilterGraph::getBlock (int index, GridBlockRecord& out) const
{
    const juce::ScopedLock sl (lock);
    if (index < 0 || index >= (int) blocks.size())
        return false;
    out = blocks[(size_t) index];
    return true;
}

int GridFilterGraph::getNumBlocks() const
{
    const juce::ScopedLock sl (lock);
    return (int) blocks.size();
}

void GridFilterGraph::addBlock (const GridBlockRecord& block)
{
    const juce::ScopedLock sl (lock);
    blocks.push_back (block);
}

void GridFilterGraph::clearBlocks()
{
    const juce::ScopedLock sl (lock);
    blocks.clear();
}
