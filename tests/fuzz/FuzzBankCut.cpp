/*  The bank cut, over any bytes a bank file or a received bank can hold: a refused image gives
    no dumps; an accepted one gives 128 dumps of its generation's preset length, and a
    first-generation bank's dumps are preset dumps of their own form. The count of a damaged
    bank's whole presets stays within the bank.                                               */
#include "FuzzSupport.h"
#include "library/AssetRecord.h"
#include "library/BankImage.h"
#include "library/SysexCodec.h"

namespace
{
using FuzzSupport::Bytes;

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    auto gen1 = SysexCodec::createSysexImage (SYX_BANK_GEN1, 1, "", 11593);
    for (size_t k = 9; k + 3 < gen1.size(); ++k)
        gen1[k] = (uint8_t) ((k * 5) & 0x0F);
    out.push_back (gen1);
    out.push_back (SysexCodec::createSysexImage (SYX_BANK_GEN2, 2, "", 11593));
    // A bank cut short: its whole presets are counted, the file is not opened.
    auto cut = out.back();
    cut.resize (cut.size() / 2 + 1000);
    out.push_back (cut);
    // Banks of both generations cut before their first preset ends: said damaged, none whole.
    auto early = out[1];
    early.resize (3000);
    out.push_back (early);
    early = out[0];
    early.resize (100);
    out.push_back (early);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 21)
        return 0;

    const Bytes image (data, data + size);
    const int length = (int) image.size();
    const int form = BankImage::formOf (image.data(), length);
    const auto dumps = BankImage::cut (image.data(), length);

    if ((form == SYX_UNKNOWN) != dumps.empty() || (! dumps.empty() && dumps.size() != 128))
        __builtin_trap();

    // A damaged bank is one that is not whole: a count of its readable presets, never for a
    // bank that the cut takes.
    const int readable = BankImage::readablePresetsOfDamagedBank (image.data(), length);
    if (readable < -1 || readable > 128 || (form != SYX_UNKNOWN && readable != -1))
        __builtin_trap();

    for (const auto& dump : dumps)
    {
        const int expected = form == SYX_BANK_GEN2 ? SysexSize::presetGen2 : SysexSize::presetGen1;
        if ((int) dump.size() != expected)
            __builtin_trap();

        if (form == SYX_BANK_GEN1 && SysexCodec::getSysexFormat (dump.data(), (int) dump.size()) != SYX_PRESET_GEN1)
            __builtin_trap();
    }

    // The records the cut becomes read their names and usage from each dump.
    for (size_t i = 0; i < dumps.size(); i += 17)
    {
        AssetRecord record;
        record.setData (dumps[i].data(), (int) dumps[i].size(), true, false);
        record.getDecodedSize();
    }
    return 0;
}
