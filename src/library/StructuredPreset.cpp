#include "library/StructuredPreset.h"
#include <algorithm>
#include <cstring>

namespace
{
    struct BlockPlace { int id, base, stride; };

    // Second generation: word offset and stride (0 for one instance) of every effect block.
    constexpr BlockPlace gen2Places[] =
    {
        { 100, 598, 0 },   { 101, 615, 0 },   { 102, 1485, 0 },  { 103, 1504, 0 },  { 104, 1803, 0 },
        { 105, 1827, 0 },  { 106, 996, 67 },  { 107, 1130, 67 }, { 108, 514, 21 },  { 109, 556, 21 },
        { 110, 2263, 32 }, { 111, 2327, 32 }, { 112, 724, 68 },  { 113, 860, 68 },  { 114, 1569, 0 },
        { 115, 1686, 0 },  { 116, 632, 23 },  { 117, 678, 23 },  { 118, 1292, 23 }, { 119, 1338, 23 },
        { 120, 1523, 0 },  { 121, 1536, 0 },  { 122, 1851, 19 }, { 123, 1889, 19 }, { 124, 2421, 13 },
        { 125, 2447, 13 }, { 126, 1384, 0 },  { 127, 2481, 0 },  { 128, 2391, 0 },  { 129, 2406, 0 },
        { 130, 1927, 84 }, { 131, 1270, 0 },  { 132, 1281, 0 },  { 133, 1396, 19 }, { 134, 1434, 19 },
        { 135, 1264, 0 },  { 136, 1472, 0 },  { 137, 1549, 0 },  { 138, 1559, 0 },  { 139, 496, 0 },
        { 140, 501, 0 },   { 141, 418, 0 },   { 142, 2479, 0 },  { 143, 2473, 0 },  { 144, 2489, 0 },
        { 145, 2518, 0 },  { 146, 2547, 0 },  { 147, 2597, 0 },  { 148, 2614, 0 },  { 149, 2629, 0 },
        { 150, 2644, 0 },  { 151, 2657, 0 },  { 152, 2670, 0 },  { 153, 2095, 84 }, { 154, 2680, 0 },
        { 155, 2708, 0 },  { 156, 2736, 0 },  { 157, 2782, 0 },  { 158, 2936, 0 },  { 159, 2976, 0 },
        { 160, 2828, 0 },  { 161, 2847, 0 },  { 162, 2866, 0 },  { 163, 2890, 0 },  { 164, 2914, 0 },
        { 165, 2925, 0 },  { 166, 3016, 0 },  { 167, 3024, 0 },  { 168, 3032, 0 },  { 169, 3040, 0 }
    };

    // First generation: one instance per block; 142 has no place.
    constexpr int gen1Bases[] =
    {
        435, 451, 828, 845, 1160, 1184, 619, 658, 399, 417,      // 100-109
        1402, 1427, 513, 566, 906, 1033, 467, 490, 725, 748,     // 110-119
        862, 874, 1208, 1224, 1482, 1495, 771, 1514, 1452, 1467, // 120-129
        1240, 703, 714, 783, 799, 697, 815, 886, 896, 382,       // 130-139
        386, 327, -1, 1508, 1521, 1550, 1579, 1629, 1647, 1662,  // 140-149
        1677, 1690, 1703, 1321, 1713, 1741, 1769, 1815, 1965, 2005, // 150-159
        1861, 1878, 1895, 1919, 1943, 1954, 2045, 2052, 2059     // 160-168
    };

    constexpr int maxBlockWords = 2048;

    // Reads the image word at i, 0 beyond its end.
    int32_t at (const int32_t* image, int numWords, int i) noexcept
    {
        return (i >= 0 && i < numWords) ? image[i] : 0;
    }

    template <class Layout>
    void store (Layout& out, int index, int32_t value) noexcept
    {
        if (index >= 0 && index < Layout::numWords)
            out.words[index] = value;
    }

    template <class Layout>
    void copyHeaderNameAndGrid (const int32_t* image, int numWords, Layout& out)
    {
        auto* bytes = reinterpret_cast<uint8_t*> (out.words);
        for (int i = 0; i < 32; ++i)
            bytes[StructuredPreset::nameByteOffset + i] = (uint8_t) (at (image, numWords, 2 + i) & 0xFF);

        for (int i = 0; i < 96; ++i)
            out.words[StructuredPreset::gridWord + i] = at (image, numWords, 34 + i);
    }

    // Copies the modifier records from word 130 while their tags are 1..lastTag; returns the
    // word where the effect blocks start.
    template <class Layout>
    int copyModifiers (const int32_t* image, int numWords, Layout& out, int lastTag)
    {
        int pos = 130;

        while (pos + 1 < numWords)
        {
            const int tag = image[pos] & 0xFFF;
            if (tag < 1 || tag > lastTag)
                break;

            const int count = std::max (0, (int) image[pos + 1]);
            const int first = StructuredPreset::modifierWord + (tag - 1) * StructuredPreset::modifierRecordWords;

            for (int k = 0; k < std::min (count, (int) StructuredPreset::modifierRecordWords); ++k)
                store (out, first + k, at (image, numWords, pos + 2 + k));

            pos += 2 + count;
        }

        return pos;
    }

