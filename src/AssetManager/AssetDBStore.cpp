// Marks of a slot against the processor, bank file saves and the export of a bare image.
#include "AssetManager/AssetDB.h"
#include "AssetManager/SysexCodec.h"

void AssetDB::markAssetSynced (int index, bool synced, bool notify)
{
    auto* record = getAsset (index, ASSET_ANY);
    if (record == nullptr)
        return;

    record->stateFlags[AssetRecord::syncedFlag] = synced;
    record->stateFlags[AssetRecord::movedFlag] = false;
    record->isEdited = false;
    record->modified = false;

    if (synced && (kind == DB_DEVICE_BANK || kind == DB_DEVICE_CABS))
        clearUndoHistory();
    if (notify)
        refresh (true);
}

bool AssetDB::saveBankFile (bool reload)
{
    int bank = bankIndex;
    if (const auto* image = getBankImage())
        bank = juce::jlimit (0, 2, SysexCodec::getSysexNumber (image, getBankImageSize()));

    // A copy: loadBankFile names the database's bank path again while it reads.
    const auto path = bankFilePath;
    if (! writeBankFile (path, bank))
        return false;
    return ! reload || loadBankFile (path);
}

juce::String AssetDB::exportPresetImage (const uint8_t* image, int size)
{
    if (image == nullptr || size <= 0)
        return {};
    return exportPreset (-1, {}, false, false, false, image, size);
}
