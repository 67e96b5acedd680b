// What the preset recall asks of a database: rereading an asset, and the editor's loaded mark.
#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include <algorithm>

bool AssetDB::reloadAssetFromFile (int uid)
{
    // A bank file's slot is read from the bank as the disk holds it now: another program may
    // have saved into it since. Only slots this database has not changed itself are taken.
    if (kind == DB_BANK_FILE)
    {
        const auto path = bankFilePath;
        takeSlotsChangedOnDisk (path, -1);
        return findAssetByUid (uid) != nullptr;
    }

    auto* record = findAssetByUid (uid);
    if (record == nullptr || record->path.isEmpty())
        return false;

    const juce::File file (record->path);
    juce::MemoryBlock data;
    if (! LibraryFiles::readAssetFile (file, data) || data.getSize() == 0)
        return false;

    record->setData (data.getData(), (int) data.getSize(), true, false);
    // The file's copy is what the slot holds now: nothing left to save.
    record->modified = false;
    refresh (false);
    return true;
}

void AssetDB::setLoadedMarker (int index, bool loaded, bool edited)
{
    {
        const juce::ScopedLock sl (assets.getLock());
        for (auto* record : assets)
            record->highlight[0] = record->highlight[1] = false;

        if (juce::isPositiveAndBelow (index, assets.size()))
        {
            auto* record = assets.getUnchecked (index);
            record->highlight[0] = loaded;
            record->highlight[1] = edited;
        }
    }
    sendChangeMessage();
}

bool AssetUtilities::isEditBufferDump (const uint8_t* image, int size) noexcept
{
    if (image == nullptr || size < 8 || SysexCodec::getAssetType (image, size) != ASSET_PRESET)
        return false;
    if (size == SysexSize::presetGen2)
        return image[6] == 127;
    return image[6] != 0;
}

bool AssetUtilities::namesNoSlot (const uint8_t* image, int size) noexcept
{
    return size == SysexSize::presetGen2 && isEditBufferDump (image, size);
}

bool AssetUtilities::samePresetContents (const uint8_t* a, const uint8_t* b, int size)
{
    if (a == nullptr || b == nullptr || SysexCodec::getAssetType (a, size) != ASSET_PRESET
        || SysexCodec::getAssetType (b, size) != ASSET_PRESET)
        return false;
    if (size == SysexSize::presetGen2)
        return SysexCodec::decodePresetSysex (a, size) == SysexCodec::decodePresetSysex (b, size);
    if (size < SysexSize::headerLength + SysexSize::gen1PresetPayload)
        return false;
    return std::equal (a + SysexSize::headerLength, a + SysexSize::headerLength + SysexSize::gen1PresetPayload,
                       b + SysexSize::headerLength);
}

bool AssetUtilities::isUnknownPlaceholder (const uint8_t* image, int size, int number) const
{
    const auto format = SysexCodec::getSysexFormat (image, size);
    if (format != SYX_PRESET_GEN2 && format != SYX_PRESET_GEN1)
        return false;
    const auto blank = createSysexImage (format, number, "(unknown)");
    return (int) blank.size() == size && samePresetContents (blank.data(), image, size);
}
