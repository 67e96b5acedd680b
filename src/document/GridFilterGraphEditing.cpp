#include "document/GridFilterGraph.h"

#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/EngineGridCells.h"
#include <algorithm>

namespace
{
    // Blocks whose bypass the processor does not take: the two mixers and the feedback send.
    bool bypassIsFixed (int effectId)   { return effectId == 137 || effectId == 138 || effectId == 142; }

    template <class List, class Predicate>
    void removeWhere (List& list, Predicate predicate)
    {
        list.erase (std::remove_if (list.begin(), list.end(), predicate), list.end());
    }
}

// --- cells -----------------------------------------------------------------------------------

void GridFilterGraph::addBlock (const juce::String& name, int count, int typeId)
{
    addBlock (GridBlockRecord (this, name, typeId, nextBlockId(), 0, count));
}

void GridFilterGraph::addBlock (const GridBlockRecord& record)
{
    const juce::ScopedLock sl (lock);
    blocks.push_back (record);
    blocks.back().owner = this;
}

void GridFilterGraph::resetEngineCellOf (int blockid)
{
    const int index = indexOfBlockId (blockid);
    if (index < 0)
        return;
    host->suspendEngine (true);
    EngineGridCells (host->getModelIndex()).resetCell (processorCellOfIndex (index));
    host->suspendEngine (false);
}

void GridFilterGraph::makeEmpty (int blockid, bool resetEngineCell)
{
    if (auto* record = findBlock (blockid))
    {
        {
            const juce::ScopedLock sl (lock);
            *record = GridBlockRecord (this, "block", 0, GridBlockRecord::emptyKind, blockid, 0, "block", false, -1);
        }
        if (resetEngineCell)
            resetEngineCellOf (blockid);
        normaliseConnections();
    }
}

int GridFilterGraph::shuntIdFor (const GridBlockRecord& record) const
{
    const int free = findFreeShuntId();
    // A shunt may keep its own id when no other is free.
    if (free < 0 && record.isShunt() && record.id >= firstShuntId && record.id <= getLastShuntId())
        return record.id;
    return free;
}

bool GridFilterGraph::makeShunt (int blockid, bool resetEngineCell)
{
    auto* record = findBlock (blockid);
    if (record == nullptr)
        return false;

    // Only ids the current engine has a shunt for: any other would drop out of its routing.
    const int shuntId = shuntIdFor (*record);
    if (shuntId < 0)
        return false;

    {
        const juce::ScopedLock sl (lock);
        *record = GridBlockRecord (this, "shunt", 0, GridBlockRecord::shuntKind, blockid, shuntId, "shunt", false, -1);
    }
    if (resetEngineCell)
        resetEngineCellOf (blockid);
    markChanged();
    normaliseConnections();
    return true;
}

void GridFilterGraph::swapBlocks (int a, int b)
{
    const int ia = indexOfBlockId (a), ib = indexOfBlockId (b);
    if (ia < 0 || ib < 0)
        return;

    if (! blocks[(size_t) ib].isEmptyCell())
    {
        for (auto& cable : connections)
        {
            for (int* end : { &cable.srcBlock, &cable.dstBlock })
            {
                if (*end == a)       *end = b;
                else if (*end == b)  *end = a;
            }
        }
    }
    {
        const juce::ScopedLock sl (lock);
        std::swap (blocks[(size_t) ia], blocks[(size_t) ib]);
    }
    normaliseConnections();
}

bool GridFilterGraph::touchesCable (int blockid) const
{
    for (auto& cable : connections)
        if (cable.srcBlock == blockid || cable.dstBlock == blockid)
            return true;
    return false;
}

bool GridFilterGraph::moveBlock (int a, int b)
{
    auto* target = getBlockById (b);
    if (target == nullptr || indexOfBlockId (a) < 0)
        return false;

    // The cell left behind carries a's cables when b held something (swapBlocks exchanges the
    // ends), else whatever b had: it needs a shunt then, and without one the move is refused.
    const bool needsShunt = target->isEmptyCell() ? touchesCable (b) : touchesCable (a);
    if (needsShunt && shuntIdFor (*target) < 0)
        return false;

    swapBlocks (a, b);
    if (touchesCable (b))
        makeShunt (b, false);
    else
        makeEmpty (b, false);
    normaliseConnections();
    return true;
}

