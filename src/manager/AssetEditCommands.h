#pragma once

#include "library/iDBHost.h"
#include <juce_core/juce_core.h>

/*  The asset manager's edit commands on one view's selection, as the library carries them out:
    cut, copy, paste in its orders, paste by numbers, clear, delete, the selections and the
    imports. The command dispatcher and the list view's keys call one of these per command.   */
struct AssetEditCommands
{
    // The host becomes the pending cut; nothing is copied.
    static void cutAssets (iDBHost* host);

    // The selected assets replace the clipboard's files. A failure names each asset that could
    // not be copied and the folder (nothing selected is no failure).
    static juce::Result copyAssets (iDBHost* host);

    // Pastes at the host's first selected record: the pending cut moves, else the clipboard is
    // copied. A folder takes the assets in, a slot container over its slots.
    static juce::Result pasteAssets (iDBHost* host, int order);
    static juce::Result pasteAssetsWithMode (iDBHost* host, bool over, int order);
    static juce::Result pasteAssetsByNumbers (iDBHost* host);

    // A paste, drop or move that failed says so in its own words (each names the file it could
    // not write); the result is handed back as it was.
    static juce::Result showFailure (const juce::Result& result);
    static constexpr const char* failureTitle = "Error whilst saving";

    // The order a paste command's argument text asks for.
    enum { PASTE_ASSETS = 40, PASTE_ASSETS_VIA_INSERT = 41, PASTE_ASSETS_OVER = 42 };
    static int pasteOrder (int commandId, const juce::String& argument);

    // Gives each selected asset a blank "(EMPTY)" image of its form. A folder's file is replaced
    // by the blank only once the blank is written; the original goes to the trash. False when
    // an asset could not be cleared (it is left as it was).
    static bool clearAssets (iDBHost* host);

    // Slot containers: the selected slots are blanked and gather at the end. Folders: the
    // selected files go to the trash. A failure names each file kept and its folder.
    static juce::Result deleteAssets (iDBHost* host);

    static void setAllSelected (iDBHost* host, bool selected);
    static void selectInverse (iDBHost* host);

    // Imports a file (or a CSV preset) into the host's first selected record.
    static bool importAsset (iDBHost* host, bool csv);
};
