// What the preset recall asks of a database: rereading an asset, and the editor's loaded mark.
#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"
#include "engine/gen2/controllers_gen2.h"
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
    {
        // The name lies among the first words: two presets usually differ there already, and
        // whole images are then not decoded (the quit question and the sends ask of every row).
        constexpr int firstWords = 64;
        int32_t headA[firstWords], headB[firstWords];
        SysexCodec::decodePresetWords (a, size, headA, firstWords);
        SysexCodec::decodePresetWords (b, size, headB, firstWords);
        if (! std::equal (headA, headA + firstWords, headB))
            return false;
        return SysexCodec::decodePresetSysex (a, size) == SysexCodec::decodePresetSysex (b, size);
    }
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
    // A blank costs a whole encoding and its checksums, and the quit question and the sends ask
    // this of every changed row: each thread keeps the last blank of each form it made. Its slot
    // fields may name another slot than the row's, which the comparison leaves out by design;
    // what else makes it (the form, the sysex id, the CONTROL defaults once the engine has
    // them) is its key.
    struct Blank { int format = -1; int id = -1; const int32_t* controls = nullptr; Bytes image; };
    thread_local Blank blanks[2];
    auto& blank = blanks[format == SYX_PRESET_GEN2 ? 0 : 1];
    const int id = sysexID.load();
    const auto* controls = controllers2_default_words();
    if (blank.format != format || blank.id != id || blank.controls != controls)
        blank = { format, id, controls, createSysexImage (format, number, "(unknown)") };
    return (int) blank.image.size() == size && samePresetContents (blank.image.data(), image, size);
}
