#include "engine/gen2/controllers_gen2.h"
#include <atomic>

#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"

#include <cmath>
#include <cstring>

namespace
{
    constexpr float pi = 3.141592653696f;

    const char* const adsr_mode_texts[] = { "ONCE", "LOOP", "SUST" };
    const char* const off_on_texts[] = { "OFF", "ON" };
    const char* const tempo_source_texts[] = { "PRESET", "GLOBAL" };

    const float stage_defaults[16] = { 0.1f, 0.8f, 0.3f, 0.6f, 0.2f, 0.9f, 0.0f, 0.4f,
                                       0.0f, 0.4f, 0.2f, 0.9f, 0.6f, 0.1f, 0.5f, 0.7f };

    struct control2_area
    {
        float values[CONTROL2_DESCRIBED] = {};
        control_sources sources;
        float tempo = 120.0f;
        int32_t controller_switch = 0;
        float manual[4] = {};
        char names[24][12] = {};
        const char* name_table[24] = {};
        controllers2_envelope_hook envelope_hook = nullptr;
    };
    control2_area area;

    int32_t& raw_word (int index) { return engine2_state()[PRESET2_CONTROL_WORD + index]; }

    engine2_block* control_block() { return findEngineBlockById (BLOCK2_ID_CONTROL); }

    float blocks_per_second()
    {
        return engine2_sample_rate() / (float) engine2_block_length();
    }

