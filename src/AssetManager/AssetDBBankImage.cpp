#include "AssetManager/AssetDB.h"
#include "AssetManager/AssetDBBankStandIns.h"
#include "AssetManager/SysexCodec.h"

bool AssetDB::setBankImage (const uint8_t* image, int size)
{
    if (image == nullptr || size <= 0)
        return false;

    const bool gen2 = SysexCodec::getSysexFormat (image, size) == SYX_BANK_GEN2;
    // Anything else is taken as a first-generation bank; the copy never reads past the image.
    const int keep = gen2 ? SysexSize::bankGen2 : SysexSize::bankGen1;
    if (size < keep || (! gen2 && SysexCodec::getSysexFormat (image, keep) != SYX_BANK_GEN1))
        return false;

    std::vector<uint8_t> copy (image, image + keep);
    const int number = SysexCodec::getSysexNumber (copy.data(), keep);
    const int newBank = juce::jlimit (0, 2, number);

    const int savedKind = kind, savedBank = bankIndex, savedModel = deviceModel;
    kind = DB_BANK_FILE;
    bankIndex = newBank;
    deviceModel = gen2 ? 3 : 1;

    {
        const juce::ScopedLock sl (assets.getLock());
        assets.clear();
    }

    if (! AssetDBStandIn::importBankSysEx (*this, copy.data(), keep))
    {
        kind = savedKind;
        bankIndex = savedBank;
        deviceModel = savedModel;
        return false;
    }

    rawBankImage = std::move (copy);
    return true;
}

bool AssetDB::storeAllSlots()
{
    bool allWritten = true;
    for (int slot = 0; slot < SysexSize::presetsPerBank; ++slot)
        if (AssetDBStandIn::storeSlotAsset (*this, slot, slot, false) < 0)
            allWritten = false;

    refresh (true);
    return allWritten;
}