    int tagToId (int32_t tag) noexcept
    {
        const int id = tag & 0xFFF;
        return id > 169 ? (tag & 0xFF) : id;
    }

    bool isLinearOrLog (const juce::String& type)   { return type == "LIN" || type == "LOG"; }

    // The header of the second-generation block at pos (its tag, then its value count): the
    // block's table entry, its count and its flag; the tables are told the block's tag. False
    // at the end of the list (a zero tag) or at a block the tables do not know.
    bool readGen2BlockHeader (const int32_t* image, int pos, iPresetBlockTables& tables,
                              iPresetBlockTables::Gen2Block& block, int& count, int& flag)
    {
        const int32_t tag = image[pos];
        if (tag == 0)
            return false;

        const int id = tagToId (tag);
        if (! tables.findGen2Block (id, block))
            return false;

        count = std::max (0, (int) image[pos + 1]);
        flag = (int) ((uint32_t) tag >> 15);
        tables.setGen2BlockTag (id, tag & 0xFFF, flag);
        return true;
    }
}

//==============================================================================
uint8_t StructuredPreset::nameByte (int i) const noexcept
{
    return reinterpret_cast<const uint8_t*> (words)[nameByteOffset + i];
}

static juce::String nameFromBytes (const uint8_t* bytes)
{
    juce::String name;
    for (int i = 0; i < 32 && bytes[i] != 0; ++i)
        name << juce::String::charToString ((juce::juce_wchar) (bytes[i] & 0x7F));
    return name;
}

juce::String StructuredPreset::getName() const
{
    return nameFromBytes (reinterpret_cast<const uint8_t*> (words) + nameByteOffset);
}

juce::String StructuredPresetGen1::getName() const
{
    return nameFromBytes (reinterpret_cast<const uint8_t*> (words) + StructuredPreset::nameByteOffset);
}

