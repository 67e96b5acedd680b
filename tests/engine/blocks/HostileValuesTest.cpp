#include "engine/blocks/BlockFixture.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_tables.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_steppers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

/*  Values from a preset image or a MIDI message can be anything a float holds. Every setter of
    both generations must turn NaN, huge values and values just past either end into a stored word
    inside the parameter's range, and leave every value text terminated. Run under the sanitizer
    build, the same sweep also proves that no float reaches an int unclamped.                  */
namespace
{
const float nan_value = std::numeric_limits<float>::quiet_NaN();

// The set modes a value can arrive with.
const int value_modes[] = { MODE_RAW, MODE_SET, MODE_TAPERED_SET, MODE_QUIET_SET };

bool texts_terminated()
{
    for (auto& t : param_text_table)
        if (std::memchr (t, 0, PARAM_TEXT_BYTES) == nullptr)
            return false;
    return true;
}

// The parameter indices a first-generation block answers to: its own and one past them, the
// modulation targets, the tempo refresh and the bypass switch.
std::vector<int> first_generation_indices (const fx_block* b)
{
    std::vector<int> indices { -1 };
    for (int k = 0; k <= b->param_count; ++k)
        indices.push_back (k);
    for (int k = 200; k < 256; ++k)
        indices.push_back (k);
    indices.push_back (PARAM_INDEX_TEMPO_REFRESH);
    indices.push_back (PARAM_INDEX_BYPASS);
    return indices;
}

/*  The range of each stored word as the block's own steppers leave it: each parameter stepped
    to both ends from its default, widened to a byte 0..255 (a first-generation preset stores
    bytes).                                                                                   */
struct word_range { int32_t lo = 0, hi = 255; };

std::vector<word_range> stepped_ranges (fx_block* b)
{
    std::vector<word_range> ranges ((size_t) b->param_count);
    auto widen = [&] {
        for (int w = 0; w < b->param_count; ++w)
        {
            ranges[(size_t) w].lo = std::min (ranges[(size_t) w].lo, b->params[w]);
            ranges[(size_t) w].hi = std::max (ranges[(size_t) w].hi, b->params[w]);
        }
    };
    for (int k = 0; k < b->param_count; ++k)
        for (int mode : { MODE_STEP_UP, MODE_STEP_DOWN })
        {
            for (int i = 0; i < 300; ++i)
                b->set_param (b, k, mode, 0.0f);
            widen();
            b->set_param (b, k, MODE_DEFAULT, 0.0f);
        }
    widen();
    return ranges;
}
} // namespace

TEST_F (BlockTest, EveryFirstGenerationSetterClampsHostileValues)
{
    for (int type = 2; type < ENGINE_TYPE_COUNT; ++type)
    {
        fx_block* b = block_find_first_of_type (type);
        if (b == nullptr || b->set_param == nullptr || b->params == nullptr)
            continue;

        const auto ranges = stepped_ranges (b);
        auto check = [&] (int index, int mode, float value) {
            for (int w = 0; w < b->param_count; ++w)
            {
                ASSERT_GE (b->params[w], ranges[(size_t) w].lo) << "type " << type << " word " << w << " after index " << index << " mode " << mode << " value " << value;
                ASSERT_LE (b->params[w], ranges[(size_t) w].hi) << "type " << type << " word " << w << " after index " << index << " mode " << mode << " value " << value;
            }
            ASSERT_TRUE (texts_terminated()) << "type " << type << " index " << index;
            ASSERT_TRUE (b->bypassed == 0 || b->bypassed == 1) << "type " << type << " index " << index;
        };

        for (int index : first_generation_indices (b))
        {
            for (int mode : value_modes)
                for (float value : { nan_value, 1e12f, -1e12f, std::numeric_limits<float>::infinity(), -1.0f, 255.0f })
                {
                    b->set_param (b, index, mode, value);
                    check (index, mode, value);
                }
            // One step past each end, from the end a huge raw value leaves.
            b->set_param (b, index, MODE_RAW, 1e12f);
            b->set_param (b, index, MODE_STEP_UP, 0.0f);
            check (index, MODE_STEP_UP, 0.0f);
            b->set_param (b, index, MODE_RAW, -1e12f);
            b->set_param (b, index, MODE_STEP_DOWN, 0.0f);
            check (index, MODE_STEP_DOWN, 0.0f);
            if (index >= 0 && index < b->param_count)
                b->set_param (b, index, MODE_DEFAULT, 0.0f);
        }
    }
}

TEST (Engine2HostileValues, EverySecondGenerationSetterClampsHostileValues)
{
    engine2_reset_for_tests();
    struct described { int type; const param_descriptor2* d; int count; };
    const described tables[] = {
        { BLOCK2_CTL, control2_descriptors, CONTROL2_DESCRIBED },
        { BLOCK2_FIL, filter2_descriptors, FILTER2_PARAM_COUNT },
        { BLOCK2_PEQ, paraeq2_descriptors, PARAEQ2_PARAM_COUNT },
    };

    engine2_block* const* table = block2_table();
    for (int i = 0; i < ENGINE2_BLOCK_COUNT; ++i)
    {
        engine2_block* b = table[i];
        if (b == nullptr || b->params == nullptr || b->type == BLOCK2_TYPE_EMPTY || b->type == BLOCK2_TYPE_SHUNT)
            continue;
        const described* rules = nullptr;
        for (auto& t : tables)
            if (t.type == b->type)
                rules = &t;

        std::vector<int> indices { -1, 1000, 1001 };
        for (int k = 0; k <= 2 * b->param_count + 1; ++k)
            indices.push_back (k);
        for (int index : indices)
            for (float value : { nan_value, 1e12f, -1e12f, std::numeric_limits<float>::infinity(), -1.0f, (float) ENGINE2_POSITION_MAX + 1.0f })
            {
                engine2_set_param_by_id (b->id, index, value);
                ASSERT_TRUE (texts_terminated()) << b->id << " " << index;
                if (rules == nullptr)
                    continue;
                for (int k = 0; k < rules->count && k < b->param_count; ++k)
                {
                    const auto& d = rules->d[k];
                    const int kind = param_descriptor2_kind (d);
                    if (kind == KIND_NONE)
                        continue;
                    const bool stepped = kind == KIND_CHOICE || kind >= KIND_BYPASS_MODE3;
                    const int32_t lo = stepped ? (int32_t) d.min : 0;
                    const int32_t hi = stepped ? (int32_t) d.max : ENGINE2_POSITION_MAX;
                    ASSERT_GE (b->params[k], std::min (lo, hi)) << b->id << " word " << k << " after " << index << " = " << value;
                    ASSERT_LE (b->params[k], std::max (lo, hi)) << b->id << " word " << k << " after " << index << " = " << value;
                }
            }
    }
    engine2_reset_for_tests();
}
