#include "engine/core/controllers_block.h"

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"

#include <cstddef>

const char* const control_lfo_type_texts[9] = { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN",
                                                "RANDOM", "LOG", "EXP", "TRAPEZOID" };
const char* const control_adsr_mode_texts[3] = { "ONCE", "LOOP", "SUST" };

namespace
{
    constexpr float pi = 3.14159f;
    int32_t saved_global_tempo = 120;

    const char* const tempo_to_use_texts[2] = { "PRESET", "GLOBAL" };
    const float stage_defaults[16] = { 0.1f, 0.8f, 0.3f, 0.6f, 0.2f, 0.9f, 0.0f, 0.4f,
                                       0.0f, 0.4f, 0.2f, 0.9f, 0.6f, 0.1f, 0.5f, 0.7f };

#define CHOICE(i) FX_STATE_WORD (control1_state, choice[i])
#define VALUE(i) FX_STATE_WORD (control1_state, value[i])
#define LFO_DESCRIPTORS(o) \
    { CHOICE (o + 0), param_flags (KIND_CHOICE), 0, 8, 1 }, \
    { VALUE (o + 1), param_flags (KIND_NONE), 0.05f, 20, 1 }, \
    { VALUE (o + 2), param_flags (KIND_LINEAR), 0, 0.5f, 200 }, \
    { VALUE (o + 3), param_flags (KIND_LINEAR), 0.01f, 0.99f, 100 }, \
    { VALUE (o + 4), param_flags (KIND_LINEAR), 0, pi, 57.29578f }, \
    { CHOICE (o + 5), param_flags (KIND_CHOICE), 0, 29, 1 }
#define ADSR_DESCRIPTORS(o) \
    { CHOICE (o + 0), param_flags (KIND_CHOICE), 0, 2, 1 }, \
    { CHOICE (o + 1), param_flags (KIND_CHOICE), 0, 1, 1 }, \
    { VALUE (o + 2), param_flags (KIND_LOG), 0.001f, 10, 1000 }, \
    { VALUE (o + 3), param_flags (KIND_LOG), 0.001f, 10, 1000 }, \
    { VALUE (o + 4), param_flags (KIND_LOG), 0.001f, 10, 1000 }, \
    { VALUE (o + 5), param_flags (KIND_LINEAR), 0, 1, 100 }, \
    { VALUE (o + 6), param_flags (KIND_LOG), 0.001f, 10, 1000 }, \
    { VALUE (o + 7), param_flags (KIND_LINEAR), -80, 0, 1 }

} // namespace

const param_descriptor control_descriptors[CONTROL_DESCRIPTOR_COUNT] = {
    LFO_DESCRIPTORS (0), LFO_DESCRIPTORS (6), ADSR_DESCRIPTORS (12), ADSR_DESCRIPTORS (20),
    { VALUE (28), param_flags (KIND_LOG), 0.001f, 10, 1000 },
    { VALUE (29), param_flags (KIND_LOG), 0.001f, 10, 1000 },
};

namespace
{

#define SOURCE_WORD(member) FX_STATE_WORD (control1_state, sources.member)
    const modulation_descriptor modulation_rows[6] = {
        { SOURCE_WORD (lfo[0].rate), MOD_TAPER, 0.05f, 20.0f },
        { SOURCE_WORD (lfo[1].rate), MOD_TAPER, 0.05f, 20.0f },
        { SOURCE_WORD (lfo[0].depth), MOD_LINEAR, 0.0f, 0.5f },
        { SOURCE_WORD (lfo[1].depth), MOD_LINEAR, 0.0f, 0.5f },
        { SOURCE_WORD (lfo[0].duty), MOD_LINEAR, 0.01f, 0.99f },
        { SOURCE_WORD (lfo[1].duty), MOD_LINEAR, 0.01f, 0.99f },
    };

    fx_block* control_block() { return block_find_by_id (BLOCK_ID_CONTROL); }

