#include "grid/GridComponent.h"
#include "presets/PresetManager.h"
#include "config/ProfileManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"

/*  The init tool's resets. They touch only the engine's parameter values, the edit buffer and
    the edited mark; the model's cells, cables and selection stay as they are.               */

void GridComponent::storeEditBuffer()
{
    // The model's host stores the edit buffer at the current preset number and marks the preset
    // edited; a model running without the document's host stores nothing, the mark still holds.
    graph.getHost().storeEditBuffer();
    presetManager.setPresetEdited (true);
}

void GridComponent::initializeBlock (int gridId)
{
    int effectId = effectIdOfPseudoBlock (gridId);
    juce::String type = gridId == gateGridId ? "NoiseGate" : gridId == outputGridId ? "Output" : "Controllers";

    if (effectId == 0)
    {
        auto* record = graph.getBlockById (gridId);
        if (record == nullptr)
            return;
        effectId = record->id;
        type = record->type;
    }

    // The pool names the pseudo-blocks' types its own way: count by the type of the pool
    // instance that has the effect id.
    if (auto* entry = graph.getEffectInfo (effectId))
        type = entry->type;

    const int count = profileManager != nullptr ? profileManager->countVariantParameters (type, 0) : 0;

    // By the block's own effect id: a block dropped on the tool need not be the selected one.
    for (int index = 0; index < count; ++index)
        filter.resetEngineParameter (effectId, index);

    filter.reloadEngineBlock (effectId);
    skipNextPresetChange = true;
    announce ("Message_GridFilterSelected_" + juce::String (effectId));
    storeEditBuffer();
}

void GridComponent::initializeAllBlocks (int selectedGridId)
{
    int selectedEffectId = effectIdOfPseudoBlock (selectedGridId);
    if (selectedEffectId == 0 && selectedGridId != 0)
        if (auto* record = graph.getBlockById (selectedGridId))
            selectedEffectId = record->id;

    for (int e = PresetManager::getFirstEffectId(); e <= PresetManager::getLastEffectId(); ++e)
    {
        auto* entry = graph.getEffectInfo (e);
        if (entry == nullptr)
            continue;

        const int count = profileManager != nullptr ? profileManager->countVariantParameters (entry->type, 0) : 0;
        for (int index = 0; index < count; ++index)
            filter.resetEngineParameter (e, index);
        filter.reloadEngineBlock (e);
    }

    skipNextPresetChange = true;
    announce ("Message_GridFilterSelected_" + juce::String (selectedEffectId));
    storeEditBuffer();
}
