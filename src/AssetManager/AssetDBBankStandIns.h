#pragma once

#include "AssetManager/AssetDB.h"
#include <vector>

/*  The few bank-slot operations the device link needs of a database, written against the
    database's public records so the device link builds on its own. Each is named as the
    database's own operation of the same meaning, which replaces it where the database has it:
    importBankSysEx, storeSlotAsset, writeBankFile, markAssetSynced.                          */
namespace AssetDBStandIn
{
    // Fills the 128 slots from a bank image: 128 second-generation presets of 6,487 bytes, or a
    // first-generation 262,156-byte bank cut into 2,060-byte preset messages. False, and
    // nothing changed, for any other length or form.
    bool importBankSysEx (AssetDB& db, const uint8_t* image, int length);

    // Copies slot from's image into slot to (when they differ) and writes it to the slot's file
    // "<number>.syx" in the database's folder. Returns to, or -1 when a slot is missing or the
    // file could not be written.
    int storeSlotAsset (AssetDB& db, int from, int to, bool notify);

    // The database's 128 presets as one bank image of the current model's form, each renumbered
    // bankIndex * 128 + slot; empty when the database does not hold 128 presets of that form.
    std::vector<uint8_t> buildBankImage (const AssetDB& db, int bankIndex);

    // Writes buildBankImage through a temporary file renamed over path. False, and nothing
    // written, when there is no image or the write fails.
    bool writeBankFile (AssetDB& db, const juce::String& path, int bankIndex);

    // The slot is in step with the processor (or not): its present flag takes the value, its
    // modified flags clear.
    void markAssetSynced (AssetDB& db, int index, bool synced, bool notify);

    // Index of the present flag among the record's state flags.
    constexpr int presentFlag = 0;
}
