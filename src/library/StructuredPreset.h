#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

/*  A decoded preset laid out with every effect block at a fixed word offset, so that any
    parameter of any block can be read directly: one layout per processor generation.

    The conversions need each block's parameter and instance counts, and for older presets the
    parameter types and defaults of the profile. They read them through iPresetBlockTables, which
    the program points at the firmware model and the profile, and tests at a fake.             */

struct StructuredPreset
{
    static constexpr int numWords = 3045;
    static constexpr int nameByteOffset = 8;
    static constexpr int gridWord = 10;
    static constexpr int modifierWord = 106;
    static constexpr int numModifierRecords = 24;
    static constexpr int modifierRecordWords = 13;

    int32_t words[numWords];

    uint8_t nameByte (int i) const noexcept;
    juce::String getName() const;
};

struct StructuredPresetGen1
{
    static constexpr int numWords = 2066;
    static constexpr int numModifierRecords = 17;

    int32_t words[numWords];

    juce::String getName() const;
};

static_assert (sizeof (StructuredPreset) == 12180, "the second-generation layout is 12,180 bytes");
static_assert (sizeof (StructuredPresetGen1) == 8264, "the first-generation layout is 8,264 bytes");

// What the conversions need to know of the firmware model's blocks and of the profile.
class iPresetBlockTables
{
public:
    struct Gen2Block
    {
        int effectId = 0;
        int instancesLessOne = 0;   // 0 or 1
        int parameterCount = 0;
        int profileTypeId = 0;
    };

    virtual ~iPresetBlockTables() = default;

    // Second generation: the block record of an effect or shunt id.
    virtual bool findGen2Block (int id, Gen2Block& out) = 0;

    // Second generation: the tag's id bits and flag, handed to the block record.
    virtual void setGen2BlockTag (int id, int tagId, int tagFlag) = 0;

    // Second generation: the profile default of a parameter under the block's current type.
    virtual double gen2ParameterDefault (int effectId, int parameterIndex) = 0;

    // Profile: type text ("16B", "INT", "LIN", "LOG") and default of a parameter.
    virtual bool getParameterInfo (int profileTypeId, int parameterIndex, juce::String& type, double& def) = 0;

    // First generation: the parameter count of a block, false when there is no such block.
    virtual bool findGen1Block (int id, int& parameterCount) = 0;

    // The loaded effect pool's name and type of an effect id (the CSV's block columns); false
    // when the pool has no such effect or none is loaded.
    virtual bool findEffectNames (int effectId, juce::String& name, juce::String& type)
    {
        juce::ignoreUnused (effectId, name, type);
        return false;
    }
};

namespace StructuredPresetLayout
{
    // Word offset of an effect block and its stride (0 for one instance); false outside 100..169.
    bool blockOffset (int effectId, int& base, int& stride) noexcept;

    // First-generation offset; false for ids without a block (142 among them).
    bool gen1BlockOffset (int effectId, int& base) noexcept;

    // Parameter 0 of the instance of a block; null for an id outside 100..169.
    int32_t* getEffectBlock (StructuredPreset& preset, int effectId, int instance) noexcept;
    const int32_t* getEffectBlock (const StructuredPreset& preset, int effectId, int instance) noexcept;
    int32_t* getEffectBlock (StructuredPresetGen1& preset, int effectId) noexcept;
    const int32_t* getEffectBlock (const StructuredPresetGen1& preset, int effectId) noexcept;

    // The conversions from a decoded image of numWords words (2,048 or 1,024).
    void convertPresetImage (const int32_t* image, int numWords, StructuredPreset& out, iPresetBlockTables* tables);
    void copyPresetImage (int32_t* image, int numWords, StructuredPreset& out, iPresetBlockTables* tables);
    int  getPresetEffectInfo (const int32_t* image, int numWords, int effectId, int what, iPresetBlockTables* tables);
    void convertGen1PresetImage (const int32_t* image, int numWords, StructuredPresetGen1& out, iPresetBlockTables* tables);
}
