#include "grid/EffectSettingsCommands.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "library/SysexCodec.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "dialogs/PasteEffectDialog.h"
#include "document/GridFilterGraph.h"
#include "grid/GridUnitSkin.h"

namespace EffectSettingsCommands
{

bool isEffect (int effectId)
{
    return effectId >= PresetManager::getFirstEffectId() && effectId <= PresetManager::getLastEffectId();
}

juce::String poolType (const GridFilterGraph& graph, int effectId)
{
    if (! isEffect (effectId))
        return {};
    const auto* entry = graph.getEffectInfo (effectId);
    return entry != nullptr ? entry->type : juce::String();
}

juce::String poolName (const GridFilterGraph& graph, int effectId)
{
    if (! isEffect (effectId))
        return {};
    const auto* entry = graph.getEffectInfo (effectId);
    return entry != nullptr ? entry->name : juce::String();
}

PasteRule decidePaste (const GridFilterGraph& graph, int e, const juce::String& cellType, int x)
{
    PasteRule rule;
    const auto copiedType = poolType (graph, x);
    // A copied id the pool no longer knows has no type and no entry to place.
    if (copiedType.isEmpty())
        return rule;

    if (e == x || cellType == copiedType)
        rule.canPaste = true;
    else if (graph.containsEffectId (x, false) && ! graph.hasFreeInstanceOfType (copiedType))
        rule.canPaste = false;
    else if (isEffect (e) && copiedType != cellType)
        rule.canPaste = false;
    else
        rule.canPaste = true;

    if (! rule.canPaste)
        return rule;

    if (! isEffect (e))
        rule.target = graph.findFreeEffectIdOfType (copiedType);
    else if (cellType == copiedType)
        rule.target = e;

    // Nothing to place: no free instance is left, or the target has no pool entry.
    if (rule.target < 0 || graph.getEffectInfo (rule.target) == nullptr)
        rule = {};
    return rule;
}

//==============================================================================
AssetDB::Ptr openLibrary()
{
    auto* assets = AssetManager::getInstance();
    return assets != nullptr ? assets->openEffectLibraryDB() : AssetDB::Ptr();
}

int getNumLibraryAssets (AssetDB* library)
{
    return library != nullptr ? library->getNumAssets() : 0;
}

AssetRecord* getLibraryEffect (AssetDB* library, int index)
{
    return library != nullptr ? library->getAssetUnchecked (index, ASSET_EFFECT) : nullptr;
}

juce::String displayName (const AssetRecord& record)
{
    const auto name = record.name.trimEnd();
    return name.isNotEmpty() ? name : juce::File::createFileWithoutCheckingPath (record.fileName).getFileNameWithoutExtension();
}

juce::String suggestName (const juce::String& type, AssetDB* library)
{
    int n = 0;
    for (int k = 0; k < getNumLibraryAssets (library); ++k)
    {
        const auto* record = getLibraryEffect (library, k);
        if (record == nullptr)
            continue;
        const auto name = displayName (*record);
        if (! name.startsWith (type))
            continue;

        // The digits the name ends in, negative behind a minus sign, 0 without any.
        int start = name.length();
        while (start > 0 && juce::CharacterFunctions::isDigit (name[start - 1]))
            --start;
        int v = start < name.length() ? name.substring (start).getIntValue() : 0;
        if (start > 0 && start < name.length() && name[start - 1] == '-')
            v = -v;
        n = v > 0 ? v + 1 : n + 1;
    }
    return n > 0 ? type + "_" + juce::String (n) : type;
}

bool saveCustomEffect (const juce::String& suggestion, bool stateFromDialog)
{
    juce::String name (suggestion);
    const int result = PasteEffectDialog::run (name);
    if (result < 1)
        return false;

    auto* buffer = PresetManager::getCustomEffectBuffer();
    PresetManager::writeEffectName (buffer, name);
    if (stateFromDialog)
        buffer[PresetManager::effectStateWord] = (result & PasteEffectDialog::enableBit) != 0 ? 1 : 0;

    auto library = openLibrary();
    if (library == nullptr)
        return false;
    const auto image = SysexCodec::buildEffectSysex (buffer, sysexID.load(), DefaultProfile.load());
    // The file is named as the buffer's name reads: seven-bit, at most 31 characters; the library
    // makes it a legal, free file name.
    return library->writeAssetFile (image.data(), (int) image.size(), PresetManager::readEffectName (buffer), true) >= 0;
}

bool loadLibraryAsset (AssetDB* library, int k, int& model, int& effectId)
{
    const auto* listed = getLibraryEffect (library, k);
    if (listed == nullptr)
        return false;
    const auto* record = library->findAssetByUid (listed->uid);
    if (record == nullptr)
        return false;

    const auto* decoded = record->getDecodedImage();
    PresetManager::loadEffectSettings (PresetManager::getCustomEffectBuffer(), decoded,
                                       decoded != nullptr ? record->getDecodedSize() * (int) sizeof (int32_t) : 0);
    model = record->model;
    effectId = record->effectId;
    return true;
}

//==============================================================================
std::unique_ptr<juce::Drawable> iconFor (const GridFilterGraph& graph, const SkinManager* skins, int effectId)
{
    if (skins == nullptr)
        return {};
    const GridUnitSkin skin (*skins);
    if (! skin.isLoaded())
        return {};

    const auto* entry = graph.getEffectInfo (effectId);
    const juce::String name = effectId >= 200 ? juce::String ("shunt") : entry != nullptr ? entry->name : juce::String();
    BlockIconLook look;
    if (name.isEmpty() || ! skin.readBlockIcon (name, look))
        return {};

    const auto& icon = look.icon[BlockIconLook::normal];
    if (icon.drawable != nullptr)
        return icon.drawable->createCopy();
    if (icon.image.isValid())
    {
        auto image = std::make_unique<juce::DrawableImage>();
        image->setImage (icon.image);
        return image;
    }
    return {};
}

int addRecallItems (juce::PopupMenu& menu, const GridFilterGraph& graph, AssetDB* library, const juce::String& type,
                    bool enabled, const SkinManager* skins)
{
    const auto* first = graph.findPoolEntryOfType (type);
    int added = 0;
    for (int k = 0; k < getNumLibraryAssets (library); ++k)
    {
        const auto* record = getLibraryEffect (library, k);
        if (record == nullptr)
            continue;
        const auto* entry = graph.getEffectInfo (record->effectId);
        if (entry == nullptr || entry->type != type)
            continue;

        juce::PopupMenu::Item item (displayName (*record));
        item.itemID = recallBase + k;
        item.isEnabled = enabled;
        if (first != nullptr)
            item.image = iconFor (graph, skins, first->id);
        menu.addItem (std::move (item));
        ++added;
    }
    return added;
}

} // namespace EffectSettingsCommands
