#pragma once

#include "library/AssetDB.h"
#include <juce_gui_basics/juce_gui_basics.h>

class GridFilterGraph;
class SkinManager;

/*  What the block menu, the gate's and output's menu and the copy/cut/paste keys share: whether
    the copied effect may be pasted and where, the names suggested for a custom effect, the save
    of a custom effect through its dialog, the recall of a stored one and the menu icons.       */
namespace EffectSettingsCommands
{
    // The effect ids that name effects (first to last of the model).
    bool isEffect (int effectId);

    // The pool type of an effect id, empty outside the effect range or without a pool entry.
    juce::String poolType (const GridFilterGraph& graph, int effectId);
    juce::String poolName (const GridFilterGraph& graph, int effectId);

    struct PasteRule
    {
        bool canPaste = false;
        int target = -1;   // the effect id that takes the settings
    };

    // The copied effect (copiedId) onto a cell holding cellEffectId of cellType. Not allowed once
    // the copied id is no longer in the effect pool (the configuration was reloaded) or when no
    // instance could take it.
    PasteRule decidePaste (const GridFilterGraph& graph, int cellEffectId, const juce::String& cellType, int copiedId);

    // "T", or "T_n" when the library holds effects whose names begin with T: n follows the last
    // such name's trailing number, or counts the names without one.
    juce::String suggestName (const juce::String& type, AssetDB* library);

    // The editor's effects library (may be null when the workspace has no such folder).
    AssetDB::Ptr openLibrary();

    // The library's effect assets, in the library's order, as (index, record).
    int getNumLibraryAssets (AssetDB* library);
    AssetRecord* getLibraryEffect (AssetDB* library, int index);
    juce::String displayName (const AssetRecord& record);

    /*  Names the custom effect buffer through the dialog (suggestion first) and writes its effect
        file into the library. With stateFromDialog, word 32 takes the dialog's "Enable Effect".
        True when a file was written; a cancel writes nothing.                                  */
    bool saveCustomEffect (const juce::String& suggestion, bool stateFromDialog);

    /*  Recalls library asset k: found again by its uid, its settings go into the custom effect
        buffer. False (nothing copied) when the asset is gone. model and effectId tell what it
        holds.                                                                                   */
    bool loadLibraryAsset (AssetDB* library, int k, int& model, int& effectId);

    // The menu icon of an effect id: the grid skin's BlockIcon of its pool name ("shunt" for the
    // shunts), none without a skin or a picture.
    std::unique_ptr<juce::Drawable> iconFor (const GridFilterGraph& graph, const SkinManager* skins, int effectId);

    // "Recall Settings" items of one type: one per library effect of that type (id 3000 + k).
    // Returns how many were added.
    int addRecallItems (juce::PopupMenu& menu, const GridFilterGraph& graph, AssetDB* library, const juce::String& type,
                        bool enabled, const SkinManager* skins);

    constexpr int recallBase = 3000;
    constexpr int cutId = 1005, copyId = 1003, pasteId = 1004, deleteId = 999, shuntId = 1000, bypassId = 1001,
                  disconnectId = 1002, saveId = 2000, saveCopiedId = 2001;
    constexpr int pasteAnnounceMs = 133, recallAnnounceMs = 333;
}
