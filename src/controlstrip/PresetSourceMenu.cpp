#include "controlstrip/PresetSourceMenu.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "config/SettingsGlobals.h"

namespace PresetSourceMenu
{
namespace
{
    juce::Colour presetMenuTextColour()
    {
        return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::textColourId);
    }

    void addPresetMenuItem (juce::PopupMenu& menu, int id, const juce::String& text, const AssetRecord* record)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = true;
        item.colour = textColourFor (record);
        if (record != nullptr && record->highlight[0])
        {
            // The preset in the editor: ticked, and orange while it holds unsaved edits.
            item.isTicked = true;
            if (record->highlight[1])
                item.colour = juce::Colour (0xffff8c00);
        }
        menu.addItem (std::move (item));
    }

    juce::String presetMenuRecordName (const AssetRecord& record)
    {
        return record.userName.isNotEmpty() ? record.userName : record.name;
    }
}

juce::Colour textColourFor (const AssetRecord* record)
{
    // A folder's menu lists every preset: their images stay in their files until used.
    const bool present = record != nullptr && record->hasImage();
    return present ? presetMenuTextColour() : presetMenuTextColour().withAlpha (0.5f);
}

juce::PopupMenu build (int sourceType, AssetDB* source, const Options& options)
{
    juce::PopupMenu menu;
    auto* utilities = AssetUtilities::getInstance();

    if (sourceType == 1)
    {
        // A bank holds at most 128 slots; a shorter container ends the menu at its own count.
        if (source == nullptr)
            return menu;
        const int count = juce::jmin (128, source->getNumAssets());
        for (int slot = 0; slot < count; ++slot)
        {
            auto* record = source->getAsset (slot);
            if (record == nullptr)
                break;
            addPresetMenuItem (menu, slot + 1, utilities->getPresetNumberText (slot, false, true, source) + " : " + presetMenuRecordName (*record), record);
        }
    }
    else if (sourceType == 2)
    {
        auto* assets = AssetManager::getInstance();
        juce::PopupMenu banks[3];
        for (int j = 0; j < 384; ++j)
        {
            const int bank = j / 128;
            if (j % 128 == 0 && options.withSyncItems)
            {
                banks[bank].addItem (syncBankAId + bank, "Sync This Bank From Hardware...");
                banks[bank].addSeparator();
            }
            auto* record = assets->getDevicePresetAsset (j);
            const auto number = utilities->getPresetNumberText (j, true, true, nullptr);
            addPresetMenuItem (banks[bank], j + 1, number + " : " + (record != nullptr ? presetMenuRecordName (*record) : juce::String ("(unsyncd)")), record);
            if (j % 128 == 127)
                menu.addSubMenu ("BANK " + juce::String::charToString ((juce::juce_wchar) ('A' + bank)), banks[bank]);
        }
        if (options.withSyncItems)
        {
            menu.addSeparator();
            menu.addItem (syncAllBanksId, "Sync Banks From Hardware...");
        }
    }
    else if (sourceType == 0 && source != nullptr)
    {
        int id = 1;
        for (int i = 0; i < source->getNumAssets(); ++i)
        {
            auto* record = source->getAsset (i);
            if (record == nullptr || record->type != ASSET_PRESET)
                continue;
            if (! options.onlyCurrentModelInFolder || record->model == DefaultProfile.load())
            {
                auto text = presetMenuRecordName (*record);
                if (options.numberFolderItems)
                    text = utilities->getPresetNumberText (id - 1, false, true, source) + " : " + text;
                addPresetMenuItem (menu, id, text, record);
            }
            ++id;
        }
    }
    return menu;
}
}