namespace StructuredPresetLayout
{

bool blockOffset (int effectId, int& base, int& stride) noexcept
{
    if (effectId < 100 || effectId > 169)
        return false;

    const auto& place = gen2Places[effectId - 100];
    base = place.base;
    stride = place.stride;
    return true;
}

bool gen1BlockOffset (int effectId, int& base) noexcept
{
    if (effectId < 100 || effectId > 168 || gen1Bases[effectId - 100] < 0)
        return false;

    base = gen1Bases[effectId - 100];
    return true;
}

int32_t* getEffectBlock (StructuredPreset& preset, int effectId, int instance) noexcept
{
    int base = 0, stride = 0;
    if (! blockOffset (effectId, base, stride))
        return nullptr;

    return preset.words + base + (stride > 0 ? juce::jlimit (0, 1, instance) * stride : 0);
}

const int32_t* getEffectBlock (const StructuredPreset& preset, int effectId, int instance) noexcept
{
    return getEffectBlock (const_cast<StructuredPreset&> (preset), effectId, instance);
}

int32_t* getEffectBlock (StructuredPresetGen1& preset, int effectId) noexcept
{
    int base = 0;
    return gen1BlockOffset (effectId, base) ? preset.words + base : nullptr;
}

const int32_t* getEffectBlock (const StructuredPresetGen1& preset, int effectId) noexcept
{
    return getEffectBlock (const_cast<StructuredPresetGen1&> (preset), effectId);
}

//==============================================================================
void convertPresetImage (const int32_t* image, int numWords, StructuredPreset& out, iPresetBlockTables* tables)
{
    std::memset (&out, 0, sizeof (out));

    const int version = at (image, numWords, 0);
    if (version > 255)
    {
        out.words[0] = version;
        out.words[1] = at (image, numWords, 1);
    }
    else
    {
        out.words[0] = 256;
        out.words[1] = 0;
    }

    copyHeaderNameAndGrid (image, numWords, out);
    int pos = copyModifiers (image, numWords, out, StructuredPreset::numModifierRecords - 1);

    if (tables == nullptr)
        return;

    int consumed = 0;

    while (consumed <= maxBlockWords && pos + 1 < numWords)
    {
        iPresetBlockTables::Gen2Block block;
        int count = 0, flag = 0;
        if (! readGen2BlockHeader (image, pos, *tables, block, count, flag))
            break;

        consumed += 2;

        const int values = pos + 2;   // first value of the block
        const int instances = block.instancesLessOne + 1;
        const int P = block.parameterCount;
        const int expected = instances * P;

        int base = 0, stride = 0;
        const bool placed = blockOffset (block.effectId, base, stride);
        if (stride == 0)
            stride = P;

        if (placed && count <= 200)
        {
            const bool isShort = count != expected
                                  && (count != P || (instances == 2 && count * 2 != expected))
                                  && version > 255 && count < expected;

            if (! isShort)
            {
                const int n = std::min (count, expected);
                for (int k = 0; k < n; ++k)
                    store (out, base + k, at (image, numWords, values + k));
            }
            else
            {
                const int a = count / instances;
                for (int i = 0; i < instances; ++i)
                {
                    for (int k = 0; k < P; ++k)
                    {
                        const int32_t v = k < a ? at (image, numWords, values + i * a + k)
                                                : (int32_t) tables->gen2ParameterDefault (block.effectId, k);
                        store (out, base + i * stride + k, v);
                    }
                }
            }

            if (version >= 1 && version <= 255)
            {
                for (int i = 0; i < instances; ++i)
                {
                    for (int k = 0; k < P; ++k)
                    {
                        juce::String type;
                        double def = 0.0;
                        const bool known = tables->getParameterInfo (block.profileTypeId, k, type, def);

                        if (k < count)
                        {
                            if (known && isLinearOrLog (type))
                                store (out, base + i * stride + k,
                                       (int32_t) (at (image, numWords, values + k) / 255.0 * 65535.0));
                        }
                        else
                        {
                            store (out, base + i * stride + k, (int32_t) def);
                        }
                    }
                }
            }
        }

        pos = values + count;
        consumed += count;
    }
}

void copyPresetImage (int32_t* image, int numWords, StructuredPreset& out, iPresetBlockTables* tables)
{
    std::memset (&out, 0, sizeof (out));
    out.words[0] = at (image, numWords, 0);
    out.words[1] = at (image, numWords, 1);
    copyHeaderNameAndGrid (image, numWords, out);
    int pos = copyModifiers (image, numWords, out, StructuredPreset::numModifierRecords - 1);

    if (tables == nullptr)
        return;

    int consumed = 0;

    while (pos + 1 < numWords)
    {
        const int32_t tag = image[pos];
        if ((tag & 0xFFF) > 169)   // the image keeps the tag in its short form
            image[pos] = (int32_t) (((uint32_t) tag & ~0x7FFFu) | ((uint32_t) tag & 0xFFu));

        iPresetBlockTables::Gen2Block block;
        int count = 0, flag = 0;
        if (! readGen2BlockHeader (image, pos, *tables, block, count, flag))
            break;

        int base = 0, stride = 0;
        if (blockOffset (block.effectId, base, stride))
        {
            const int n = std::min (count, (block.instancesLessOne + 1) * block.parameterCount);
            for (int k = 0; k < n; ++k)
                store (out, base + k, at (image, numWords, pos + 2 + k));
        }

        consumed += 2 + count;
        pos += 2 + count;

        if (consumed > maxBlockWords)
            break;
    }
}

int getPresetEffectInfo (const int32_t* image, int numWords, int effectId, int what, iPresetBlockTables* tables)
{
    if (tables == nullptr)
        return 0;

    StructuredPreset scratch;   // the modifier walk needs somewhere to write
    int pos = copyModifiers (image, numWords, scratch, StructuredPreset::numModifierRecords - 1);
    int consumed = 0;

    while (consumed <= maxBlockWords && pos + 1 < numWords)
    {
        iPresetBlockTables::Gen2Block block;
        int count = 0, flag = 0;
        if (! readGen2BlockHeader (image, pos, *tables, block, count, flag))
            break;

        if (block.effectId == effectId)
        {
            if (what == 0)  return count / (block.instancesLessOne + 1);
            if (what == 1)  return flag;
            return 0;
        }

        consumed += 2 + count;
        pos += 2 + count;
    }

    return 0;
}

void convertGen1PresetImage (const int32_t* image, int numWords, StructuredPresetGen1& out, iPresetBlockTables* tables)
{
    std::memset (&out, 0, sizeof (out));
    out.words[0] = at (image, numWords, 0);
    out.words[1] = at (image, numWords, 1);
    copyHeaderNameAndGrid (image, numWords, out);
    int pos = copyModifiers (image, numWords, out, StructuredPresetGen1::numModifierRecords - 1);

    if (tables == nullptr)
        return;

    while (pos + 1 < numWords)
    {
        const int id = image[pos];
        if (id == 0)
            break;

        int parameterCount = 0;
        if (! tables->findGen1Block (id, parameterCount))
            break;

        const int count = std::max (0, (int) image[pos + 1]);
        int base = 0;

        if (gen1BlockOffset (id, base))
        {
            const int j = std::min (count, parameterCount);
            for (int k = 0; k < parameterCount; ++k)
                store (out, base + k, k < j ? at (image, numWords, pos + 2 + k) : 0);
        }

        pos += 2 + count;
    }
}

} // namespace StructuredPresetLayout
