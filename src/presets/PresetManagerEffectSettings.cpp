#include "presets/PresetManager.h"
#include "library/AssetUtilities.h"
#include "config/ModelNumbers.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/modifier.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"
#include <algorithm>
#include <array>
#include <cstring>

/*  The effect clipboard and the custom effect buffer: one effect's name, block state word,
    effect id, stored values and attached modifiers, captured from the engine's preset image and
    applied back to an effect instance of the engine.

    Everything past the first 2,155 bytes of a buffer stays 0: a copy between buffers, and from an
    effect file, moves only those bytes, so nothing is read from beyond them.                 */

namespace
{
    using Buffer = std::array<int32_t, PresetManager::effectBufferWords>;
    Buffer effectClipboard {}, customEffectBuffer {};

    constexpr int gen2ImageWords = 2048;
    constexpr int gen1ImageWords = PRESET_IMAGE_WORDS;
    constexpr int firstRecordWord = 130;
    constexpr int gen2ModifierRecords = MODIFIER2_COUNT, gen2OwnerIndex = 8;
    constexpr int gen1ModifierRecords = MODIFIER_ROWS, gen1OwnerIndex = 6;
    constexpr int gen1SourceRecords = 16, gen1SourceRecordValues = 11;
    constexpr int lastGen2ModifierTag = MODIFIER2_COUNT, lastGen1ModifierTag = 16;

    // Whole words that lie inside the first 2,155 bytes; the value area ends where the modifier
    // records begin.
    constexpr int usedWords = PresetManager::effectPasteBufferSize / 4;
    constexpr int maxValues = PresetManager::effectModifierWord - PresetManager::effectValuesWord;
    constexpr int maxModifierRecords = (usedWords - PresetManager::effectModifierWord) / PresetManager::effectModifierRecordWords;

    Buffer& bufferFor (bool custom)   { return custom ? customEffectBuffer : effectClipboard; }

    bool isFirstGenerationModel (int model)   { return model >= 0 && model <= 2; }

    // The values of one effect record found by its first word; the scan stops at a zero first word
    // or past the image's end.
    struct FoundRecord { int first = 0, count = 0; const int32_t* values = nullptr; };

    template <class Matches>
    FoundRecord findEffectRecord (const int32_t* image, int imageWords, Matches matches)
    {
        for (int pos = firstRecordWord; pos + 2 <= imageWords;)
        {
            const int32_t w = image[pos], n = image[pos + 1];
            if (matches (w))
                return { w, juce::jlimit (0, imageWords - pos - 2, (int) n), image + pos + 2 };
            if (w == 0 || n < 0)
                break;
            pos += 2 + n;
        }
        return {};
    }

    // The modifier records at the start of the image whose owner is the effect, 13 values each.
    void copyModifierRecords (const int32_t* image, int imageWords, int lastTag, int ownerIndex, int effectId, Buffer& b)
    {
        int k = 0;
        for (int pos = firstRecordWord; pos + 2 <= imageWords && k < maxModifierRecords;)
        {
            const int32_t tag = image[pos], n = image[pos + 1];
            if (tag <= 0 || tag > lastTag || n < 0)
                break;
            const int32_t* values = image + pos + 2;
            const int available = juce::jmin ((int) n, PresetManager::effectModifierRecordWords, imageWords - pos - 2);
            if (available > ownerIndex && values[ownerIndex] == effectId)
            {
                auto* row = b.data() + PresetManager::effectModifierWord + PresetManager::effectModifierRecordWords * k++;
                std::copy (values, values + available, row);
            }
            pos += 2 + n;
        }
    }

    void writeValues (Buffer& b, int stateWord, int effectId, const int32_t* values, int count)
    {
        count = juce::jlimit (0, maxValues, count);
        b[PresetManager::effectStateWord] = stateWord;
        b[PresetManager::effectIdWord] = effectId;
        b[PresetManager::effectCountWord] = count;
        std::copy (values, values + count, b.begin() + PresetManager::effectValuesWord);
    }

    // How many values of the buffer an apply may take: what the buffer says, no more than the
    // value area and the block's storage.
    int valueCount (const Buffer& b, int storage)
    {
        return juce::jlimit (0, juce::jmin (maxValues, juce::jmax (0, storage)), (int) b[PresetManager::effectCountWord]);
    }

    using ModifierRecord = std::array<int32_t, PresetManager::effectModifierRecordWords>;

    /*  The k-th stored modifier record (its first `values` words). One that belonged to another
        instance of the target's type is given to the target; false for a record of any other
        owner, which ends the list.                                                            */
    template <class FindBlock>
    bool takeModifierRecord (const Buffer& b, int k, int values, int ownerIndex, int target, int targetType,
                             FindBlock findBlock, ModifierRecord& record)
    {
        record.fill (0);
        const auto* stored = b.data() + PresetManager::effectModifierWord + PresetManager::effectModifierRecordWords * k;
        std::copy (stored, stored + values, record.begin());

        const int g = record[(size_t) ownerIndex];
        const auto* owner = g > 0 ? findBlock (g) : nullptr;
        if (target > 0 && owner != nullptr && g != target && owner->type == targetType)
            record[(size_t) ownerIndex] = target;
        return record[(size_t) ownerIndex] == target;
    }

