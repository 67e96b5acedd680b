/*  The .syx classifier and readers, over any bytes a file can hold: classification, number,
    name, payload and value packing, checksums and their repair, the second-generation dump
    decoders, the structured-preset conversions of both generations and the record's usage
    reader. A change made in place (name, number, checksums) must classify as it did before.  */
#include "FuzzSupport.h"
#include "library/AssetRecord.h"
#include "library/AssetUtilities.h"
#include "library/StructuredPreset.h"
#include "library/SysexCodec.h"
#include "config/PresetImageUtilities.h"

namespace
{
using FuzzSupport::Bytes;

// Block tables of the shape the firmware model has: two instances of most second-generation
// blocks, parameter counts that vary by id.
struct Tables : iPresetBlockTables
{
    bool findGen2Block (int id, Gen2Block& out) override
    {
        if (id < 100 || id > 169)
            return false;
        out = { id, id % 3 == 0 ? 0 : 1, 10 + id % 60, id % 40 };
        return true;
    }
    void setGen2BlockTag (int, int, int) override {}
    double gen2ParameterDefault (int effectId, int index) override   { return effectId + index; }
    bool getParameterInfo (int typeId, int index, juce::String& type, double& def) override
    {
        static const char* const types[] = { "16B", "INT", "LIN", "LOG" };
        type = types[(typeId + index) % 4];
        def = index;
        return typeId >= 0;
    }
    bool findGen1Block (int id, int& count) override
    {
        if (id < 100 || id > 169 || id == 142)
            return false;
        count = 8 + id % 40;
        return true;
    }
};

Tables tables;

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    const int forms[] = { SYX_PRESET_GEN1, SYX_EFFECT_GEN1, SYX_CAB_GEN1, SYX_PRESET_GEN2, SYX_CAB_GEN2, SYX_EFFECT_GEN2 };
    for (int format : forms)
        out.push_back (SysexCodec::createSysexImage (format, 5, "SEED", 11593));

    std::vector<int32_t> words (SysexSize::presetWords);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (int32_t) ((i * 7919) % 5000);
    words[0] = 256;
    out.push_back (SysexCodec::buildPresetSysex (words.data(), 7, false));
    out.push_back (SysexCodec::buildCabSysex (words.data(), 3, true));
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    AssetUtilities::getInstance()->setBlockTables (&tables);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    Bytes image (data, data + size);
    auto* p = image.data();
    const int length = (int) image.size();

    const auto format = SysexCodec::getSysexFormat (p, length);
    const auto type = SysexCodec::getAssetType (p, length);
    SysexCodec::assetTypeOfFormat (format);
    SysexCodec::getExpectedFileSize (format);
    SysexCodec::getSysExModelByte (p, length);
    SysexCodec::getNameOffset (p, length);
    SysexCodec::getSysexNumber (p, length);
    SysexCodec::payloadLengthOf (p, length);
    SysexCodec::getSysexVersion (p, length);
    SysexCodec::getSysexEffectId (p, length);
    PresetImageUtilities::getPresetNameFromSysex (p, (size_t) length);

    const auto bytesPerValue = SysexCodec::bytesPerValueOf (p, length);
    const auto values = SysexCodec::unpackSysexValues (p, length);
    if (! values.empty() && bytesPerValue > 0)
        SysexCodec::packValues (values.data(), (int) values.size(), bytesPerValue);

    for (const auto& decoded : { SysexCodec::decodePresetSysex (p, length), SysexCodec::decodeCabSysex (p, length) })
    {
        if (decoded.empty())
            continue;
        StructuredPreset structured;
        StructuredPresetLayout::convertPresetImage (decoded.data(), (int) decoded.size(), structured, &tables);
        structured.getName();
        StructuredPresetGen1 gen1;
        StructuredPresetLayout::convertGen1PresetImage (decoded.data(), (int) decoded.size(), gen1, &tables);
        gen1.getName();
        for (int id = 100; id < 170; id += 7)
            StructuredPresetLayout::getPresetEffectInfo (decoded.data(), (int) decoded.size(), id, id % 4, &tables);
    }

    if (values.size() >= (size_t) SysexSize::gen1Values)
    {
        StructuredPresetGen1 gen1;
        StructuredPresetLayout::convertGen1PresetImage (values.data(), SysexSize::gen1Values, gen1, &tables);
    }

    AssetRecord record;
    record.setData (p, length, true, false);
    if (record.getDecodedImage() != nullptr)
        record.getDecodedSize();
    if (format == SYX_PRESET_GEN2)
        record.getStructured().getName();
    if (format == SYX_PRESET_GEN1)
        record.getStructuredGen1().getName();

    // A new name and repaired checksums keep the image's form.
    SysexCodec::setSysexName ("FUZZED NAME", p, length);
    SysexCodec::updateSysexChecksum (p, length);
    if (SysexCodec::getSysexFormat (p, length) != format || SysexCodec::getAssetType (p, length) != type)
        __builtin_trap();

    SysexCodec::setDumpSlotNumber (length % 400, p, length, (length & 1) != 0);
    SysexCodec::getPayloadLength (p, length);
    SysexCodec::getBytesPerValue (p, length);
    return 0;
}
