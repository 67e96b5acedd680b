#include "document/GridFilterGraph.h"

#include "config/SettingsGlobals.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/EngineGridCells.h"
#include <map>

namespace
{
    // The undo depth of the settings; the newest snapshot is always kept.
    size_t undoLimit()   { return (size_t) juce::jmax (1, gridUndoLevels.load()); }

    bool holdsEffectId (const std::vector<GridBlockRecord>& list, int effectId)
    {
        for (auto& record : list)
            if (record.id == effectId)
                return true;
        return false;
    }
}

// --- undo ------------------------------------------------------------------------------------

void GridFilterGraph::pushUndoState()
{
    // The redo range goes first, so that trimming the oldest never leaves a stale redo step.
    const size_t depth = undoBlocks.size();
    const size_t keep = depth - juce::jlimit<size_t> (0, depth, (size_t) juce::jmax (0, undoPosition));
    undoBlocks.resize (keep);
    undoConnections.resize (keep);
    undoModifiers.resize (keep);

    // A lowered depth takes effect at once: drop from the oldest until one more fits.
    const size_t limit = undoLimit();
    while (undoBlocks.size() >= limit)
    {
        undoBlocks.erase (undoBlocks.begin());
        undoConnections.erase (undoConnections.begin());
        undoModifiers.erase (undoModifiers.begin());
    }

    undoBlocks.push_back (blocks);
    undoConnections.push_back (connections);
    undoModifiers.push_back (EngineGridCells (host->getModelIndex()).readModifierLinks());
    undoPosition = 0;
}

bool GridFilterGraph::sameEffects (const BlockList& snapshot) const
{
    if (snapshot.empty())
        return false;
    // Both ways: a placement into an empty cell adds an effect that the snapshot lacks.
    for (auto& record : snapshot)
        if (! holdsEffectId (blocks, record.id))
            return false;
    for (auto& record : blocks)
        if (! holdsEffectId (snapshot, record.id))
            return false;
    return true;
}

void GridFilterGraph::restoreSnapshot (int index)
{
    const auto& snapshot = undoBlocks[(size_t) index];
    const bool same = sameEffects (snapshot);

    rememberedBypassId = -1;
    rememberedBypassValue = false;
    if (same)
    {
        for (auto& old : snapshot)
        {
            for (auto& current : blocks)
            {
                if (current.id == old.id && current.bypass != old.bypass)
                {
                    rememberedBypassId = old.id;
                    rememberedBypassValue = old.bypass;
                    break;
                }
            }
        }
    }

    const BlockList before (blocks);
    {
        const juce::ScopedLock sl (lock);
        blocks = snapshot;
    }
    connections = undoConnections[(size_t) index];
    restoreModifierSources (before, index);
    scheduleDeviceUpdate (same);
}

void GridFilterGraph::restoreModifierSources (const BlockList& before, int index)
{
    const EngineGridCells engine (host->getModelIndex());
    const auto current = engine.readModifierLinks();
    const auto& saved = undoModifiers[(size_t) index];
    if (saved.size() != current.size())
        return;   // taken on the other generation

    // Only the modifiers of blocks that this step brings back or takes away change: a block
    // brought back gets the sources it had, one taken away loses them as a deletion does. Every
    // other modifier keeps what the user last gave it.
    std::vector<std::pair<int, int>> changes;
    for (size_t i = 0; i < current.size(); ++i)
    {
        const int block = current[i].blockId;
        if (block <= 0 || saved[i].blockId != block)
            continue;
        const bool wasThere = holdsEffectId (before, block), isThere = holdsEffectId (blocks, block);
        if (! wasThere && isThere && current[i].source == 0 && saved[i].source != 0)
            changes.emplace_back ((int) i, saved[i].source);
        else if (wasThere && ! isThere && current[i].source != 0)
            changes.emplace_back ((int) i, 0);
    }
    if (changes.empty())
        return;

    host->suspendEngine (true);
    for (auto& change : changes)
        engine.setModifierSource (change.first, change.second);
    host->suspendEngine (false);
}

void GridFilterGraph::scheduleDeviceUpdate (bool sameEffectsAsBefore)
{
    // Only bypasses differ: the device gets the one remembered bypass; else the preset manager
    // stores the edit buffer.
    if (sameEffectsAsBefore)
        startTimer (sendBypassTimer, 1000);
    else
        startTimer (storeEditBufferTimer, 1000);
}

void GridFilterGraph::undo()
{
    const int depth = getNumUndoSnapshots();
    if (undoPosition >= depth - 1)
        return;
    restoreSnapshot (juce::jlimit (0, depth - 1, depth - undoPosition - 2));
    undoPosition = juce::jmin (undoPosition + 1, (int) undoLimit() - 1);
    normaliseConnections();
}

void GridFilterGraph::redo()
{
    const int depth = getNumUndoSnapshots();
    if (undoPosition == 0 || depth == 0)
        return;
    restoreSnapshot (juce::jlimit (0, depth - 1, depth - undoPosition));
    undoPosition = juce::jmax (0, undoPosition - 1);
    normaliseConnections();
}