    struct SuspendedDocument
    {
        explicit SuspendedDocument (KestrixFilter* f) : filter (f)   { if (filter != nullptr) filter->suspendProcessing (true); }
        ~SuspendedDocument()                                           { if (filter != nullptr) filter->suspendProcessing (false); }
        KestrixFilter* filter;
    };
}

//==============================================================================
int32_t* PresetManager::getEffectClipboard() noexcept       { return effectClipboard.data(); }
int32_t* PresetManager::getCustomEffectBuffer() noexcept    { return customEffectBuffer.data(); }

void PresetManager::loadEffectSettings (int32_t* buffer, const void* bytes, int size)
{
    std::fill (buffer, buffer + effectBufferWords, 0);
    if (bytes != nullptr && size > 0)
        std::memcpy (buffer, bytes, (size_t) juce::jmin (size, effectPasteBufferSize));
}

void PresetManager::copyClipboardToCustomBuffer()
{
    loadEffectSettings (customEffectBuffer.data(), effectClipboard.data(), effectPasteBufferSize);
}

void PresetManager::writeEffectName (int32_t* buffer, const juce::String& name)
{
    // The name padded with spaces to 32 characters, then cut to 31 seven-bit characters and a 0.
    juce::String padded (name);
    while (padded.length() < effectNameWords)
        padded << ' ';
    const auto field = SysexCodec::makeSysexName (padded);
    for (int i = 0; i < effectNameWords; ++i)
        buffer[i] = (int32_t) (int8_t) field[(size_t) i];
}

juce::String PresetManager::readEffectName (const int32_t* buffer)
{
    juce::String name;
    for (int i = 0; i < effectNameWords - 1 && buffer[i] != 0; ++i)
        name << juce::String::charToString ((juce::juce_wchar) (buffer[i] & 0x7F));
    return name.trimEnd();
}

//==============================================================================
void PresetManager::copyEffectToClipboard (int effectId, bool toCustomBuffer)
{
    if (isSecondGeneration())
        copyEffectToClipboard2 (effectId, toCustomBuffer);
    else
        copyEffectToClipboard1 (effectId, toCustomBuffer);
}

void PresetManager::copyEffectToClipboard2 (int effectId, bool toCustomBuffer)
{
    auto& b = bufferFor (toCustomBuffer);
    b.fill (0);
    // Only an effect's own record can match: the modifier records' first words are 1 to 24.
    if (effectId < getFirstEffectId() || effectId > getLastEffectId())
        return;

    updateEngineGridSummary();
    std::array<int32_t, gen2ImageWords> image {};
    {
        Engine2AudioSuspension busy;
        preset2_image_encode (-1);
        std::copy (preset2_image_buffer(), preset2_image_buffer() + gen2ImageWords, image.begin());
    }

    const auto found = findEffectRecord (image.data(), gen2ImageWords, [effectId] (int32_t w) { return (w & 0xFF) == effectId; });
    if (found.values != nullptr)
    {
        int count = found.count;
        if (auto* block = findEngineBlockById (effectId))
            count = juce::jmin (count, (block->common_param_index + 1) * block->param_count);
        writeValues (b, found.first >> 15, effectId, found.values, count);
    }

    copyModifierRecords (image.data(), gen2ImageWords, lastGen2ModifierTag, gen2OwnerIndex, effectId, b);
}

void PresetManager::copyEffectToClipboard1 (int effectId, bool toCustomBuffer)
{
    auto& b = bufferFor (toCustomBuffer);
    b.fill (0);
    if (effectId < getFirstEffectId() || effectId > getLastEffectId())
        return;

    updateEngineGridSummary();
    std::array<int32_t, gen1ImageWords> image {};
    preset_image_build_into (image.data(), -1);

    const auto found = findEffectRecord (image.data(), gen1ImageWords, [effectId] (int32_t w) { return w == effectId; });
    if (found.values != nullptr)
    {
        int count = found.count;
        if (auto* block = block_find_by_id (effectId))
            count = juce::jmin (count, (int) block->param_count);
        writeValues (b, 0, effectId, found.values, count);
    }

    copyModifierRecords (image.data(), gen1ImageWords, lastGen1ModifierTag, gen1OwnerIndex, effectId, b);
}

//==============================================================================
bool PresetManager::pasteEffectFromClipboard (int effectId, bool fromCustomBuffer, int modelOfSource)
{
    if (isSecondGeneration())
        return pasteEffectFromClipboard2 (effectId, fromCustomBuffer, modelOfSource);
    return pasteEffectFromClipboard1 (effectId, fromCustomBuffer);
}

