#include "library/BankImage.h"
#include <algorithm>
#include <iterator>

namespace
{
    SysexCodec::Bytes cutGen1Preset (const uint8_t* bank, int slot)
    {
        SysexCodec::Bytes dump ((size_t) SysexSize::presetGen1, 0);
        dump[0] = 0xF0;
        std::copy (bank + 1, bank + 5, dump.begin() + 1);
        dump[5] = 4;
        dump[6] = 1;
        dump[7] = (uint8_t) (slot & 0x0F);
        dump[8] = (uint8_t) ((slot >> 4) & 0x0F);
        const auto* payload = bank + SysexSize::headerLength + SysexSize::gen1PresetPayload * slot;
        std::copy (payload, payload + SysexSize::gen1PresetPayload, dump.begin() + SysexSize::headerLength);
        dump.back() = 0xF7;
        SysexCodec::updateSysexChecksum (dump.data(), (int) dump.size());
        return dump;
    }
}

namespace BankImage
{

int formOf (const uint8_t* image, int length) noexcept
{
    if (image == nullptr)
        return SYX_UNKNOWN;

    if (length == SysexSize::bankGen2 && SysexCodec::getSysexFormat (image, length) == SYX_BANK_GEN2)
        return SYX_BANK_GEN2;

    if (length >= SysexSize::bankGen1 && SysexCodec::getSysexFormat (image, SysexSize::bankGen1) == SYX_BANK_GEN1)
        return SYX_BANK_GEN1;

    return SYX_UNKNOWN;
}

std::vector<SysexCodec::Bytes> cut (const uint8_t* image, int length)
{
    const int form = formOf (image, length);
    std::vector<SysexCodec::Bytes> dumps;

    if (form == SYX_UNKNOWN)
        return dumps;

    dumps.reserve ((size_t) SysexSize::presetsPerBank);

    for (int i = 0; i < SysexSize::presetsPerBank; ++i)
    {
        if (form == SYX_BANK_GEN2)
            dumps.emplace_back (image + SysexSize::presetGen2 * i, image + SysexSize::presetGen2 * (i + 1));
        else
            dumps.push_back (cutGen1Preset (image, i));
    }

    return dumps;
}

int readablePresetsOfDamagedBank (const uint8_t* image, int length) noexcept
{
    // Seven bytes tell either generation's bank from its beginning; fewer tell nothing.
    constexpr int telling = 7;
    if (image == nullptr || length < telling || formOf (image, length) != SYX_UNKNOWN)
        return -1;

    // A second-generation bank begins as its first preset's dump does: the start message of the
    // maker's preset dump. Cut before that preset ends, it holds no whole preset at all.
    constexpr uint8_t presetStart[] = { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x77 };
    const bool secondGenerationStart = std::equal (std::begin (presetStart), std::end (presetStart), image);
    const bool firstPresetWhole = length >= SysexSize::presetGen2
                                  && SysexCodec::getSysexFormat (image, SysexSize::presetGen2) == SYX_PRESET_GEN2;

    if (secondGenerationStart || (firstPresetWhole && length > SysexSize::presetGen2))
    {
        // One whole preset and nothing more is a preset file, not a bank.
        if (firstPresetWhole && length == SysexSize::presetGen2)
            return -1;

        int whole = 0;
        for (int i = 0; i < SysexSize::presetsPerBank && (juce::int64) SysexSize::presetGen2 * (i + 1) <= length; ++i)
            if (SysexCodec::getSysexFormat (image + SysexSize::presetGen2 * i, SysexSize::presetGen2) == SYX_PRESET_GEN2)
                ++whole;
        return whole;
    }

    // A first-generation bank's header: the preset function with a bank byte (2-4) after it.
    constexpr int presetDumpFunction = 0x04;
    if (length < SysexSize::bankGen1 && image[0] == 0xF0 && image[5] == presetDumpFunction && image[6] > 1 && image[6] < 5)
        return juce::jlimit (0, SysexSize::presetsPerBank, (length - SysexSize::headerLength) / SysexSize::gen1PresetPayload);

    return -1;
}

} // namespace BankImage
