#include "engine/core/modifier.h"

#include "engine/core/block_params.h"
#include "engine/core/controllers_block.h"
#include "engine/core/device_settings.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/engine_state.h"
#include "engine/core/modifier_curve.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

const char* const modifier_source_names[MODIFIER_SOURCES] = {
    "NONE", "LFO 1A", "LFO 1B", "LFO 2A", "LFO 2B", "ADSR 1", "ADSR 2", "SEQNCR", "ENVLPE", "PITCH ",
    "EXTRN 1", "EXTRN 2", "EXTRN 3", "EXTRN 4", "EXTRN 5", "EXTRN 6", "EXTRN 7", "EXTRN 8"
};

namespace
{
    const double defaults[MODIFIER_PARAMS] = { 0, -0.5, 0, 0.5, 0.5, 0, 100, 200, 1, 0.5, 0, 0, 0 };
    const int limits[4] = { 0, 3000, 1000, 300 };
    const char* const auto_texts[4] = { "OFF", "SLOW", "MED", "FAST" };

    struct modifier_area
    {
        modifier_row rows[MODIFIER_ROWS] = {};
        char texts[MODIFIER_ROWS][MODIFIER_PARAMS][PARAM_TEXT_BYTES] = {};
        float curve[MODIFIER_CURVE_POINTS] = {};
        float sources[MODIFIER_SOURCES] = {};
        float leading[3] = {};
        modifier_notify_fn notify = nullptr;
        void* context = nullptr;
    };
    modifier_area area;

    void set_text (int row, int index, const char* t)
    {
        std::snprintf (area.texts[row][index], PARAM_TEXT_BYTES, "%s", t);
    }

    float source_value (int source)
    {
        return source >= 0 && source < MODIFIER_SOURCES ? engine2_loadf (area.sources[source]) : 0.0f;
    }

    // A refresh re-derives the values from the stored words without rewriting them, so a loaded
    // preset's rows travel back out unchanged.
    int32_t* word_for (modifier_row& r, int index, int mode, int32_t& scratch)
    {
        if (mode != MODE_REFRESH)
            return &r.raw[index];
        scratch = r.raw[index];
        return &scratch;
    }

    void choice (modifier_row& r, int index, int32_t* out, int mode, float value, int min, int max)
    {
        int32_t scratch = 0;
        param_step_choice (word_for (r, index, mode, scratch), out, mode, trunc_to_int (value), min, max);
    }

    void linear (modifier_row& r, int index, float* out, int mode, float value, float min, float max)
    {
        int32_t scratch = 0;
        param_step_linear (word_for (r, index, mode, scratch), out, mode, value, min, max);
    }

    float pedal_or (int32_t code, float otherwise)
    {
        if (code == CONTROLLER_PEDAL1) return pedal_position (0);
        if (code == CONTROLLER_PEDAL2) return pedal_position (1);
        return otherwise;
    }
}

modifier_row* modifier_rows()             { return area.rows; }
const float* modifier_curve_table()       { return area.curve; }
const float* modifier_source_values()     { return area.sources; }
const float* modifier_leading_values()    { return area.leading; }
double modifier_param_default (int index) { return index >= 0 && index < MODIFIER_PARAMS ? defaults[index] : 0.0; }

const char* modifier_text (int row, int index)
{
    return row >= 0 && row < MODIFIER_ROWS && index >= 0 && index < MODIFIER_PARAMS ? area.texts[row][index] : "";
}

void modifier_set_notify (modifier_notify_fn fn, void* context)
{
    Engine2AudioSuspension hold;
    area.notify = fn;
    area.context = context;
}

void engine_modifiers_init()
{
    Engine2AudioSuspension hold;
    for (int r = 0; r < MODIFIER_ROWS; ++r)
    {
        area.rows[r].raw = preset_words + MODIFIER_ROW_FIRST_WORD + r * MODIFIER_PARAMS;
        modifier_load_defaults (r, MODE_SET);
    }
}

int modifier_first_free()
{
    for (int r = 0; r < MODIFIER_ROWS; ++r)
        if (area.rows[r].source == 0)
            return r;
    return -1;
}