void GridFilterGraph::exchangeCells (const std::vector<std::pair<int, int>>& listIndexPairs)
{
    {
        const juce::ScopedLock sl (lock);
        for (auto& [i, j] : listIndexPairs)
            if (i < (int) blocks.size() && j < (int) blocks.size())
                std::swap (blocks[(size_t) i], blocks[(size_t) j]);
    }
    normaliseConnections();
}

void GridFilterGraph::swapRows (int row, bool upwards)
{
    const int other = upwards ? row - 1 : row + 1;
    if (row < 0 || row >= rows || other < 0 || other >= rows)
        return;
    std::vector<std::pair<int, int>> pairs;
    for (int c = 0; c < columns; ++c)
        pairs.emplace_back (row * columns + c, other * columns + c);
    exchangeCells (pairs);
}

void GridFilterGraph::swapColumns (int column, bool leftwards)
{
    pivotColumn = column;
    const int other = leftwards ? column - 1 : column + 1;
    if (column < 0 || column >= columns || other < 0 || other >= columns)
        return;
    std::vector<std::pair<int, int>> pairs;
    for (int r = 0; r < rows; ++r)
        pairs.emplace_back (r * columns + column, r * columns + other);
    exchangeCells (pairs);
}

void GridFilterGraph::applyEffectToBlock (int blockid, const GridBlockRecord& source, bool force)
{
    auto* record = findBlock (blockid);
    if (record == nullptr)
        return;
    {
        const juce::ScopedLock sl (lock);
        record->id = source.id;
        record->name = source.name;
        record->count = source.count;
        record->typeId = source.typeId;
        record->type = source.type;
    }
    const int effectId = source.id;
    const bool bypass = record->bypass;
    resetEngineCellOf (blockid);
    normaliseConnections();

    bool inHistory = false;
    for (int s = 0; s < getNumUndoSnapshots() && ! inHistory; ++s)
        inHistory = snapshotHoldsEffectId (s, effectId);

    if (inHistory || force)
    {
        startTimer (storeEditBufferTimer, 1333);
    }
    else
    {
        rememberedBypassId = effectId;
        rememberedBypassValue = bypass;
        auto* first = getBlock (0);
        startTimer (sendBypassTimer, first != nullptr && first->id > 0 ? 3333 : 2333);
    }
}

// --- cables ----------------------------------------------------------------------------------

bool GridFilterGraph::connect (int src, int dst, int srcChannel, int dstChannel, bool noUndo)
{
    const int i = indexOfBlockId (src), j = indexOfBlockId (dst), C = columns;
    const double rowStep = (double) j / C - (double) i / C;

    if (columnOfIndex (j) - columnOfIndex (i) > 1
        && ((rowStep > 0.0 && rowStep < 1.0) || i % (C + 1) == j % (C + 1) || i % (C - 1) == j % (C - 1)))
        return connectAcross (src, dst, noUndo);

    if (! areInConnectableColumns (src, dst) && src != gridInput && dst != gridOutput)
        return false;

    // Empty ends become shunts: refuse before anything changes when the engine has too few.
    int shuntsNeeded = 0;
    for (int end : { src, dst })
        if (auto* record = getBlockById (end); record != nullptr && record->isEmptyCell())
            ++shuntsNeeded;
    if (src == dst && shuntsNeeded == 2)
        shuntsNeeded = 1;
    if (shuntsNeeded > numFreeShuntIds())
        return false;

    if (! noUndo)
        pushUndoState();

    for (int end : { src, dst })
        if (auto* record = getBlockById (end); record != nullptr && record->isEmptyCell())
            makeShunt (end, true);

    connections.emplace_back (src, dst, srcChannel, dstChannel, this);
    return true;
}

