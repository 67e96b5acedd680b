#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AssetDB;
class AssetRecord;

/*  The menu of the presets of the current source, shared by the preset display's bank menu and
    the save dialog's preset selector: bank-file slots, the processor's three banks in sub-menus,
    or a folder's presets. Items are coloured by what is known of the preset: dimmed while its
    data is not held; the preset loaded in the editor is ticked, in orange while edited.       */
namespace PresetSourceMenu
{
    static constexpr int syncAllBanksId = 10000;      // "Sync Banks From Hardware..."
    static constexpr int syncBankAId = 10001;         // "Sync This Bank From Hardware..." A, B, C

    struct Options
    {
        bool withSyncItems = false;         // the bank menu's sync entries on the processor source
        bool onlyCurrentModelInFolder = false;   // folder: list only presets of the model setting
        bool numberFolderItems = false;     // folder: number text before the name
    };

    // Builds the menu for a source type (0 folder, 1 bank file, 2 processor); the source is the
    // bank file's or folder's database (unused for the processor). Empty for any other type.
    juce::PopupMenu build (int sourceType, AssetDB* source, const Options& options);

    // One item's text colour: the menu's text colour, at half alpha while the preset's data is
    // not held.
    juce::Colour textColourFor (const AssetRecord* record);
}