bool PresetManager::pasteEffectFromClipboard2 (int a, bool fromCustomBuffer, int model)
{
    const auto& b = bufferFor (fromCustomBuffer);
    engine2_block* block = findEngineBlockById (a);
    if (block == nullptr || block->param_count < 0)
        return false;

    Engine2AudioSuspension busy;
    int32_t* state = engine2_state();
    const int sets = block->common_param_index + 1;
    const int perSet = block->param_count;
    const int stride = engine2_type_stride (block->type);

    engine2_store (block->current_set, 0);
    engine2_block_load (block, 23);

    const int n = valueCount (b, sets * perSet);
    for (int j = 0; j < n && perSet > 0; ++j)
        engine2_store (state[block->state_offset + (j / perSet) * stride + j % perSet], b[(size_t) (effectValuesWord + j)]);

    const bool fromFirstGeneration = isFirstGenerationModel (model);
    if (fromFirstGeneration)
    {
        // First-generation levels are 8-bit: spread them over the 16-bit range; what the
        // settings do not cover takes its default.
        auto* profiles = ProfileManager::getInstance();
        int32_t* values = state + block->state_offset;
        for (int r = 0; r < perSet; ++r)
        {
            if (r >= n)
            {
                engine2_store (values[r], (int32_t) engine2_param_default (a, r));
                continue;
            }
            ParameterInfo info;
            if (profiles != nullptr && profiles->getParameterInfo (block->type, r, info)
                && (info.paramType == "LIN" || info.paramType == "LOG"))
                engine2_store (values[r], (int32_t) ((int64_t) engine2_load (values[r]) * 65535 / 255));
        }
    }

    auto* table = modifier2_table();
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        if (engine2_load (table[i].block_id) == a)
            modifier2_load_default_by_id (MODIFIER2_FIRST_ID + i);

    const int records = fromFirstGeneration ? gen1SourceRecords : gen2ModifierRecords;
    const int values = fromFirstGeneration ? gen1SourceRecordValues : effectModifierRecordWords;
    const int ownerIndex = fromFirstGeneration ? gen1OwnerIndex : gen2OwnerIndex;
    ModifierRecord record;
    for (int k = 0; k < juce::jmin (records, maxModifierRecords); ++k)
    {
        if (! takeModifierRecord (b, k, values, ownerIndex, a, block->type, findEngineBlockById, record))
            break;

        const int id = modifier2_first_free();
        if (id < MODIFIER2_FIRST_ID)
            continue;
        const int row = id - MODIFIER2_FIRST_ID;
        int32_t* words = state + PRESET2_MODIFIERS_WORD + row * ENGINE2_MODIFIER_ROW_WORDS;
        for (int w = 0; w < values; ++w)
            engine2_store (words[w], record[(size_t) w]);
        modifier2_reset (row, 0);
    }

    engine2_block_load (block, 0);
    engine2_store (block->current_set, block->common_param_index == 1 && b[effectStateWord] == 1 ? 1 : 0);
    return true;
}

bool PresetManager::pasteEffectFromClipboard1 (int a, bool fromCustomBuffer)
{
    const auto& b = bufferFor (fromCustomBuffer);
    fx_block* block = block_find_by_id (a);
    if (block == nullptr)
        return false;

    SuspendedDocument suspended (processor);
    block_load_defaults (block, 23);

    const int n = valueCount (b, block->params != nullptr ? block->param_count : 0);
    for (int j = 0; j < n; ++j)
        block->params[j] = b[(size_t) (effectValuesWord + j)];

    auto* rows = modifier_rows();
    for (int row = 0; row < MODIFIER_ROWS; ++row)
        if (rows[row].block_id == a)
            modifier_reset_source (row);

    ModifierRecord record;
    for (int k = 0; k < juce::jmin ((int) gen1ModifierRecords, maxModifierRecords); ++k)
    {
        if (! takeModifierRecord (b, k, effectModifierRecordWords, gen1OwnerIndex, a, block->type, block_find_by_id, record))
            break;

        const int row = modifier_first_free();
        if (row < 0 || rows[row].raw == nullptr)
            continue;
        std::copy (record.begin(), record.end(), rows[row].raw);
        modifier_load_defaults (row, 0);
    }

    block_load_defaults (block, 0);
    return true;
}

//==============================================================================
std::vector<uint8_t> PresetManager::buildSelectedEffectSysex (const juce::String& name)
{
    auto* grid = GridFilterGraph::getInstance();
    const auto* record = grid != nullptr ? grid->getBlockById (grid->getSelectedBlockId()) : nullptr;
    const int id = record != nullptr ? record->id : 0;
    const auto label = name.isNotEmpty() ? name : record != nullptr ? record->type : juce::String();

    copyEffectToClipboard (id, true);
    writeEffectName (customEffectBuffer.data(), label);
    // The state word keeps what the capture found: in this engine it is the block's X/Y set, and
    // a file that forced it on would bring every X/Y block back on its Y set.
    return SysexCodec::buildEffectSysex (customEffectBuffer.data(), sysexID.load(), DefaultProfile.load());
}
