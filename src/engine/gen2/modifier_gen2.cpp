#include "engine/gen2/modifier_gen2.h"

#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_steppers.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/modifier_curve.h"

#include <cmath>

namespace
{
    const double param_defaults[13] = { 0, -100, 20000, 0, 0.5, 1.0, 0.5, 0, 100, 200, 0, 0, 0 };
    const int auto_engage_limits[4] = { 0, 3000, 1000, 300 };
    const param_descriptor2 bypass_descriptor = { 0, 0x90, 0, 1, 1, 0, nullptr };

    struct modifier2_area
    {
        modifier2_record records[MODIFIER2_COUNT];
        float sources[MODIFIER2_SOURCE_VALUES] = {};
        float curve[MODIFIER2_CURVE_POINTS] = {};
        modifier2_notify_fn notify = nullptr;
        void* notify_context = nullptr;
    };
    modifier2_area area;

    engine2_block* target_of (const modifier2_record& r)  { return __atomic_load_n (&r.block, __ATOMIC_RELAXED); }
    void set_target (modifier2_record& r, engine2_block* b) { __atomic_store_n (&r.block, b, __ATOMIC_RELAXED); }

    float source_value (int source)
    {
        const int i = source + 3;
        return i >= 0 && i < MODIFIER2_SOURCE_VALUES ? engine2_loadf (area.sources[i]) : 0.0f;
    }

    void store_curve (modifier2_record& r)
    {
        float left[3], right[3];
        modifier_two_parabolas (r.start, r.middle, r.end, r.slope, left, right);
        for (int k = 0; k < 3; ++k)
        {
            engine2_storef (r.left[k], left[k]);
            engine2_storef (r.right[k], right[k]);
        }
        for (int j = 0; j < MODIFIER2_CURVE_POINTS; ++j)
        {
            const float x = (float) j / (MODIFIER2_CURVE_POINTS - 1) * 2.0f - 1.0f;
            const float* k = x < 0.0f ? left : right;
            area.curve[j] = (k[0] + k[1] * x + k[2] * x * x + 1.0f) / 2.0f;
        }
    }

    // Pedal positions are words of the controllers' record that nothing writes here.
    float pedal_value (int32_t code)
    {
        (void) code;
        return 0.0f;
    }
}

modifier2_record* modifier2_table()      { return area.records; }
float* getModifierSourceValues()         { return area.sources; }
const float* modifier2_curve_table()     { return area.curve; }
double modifier2_param_default (int index) { return index >= 0 && index < 13 ? param_defaults[index] : 0.0; }

void modifier2_set_notify (modifier2_notify_fn fn, void* context)
{
    Engine2AudioSuspension hold;
    area.notify = fn;
    area.notify_context = context;
}

void engine2_modifiers_init()
{
    Engine2AudioSuspension hold;
    int32_t* state = engine2_state();
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
    {
        modifier2_record& r = area.records[i];
        r.raw = state + PRESET2_MODIFIERS_WORD + i * ENGINE2_MODIFIER_ROW_WORDS;
        r.id = MODIFIER2_FIRST_ID + i;
        modifier2_reset (i, 23);
        // Released: the source goes too, so no row stays "in use" without a target.
        if (r.source != 0 || engine2_load (r.raw[0]) != 0)
            modifier2_set_param (r.id, 0, 23, 0.0f);
    }
}

int modifier2_first_free()
{
    for (const auto& r : area.records)
        if (engine2_load (r.source) == 0)
            return r.id;
    return 0;
}

int modifier2_assign (int block_id, int param_id)
{
    const int id = modifier2_first_free();
    if (id < MODIFIER2_FIRST_ID)
        return -1;
    modifier2_set_param (id, 8, 23, (float) block_id);
    modifier2_set_param (id, 9, 23, (float) param_id);
    static const int order[] = { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 };
    for (int index : order)
        modifier2_set_param (id, index, 23, (float) param_defaults[index]);
    return id;
}

int modifier2_find (int block_id, int param_id)
{
    if (param_id == -1)
        return -1;
    for (const auto& r : area.records)
        if (engine2_load (r.source) != 0 && r.block_id == block_id && r.param_id == param_id)
            return r.id;
    return 0;
}

void modifier2_load_default_by_id (int id)
{
    if (id >= MODIFIER2_FIRST_ID && id < MODIFIER2_FIRST_ID + MODIFIER2_COUNT)
        modifier2_set_param (id, 0, 23, 0.0f);
}