void GridFilterGraph::resetUndo()
{
    undoBlocks.clear();
    undoConnections.clear();
    undoModifiers.clear();
    undoPosition = 0;
    pushUndoState();
}

bool GridFilterGraph::snapshotHoldsEffectId (int snapshot, int effectId) const
{
    if (snapshot < 0 || snapshot >= getNumUndoSnapshots())
        return false;
    return holdsEffectId (undoBlocks[(size_t) snapshot], effectId);
}

// --- building a grid -------------------------------------------------------------------------

void GridFilterGraph::clearAll()
{
    {
        const juce::ScopedLock sl (lock);
        blocks.clear();
    }
    connections.clear();
    undoBlocks.clear();
    undoConnections.clear();
    undoModifiers.clear();
    undoPosition = 0;
    lastBlockId = 0;
    changed = false;
}

void GridFilterGraph::fillEmptyGrid()
{
    for (int n = 0; n < columns * rows; ++n)
        addBlock ("block", 0, GridBlockRecord::emptyKind);
    markChanged();
    changed = false;
}

void GridFilterGraph::deleteAllBlocks()
{
    {
        const juce::ScopedLock sl (lock);
        blocks.clear();
    }
    connections.clear();
    lastBlockId = 0;
    for (int n = 0; n < columns * rows; ++n)
        addBlock ("block", 0, GridBlockRecord::emptyKind);
    markChanged();
    normaliseConnections();

    host->suspendEngine (true);
    EngineGridCells (host->getModelIndex()).resetModifiers();
    host->suspendEngine (false);

    pushUndoState();
    // The document rebuilds the engine's grid on the change message: the stored preset must be
    // made from the emptied grid, not from the one before.
    dispatchPendingMessages();
    host->storeEditBuffer();
}

void GridFilterGraph::loadFromEngineGrid()
{
    clearAll();

    if (host->isCurrentPresetEmpty())
    {
        fillEmptyGrid();
        resetUndo();
        changed = false;
        return;
    }

    const EngineGridCells engine (host->getModelIndex());
    std::vector<int> unknownEffects;
    // Which cell each engine effect stood in, so that cables still find a cell whose effect
    // was replaced by a shunt below.
    std::map<int, int> blockOfEngineEffect;

    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            const auto cell = engine.readCell (c * 4 + r);
            const int blockid = nextBlockId();
            const int e = cell.occupied ? cell.effectId : 0;

            if (e <= 0)
            {
                addBlock (GridBlockRecord (this, "block", 0, GridBlockRecord::emptyKind, blockid, 0, {}, false, -1));
                continue;
            }

            blockOfEngineEffect.emplace (e, blockid);
            if (auto* entry = getEffectInfo (e))
            {
                addBlock (GridBlockRecord (this, entry->name, 0, entry->typeId, blockid, e, entry->type,
                                           cell.bypassed != 0, host->getBypassModifier (e)));
            }
            else
            {
                addBlock (GridBlockRecord (this, "shunt", 0, GridBlockRecord::shuntKind, blockid, e, "shunt", false, -1));
                if (cell.type != 1)
                    unknownEffects.push_back (blockid);
            }
        }
    }

    auto blockOf = [&blockOfEngineEffect] (int effectId)
    {
        auto found = blockOfEngineEffect.find (effectId);
        return found != blockOfEngineEffect.end() ? found->second : -1;
    };

    // The engine's cables, read before any cell is reset below.
    std::vector<std::pair<int, int>> engineCables;
    for (int k = 4; k < EngineGridCells::numCells; ++k)
    {
        const auto cell = engine.readCell (k);
        if (! cell.occupied || cell.effectId <= 0)
            continue;
        const int dst = blockOf (cell.effectId);
        for (int input : cell.inputIds)
        {
            // An input the grid does not show gives no cable: a missing source would read as
            // the grid's input.
            const int src = input > 0 ? blockOf (input) : -1;
            if (src > 0 && dst > 0)
                engineCables.emplace_back (src, dst);
        }
    }

    // An effect this configuration does not offer stands as a shunt of its own; with none free
    // the cell is emptied, so no id outside the engine's range reaches the routing.
    for (int blockid : unknownEffects)
        if (! makeShunt (blockid, true))
            makeEmpty (blockid, true);

    for (auto& cable : engineCables)
        connect (cable.first, cable.second, 0, 0, false);

    normaliseConnections();
    resetUndo();
    changed = false;
}

// --- timers ----------------------------------------------------------------------------------

void GridFilterGraph::timerCallback (int timerID)
{
    stopTimer (timerID);

    auto* current = protocol();
    if (current == nullptr || ! current->isOnline())
        return;

    if (timerID == storeEditBufferTimer)
        host->storeEditBuffer();
    else if (timerID == sendBypassTimer && rememberedBypassId > 0)
        current->setParameter (rememberedBypassId, bypassParameter, rememberedBypassValue ? 1 : 0, true);
}
