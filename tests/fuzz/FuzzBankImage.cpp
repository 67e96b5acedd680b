/*  The bank-file image reader, over any bytes a bank file can hold: a database takes the image
    in (or refuses it whole) and, when it took it, builds a bank image of its model again from
    its slots. The rebuilt image must be a whole bank of that model. The hosts' bank dump made
    from the same bytes (sent to the processor as they are) is refused, or is one whole SysEx
    message of a bank's length whose checksum matches its data.                               */
#include "FuzzSupport.h"
#include "library/AssetDB.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"
#include "device/link/KestrixMidiProtocolHost.h"

namespace
{
using FuzzSupport::Bytes;

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    out.push_back (SysexCodec::createSysexImage (SYX_BANK_GEN1, 1, {}, 11593));

    Bytes gen2;
    for (int j = 0; j < SysexSize::presetsPerBank; ++j)
    {
        const auto preset = SysexCodec::createSysexImage (SYX_PRESET_GEN2, 256 + j, "SEED " + juce::String (j), 11593);
        gen2.insert (gen2.end(), preset.begin(), preset.end());
    }
    out.push_back (gen2);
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
    if (size > (size_t) SysexSize::bankGen2 + 4096)
        return 0;

    const Bytes image (data, data + size);

    juce::String whyNot;
    const auto dump = KestrixMidiProtocolHost::buildBankDumpFromImage ((int) (size % 4), image.data(), (int) image.size(), whyNot);
    if (dump.empty() != whyNot.isNotEmpty())
        std::abort();
    if (! dump.empty())
    {
        if ((int) dump.size() != KestrixMidiProtocolHost::gen1BankSize || dump.front() != 0xF0 || dump.back() != 0xF7)
            std::abort();
        int x = 0;
        for (size_t i = 1; i + 1 < dump.size(); ++i)
            if (dump[i] >= 0x80)
                std::abort();
        for (size_t i = 9; i + 3 < dump.size(); i += 2)
            x ^= dump[i] | (dump[i + 1] << 4);
        if (dump[dump.size() - 3] != (x & 0x0F) || dump[dump.size() - 2] != ((x >> 4) & 0x0F))
            std::abort();
    }

    AssetDB db;
    if (! db.setBankImage (image.data(), (int) image.size()))
    {
        if (db.getNumAssets() != 0)
            std::abort();
        return 0;
    }

    if (db.getNumAssets() != SysexSize::presetsPerBank)
        std::abort();

    DefaultProfile = db.getDeviceModel();
    const auto rebuilt = db.buildBankImage (db.getBankIndex());
    const int expected = db.getDeviceModel() == 3 ? SysexSize::bankGen2 : SysexSize::bankGen1;
    if (! rebuilt.empty() && (int) rebuilt.size() != expected)
        std::abort();
    return 0;
}
