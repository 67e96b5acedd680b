#pragma once

#include "library/AssetTypes.h"
#include "library/StructuredPreset.h"
#include "library/SysexCodec.h"
#include "config/PresetImageUtilities.h"
#include "config/iResourceManager.h"
#include "config/Singleton.h"
#include <functional>

class AssetDB;

/*  The asset library's service of stateless knowledge: the SysEx image operations, the
    structured-preset conversions, type names, preset number texts, model compatibility and the
    bypass parameter of each block type.

    Results come back by value: every caller owns what it asked for, so the message thread, the
    database scans and the MIDI input thread never share a work buffer.                       */
class AssetUtilities : public iResourceManager
{
public:
    AssetUtilities();
    ~AssetUtilities() override;

    juce::String getResourceName() const override   { return "AssetUtilities"; }

    using Bytes = SysexCodec::Bytes;
    using Words = SysexCodec::Words;

    // The three-letter tag of an effect id the list shows in place of its name; empty for an id
    // that has none.
    static juce::String getEffectTag (int effectId);

    // Type names as the library shows them; "(Unknown)" for anything not exactly one entry.
    juce::String getAssetTypeName (int assetType) const;

    // False exactly when one model is first generation (below 2) and the other second (3).
    static bool isModelCompatible (int modelA, int modelB) noexcept;

    // "Basalt", "Granite", "Zolt", "Quartz", else "Unknown".
    static juce::String getModelName (int modelIndex);

    // A preset number as the library shows it (three digits, bank letter, display offset).
    juce::String getPresetNumberText (int number, bool withBankLetter, bool withDisplayOffset, const AssetDB* db) const;

    // The parameter that holds a block type's bypass state, or -1.
    static int getBypassParamIndex (int blockType, int modelIndex) noexcept;
    // The block type of an effect id in the generation a model index runs (3: the second,
    // else the first); -1 for an id that names no effect block there.
    static int getEffectBlockType (int effectId, int modelIndex) noexcept;

    // Image operations.
    AssetType   getAssetType (const uint8_t* image, int length) const noexcept   { return SysexCodec::getAssetType (image, length); }
    SysexFormat getSysexFormat (const uint8_t* image, int length) const noexcept { return SysexCodec::getSysexFormat (image, length); }
    int getExpectedFileSize (int format) const noexcept                         { return SysexCodec::getExpectedFileSize (format); }
    int getNameOffset (const uint8_t* image, int length) const noexcept         { return SysexCodec::getNameOffset (image, length); }
    int getSysexNumber (const uint8_t* image, int length) const noexcept        { return SysexCodec::getSysexNumber (image, length); }
    int getPayloadLength (uint8_t* image, int length) const noexcept            { return SysexCodec::getPayloadLength (image, length); }
    int getBytesPerValue (uint8_t* image, int length) const noexcept            { return SysexCodec::getBytesPerValue (image, length); }
    Words unpackSysexValues (const uint8_t* image, int length) const            { return SysexCodec::unpackSysexValues (image, length); }
    Bytes packValues (const int32_t* values, int count, int bytesPerValue) const { return SysexCodec::packValues (values, count, bytesPerValue); }
    std::array<uint8_t, 32> makeSysexName (const juce::String& name) const      { return SysexCodec::makeSysexName (name); }
    void setSysexName (const juce::String& name, uint8_t* image, int length) const { SysexCodec::setSysexName (name, image, length); }
    void updateSysexChecksum (uint8_t* image, int length) const                 { SysexCodec::updateSysexChecksum (image, length); }
    void setDumpSlotNumber (int number, uint8_t* image, int length, bool editBuffer) const { SysexCodec::setDumpSlotNumber (number, image, length, editBuffer); }
    juce::String getPresetNameFromSysex (const uint8_t* image, int length) const
    {
        return length > 0 ? PresetImageUtilities::getPresetNameFromSysex (image, (size_t) length) : juce::String();
    }
    Bytes buildPresetSysex (const int32_t* words, int number, bool editBuffer) const { return SysexCodec::buildPresetSysex (words, number, editBuffer); }
    Bytes buildCabSysex (const int32_t* words, int number, bool editBuffer) const { return SysexCodec::buildCabSysex (words, number, editBuffer); }
    // A 2,060-byte first-generation preset dump (function 3) of 1,024 values; number -1 leaves
    // it unnumbered. The manufacturer id comes from the setting sysexID, the model byte from
    // DefaultProfile.
    Bytes buildGen1PresetSysex (const int32_t* values, int numValues, int number) const;
    Words decodePresetSysex (const uint8_t* image, int length) const            { return SysexCodec::decodePresetSysex (image, length); }
    Words decodeCabSysex (const uint8_t* image, int length) const               { return SysexCodec::decodeCabSysex (image, length); }
    int getSysexVersion (const uint8_t* image, int length) const noexcept       { return SysexCodec::getSysexVersion (image, length); }
    int getSysexEffectId (const uint8_t* image, int length) const noexcept      { return SysexCodec::getSysexEffectId (image, length); }
    // The effect file of an effect settings buffer, for the manufacturer id of the setting
    // sysexID and the current model.
    Bytes buildEffectSysex (const int32_t* buffer) const;