    float clampf (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // The engineering values of parameters 0-36 go into the sources the evaluation reads.
    void apply_lfo (int which)
    {
        const float* v = area.values + which * 6;
        control_lfo& lfo = area.sources.lfo[which];
        engine2_store (lfo.waveform, (int32_t) v[0]);
        engine2_storef (lfo.depth, v[2]);
        engine2_storef (lfo.duty, v[3]);
        engine2_storef (lfo.phase_offset, v[4]);
        engine2_store (lfo.division, (int32_t) v[5]);
    }

    void apply_adsr (int which)
    {
        const float* v = area.values + 12 + which * 8;
        control_adsr& env = area.sources.adsr[which];
        engine2_store (env.mode, (int32_t) v[0]);
        engine2_store (env.retrigger, (int32_t) v[1]);
        engine2_storef (env.attack, v[2]);
        engine2_storef (env.decay, v[3]);
        engine2_storef (env.sustain_time, v[4]);
        engine2_storef (env.sustain_level, v[5]);
        engine2_storef (env.release, v[6]);
        engine2_storef (env.threshold, v[7]);
    }

    void pair_from_time (float pair[2], float seconds)
    {
        float next[2];
        control_onepole_pair (next, seconds, blocks_per_second());
        engine2_storef (pair[0], next[0]);
        engine2_storef (pair[1], next[1]);
    }

    void tempo_rates (bool lfo1, bool lfo2, bool sequencer)
    {
        for (int k = 0; k < 2; ++k)
        {
            if (! (k == 0 ? lfo1 : lfo2))
                continue;
            control_lfo& lfo = area.sources.lfo[k];
            const int d = (int) area.values[k * 6 + 5];
            if (d != 0)
            {
                const double len = control_division_seconds (d, area.tempo);
                if (len > 0.0)
                    engine2_storef (lfo.rate, clampf ((float) (1.0 / len), 0.05f, 20.0f));
            }
        }
        if (sequencer)
        {
            const int d = (int) area.values[CONTROL2_SEQ_DIVISION];
            if (d != 0)
            {
                const double len = control_division_seconds (d, area.tempo);
                if (len > 0.0)
                    engine2_storef (area.sources.sequencer.rate, clampf ((float) (1.0 / len), 1.0f, 25.0f));
            }
        }
    }

    int envelope_graph (int envelope)
    {
        return area.envelope_hook != nullptr ? area.envelope_hook (envelope) : 0;
    }
}

#define KIND(k) ((k) << 4)
const param_descriptor2 control2_descriptors[CONTROL2_DESCRIBED] = {
    { 0, 0x10, 0, 8, 1, 0, control2_lfo_waveform_texts },
    { 1, 0x233, 0.05f, 20, 1, 0, nullptr },
    { 2, 0x521, 0, 0.5f, 200, 0.0005f, nullptr },
    { 3, 0x521, 0.01f, 0.99f, 100, 0.001f, nullptr },
    { 4, 0x621, 0, pi, 57.29578f, 0.0031415927f, nullptr },
    { 5, 0x10, 0, 29, 1, 0, nullptr },
    { 6, 0x10, 0, 8, 1, 0, control2_lfo_waveform_texts },
    { 7, 0x233, 0.05f, 20, 1, 0, nullptr },
    { 8, 0x521, 0, 0.5f, 200, 0.0005f, nullptr },
    { 9, 0x521, 0.01f, 0.99f, 100, 0.001f, nullptr },
    { 10, 0x621, 0, pi, 57.29578f, 0.0031415927f, nullptr },
    { 11, 0x10, 0, 29, 1, 0, nullptr },
    { 12, 0x10, 0, 2, 1, 0, adsr_mode_texts },
    { 13, 0x10, 0, 1, 1, 0, off_on_texts },
    { 14, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 15, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 16, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 17, 0x521, 0, 1, 100, 0.001f, nullptr },
    { 18, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 19, 0x121, -80, 0, 1, 0.1f, nullptr },
    { 20, 0x10, 0, 2, 1, 0, adsr_mode_texts },
    { 21, 0x10, 0, 1, 1, 0, off_on_texts },
    { 22, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 23, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 24, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 25, 0x521, 0, 1, 100, 0.001f, nullptr },
    { 26, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 27, 0x121, -80, 0, 1, 0.1f, nullptr },
    { 28, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 29, 0x432, 0.001f, 10, 1000, 0, nullptr },
    { 30, 0x121, -80, 0, 1, 0.1f, nullptr },
    { 31, 0x22, 1, 4, 1, 0.01f, nullptr },
    { 32, 0x0, 30, 250, 1, 0, nullptr },
    { 33, 0x10, 0, 1, 1, 0, tempo_source_texts },
    { 34, 0x233, 1, 30, 1, 0, nullptr },
    { 35, 0x10, 0, 29, 1, 0, nullptr },
    { 36, 0x10, 2, 16, 1, 0, nullptr },
};
#undef KIND

const char* const control2_lfo_waveform_texts[9] = { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN",
                                                     "RANDOM", "LOG", "EXP", "TRAPEZOID" };

double controllers2_default (int index)
{
    static const double lfo[6] = { 0, 1.0, 1.0, 0.5, 3.141592653696, 0 };
    static const double adsr[8] = { 0, 0, 0.05, 0.05, 0.05, 0.5, 0.05, -20 };
    if (index >= 0 && index < 12)
        return lfo[index % 6];
    if (index >= 12 && index < 28)
        return adsr[(index - 12) % 8];
    switch (index)
    {
        case 28: case 29: return 0.0;
        case 30: return -60.0;
        case 31: return 1.0;
        case 32: return 120.0;
        case 33: return 0.0;
        case 34: return 5.0;
        case 35: return 0.0;
        case 36: return 8.0;
        default: break;
    }
    if (index >= 37 && index <= 52)
        return stage_defaults[index - 37];
    return 0.0;
}

void block2_set_param_by_descriptor (engine2_block* block, int index, const param_descriptor2* descriptors,
                                     int mode, float value, float* values)
{
    if (block == nullptr || block->params == nullptr || descriptors == nullptr || index < 0)
        return;
    const param_descriptor2& d = descriptors[index];
    int32_t& raw = block->params[index + (block->common_param_index == 1 && block->current_set == 1 ? engine2_type_stride (block->type) : 0)];
    float scratch = 0.0f;
    float& out = values != nullptr ? values[d.field] : scratch;
    int32_t r = engine2_load (raw);
    float v = 0.0f;

    auto update_gain = [block] { engine2_storef (block->output_gain, (float) std::pow (10.0, block->level_db * 0.05)); };

    switch (param_descriptor2_kind (d))
    {
        case 1: param2_step_int (r, v, mode, value, (int) d.min, (int) d.max); break;
        case 2: param2_step_linear16 (r, v, mode, value, d.min, d.max, d.step); break;
        case 3: case 4: param2_step_log16 (r, v, mode, value, d.min, d.max); break;
        case 5: param2_step_linear16 (r, v, mode, value, 0, 1, 0.001f); block->mix = v; update_gain(); break;
        case 6: param2_step_linear16 (r, v, mode, value, -50, 13.5f, 0.1f); block->level_db = v; update_gain(); break;
        case 7: param2_step_linear16 (r, v, mode, value, -1, 1, 0.002f); block->balance = v; update_gain(); break;
        case 8: param2_step_int (r, v, mode, value, 0, 2); block->bypass_mode = (int32_t) v; break;
        case 9: param2_step_switch (r, v, mode, value); block->bypass_mode = (int32_t) v; break;
        case 10: param2_step_int (r, v, mode, value, 0, 4); block->bypass_mode = (int32_t) v; break;
        case 11: param2_step_switch (r, v, mode, value); block->second_switch = (int32_t) v; break;
        default: return;
    }
    engine2_store (raw, r);
    engine2_storef (out, v);
}

int controllers2_set_param (engine2_block*, int index, int mode, float value)
{
    engine2_block* block = control_block();
    if (block == nullptr)
        return 0;
    if (mode == 27)
    {
        mode = 23;
        value = (float) controllers2_default (index);
    }

    if (index == 1000)
    {
        tempo_rates (true, true, true);
        return 0;
    }
    if (index < 0 || index >= CONTROL2_PARAM_COUNT)
        return 0;

    if (index < CONTROL2_DESCRIBED)
        block2_set_param_by_descriptor (block, index, control2_descriptors, mode, value, area.values);

    control_sources& s = area.sources;
    switch (index)
    {
        case 0: case 2: case 3: case 4: apply_lfo (0); break;
        case 6: case 8: case 9: case 10: apply_lfo (1); break;
        case 1: case 7:
        {
            const int k = index == 1 ? 0 : 1;
            engine2_storef (s.lfo[k].rate, area.values[index]);
            tempo_rates (k == 0, k == 1, false);
            break;
        }
        case 5: case 11:
            apply_lfo (index == 5 ? 0 : 1);
            controllers2_set_param (block, index == 5 ? 1 : 7, 0, 0.0f);
            break;
        case 14: case 15: case 18: case 22: case 23: case 26:
        {
            const int e = index < 20 ? 0 : 1;
            apply_adsr (e);
            control_adsr& env = s.adsr[e];
            const int stage = (index - 12) % 8;
            float* pair = stage == 2 ? env.attack_pair : (stage == 3 ? env.decay_pair : env.release_pair);
            pair_from_time (pair, area.values[index] * 0.3f);
            return envelope_graph (e);
        }
        case 12: case 13: case 16: case 17: case 20: case 21: case 24: case 25:
            apply_adsr (index < 20 ? 0 : 1);
            return envelope_graph (index < 20 ? 0 : 1);
        case 19: case 27:
            apply_adsr (index < 20 ? 0 : 1);
            break;
        case 28: pair_from_time (s.follower.attack_pair, area.values[28]); break;
        case 29: pair_from_time (s.follower.release_pair, area.values[29]); break;
        case 30: engine2_storef (s.follower.threshold, area.values[30]); break;
        case 31: engine2_storef (s.follower.gain, area.values[31]); break;
        case CONTROL2_TEMPO:
        {
            int32_t r = engine2_load (raw_word (index));
            float v = 0.0f;
            param2_step_int_accel (r, v, mode, value, 30, 250);
            engine2_store (raw_word (index), r);
            area.tempo = v;
            area.values[CONTROL2_TEMPO] = v;
            if (mode != 0)
                engine2_store (engine2_globals()[ENGINE2_GLOBAL_TEMPO], r);
            engine2_tempo_changed();
            break;
        }
        case CONTROL2_TEMPO_SOURCE:
            if ((int) area.values[CONTROL2_TEMPO_SOURCE] == 1)
            {
                int32_t g = engine2_load (engine2_globals()[ENGINE2_GLOBAL_TEMPO]);
                g = g < 30 ? 30 : (g > 250 ? 250 : g);
                area.tempo = (float) g;
                area.values[CONTROL2_TEMPO] = (float) g;
                engine2_store (raw_word (CONTROL2_TEMPO), g);
            }
            engine2_tempo_changed();
            break;
        case CONTROL2_SEQ_RATE:
            engine2_storef (s.sequencer.rate, area.values[CONTROL2_SEQ_RATE]);
            tempo_rates (false, false, true);
            break;
        case CONTROL2_SEQ_DIVISION:
            engine2_store (s.sequencer.division, (int32_t) area.values[CONTROL2_SEQ_DIVISION]);
            controllers2_set_param (block, CONTROL2_SEQ_RATE, 0, 0.0f);
            break;
        case CONTROL2_SEQ_STAGES:
            engine2_store (s.sequencer.stages, (int32_t) area.values[CONTROL2_SEQ_STAGES]);
            break;
        default:
            break;
    }

    if ((index >= CONTROL2_STAGE_FIRST && index < CONTROL2_STAGE_FIRST + 16)
        || (index >= CONTROL2_MANUAL_FIRST && index < CONTROL2_MANUAL_FIRST + 4))
    {
        int32_t r = engine2_load (raw_word (index));
        float v = 0.0f;
        param2_step_linear16 (r, v, mode, value, 0.0f, 1.0f, 0.001f);
        engine2_store (raw_word (index), r);
        if (index < CONTROL2_STAGE_FIRST + 16)
            engine2_storef (s.sequencer.values[index - CONTROL2_STAGE_FIRST], v);
        else
            engine2_storef (area.manual[index - CONTROL2_MANUAL_FIRST], v);
    }
    else if (index == CONTROL2_SWITCH || index == CONTROL2_SEQ_RUN)
    {
        int32_t r = engine2_load (raw_word (index));
        float v = 0.0f;
        param2_step_switch (r, v, mode, value);
        engine2_store (raw_word (index), r);
        if (index == CONTROL2_SWITCH)
            area.controller_switch = r;
        else
            engine2_store (s.sequencer.run, r);
    }
    else if (index == CONTROL2_LFO1_RUN || index == CONTROL2_LFO2_RUN)
    {
        control_lfo& lfo = s.lfo[index - CONTROL2_LFO1_RUN];
        const int32_t flags = engine2_load (lfo.flags);
        if (value > 0.55f)
            engine2_store (lfo.flags, flags & ~CONTROL_LFO_HOLD);
        else if (value < 0.45f)
            engine2_store (lfo.flags, flags | CONTROL_LFO_HOLD);
    }
    else if (index == CONTROL2_SEQ_RUN_MOD)
    {
        engine2_store (s.sequencer.run, engine2_trunc ((double) value * 2.0));
    }
    return 0;
}

void controllers2_refresh()
{
    for (int i = 0; i < CONTROL2_PARAM_COUNT; ++i)
        if (i != CONTROL2_LFO1_RUN && i != CONTROL2_LFO2_RUN && i != CONTROL2_SEQ_RUN_MOD)
            controllers2_set_param (nullptr, i, 0, 0.0f);
    for (auto& lfo : area.sources.lfo)
        engine2_store (lfo.flags, engine2_load (lfo.flags) & ~CONTROL_LFO_HOLD);
}

namespace
{
    // The CONTROL words as the first set-up leaves them: the processor's defaults, which a
    // blank preset made by the editor carries.
    int32_t default_control_words[CONTROL2_PARAM_COUNT] = {};
    std::atomic<bool> default_control_words_known { false };
}

const int32_t* controllers2_default_words()
{
    return default_control_words_known.load() ? default_control_words : nullptr;
}

void engine2_controllers_init()
{
    for (int i = 0; i < 24; ++i)
    {
        std::memset (area.names[i], 0, sizeof (area.names[i]));
        std::memcpy (area.names[i], "MODIFIER ", 9);
        area.name_table[i] = area.names[i];
    }
    engine2_block* block = control_block();
    if (block == nullptr)
        return;
    block->descriptors = control2_descriptors;
    block->in_use = 1;
    block->param_count = CONTROL2_PARAM_COUNT;
    block->tempo_sync = 1;
    block->set_param = controllers2_set_param;
    for (int i = 0; i < CONTROL2_PARAM_COUNT; ++i)
        controllers2_set_param (block, i, 23, (float) controllers2_default (i));
    if (! default_control_words_known.load())
    {
        for (int i = 0; i < CONTROL2_PARAM_COUNT; ++i)
            default_control_words[i] = engine2_load (raw_word (i));
        default_control_words_known = true;
    }
    for (auto& env : area.sources.adsr)
        engine2_storef (env.elapsed, 100.0f);
    // The run targets' defaults must not leave the LFOs held at phase 0.
    for (auto& lfo : area.sources.lfo)
        engine2_store (lfo.flags, engine2_load (lfo.flags) & ~CONTROL_LFO_HOLD);
}

void engine2_tempo_changed()
{
    engine2_block* const* table = block2_table();
    for (int i = 0; i < 74 && i < ENGINE2_BLOCK_COUNT; ++i)
    {
        engine2_block* b = table[i];
        if (b == nullptr || b->in_use == 0 || b->tempo_sync == 0 || b->set_param == nullptr)
            continue;
        b->set_param (b, 1000, 0, 0.0f);
        engine2_set_param_by_id (b->id, 1000, 0.0f);
        if (b->type >= 2 && b->type <= 34)
            engine2_block_load (b, 0);
    }
}

control_sources& controllers2_sources()     { return area.sources; }
const float* controllers2_values()          { return area.values; }
float controllers2_tempo()                  { return area.tempo; }
int controllers2_controller_switch()        { return area.controller_switch; }
float controllers2_manual (int which)       { return which >= 0 && which < 4 ? engine2_loadf (area.manual[which]) : 0.0f; }
const char* const* controllers2_modifier_names() { return area.name_table; }
void controllers2_set_envelope_hook (controllers2_envelope_hook hook) { area.envelope_hook = hook; }
