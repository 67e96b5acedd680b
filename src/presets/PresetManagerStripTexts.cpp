#include "presets/PresetManager.h"
#include "config/ModelNumbers.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "device/link/MidiManager.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"

namespace
{
    // The amp type word of an amp block, or -1 when the block is not in the grid.
    int placedAmpType (int effectId)
    {
        if (isSecondGeneration())
        {
            auto* block = findEngineBlockById (effectId);
            return block != nullptr && block->in_use != 0 && block->params != nullptr && block->param_count > 0
                       ? block->params[0] : -1;
        }

        auto* block = block_find_by_id (effectId);
        return block != nullptr && block->in_use != 0 ? (int) block->params[0] : -1;
    }

    juce::String ampNameFor (int effectId)
    {
        const int type = placedAmpType (effectId);
        if (type < 0)
            return "(NOT USED)";
        auto* profile = ProfileManager::getInstanceWithoutCreating();
        return profile != nullptr ? profile->getValueLabel (type, 0) : juce::String();
    }
}

juce::String PresetManager::getAmpNamesText (int amp)
{
    ampNameText1 = ampNameFor (106);
    ampNameText2 = ampNameFor (107);
    return amp == 2 ? ampNameText2 : ampNameText1;
}

juce::String PresetManager::formatDeviceSourceText (int sysexId, int model, int version, int revision)
{
    auto hexByte = [] (int value) { return juce::String::toHexString (value & 0xff).paddedLeft ('0', 2); };
    return "Kestrix : " + AssetUtilities::getModelName (model) + " : " + juce::String (version) + "."
           + juce::String (revision).paddedLeft ('0', 2) + " : ID = " + hexByte (sysexId >> 16) + " "
           + hexByte (sysexId >> 8) + " " + hexByte (sysexId);
}

juce::String PresetManager::getSourceFieldText()
{
    switch (sourceType)
    {
        case presetFolderSource:  return presetFolder;
        case bankFileSource:      return bankFile;
        case processorSource:
        {
            KestrixVersionInfo info;
            if (auto* midi = MidiManager::getInstanceWithoutCreating())
                midi->getDeviceVersionInfo (info);
            versionReply.sysexId = info.sysexId;
            versionReply.model = info.model;
            versionReply.version = info.version;
            versionReply.revision = info.revision;
            if (info.model == -1)
                return {};
            deviceVersionValid = true;
            return formatDeviceSourceText (info.sysexId, info.model, info.version, info.revision);
        }
        default:                  return "Select Source :";
    }
}

std::unique_ptr<AssetRecord> PresetManager::makeEditBufferAsset()
{
    if (! buildPresetImage (currentPreset, currentPresetName, false))
        return {};

    const auto* stored = getPresetAsset (currentPreset);
    auto record = stored != nullptr ? std::make_unique<AssetRecord> (*stored) : std::make_unique<AssetRecord>();
    record->setData (getPresetDumpBuffer(), getPresetSysexSize(), true, false);
    return record;
}
