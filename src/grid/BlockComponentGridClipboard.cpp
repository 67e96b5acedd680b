#include "grid/BlockComponentGrid.h"
#include "grid/BlockComponent.h"
#include "grid/EffectSettingsCommands.h"
#include "presets/PresetManager.h"
#include "document/GridFilterGraph.h"

bool BlockComponentGrid::handleClipboardKey (const juce::KeyPress& key)
{
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    if (letter != 'C' && letter != 'X' && letter != 'V')
        return false;

    auto* selected = getSelectedBlockComponent();
    if (selected == nullptr || graph == nullptr)
        return true;

    const int blockId = selected->getBlockId();
    const auto* record = graph->getBlockById (blockId);
    const int effectId = record != nullptr ? record->id : 0;
    const juce::String type = record != nullptr ? record->type : juce::String();
    auto* presets = PresetManager::getInstance();

    if (letter == 'C' || letter == 'X')
    {
        if (! EffectSettingsCommands::isEffect (effectId))
            return true;
        presets->copyEffectToClipboard (effectId, false);
        copiedEffectId = effectId;
        if (letter == 'X')
        {
            graph->makeEmpty (blockId, true);
            graph->pushUndoState();
        }
        return true;
    }

    const auto rule = EffectSettingsCommands::decidePaste (*graph, effectId, type, copiedEffectId);
    if (! rule.canPaste)
        return true;

    graph->makeShunt (blockId, true);
    const auto* entry = graph->getEffectInfo (rule.target);
    if (entry == nullptr)
        return true;
    const auto source = *entry;
    graph->applyEffectToBlock (blockId, source, false);
    presets->pasteEffectFromClipboard (rule.target, false, -1);
    graph->pushUndoState();
    storeAfterPaste();
    return true;
}

void BlockComponentGrid::storeAfterPaste()
{
    startTimer (pasteStoreTimer, pasteStoreMs);
}

void BlockComponentGrid::storeEditBufferNow()
{
    // Placing the pasted effect also set the graph's own store going: this store carries the
    // same edit buffer, so the processor gets it once, not twice within a second. The graph's
    // store would have marked the preset edited: so does this one in its place.
    const bool graphStorePending = graph != nullptr && graph->isTimerRunning (GridFilterGraph::storeEditBufferTimer);
    if (graphStorePending)
        graph->stopTimer (GridFilterGraph::storeEditBufferTimer);
    auto* presets = PresetManager::getInstance();
    presets->storePreset (presets->getCurrentPresetNumber(), PresetManager::storeToEditBuffer);
    if (graphStorePending)
        presets->setPresetEdited (true);
}

//==============================================================================
namespace
{
    // Exchanges the list places of the cells showing blocks a and b; false when either is missing.
    bool exchangeCellsOf (juce::OwnedArray<BlockComponent>& cells, int a, int b)
    {
        int ia = -1, ib = -1;
        for (int i = 0; i < cells.size(); ++i)
        {
            const int id = cells.getUnchecked (i)->getBlockId();
            if (id == a)
                ia = i;
            else if (id == b)
                ib = i;
        }
        if (ia < 0 || ib < 0)
            return false;
        cells.swap (ia, ib);
        return true;
    }
}

void BlockComponentGrid::swapBlocks (int a, int b)
{
    exchangeCellsOf (cells, a, b);
    if (graph != nullptr)
        graph->swapBlocks (a, b);
    refreshBlocks (false);
}

void BlockComponentGrid::moveBlock (int a, int b)
{
    const bool exchanged = exchangeCellsOf (cells, a, b);
    // A move the model refuses (no shunt left for the cell left behind) leaves the cells too.
    if (graph != nullptr && ! graph->moveBlock (a, b) && exchanged)
        exchangeCellsOf (cells, a, b);
    refreshBlocks (false);
}
