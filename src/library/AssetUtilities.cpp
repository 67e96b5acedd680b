#include "library/AssetUtilities.h"
#include "library/AssetDB.h"
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "config/ModalRunner.h"
#include "engine/core/engine_tables.h"
#include "engine/gen2/engine2_tables.h"

ORVO_IMPLEMENT_SINGLETON (AssetUtilities)

AssetUtilities::AssetUtilities()
{
    typeNames = { { "Preset", ASSET_PRESET }, { "Effect", ASSET_EFFECT }, { "Cab", ASSET_CAB },
                  { "Bank", ASSET_BANK }, { "(Unknown)", ASSET_FILE }, { "(Folder)", ASSET_FOLDER },
                  { "(Favorite)", ASSET_FAVORITE } };
}

AssetUtilities::~AssetUtilities()
{
    clearSingletonInstance();
}

juce::String AssetUtilities::getAssetTypeName (int assetType) const
{
    for (const auto& entry : typeNames)
        if (entry.type == assetType)
            return entry.name;

    return "(Unknown)";
}

// The models are the configuration's knowledge; the library answers with it.
bool AssetUtilities::isModelCompatible (int modelA, int modelB) noexcept
{
    return ConfigManager::isModelCompatible (modelA, modelB);
}

juce::String AssetUtilities::getModelName (int modelIndex)
{
    return ConfigManager::getModelName (modelIndex);
}

juce::String AssetUtilities::getPresetNumberText (int number, bool withBankLetter, bool withDisplayOffset,
                                                  const AssetDB* db) const
{
    int n = juce::jlimit (0, 383, number);
    bool padded = true;

    if (db != nullptr)
    {
        if (db->getKind() == DB_BANK_FILE)
        {
            if (ShowAcutalPresetNumbersInBankFiles.load() != 0)
                n += db->getBankIndex() * 128;
        }
        else if (db->getKind() == DB_DEVICE_CABS)
        {
            if (DefaultProfile.load() == 3)
                n += 1;
            padded = false;
        }
    }

    juce::String text (n);

    if (number != -1 && padded)
    {
        if (withDisplayOffset)
            text = juce::String (n + presetDisplayOffset.load());

        text = text.paddedLeft ('0', 3);
    }

    if (withBankLetter)
        return juce::String::charToString ((juce::juce_wchar) ('A' + n / 128)) + text.substring (0, 4);

    return text;
}

int AssetUtilities::getBypassParamIndex (int blockType, int modelIndex) noexcept
{
    const bool second = modelIndex == 3;

    switch (blockType)
    {
        case 2: case 30:                    return 9;
        case 3:                             return second ? 18 : 16;
        case 4:                             return 23;
        case 5: case 25:                    return 28;
        case 6:                             return 13;
        case 7: case 8:                     return 22;
        case 9:                             return 34;
        case 10:                            return second ? 15 : 17;
        case 11:                            return second ? 16 : 19;
        case 12: case 15:                   return 11;
        case 13:                            return second ? 16 : 14;
        case 14: case 21: case 29: case 36: return 12;
        case 16: case 28:                   return 14;
        case 17:                            return second ? 29 : 28;
        case 18:                            return 8;
        case 19:                            return 7;
        case 20:                            return second ? 5 : 3;
        case 24:                            return 5;
        case 26:                            return 49;
        case 27:                            return second ? 16 : 17;
        case 31:                            return 27;
        case 32:                            return 44;
        case 33:                            return 38;
        case 34:                            return 3;
        case 38:                            return second ? 4 : -1;
        default:                            return -1;
    }
}

int AssetUtilities::getEffectBlockType (int effectId, int modelIndex) noexcept
{
    if (modelIndex != 3)
        return engine_type_of_id (effectId);
    for (const auto& entry : engine2_effect_entries)
        if (entry.id == effectId)
            return entry.type;
    return -1;
}

AssetUtilities::Bytes AssetUtilities::createSysexImage (int format, int number, const juce::String& name) const
{
    return SysexCodec::createSysexImage (format, number, name, sysexID.load());
}

void AssetUtilities::convertPresetImage (const int32_t* image, StructuredPreset& out) const
{
    const juce::ScopedLock sl (conversionLock);
    StructuredPresetLayout::convertPresetImage (image, SysexSize::presetWords, out, blockTables);
}

void AssetUtilities::copyPresetImage (int32_t* image, StructuredPreset& out) const
{
    const juce::ScopedLock sl (conversionLock);
    StructuredPresetLayout::copyPresetImage (image, SysexSize::presetWords, out, blockTables);
}

int AssetUtilities::getPresetEffectInfo (const int32_t* image, int effectId, int what) const
{
    const juce::ScopedLock sl (conversionLock);
    return StructuredPresetLayout::getPresetEffectInfo (image, SysexSize::presetWords, effectId, what, blockTables);
}

void AssetUtilities::convertGen1PresetImage (const int32_t* image, int numValues, StructuredPresetGen1& out) const
{
    const juce::ScopedLock sl (conversionLock);
    StructuredPresetLayout::convertGen1PresetImage (image, numValues, out, blockTables);
}

//==============================================================================
namespace
{
    std::function<bool()>& ignoreModelMismatch()
    {
        static std::function<bool()> provider;
        return provider;
    }

    std::function<void()>& modelSwitchFollower()
    {
        static std::function<void()> follower;
        return follower;
    }

    // The program takes the image's model: its configuration, its default folders and a fresh
    // look at the processor.
    void switchModel (int model)
    {
        DefaultProfile = model;

        if (auto* config = ConfigManager::getInstance())
            config->loadDefaultConfig (false);

        if (auto& follow = modelSwitchFollower())
            follow();
    }
}

void AssetUtilities::setIgnoreModelMismatchProvider (std::function<bool()> provider)
{
    ignoreModelMismatch() = std::move (provider);
}

void AssetUtilities::setModelSwitchFollower (std::function<void()> follower)
{
    modelSwitchFollower() = std::move (follower);
}

bool AssetUtilities::confirmAssetModelConfig (const uint8_t* image, int size, int expectedSize, int model, bool ask)
{
    const int imageModel = image != nullptr ? SysexCodec::getSysExModelByte (image, size) : -1;
    const auto modelName = getModelName (imageModel);

    // The length alone would let any image of that many bytes through: it must also be the
    // known form of that length (each form has lengths of its own).
    const bool rightForm = image != nullptr && size == expectedSize
                            && SysexCodec::getSysexFormat (image, size) != SYX_UNKNOWN;

    if (rightForm && (imageModel == model || isModelCompatible (imageModel, model)))
        return true;

    const bool processorConnected = ignoreModelMismatch() ? ignoreModelMismatch()() : false;

    if (ask && ! processorConnected && imageModel >= 0)
    {
        const auto message = "Would you like to change change configuration to :\nKestrix " + modelName + "?\n"
                             "Note: This will rebuild the cache and discard unsaved edits...\nChange config to Kestrix "
                             + modelName + " ?";

        if (! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Wrong file type for current model config!",
                                         message, "ok", "cancel"))
            return false;

        switchModel (imageModel);
        return true;
    }

    if (OMEditWarnOnTranslation.load() != 0)
    {
        bool ticked = false;
        ModalRunner::showAlertWithTickBox (juce::MessageBoxIconType::WarningIcon, "Error whilst loading...",
                                           "Wrong asset type for current model config!",
                                           "Don't show me this warning again, just ignore these files.", ticked);
        OMEditWarnOnTranslation = ticked ? 0 : 1;
    }

    return false;
}