    /*  Whether an image may be loaded under the current model configuration: its form must be
        the one of expectedSize and its model byte the model or one compatible with it. With
        ask, and no processor connected, the user may switch the program to the image's model;
        otherwise a refusal shows the "Error whilst loading..." warning (unless switched off). */
    // A preset dump of the processor's edit buffer (bank byte 127 in a 6487-byte dump, any bank
    // byte but 0 in the other sizes); false for anything that is not a preset.
    static bool isEditBufferDump (const uint8_t* image, int size) noexcept;
    // A preset dump that names no slot of the processor: the second generation's edit buffer
    // (bank byte 127). A first-generation edit buffer carries the slot fields as a numbered dump
    // does, so it names one.
    static bool namesNoSlot (const uint8_t* image, int size) noexcept;
    // Whether two preset dumps of one size hold the same preset: what the processor keeps of it
    // (the second generation's words, the first generation's data bytes), leaving out the
    // header's slot fields and the checksums, which differ by design between a preset's edit
    // buffer and its stored copy. False for anything that is not a preset dump.
    static bool samePresetContents (const uint8_t* a, const uint8_t* b, int size);
    // The program's own stand-in for a processor slot (number 0-383) never received from the
    // processor: the blank preset named "(unknown)", told by content, not by header.
    bool isUnknownPlaceholder (const uint8_t* image, int size, int number) const;

    static bool confirmAssetModelConfig (const uint8_t* image, int size, int expectedSize, int model, bool ask);

    // Whether a connected processor pins the model (the device link answers); none by default.
    static void setIgnoreModelMismatchProvider (std::function<bool()> provider);

    // What follows a switch to an image's model once its configuration is loaded: the preset
    // manager's default folders and a fresh look at the processor (the wiring answers); nothing
    // by default.
    static void setModelSwitchFollower (std::function<void()> follower);

    // A blank image; first-generation forms carry the manufacturer id of the setting sysexID.
    Bytes createSysexImage (int format, int number, const juce::String& name) const;

    // Structured presets. The block tables come from the firmware model and the profile.
    void setBlockTables (iPresetBlockTables* tables) noexcept   { blockTables = tables; }
    iPresetBlockTables* getBlockTables() const noexcept         { return blockTables; }

    static int32_t* getEffectBlock (StructuredPreset& preset, int effectId, int instance) noexcept
    {
        return StructuredPresetLayout::getEffectBlock (preset, effectId, instance);
    }

    void convertPresetImage (const int32_t* image, StructuredPreset& out) const;
    void copyPresetImage (int32_t* image, StructuredPreset& out) const;
    int  getPresetEffectInfo (const int32_t* image, int effectId, int what) const;
    void convertGen1PresetImage (const int32_t* image, int numValues, StructuredPresetGen1& out) const;

private:
    struct AssetTypeName { juce::String name; int type; };
    std::vector<AssetTypeName> typeNames;
    iPresetBlockTables* blockTables = nullptr;

    // The firmware model's block records take the tags the conversions hand them.
    mutable juce::CriticalSection conversionLock;

    ORVO_DECLARE_SINGLETON (AssetUtilities)
};
