#include "app/EnginePresetBlockTables.h"
#include "config/ParameterInfo.h"
#include "config/ProfileManager.h"
#include "document/GridFilterGraph.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"

#include <cmath>

bool EnginePresetBlockTables::findGen2Block (int id, Gen2Block& out)
{
    const auto* block = findEngineBlockById (id);
    if (block == nullptr)
        return false;

    out.effectId = block->id;
    out.instancesLessOne = block->common_param_index == 1 ? 1 : 0;
    out.parameterCount = juce::jmax (0, (int) engine2_load (block->param_count));
    out.profileTypeId = block->type;
    return true;
}

void EnginePresetBlockTables::setGen2BlockTag (int id, int tagId, int tagFlag)
{
    if (auto* block = findEngineBlockById (id))
    {
        engine2_store (block->stored_id, tagId);
        engine2_store (block->stored_flag, tagFlag);
    }
}

double EnginePresetBlockTables::gen2ParameterDefault (int effectId, int parameterIndex)
{
    return engine2_param_display_value (effectId, parameterIndex);
}

bool EnginePresetBlockTables::getParameterInfo (int profileTypeId, int parameterIndex, juce::String& type, double& def)
{
    auto* profiles = ProfileManager::getInstanceWithoutCreating();
    if (profiles == nullptr)
        return false;

    ParameterInfo info;
    if (! profiles->getParameterInfo (profileTypeId, parameterIndex, info))
        return false;

    type = info.paramType;
    // A profile that gives no default leaves the parameter at 0, as a missing parameter does.
    def = std::isfinite (info.defaultValue) ? info.defaultValue : 0.0;
    return true;
}

bool EnginePresetBlockTables::findGen1Block (int id, int& parameterCount)
{
    const auto* block = block_find_by_id (id);
    if (block == nullptr)
        return false;

    parameterCount = juce::jmax (0, (int) block->param_count);
    return true;
}

bool EnginePresetBlockTables::findEffectNames (int effectId, juce::String& name, juce::String& type)
{
    auto* grid = GridFilterGraph::getInstanceWithoutCreating();
    auto* info = grid != nullptr ? grid->getEffectInfo (effectId) : nullptr;
    if (info == nullptr)
        return false;
    name = info->name;
    type = info->type;
    return true;
}
