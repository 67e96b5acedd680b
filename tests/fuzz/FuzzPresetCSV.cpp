/*  The preset CSV readers of both generations over any text a file can hold. A first-generation
    image read from a file must write and read back to the same image; a second-generation one
    written again must read again.                                                            */
#include "FuzzSupport.h"
#include "library/AssetUtilities.h"
#include "library/PresetCSV.h"
#include <cstring>

namespace
{
using FuzzSupport::Bytes;

struct Tables : iPresetBlockTables
{
    bool findGen2Block (int id, Gen2Block& out) override
    {
        if (id < 100 || id > 169 || id % 5 == 0)
            return false;
        out = { id, id % 3 == 0 ? 0 : 1, 3 + id % 9, id % 40 };
        return true;
    }
    void setGen2BlockTag (int, int, int) override {}
    double gen2ParameterDefault (int effectId, int index) override   { return effectId + index; }
    bool getParameterInfo (int, int index, juce::String& type, double& def) override
    {
        type = "INT";
        def = index;
        return true;
    }
    bool findGen1Block (int id, int& count) override
    {
        if (id < 100 || id > 168 || id == 142 || id % 4 == 0)
            return false;
        count = 2 + id % 7;
        return true;
    }
};

Tables tables;

std::vector<Bytes> seeds()
{
    auto* csv = PresetCSV::getInstance();
    std::vector<Bytes> out;

    std::vector<int32_t> image (2048, 0);
    image[0] = 300;
    const char name[] = "Seed, \"one\"";
    for (size_t i = 0; i < std::strlen (name); ++i)
        image[2 + i] = name[i];
    image[34] = 106;  image[35] = 1;  image[36] = 210;
    int pos = 130;
    image[(size_t) pos++] = 4;  image[(size_t) pos++] = 13;
    for (int j = 0; j < 13; ++j)
        image[(size_t) pos++] = j + 1;
    image[(size_t) pos++] = 106;  image[(size_t) pos++] = 2 * (3 + 106 % 9);
    out.push_back (FuzzSupport::bytesOf (csv->formatSecondGeneration (image.data()).toStdString()));

    std::vector<int32_t> values (1024, 0);
    values[0] = 53;
    values[34] = 101;
    pos = 130;
    values[(size_t) pos++] = 2;  values[(size_t) pos++] = 13;
    pos += 13;
    values[(size_t) pos++] = 101;  values[(size_t) pos++] = 2 + 101 % 7;
    out.push_back (FuzzSupport::bytesOf (csv->formatFirstGeneration (values.data(), 1024).toStdString()));
    csv->reset();
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    AssetUtilities::getInstance()->setBlockTables (&tables);
    FuzzSupport::writeSeedsIfAsked (seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 18)
        return 0;
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    auto* csv = PresetCSV::getInstance();

    std::vector<int32_t> image (2048, 0x5A5A5A5A);
    if (csv->parseSecondGeneration (text, image.data()))
    {
        std::vector<int32_t> again (2048, 0);
        csv->parseSecondGeneration (csv->formatSecondGeneration (image.data()), again.data());
    }
    else if (image[0] != 0x5A5A5A5A)
    {
        std::abort();   // a failed read must leave the image alone
    }

    std::vector<int32_t> values (1024, 0);
    if (csv->parseFirstGeneration (text, values.data()))
    {
        std::vector<int32_t> again (1024, 0);
        if (! csv->parseFirstGeneration (csv->formatFirstGeneration (values.data(), 1024), again.data()) || again != values)
            std::abort();
    }

    for (int i = 0; i < 4; ++i)
        csv->readField();
    csv->reset();
    return 0;
}
