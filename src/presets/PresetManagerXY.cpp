// The X/Y sets of a second-generation effect block: copying one onto the other, swapping them,
// and the clipboard that carries them to another block of the same type.
#include "presets/PresetManager.h"
#include "config/ModelNumbers.h"
#include "config/XYClipboard.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include <algorithm>

namespace
{
    void copyWords (int32_t* to, const int32_t* from, int count)
    {
        for (int i = 0; i < count; ++i)
            engine2_store (to[i], engine2_load (from[i]));
    }

    struct BlockSets
    {
        engine2_block* block = nullptr;
        int words = 0;   // one set's words

        bool hasSet (int set) const   { return set == 0 || (set == 1 && block->common_param_index >= 1); }
        int32_t* set (int k) const    { return block->params + k * words; }
    };

    BlockSets findSets (int effectId)
    {
        BlockSets sets;
        auto* block = findEngineBlockById (effectId);
        if (block == nullptr || block->params == nullptr)
            return sets;
        const int words = engine2_type_stride (block->type);
        if (words <= 0)
            return sets;
        sets.block = block;
        sets.words = words;
        return sets;
    }
}

bool PresetManager::applyXYCopy (int effectId, int target, int source, int operation)
{
    bool changed = false;
    if (isSecondGeneration())
        changed = copyXYParameterSet (effectId, target, source, operation);
    setPresetEditedAndNotify (true, true);
    return changed;
}

bool PresetManager::copyXYParameterSet (int effectId, int target, int source, int operation)
{
    const auto sets = findSets (effectId);
    if (sets.block == nullptr || ! sets.hasSet (target))
        return false;

    auto& clipboard = XYClipboard::get();
    const int slotPart = std::min (sets.words, (int) XYClipboard::slotWords);

    switch (operation)
    {
        case xyPasteFromClipboard:
            if (source < 0 || source > 1 || clipboard.isEmpty() || clipboard.blockType != sets.block->type)
                return false;
            {
                Engine2AudioSuspension hold;
                copyWords (sets.set (target), clipboard.slots[source], slotPart);
            }
            return true;

        case xyCopySet:
            if (! sets.hasSet (source))
                return false;
            if (source != target)
            {
                Engine2AudioSuspension hold;
                copyWords (sets.set (target), sets.set (source), sets.words);
            }
            return true;

        case xySwapSets:
        {
            if (! sets.hasSet (source) || source == target)
                return false;
            // Sets longer than a slot are swapped in their first slot's worth only.
            auto* scratch = clipboard.swap[target];
            std::fill (scratch, scratch + XYClipboard::slotWords, 0);
            Engine2AudioSuspension hold;
            copyWords (scratch, sets.set (target), slotPart);
            copyWords (sets.set (target), sets.set (source), sets.words);
            copyWords (sets.set (source), scratch, slotPart);
            return true;
        }

        default:
            return false;
    }
}

void PresetManager::storeXYClipboard (int effectId)
{
    if (isSecondGeneration())
        copyXYSetsToClipboard (effectId);
}

bool PresetManager::copyXYSetsToClipboard (int effectId)
{
    const auto sets = findSets (effectId);
    if (sets.block == nullptr)
        return false;

    auto& clipboard = XYClipboard::get();
    const int slotPart = std::min (sets.words, (int) XYClipboard::slotWords);
    for (auto& slot : clipboard.slots)
        std::fill (slot, slot + XYClipboard::slotWords, 0);
    copyWords (clipboard.slots[0], sets.set (0), slotPart);
    if (sets.hasSet (1))
        copyWords (clipboard.slots[1], sets.set (1), slotPart);
    clipboard.blockType = sets.block->type;
    return true;
}