int modifier_assign (int block_id, int param_id)
{
    const int r = modifier_first_free();
    if (r < 0)
        return -1;
    modifier_set_param (r, 6, MODE_SET, (float) block_id);
    modifier_set_param (r, 7, MODE_SET, (float) param_id);
    for (int index : { 0, 1, 2, 3, 4, 8, 9, 5, 10, 12, 11 })
        modifier_set_param (r, index, MODE_SET, (float) defaults[index]);
    return r;
}

void modifier_reset_source (int row)
{
    if (row >= 0 && row < MODIFIER_ROWS)
        modifier_set_param (row, 0, MODE_SET, 0.0f);
}

void modifier_load_defaults (int row, int mode)
{
    if (row < 0 || row >= MODIFIER_ROWS)
        return;
    modifier_row& r = area.rows[row];
    if (r.raw == nullptr || (r.source == 0 && r.raw[0] == 0))
        return;
    for (int i = 0; i < MODIFIER_PARAMS; ++i)
        modifier_set_param (row, i, mode, (float) defaults[i]);
    engine2_store (r.counter, 0);
    engine2_storef (r.last, source_value (r.source));
    engine2_store (r.engaged, 1 - r.wait_for_movement);
}

void modifier_set_param (int row, int index, int mode, float value)
{
    if (row < 0 || row >= MODIFIER_ROWS || index < 0 || index >= MODIFIER_PARAMS)
        return;
    modifier_row& r = area.rows[row];
    if (r.raw == nullptr)
        return;
    if (mode == MODE_DEFAULT)
    {
        mode = MODE_SET;
        value = (float) defaults[index];
    }

    switch (index)
    {
        case 0:
        {
            int32_t source = 0;
            choice (r, 0, &source, mode, value, 0, 17);
            engine2_store (r.source, source);
            set_text (row, 0, modifier_source_names[source]);
            break;
        }
        case 1: linear (r, 1, &r.start, mode, value, -0.5f, 0.5f); break;
        case 2: linear (r, 2, &r.middle, mode, value, -0.5f, 0.5f); break;
        case 3: linear (r, 3, &r.end, mode, value, -0.5f, 0.5f); break;
        case 4: linear (r, 4, &r.slope, mode, value, 0.0f, 1.0f); break;
        case 5: linear (r, 5, &r.damping_time, mode, value, 0.0f, 1.0f); break;
        case 8: linear (r, 8, &r.scale, mode, value, 0.0f, 1.0f); break;
        case 9: linear (r, 9, &r.offset, mode, value, 0.0f, 1.0f); break;
        case 6:
            choice (r, 6, &r.block_id, mode, value, 0, 168);
            __atomic_store_n (&r.block, block_find_by_id (r.block_id), __ATOMIC_RELAXED);
            return;
        case 7:
            choice (r, 7, &r.param_id, mode, value, 200, 255);
            return;
        case 10:
            choice (r, 10, &r.auto_engage, mode, value, 0, 3);
            set_text (row, 10, auto_texts[r.auto_engage]);
            return;
        case 11:
            choice (r, 11, &r.wait_for_movement, mode, value, 0, 1);
            set_text (row, 11, off_on_texts[r.wait_for_movement]);
            return;
        case 12:
        {
            linear (r, 12, &r.threshold, mode, value, 0.05f, 0.95f);
            char text[PARAM_TEXT_BYTES] = {};
            format_number_text (text, "%", 0, r.threshold * 100.0f);
            set_text (row, 12, text);
            return;
        }
        default:
            return;
    }

    float c[5];
    modifier_quartic_fit (r.start, r.middle, r.end, r.slope, c);
    for (int k = 0; k < 5; ++k)
        engine2_storef (r.curve[k], c[k]);
    for (int i = 0; i < MODIFIER_CURVE_POINTS; ++i)
        area.curve[i] = modifier_quartic_value (c, i / 49.0f) * r.scale + r.offset;

    float pair[2];
    control_onepole_pair (pair, r.damping_time, block_length > 0 ? sample_rate / (float) block_length : 187.5f);
    engine2_storef (r.damping[0], pair[0]);
    engine2_storef (r.damping[1], pair[1]);
}