bool GridFilterGraph::connectAcross (int src, int dst, bool noUndo)
{
    const int i = indexOfBlockId (src), j = indexOfBlockId (dst), C = columns;
    const double rowStep = (double) j / C - (double) i / C;

    std::vector<int> path;
    if (rowStep > 0.0 && rowStep < 1.0)
    {
        for (int k = i; k <= j; ++k)
            path.push_back (k);
    }
    else if (j % (C + 1) == i % (C + 1))
    {
        for (int k = i; k <= j; k += C + 1)
            path.push_back (k);
    }
    else if (j % (C - 1) == i % (C - 1) && i >= j)
    {
        for (int k = i; k >= j; k -= C - 1)
            path.push_back (k);
    }

    struct Step { int from, to; };
    std::vector<Step> steps;
    std::vector<int> cellsToShunt;
    for (size_t n = 1; n < path.size(); ++n)
    {
        auto* a = getBlock (path[n - 1]);
        auto* b = getBlock (path[n]);
        if (a == nullptr || b == nullptr || isConnected (a->blockid, b->blockid, 0, 0))
            continue;
        steps.push_back ({ a->blockid, b->blockid });
        for (auto* cell : { a, b })
            if (cell->isEmptyCell() && std::find (cellsToShunt.begin(), cellsToShunt.end(), cell->blockid) == cellsToShunt.end())
                cellsToShunt.push_back (cell->blockid);
    }

    // All of the path or none of it: a path cut short by the engine's shunt count would leave
    // cables the normalisation then drops.
    if ((int) cellsToShunt.size() > numFreeShuntIds())
        return false;

    bool result = false;
    for (auto& step : steps)
        result = connect (step.from, step.to, 0, 0, true) || result;

    if (! noUndo)
        pushUndoState();
    return result;
}

void GridFilterGraph::disconnect (int src, int dst, int srcChannel, int dstChannel)
{
    for (auto it = connections.begin(); it != connections.end(); ++it)
    {
        if (it->isSameCable (src, dst, srcChannel, dstChannel))
        {
            connections.erase (it);
            break;
        }
    }
    pushUndoState();
    markChanged();
}

void GridFilterGraph::disconnectBlock (int blockid)
{
    removeWhere (connections, [blockid] (const GridConnectionRecord& c) { return c.srcBlock == blockid || c.dstBlock == blockid; });
    normaliseConnections();
}

void GridFilterGraph::normaliseConnections()
{
    auto column = [this] (int blockid) { return columnOfBlock (blockid); };
    const size_t entryCount = connections.size();

    // 1. A cable drawn leftwards is re-laid so that signal runs rightwards through its two blocks.
    bool reversedFound = false;
    for (size_t k = entryCount; k-- > 0;)
    {
        const auto n = connections[k];
        const int S = n.srcBlock, D = n.dstBlock;
        if (column (S) - column (D) != 1)
            continue;
        reversedFound = true;
        for (size_t a = 0; a < entryCount; ++a)
        {
            const auto A = connections[a];
            if (A.srcBlock == D)
                connections.emplace_back (S, A.dstBlock, n.srcChannel, A.dstChannel, this);
            else if (A.srcBlock == S)
                connections.emplace_back (D, A.dstBlock, A.srcChannel, n.dstChannel, this);

            if (A.dstBlock == D)
                connections.emplace_back (D, S, n.srcChannel, n.dstChannel, this);
            else if (A.dstBlock == S)
                connections.emplace_back (A.srcBlock, D, A.srcChannel, n.dstChannel, this);
        }
    }

    // 2. Only cables into the next column stay, and none at an empty cell.
    removeWhere (connections, [this, &column] (const GridConnectionRecord& c)
    {
        auto* s = getBlockById (c.srcBlock);
        auto* d = getBlockById (c.dstBlock);
        return (s != nullptr && s->isEmptyCell()) || (d != nullptr && d->isEmptyCell())
            || column (c.dstBlock) - column (c.srcBlock) != 1;
    });

    // 3. After a column move, a re-laid cable that both splits and merges beside the pivot
    //    column stays only when the last recorded grid had it.
    if (reversedFound && connections.size() > entryCount)
    {
        const int P = pivotColumn;
        size_t pos = connections.size() - entryCount;
        while (pos < connections.size())
        {
            const auto X = connections[pos];
            const int x = indexOfBlockId (X.srcBlock), y = indexOfBlockId (X.dstBlock);
            const int cx = columnOfIndex (x), cy = columnOfIndex (y);
            bool keep = true;

            if (cx != P && cy != P && ((cx == P + 1 && cy == P + 2) || (cx == P - 2 && cy == P - 1)))
            {
                bool split = false, merge = false;
                for (auto& Y : connections)
                {
                    const int ys = indexOfBlockId (Y.srcBlock), yd = indexOfBlockId (Y.dstBlock);
                    if (columnOfIndex (ys) != cx || columnOfIndex (yd) != cy)
                        continue;
                    split = split || (ys == x && yd != y);
                    merge = merge || (yd == y && ys != x);
                    if (split && merge)
                        break;
                }
                if (split && merge)
                    keep = newestSnapshotHasCableAt (x, y);
            }

            if (keep)
                ++pos;
            else
                connections.erase (connections.begin() + (std::ptrdiff_t) pos);
        }
    }

    // 4. Column 0 is fed from the input, column 11 feeds the output.
    for (int r = 0; r < rows; ++r)
    {
        if (auto* first = getBlock (r * columns); first != nullptr && ! first->isEmptyCell())
            connections.emplace_back (gridInput, first->blockid, 0, 0, this);
        if (auto* last = getBlock (r * columns + columns - 1); last != nullptr && ! last->isEmptyCell())
            connections.emplace_back (last->blockid, gridOutput, 0, 0, this);
    }

    // 5. One of each cable.
    for (size_t l = 0; l < connections.size(); ++l)
    {
        const auto cable = connections[l];
        for (size_t m = connections.size(); m-- > l + 1;)
            if (connections[m].isSameCable (cable))
                connections.erase (connections.begin() + (std::ptrdiff_t) m);
    }

    if (! notificationsHeld)
        markChanged();
}