void modifier2_reset (int i, int mode)
{
    if (i < 0 || i >= MODIFIER2_COUNT)
        return;
    modifier2_record& r = area.records[i];
    if (r.raw == nullptr || (r.source == 0 && engine2_load (r.raw[0]) == 0))
        return;
    modifier2_set_param (r.id, 8, mode, 0.0f);
    modifier2_set_param (r.id, 9, mode, 0.0f);
    if (r.block_id < 100)
        return;
    static const int order[] = { 0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 };
    for (int index : order)
        modifier2_set_param (r.id, index, mode, (float) param_defaults[index]);
    engine2_store (r.counter, 0);
    engine2_storef (r.last, source_value (r.source));
    engine2_store (r.engaged, 1 - r.wait_for_movement);
}

void modifier2_set_param (int id, int index, int mode, float value)
{
    const int i = id - MODIFIER2_FIRST_ID;
    if (i < 0 || i >= MODIFIER2_COUNT || index < 0 || index > 12)
        return;
    modifier2_record& r = area.records[i];
    if (r.raw == nullptr)
        return;
    int32_t& raw = r.raw[index];
    if (mode == 27)
    {
        mode = 23;
        value = (float) param_defaults[index];
    }

    engine2_block* target = target_of (r);
    double L = 0.0, K = 0.0, P = 0.0;
    int kind = 0;
    if (target != nullptr)
    {
        Engine2ParamInfo info;
        if (engine2_profile_param_info (target->type, r.param_id, info))
        {
            L = info.rawMin;
            K = info.rawMax;
            P = info.precision;
            kind = info.rangeKind == ENGINE2_RANGE_LOG ? 3 : (info.rangeKind == ENGINE2_RANGE_LIN ? 2 : 1);
        }
        else
            kind = 1;
    }

    int32_t w = engine2_load (raw);
    float v = 0.0f;
    // A refresh re-derives the values without rewriting the stored words.
    int32_t scratch = 0;
    int32_t& stored = mode == 0 ? scratch : raw;
    switch (index)
    {
        case 0:
            param2_step_int (w, v, mode, value, 0, 25);
            engine2_store (stored, w);
            engine2_store (r.source, w);
            break;
        case 1: case 2:
            if (kind == 3)
                param2_step_log16 (w, v, mode, value, (float) L, (float) K);
            else
                param2_step_linear16 (w, v, mode, value, (float) L, (float) K, (float) P);
            engine2_store (stored, w);
            engine2_storef (index == 1 ? r.minimum : r.maximum, v);
            break;
        case 3: case 4: case 5: case 6: case 7: case 12:
        {
            param2_step_linear16 (w, v, mode, value, 0.0f, 1.0f, 0.001f);
            engine2_store (stored, w);
            float* field = index == 3 ? &r.start : index == 4 ? &r.middle : index == 5 ? &r.end
                         : index == 6 ? &r.slope : index == 7 ? &r.damping_time : &r.param12;
            engine2_storef (*field, v);
            break;
        }
        case 8:
            param2_step_int (w, v, mode, value, 0, 169);
            engine2_store (stored, w);
            engine2_store (r.block_id, w);
            set_target (r, findEngineBlockById (w));
            return;
        case 9:
            param2_step_int (w, v, mode, value, 0, 255);
            engine2_store (stored, w);
            engine2_store (r.param_id, w);
            if (w == 255)
                r.descriptor = &bypass_descriptor;
            return;
        case 10:
            param2_step_int (w, v, mode, value, 0, 3);
            engine2_store (stored, w);
            engine2_store (r.auto_engage, w);
            return;
        case 11:
            param2_step_int (w, v, mode, value, 0, 1);
            engine2_store (stored, w);
            engine2_store (r.wait_for_movement, w);
            return;
        default:
            return;
    }

    if (target != nullptr)
        engine2_store (r.curve_kind, kind);

    store_curve (r);

    float pair[2];
    control_onepole_pair (pair, r.damping_time, engine2_sample_rate() / (float) engine2_block_length());
    engine2_storef (r.damping[0], pair[0]);
    engine2_storef (r.damping[1], pair[1]);

    if (index == 1 || index == 2)
    {
        // A target without a usable range gets no scale rather than a division by zero.
        double scale = 0.0, offset = 0.0;
        const double mn = r.minimum, mx = r.maximum;
        if (target != nullptr && kind == 3)
        {
            if (L > 0.0 && K > L && mn > 0.0 && mx > 0.0)
            {
                scale = std::log10 (mx / mn) / std::log10 (K / L);
                offset = std::log10 (mn / L) / std::log10 (K / L);
            }
        }
        else if (target != nullptr && K != L)
        {
            scale = (mx - mn) / (K - L);
            offset = (mn - L) / (K - L);
        }
        engine2_storef (r.scale, (float) scale);
        engine2_storef (r.offset, (float) offset);

        // Writes land inside the target's raw range: 16-bit positions for LIN and LOG, the
        // profile's own range for choices and integers.
        int32_t lo = 0, hi = ENGINE2_POSITION_MAX;
        if (kind == 1 && K >= L)
        {
            lo = engine2_trunc (L);
            hi = engine2_trunc (K);
        }
        engine2_store (r.write_min, lo);
        engine2_store (r.write_max, hi);
    }
}