    float clampf (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    float updates_per_second() { return block_length > 0 ? sample_rate / (float) block_length : 187.5f; }

    void apply_sources (control1_state* s)
    {
        for (int k = 0; k < 2; ++k)
        {
            control_lfo& lfo = s->sources.lfo[k];
            const int o = k * 6;
            lfo.waveform = s->choice[o];
            lfo.depth = s->value[o + 2];
            lfo.duty = s->value[o + 3];
            lfo.phase_offset = s->value[o + 4];
            lfo.division = s->choice[o + 5];
            control_adsr& env = s->sources.adsr[k];
            const int e = 12 + k * 8;
            env.mode = s->choice[e];
            env.retrigger = s->choice[e + 1];
            env.attack = s->value[e + 2];
            env.decay = s->value[e + 3];
            env.sustain_time = s->value[e + 4];
            env.sustain_level = s->value[e + 5];
            env.release = s->value[e + 6];
            env.threshold = s->value[e + 7];
        }
    }

    // LFO and sequencer rates that follow the tempo.
    void tempo_refresh_rates (control1_state* s)
    {
        for (int k = 0; k < 2; ++k)
            if (s->sources.lfo[k].division != 0)
                s->sources.lfo[k].rate = clampf (tempo_division_rate (s->sources.lfo[k].division), 0.05f, 20.0f);
        if (s->sources.sequencer.division != 0)
            s->sources.sequencer.rate = clampf (tempo_division_rate (s->sources.sequencer.division), 1.0f, 25.0f);
    }

    void load_all (fx_block* block, int mode)
    {
        for (int i = 0; i < CONTROL1_PARAM_COUNT; ++i)
            control_set_param (block, i, mode, (float) control_default (i));
    }

    // Re-derives every parameter from its stored word, then lets both LFOs run.
    void control_refresh (fx_block* block, int)
    {
        load_all (block, MODE_REFRESH);
        if (control1_state* s = control1())
            for (auto& lfo : s->sources.lfo)
                lfo.flags &= ~CONTROL_LFO_HOLD;
    }

    void control_init_state (fx_block* block)
    {
        control1_state* s = block_state<control1_state> (block);
        s->sources.random_state = 0x2545F491u;
        s->sources.sequencer.stages = 8;
        s->tempo = 120.0f;
        engine_tempo_bpm = 120;
    }

    void control_init_defaults (fx_block* block)
    {
        load_all (block, MODE_SET);
        control1_state* s = block_state<control1_state> (block);
        for (auto& env : s->sources.adsr)
        {
            env.elapsed = 100.0f;
            env.idle = 1;
            env.stage = 4;
        }
    }
}

const block_type_ops control_ops = { control_set_param, control_refresh, nullptr, nullptr,
                                     control_init_state, control_init_defaults, nullptr, nullptr, nullptr };

control1_state* control1()
{
    fx_block* b = control_block();
    return b != nullptr && b->type == BLOCK_TYPE_CONTROL ? block_state<control1_state> (b) : nullptr;
}

void control_set_global_tempo (int bpm) { saved_global_tempo = bpm < 30 ? 30 : (bpm > 250 ? 250 : bpm); }
int control_global_tempo()               { return saved_global_tempo; }

double control_default (int index)
{
    static const double lfo[6] = { 0, 1, 1, 0.5, 3.14159, 0 };
    static const double adsr[8] = { 0, 0, 0.05, 0.05, 0.05, 0.5, 0.05, -20 };
    if (index >= 0 && index < 12) return lfo[index % 6];
    if (index >= 12 && index < 28) return adsr[(index - 12) % 8];
    if (index >= CONTROL1_STAGE_FIRST && index < CONTROL1_STAGE_FIRST + 16) return stage_defaults[index - CONTROL1_STAGE_FIRST];
    switch (index)
    {
        case CONTROL1_TEMPO: return 120;
        case CONTROL1_SEQ_RATE: return 5;
        case CONTROL1_STAGES: return 8;
        case CONTROL1_ENV_THRESH: return -60;
        case CONTROL1_ENV_GAIN: return 1;
        default: return 0;
    }
}

void control_set_param (fx_block*, int index, int mode, float value)
{
    fx_block* block = control_block();
    control1_state* s = control1();
    if (block == nullptr || s == nullptr || block->params == nullptr)
        return;
    if (mode == MODE_DEFAULT)
    {
        mode = MODE_SET;
        value = (float) control_default (index);
    }
    control_sources& src = s->sources;
    if (panel_mode == 4)
        panel_redraw = 1;

    if (index == PARAM_INDEX_TEMPO_REFRESH)
    {
        tempo_refresh_rates (s);
        if (panel_mode == 5)
            return;
        // Otherwise the refresh goes on through the checks below, none of which takes index 1000.
    }
    if (index >= 200 && index <= 205)
    {
        block_set_modulated_param (block, index, modulation_rows, 6, mode, value);
        return;
    }
    if (index == 206 || index == 207)
    {
        int32_t& flags = src.lfo[index - 206].flags;
        if (value > 0.55f) flags &= ~CONTROL_LFO_HOLD;
        else if (value < 0.45f) flags |= CONTROL_LFO_HOLD;
        return;
    }
    if (index == 208)
    {
        src.sequencer.run = trunc_to_int ((double) value * 2.0);
        return;
    }
    if (index < 0 || index >= CONTROL1_PARAM_COUNT)
        return;

    int32_t* words = block->params;
    if (index < 30)
        block_set_param_by_descriptor (block, index, control_descriptors, mode, value);

    switch (index)
    {
        case 0: case 6:
            copy_param_text (index, control_lfo_type_texts[s->choice[index] < 0 || s->choice[index] > 8 ? 0 : s->choice[index]]);
            break;
        case 1: case 7:
        {
            control_lfo& lfo = src.lfo[index == 1 ? 0 : 1];
            const bool synced = s->choice[index + 4] != 0;
            const float tempo_rate = lfo.rate;
            if (synced)
            {
                mode = MODE_SET;
                value = tempo_rate;
            }
            param_step_log (&words[index], &s->value[index], mode, value, 0.05f, 20.0f);
            // While synced the rate is the tempo's own, not its nearest step.
            lfo.rate = synced ? tempo_rate : s->value[index];
            break;
        }
        case 5: case 11:
            copy_param_text (index, tempo_division_names[s->choice[index] < 0 || s->choice[index] > 29 ? 0 : s->choice[index]]);
            apply_sources (s);
            control_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            control_set_param (block, index == 5 ? 1 : 7, MODE_REFRESH, 0.0f);
            break;
        case 12: case 20:
            copy_param_text (index, control_adsr_mode_texts[s->choice[index] < 0 || s->choice[index] > 2 ? 0 : s->choice[index]]);
            break;
        case 13: case 21:
            copy_param_text (index, off_on_texts[s->choice[index] != 0 ? 1 : 0]);
            break;
        case 14: case 15: case 18: case 22: case 23: case 26:
        {
            control_adsr& env = src.adsr[index < 20 ? 0 : 1];
            const int stage = (index - 12) % 8;
            float* pair = stage == 2 ? env.attack_pair : (stage == 3 ? env.decay_pair : env.release_pair);
            onepole_coeff_from_time (pair, s->value[index] * 0.3f, updates_per_second());
            break;
        }
        case 28: onepole_coeff_from_time (src.follower.attack_pair, s->value[28], updates_per_second()); break;
        case 29: onepole_coeff_from_time (src.follower.release_pair, s->value[29], updates_per_second()); break;
        case CONTROL1_TEMPO:
        {
            int32_t out = 0;
            param_step_int_accel (&words[index], &out, mode, trunc_to_int (value), 30, 250);
            s->tempo = (float) out;
            engine_tempo_bpm = out;
            if (mode != MODE_REFRESH)
                control_set_global_tempo (out);
            tempo_refresh_blocks();
            control_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            break;
        }
        case CONTROL1_TEMPO_TO_USE:
        {
            param_step_toggle (&words[index], &s->tempo_to_use, mode, trunc_to_int (value));
            copy_param_text (index, tempo_to_use_texts[s->tempo_to_use]);
            if (s->tempo_to_use == 1)
            {
                s->tempo = (float) saved_global_tempo;
                engine_tempo_bpm = saved_global_tempo;
                words[CONTROL1_TEMPO] = saved_global_tempo;
            }
            tempo_refresh_blocks();
            control_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            break;
        }
        case CONTROL1_SEQ_RATE:
        {
            if (src.sequencer.division != 0)
            {
                mode = MODE_SET;
                value = src.sequencer.rate;
            }
            const bool synced = src.sequencer.division != 0;
            float out = 0.0f;
            param_step_log (&words[index], &out, mode, value, 1.0f, 25.0f);
            if (! synced)
                src.sequencer.rate = out;
            break;
        }
        case CONTROL1_SEQ_TEMPO:
        {
            param_step_choice (&words[index], &src.sequencer.division, mode, trunc_to_int (value), 0, 29);
            copy_param_text (index, tempo_division_names[src.sequencer.division]);
            control_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            control_set_param (block, CONTROL1_SEQ_RATE, MODE_REFRESH, 0.0f);
            break;
        }
        case CONTROL1_STAGES:
            param_step_choice (&words[index], &src.sequencer.stages, mode, trunc_to_int (value), 2, 16);
            break;
        case CONTROL1_AUTO_DELAY:
            param_step_toggle (&words[index], &s->auto_delay, mode, trunc_to_int (value));
            copy_param_text (index, off_on_texts[s->auto_delay]);
            break;
        case CONTROL1_ENV_THRESH:
            param_step_linear (&words[index], &src.follower.threshold, mode, value, -80.0f, 0.0f);
            break;
        case CONTROL1_ENV_GAIN:
            param_step_linear (&words[index], &src.follower.gain, mode, value, 1.0f, 4.0f);
            break;
        case CONTROL1_SEQ_RUN:
            param_step_toggle (&words[index], &src.sequencer.run, mode, trunc_to_int (value));
            copy_param_text (index, off_on_texts[src.sequencer.run]);
            break;
        default:
            if (index >= CONTROL1_STAGE_FIRST && index < CONTROL1_STAGE_FIRST + 16)
                param_step_linear (&words[index], &src.sequencer.values[index - CONTROL1_STAGE_FIRST], mode, value, 0.0f, 1.0f);
            break;
    }
    if (index < 30)
        apply_sources (s);
    // Every envelope parameter but the threshold changes the envelope's shape.
    if ((index >= 12 && index <= 18) || (index >= 20 && index <= 26))
    {
        const control_adsr& env = src.adsr[index < 20 ? 0 : 1];
        const float total = env.attack + env.decay + env.sustain_time + env.release;
        control_envelope_sample (env.attack, env.decay, env.sustain_time, env.sustain_level, env.release,
                                 total / (float) CONTROL1_ENVELOPE_POINTS, s->envelope_points[index < 20 ? 0 : 1],
                                 CONTROL1_ENVELOPE_POINTS);
    }
}