int modifier_find_row (int block_id, int param_id)
{
    for (int r = 0; r < MODIFIER_ROWS; ++r)
        if (area.rows[r].source > 0 && area.rows[r].block_id == block_id && area.rows[r].param_id == param_id)
            return r;
    return param_id == -1 ? -2 : -1;
}

void engine_apply_modifiers (float level_db)
{
    if (! engine2_audio_begin())
        return;
    control1_state* control = control1();
    if (control != nullptr && sample_rate > 0.0f && block_length > 0)
    {
        control_sources& s = control->sources;
        control_sources_advance (s, level_db, sample_rate, block_length);
        float* v = area.sources;
        engine2_storef (v[0], 0.0f);
        engine2_storef (v[1], s.lfo[0].out_a + 0.5f);
        engine2_storef (v[2], s.lfo[0].out_b + 0.5f);
        engine2_storef (v[3], s.lfo[1].out_a + 0.5f);
        engine2_storef (v[4], s.lfo[1].out_b + 0.5f);
        engine2_storef (v[5], s.adsr[0].output);
        engine2_storef (v[6], s.adsr[1].output);
        engine2_storef (v[7], s.sequencer.output);
        engine2_storef (v[8], s.follower.output);
        engine2_storef (v[9], 0.0f);
        for (int i = 0; i < 8; ++i)
            engine2_storef (v[10 + i], pedal_or (device_controller_value (ASSIGN_EXTERNAL_FIRST + i), device_external_controller (i)));
        for (int i = 0; i < 3; ++i)
            engine2_storef (area.leading[i], pedal_or (device_controller_value (ASSIGN_INPUT_VOLUME + i), device_level_control (i)));
    }

    bool any = false;
    for (auto& r : area.rows)
    {
        const int32_t source = engine2_load (r.source);
        if (source == 0)
            continue;
        any = true;
        const float s = source_value (source);
        const float t = engine2_loadf (r.threshold);
        fx_block* block = __atomic_load_n (&r.block, __ATOMIC_RELAXED);
        if (std::fabs (s - r.last) > 0.05f)
            r.engaged = 1;

        if (r.engaged != 0 && block != nullptr)
        {
            const int a = r.auto_engage < 0 ? 0 : (r.auto_engage > 3 ? 3 : r.auto_engage);
            const int limit = limits[a];
            int32_t k = r.counter;
            const bool moved = std::fabs (s - r.last) > 0.001f;
            if (t < 0.5f)
            {
                if (s < t) k -= 1;
                else if (s >= t + 0.15f && moved) k = 3000;
            }
            else
            {
                if (s > t) k -= 1;
                else if (s <= t - 0.15f && moved) k = 3000;
            }
            k = k < 0 ? 0 : (k > limit ? limit : k);
            if (a != 0 && block->set_param != nullptr)
            {
                if (k == limit)
                {
                    if (block->bypassed != 0)
                        block->set_param (block, PARAM_INDEX_BYPASS, MODE_SET, 0.0f);
                    k -= 1;
                }
                if (k == 1 && block->bypassed == 0)
                    block->set_param (block, PARAM_INDEX_BYPASS, MODE_SET, 1.0f);
            }
            else if (a == 0)
                k = 0;
            r.counter = k;
            r.last = s;
        }

        const float m = engine2_loadf (r.damping[0]) * r.smoothed + engine2_loadf (r.damping[1]) * s;
        r.smoothed = std::isfinite (m) ? m : 0.0f;
        float c[5];
        for (int k = 0; k < 5; ++k)
            c[k] = engine2_loadf (r.curve[k]);
        float out = modifier_quartic_value (c, r.smoothed) * engine2_loadf (r.scale) + engine2_loadf (r.offset);
        out = out < 0.0f ? 0.0f : (out > 1.0f ? 1.0f : out);
        if (! std::isfinite (out))
            out = 0.0f;
        engine2_storef (r.output, out);

        if (block != nullptr && block->type > 1 && block->id == r.block_id)
        {
            if (r.param_id == 255)
                block->bypassed = out <= 0.5f ? 1 : 0;
            else if (block->set_param != nullptr)
                block->set_param (block, r.param_id, MODE_TAPERED_SET, out);
        }
    }

    if (any && area.notify != nullptr)
        area.notify (area.rows, area.context);
    engine2_audio_end();
}