void engine2_apply_modifiers (float input_level_db)
{
    if (! engine2_audio_begin())
        return;

    control_sources& s = controllers2_sources();
    control_sources_advance (s, input_level_db, engine2_sample_rate(), engine2_block_length());

    float* src = area.sources;
    const int32_t* globals = engine2_globals();
    const int leading_codes[3] = { 769, 210, 211 };
    for (int k = 0; k < 3; ++k)
    {
        const int32_t code = engine2_load (globals[leading_codes[k]]);
        if (code == 129 || code == 130)
            engine2_storef (src[k], pedal_value (code));
    }
    engine2_storef (src[3], 0.0f);
    engine2_storef (src[4], engine2_loadf (s.lfo[0].out_a) + 0.5f);
    engine2_storef (src[5], engine2_loadf (s.lfo[0].out_b) + 0.5f);
    engine2_storef (src[6], engine2_loadf (s.lfo[1].out_a) + 0.5f);
    engine2_storef (src[7], engine2_loadf (s.lfo[1].out_b) + 0.5f);
    engine2_storef (src[8], s.adsr[0].output);
    engine2_storef (src[9], s.adsr[1].output);
    engine2_storef (src[10], s.sequencer.output);
    engine2_storef (src[11], s.follower.output);
    engine2_storef (src[12], 0.0f);
    for (int k = 0; k < 12; ++k)
    {
        const int32_t code = engine2_load (globals[217 + k]);
        if (code == 129 || code == 130)
            engine2_storef (src[13 + k], pedal_value (code));
    }
    for (int k = 0; k < 4; ++k)
        engine2_storef (src[25 + k], 0.01f * controllers2_manual (k) + 0.99f * engine2_loadf (src[25 + k]));

    bool any = false;
    for (auto& r : area.records)
    {
        const int32_t source = engine2_load (r.source);
        if (source == 0)
            continue;
        any = true;
        const float value = source_value (source);
        const float last = engine2_loadf (r.last);
        engine2_block* target = target_of (r);
        const int32_t block_id = engine2_load (r.block_id);

        if (std::fabs (value - last) > 0.05f)
            engine2_store (r.engaged, 1);

        if (engine2_load (r.engaged) != 0 && target != nullptr)
        {
            int32_t auto_engage = engine2_load (r.auto_engage);
            auto_engage = auto_engage < 0 ? 0 : (auto_engage > 3 ? 3 : auto_engage);
            const int limit = auto_engage_limits[auto_engage];
            int32_t k = engine2_load (r.counter);
            if (value < 0.05f)
                k -= 1;
            else if (value >= 0.15f && std::fabs (value - last) > 0.001f)
                k = 3000;
            k = k < 0 ? 0 : (k > limit ? limit : k);
            if (auto_engage != 0)
            {
                if (k == limit)
                {
                    if (engine2_load (target->bypassed) != 0)
                        engine2_set_param_by_id (block_id, 1001, 0.0f);
                    k -= 1;
                }
                if (k == 1 && engine2_load (target->bypassed) == 0)
                    engine2_set_param_by_id (block_id, 1001, 1.0f);
            }
            else
                k = 0;
            engine2_store (r.counter, k);
            engine2_storef (r.last, value);
        }

        const float a = engine2_loadf (r.damping[0]), b = engine2_loadf (r.damping[1]);
        float m = a * engine2_loadf (r.smoothed) + b * value;
        if (! std::isfinite (m))
            m = 0.0f;
        engine2_storef (r.smoothed, m);
        float left[3], right[3];
        for (int j = 0; j < 3; ++j)
        {
            left[j] = engine2_loadf (r.left[j]);
            right[j] = engine2_loadf (r.right[j]);
        }
        const float output = modifier_two_parabola_value (left, right, m);
        engine2_storef (r.output, output);

        if (target != nullptr && target->type > 1 && target->id == block_id)
        {
            const int32_t param = engine2_load (r.param_id);
            if (param == 255)
                engine2_store (target->bypassed, output >= 0.5f ? 1 : 0);
            else
            {
                double position = ((double) output * engine2_loadf (r.scale) + engine2_loadf (r.offset)) * ENGINE2_POSITION_MAX;
                const double lo = engine2_load (r.write_min), hi = engine2_load (r.write_max);
                position = position < lo ? lo : (position > hi ? hi : position);
                if (! std::isfinite (position))
                    position = lo;
                engine2_set_param_by_id (block_id, param, (float) position);
            }
        }
    }

    if (any && area.notify != nullptr)
        area.notify (area.records, area.notify_context);

    engine2_audio_end();
}
