// Marks of a slot against the processor, bank file saves and the export of a bare image.
#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/BankImage.h"
#include "library/SysexCodec.h"
#include <cstring>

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

bool AssetDB::saveBankFile (bool reload, int ownSlot)
{
    int bank = bankIndex;
    if (const auto* image = getBankImage())
        bank = juce::jlimit (0, 2, SysexCodec::getSysexNumber (image, getBankImageSize()));

    // A copy: loadBankFile names the database's bank path again while it reads.
    const auto path = bankFilePath;
    takeSlotsChangedOnDisk (path, ownSlot);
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

std::vector<std::vector<uint8_t>> AssetDB::readSlotsOnDisk (const juce::String& path) const
{
    const auto* loaded = getBankImage();
    const int loadedSize = getBankImageSize();
    if (loaded == nullptr || slotsAsLoaded.size() != (size_t) SysexSize::presetsPerBank || ! juce::File::isAbsolutePath (path))
        return {};

    juce::MemoryBlock data;
    if (! LibraryFiles::readAssetFile (juce::File (path), data))
        return {};   // gone: written anew from what is held
    const auto* disk = static_cast<const uint8_t*> (data.getData());
    const int diskSize = (int) data.getSize();

    // Only a whole bank of the same form is taken slot by slot; anything else is replaced whole.
    if (BankImage::formOf (disk, diskSize) != BankImage::formOf (loaded, loadedSize) || diskSize < loadedSize)
        return {};

    auto onDisk = BankImage::cut (disk, diskSize);
    if (onDisk.size() != slotsAsLoaded.size())
        return {};
    // Numbered as a load numbers the records (a first-generation bank's cut counts from 0 in
    // every bank): a slot nobody saved into compares equal to the record read from it.
    for (size_t k = 0; k < onDisk.size(); ++k)
        SysexCodec::setDumpSlotNumber (bankIndex * SysexSize::presetsPerBank + (int) k, onDisk[k].data(), (int) onDisk[k].size(), false);
    return onDisk;
}

std::vector<uint8_t> AssetDB::getSlotAsLoaded (int slot) const
{
    const juce::ScopedLock sl (assets.getLock());
    return juce::isPositiveAndBelow (slot, (int) slotsAsLoaded.size()) ? slotsAsLoaded[(size_t) slot] : std::vector<uint8_t>();
}

bool AssetDB::readSlotChangedOnDisk (int slot, const std::vector<uint8_t>& known, std::vector<uint8_t>& now) const
{
    now.clear();
    if (kind != DB_BANK_FILE || known.empty())
        return false;
    const auto onDisk = readSlotsOnDisk (bankFilePath);
    if (! juce::isPositiveAndBelow (slot, (int) onDisk.size()) || onDisk[(size_t) slot] == known)
        return false;
    now = onDisk[(size_t) slot];
    return true;
}

void AssetDB::takeSlotsChangedOnDisk (const juce::String& path, int ownSlot)
{
    // A second program on the same bank may have saved into it since this one read it: a save
    // from an image of the other slots as they were then would undo that program's work, and a
    // recall of such a slot would show what the file no longer holds.
    const auto onDisk = readSlotsOnDisk (path);
    if (onDisk.empty())
        return;

    const juce::ScopedLock sl (assets.getLock());
    if (assets.size() < (int) onDisk.size())
        return;

    for (int k = 0; k < (int) onDisk.size(); ++k)
    {
        auto* record = assets.getUnchecked (k);
        auto& asLoaded = slotsAsLoaded[(size_t) k];
        const auto& now = onDisk[(size_t) k];
        if (now == asLoaded)
            continue;
        const bool changedHere = k == ownSlot || record->getDataSize() != (int) asLoaded.size()
                                 || (! asLoaded.empty() && std::memcmp (record->getRawData(), asLoaded.data(), asLoaded.size()) != 0);
        if (changedHere)
            continue;
        record->setData (now.data(), (int) now.size(), true, false);
        // What this program knows of the file now: a later save or recall compares with it.
        asLoaded = now;
    }
}