bool GridFilterGraph::newestSnapshotHasCableAt (int x, int y) const
{
    if (undoBlocks.empty() || undoConnections.empty())
        return false;
    auto& snapshotBlocks = undoBlocks.back();
    auto indexIn = [&snapshotBlocks] (int blockid)
    {
        for (size_t i = 0; i < snapshotBlocks.size(); ++i)
            if (snapshotBlocks[i].blockid == blockid)
                return (int) i;
        return -1;
    };
    for (auto& cable : undoConnections.back())
        if (indexIn (cable.srcBlock) == x && indexIn (cable.dstBlock) == y)
            return true;
    return false;
}

// --- bypass, selection, change messages ------------------------------------------------------

void GridFilterGraph::setBlockBypass (int blockid, bool bypass, bool send)
{
    auto* record = findBlock (blockid);
    if (record == nullptr || bypassIsFixed (record->id))
        return;

    auto* current = protocol();
    if (! record->isEmptyCell() && ! record->isShunt() && (current == nullptr || current->getTransferOwner() == nullptr))
    {
        {
            const juce::ScopedLock sl (lock);
            record->bypass = bypass;
        }
        if (send)
        {
            stopTimer (sendBypassTimer);
            if (current != nullptr)
            {
                current->setParameter (record->id, bypassParameter, bypass ? 1 : 0, true);
                bypassSent = true;
            }
        }
    }

    if (send)
        markChanged();
}

void GridFilterGraph::toggleBlockBypass (int blockid)
{
    auto* record = getBlockById (blockid);
    setBlockBypass (blockid, record == nullptr || ! record->bypass, true);
}

void GridFilterGraph::setBlockBypassModifier (int blockid, int modifier, bool notify)
{
    auto* record = findBlock (blockid);
    if (record == nullptr || bypassIsFixed (record->id) || record->isEmptyCell() || record->isShunt())
        return;
    auto* current = protocol();
    if (current != nullptr && current->getTransferOwner() != nullptr)
        return;

    {
        const juce::ScopedLock sl (lock);
        record->bypassModifier = modifier;
    }
    if (notify && current != nullptr)
        current->setParameter (record->id, bypassParameter, record->bypass ? 1 : 0, true);
}

bool GridFilterGraph::takeBypassSentFlag() noexcept
{
    const bool wasSent = bypassSent;
    bypassSent = false;
    return wasSent;
}

void GridFilterGraph::selectBlock (int blockid, bool notify)
{
    // An edit whose message has not gone out yet (a cable ended by this very press) is heard as
    // an edit first: a selection never hides it from the document and the panel.
    if (changed)
        dispatchPendingMessages();

    selectedBlockId = blockid;
    selectionNotify = notify;
    changed = false;

    if (blockid == inputSelection || blockid == outputSelection)
    {
        if (auto* current = protocol())
        {
            auto* first = getBlock (0);
            const int effectId = first != nullptr ? first->id : 0;
            current->placeEffect (effectId, 0);
            host->wait (333);
            if (auto* still = protocol())
                still->placeEffect (effectId, 0);
        }
    }
    sendChangeMessage();
}

void GridFilterGraph::markChanged()
{
    changed = true;
    sendChangeMessage();
}

void GridFilterGraph::clearFlagAndMarkChanged()
{
    notificationsHeld = false;
    markChanged();
}
