#include "engine/blocks/pitch.h"
#include "engine/blocks/block_kit.h"

#include <cstdio>

using namespace block_kit;

int32_t pitch_engine_key = 0;

const char* const pitch_type_names[10] = {
    "DETUNE", "FIXED HARM", "INTEL HARM", "CL. WHAMMY", "OCTAVE DIV", "CRYSTALS", "AD. WHAMMY", "ARPEGGIATOR",
    "CUST. SHIFT", "AUTO PITCH" };
const char* const pitch_whammy_mode_names[6] = {
    "UP 1 OCT", "DOWN 1 OCT", "UP 2 OCT", "DOWN 2 OCT", "UP|DN 1 OCT", "UP|DN 2 OCT" };
const char* const pitch_key_names[12] = { "A ", "Bb", "B ", "C ", "Db", "D ", "Eb", "E ", "F ", "Gb", "G ", "Ab" };
const char* const pitch_scale_names[18] = {
    "IONIAN MAJ", "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "AEOLIAN MIN", "LOCRIAN", "MEL. MINOR",
    "HARM. MINOR", "DIMINISHED", "WHOLE TONE", "DOM. SEVEN", "DIM. WHOLE", "PENTA. MAJ", "PENTA. MIN", "BLUES",
    "CHROMATIC", "CUSTOM" };
const char* const pitch_note_names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

const float pitch_defaults[PITCH_DEFAULT_COUNT] = {
    0, 0, 1, 127, 127, 0, 0, 0, 0, 0,                       // 0-9
    127, 127, 0, 0, 0, 0, 0, 0, 0, 0,                       // 10-19
    1, 5000, 0.25f, 0, 0, 0, 0, 1, 0, 0.5f,                 // 20-29
    0.5f, 0.5f, 0, 0, 0, 0, 0, 1, 10000, 0.001f,            // 30-39
    1, 1, 1, 1, 7, 1, 2, 3, 4, 5,                           // 40-49
    6, 7, 0, 0, 4, 32, 1, 6, 127, 129,                      // 50-59
    131, 134, 127, 127, 127, 127, 127, 127, 127, 127,       // 60-69
    127, 127, 127, 127, 0, 0, 0, 0, 0, 0,                   // 70-79
    0, 0 };                                                 // 80-81

namespace
{
using S = pitch_block_state;
#define W(member) FX_STATE_WORD (S, member)
#define NONE_ROW { 0, 0, 0.0f, 0.0f, 0.0f }

constexpr int32_t lin (int d = 2, int u = 0) { return param_flags (KIND_LINEAR, d, u); }
constexpr int32_t choice() { return param_flags (KIND_CHOICE); }

} // namespace

const param_descriptor pitch_descriptors[PITCH_DESCRIPTOR_COUNT] = {
    NONE_ROW,                                                           // 0 TYPE (setter)
    { W (whammy_mode), choice(), 0, 5, 1 },
    { W (control), lin(), -1, 1, 100 },
    { W (harmony[0]), choice(), 113, 141, 1 }, { W (harmony[1]), choice(), 113, 141, 1 },
    { W (key), choice(), 0, 11, 1 }, { W (scale), choice(), 0, 17, 1 }, { W (track_mode), choice(), 0, 1, 1 },
    { W (detune[0]), lin(), -50, 50, 1 }, { W (detune[1]), lin(), -50, 50, 1 },
    { W (shift[0]), choice(), 103, 151, 1 }, { W (shift[1]), choice(), 103, 151, 1 },
    { W (level_db[0]), lin (1, 1), -80, 0, 1 }, { W (level_db[1]), lin (1, 1), -80, 0, 1 },
    { W (pan[0]), lin(), -1, 1, 50 }, { W (pan[1]), lin(), -1, 1, 50 },
    NONE_ROW, NONE_ROW,                                                 // 16, 17 VOICE DELAY (setter)
    { W (feedback[0]), lin(), 0, 1, 100 }, { W (feedback[1]), lin(), 0, 1, 100 },
    { W (pitch_track), choice(), 0, 1, 1 },
    { W (tracking), lin(), 1000, 8100, 1 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },                   // 22-26
    { W (ingain), lin(), 0, 1, 100 },
    NONE_ROW,                                                           // 28 the switch bits
    { W (crossfade), lin(), 0, 1, 100 },
    NONE_ROW, NONE_ROW,                                                 // 30, 31 SPLICE (setter)
    { W (delay_tempo[0]), choice(), 0, 29, 1 }, { W (delay_tempo[1]), choice(), 0, 29, 1 },
    { W (splice_tempo[0]), choice(), 0, 29, 1 }, { W (splice_tempo[1]), choice(), 0, 29, 1 },
    { W (feedback_type), choice(), 0, 2, 1 },
    NONE_ROW,                                                           // 37 DIRECTION (bit 1 of word 28)
    { W (hicut), param_flags (KIND_LOG, 0, 2), 2000, 20000, 1 },
    { W (glide_time), param_flags (KIND_LOG, 2), 0.001f, 1, 1000 },
    { W (master_delay), lin(), 0, 1, 100 }, { W (master_feedback), lin(), 0, 1, 100 },
    { W (master_pan), lin(), -1, 1, 100 }, { W (master_level), lin(), 0, 1, 100 },
};

namespace
{

const modulation_descriptor targets[11] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (control), MOD_LINEAR, -1, 1 }, { W (detune[0]), MOD_LINEAR, -50, 50 }, { W (detune[1]), MOD_LINEAR, -50, 50 },
    { W (ingain), MOD_LINEAR, 0, 1 }, { W (master_delay), MOD_LINEAR, 0, 1 }, { W (master_feedback), MOD_LINEAR, 0, 1 },
    { W (master_pan), MOD_LINEAR, -1, 1 }, { W (master_level), MOD_LINEAR, 0, 1 },
};

const float whammy_f[6] = { 1, -1, 2, -2, 2, 4 };
const float whammy_o[6] = { 0, 0, 0, 0, 1, 2 };

const char* division_name (int d) { return table_text (tempo_division_names, 30, d); }

void refresh_tempo (S* st)
{
    for (int v = 0; v < 2; ++v)
    {
        if (st->delay_tempo[v] != 0)
            st->delay[v] = clamp_float (tempo_division_seconds (st->delay_tempo[v]), 0.0f, 2.0f);
        if (st->splice_tempo[v] != 0)
            st->splice[v] = clamp_float (tempo_division_seconds (st->splice_tempo[v]), 0.01f, 2.0f);
    }
    param_apply_taper (&st->arp_rate, MODE_SET, tempo_division_rate (st->tempo), 1.0f, 25.0f);
}

void update_stage_gains (S* st)
{
    float v[PITCH_STAGES] = {};
    pan_shape_values (st->amp_shape, st->amp_alpha, clamp_int (st->stages, 2, PITCH_STAGES), v);
    for (int k = 0; k < PITCH_STAGES; ++k)
        st->stage_gain[k] = v[k];
}

void update_stage_pans (S* st)
{
    float v[PITCH_STAGES] = {};
    const int n = clamp_int (st->stages, 2, PITCH_STAGES);
    pan_shape_values (st->pan_shape, st->pan_alpha, n, v);
    const float s = st->pan_shape == 0 ? st->pan_alpha : 1.0f;
    for (int k = 0; k < PITCH_STAGES; ++k)
        st->stage_pan[k] = k < n ? s * 2.0f * v[k] - 1.0f : 0.0f;
}

void update_ratios (S* st)
{
    switch (st->type)
    {
        case PITCH_DETUNE:
            for (int v = 0; v < 2; ++v)
                st->ratio_minus_1[v] = (float) (std::pow (2.0, st->detune[v] / 1200.0) - 1.0);
            break;
        case PITCH_FIXED_HARM:
        case PITCH_CRYSTALS:
            // CONTROL is MASTER PITCH on these types: it scales the whole interval.
            for (int v = 0; v < 2; ++v)
                st->ratio_minus_1[v] = (float) (std::pow (2.0, st->control * (st->detune[v] / 1200.0 + (st->shift[v] - 127) / 12.0)) - 1.0);
            break;
        case PITCH_CL_WHAMMY:
        {
            const int m = clamp_int (st->whammy_mode, 0, 5);
            const double p = (st->control + 1.0) / 2.0;
            st->ratio_minus_1[0] = (float) (std::pow (2.0, p * whammy_f[m] - whammy_o[m]) - 1.0);
            break;
        }
        case PITCH_AD_WHAMMY:
        {
            const double p = (st->control + 1.0) / 2.0;
            const double start = st->shift[0] - 127, stop = st->shift[1] - 127;
            st->ratio_minus_1[0] = (float) (std::pow (2.0, start / 12.0 + (stop - start) / 12.0 * p) - 1.0);
            break;
        }
        default: break;   // the other types keep what their signal routine writes
    }
}

void update_feedback_matrix (S* st)
{
    for (int v = 0; v < 2; ++v)
    {
        switch (st->feedback_type)
        {
            case 1:  st->feedback_self[v] = st->feedback[v] * 0.5f; st->feedback_cross[v] = st->feedback[v] * 0.5f; break;
            case 2:  st->feedback_self[v] = 0.0f; st->feedback_cross[v] = st->feedback[v]; break;
            default: st->feedback_self[v] = st->feedback[v]; st->feedback_cross[v] = 0.0f; break;
        }
    }
}

void set_note_text (fx_block* block, int k)
{
    auto* st = block_state<S> (block);
    copy_param_text (44 + k, pitch_note_names[((pitch_engine_key + st->notes[k]) % 12 + 12) % 12]);
}
} // namespace

const char* pitch_type_text (int type)
{
    static char unnamed[PITCH_TYPE_MAX + 1][PARAM_TEXT_BYTES];
    if (type >= 0 && type < 10)
        return pitch_type_names[type];
    type = clamp_int (type, 0, PITCH_TYPE_MAX);
    std::snprintf (unnamed[type], PARAM_TEXT_BYTES, "TYPE %d", type);
    return unnamed[type];
}

void pitch_update_custom_notes (fx_block* block, int mode, int first)
{
    S* st = block_state<S> (block);
    const int count = clamp_int (st->custom_count, 4, 8);
    st->notes[0] = 0;
    for (int k = first < 1 ? 1 : first; k < count; ++k)
    {
        const int lower = st->notes[k - 1] + 1;
        int upper = 12 - (count - k);
        upper = upper > 12 ? 12 : upper;
        int32_t* step = &block->params[44 + k];
        int32_t value = *step;
        param_step_choice (step, &value, k == first ? mode : MODE_REFRESH, value, lower, upper);
        st->notes[k] = *step;
        set_note_text (block, k);
    }
    for (int index = 44 + count; index <= 51; ++index)
        copy_param_text (index, "");
}

static void pitch_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, pitch_defaults, PITCH_DEFAULT_COUNT);
    const int ivalue = trunc_to_int (value);
    if (index == PARAM_INDEX_TEMPO_REFRESH)
        refresh_tempo (st);
    if (index >= 0 && index < PITCH_DESCRIPTOR_COUNT)
        block_set_param_by_descriptor (block, index, pitch_descriptors, mode, value);
    modulate (block, index, targets, 11, mode, value);

    switch (index)
    {
        case 0:
            param_step_choice (&block->params[0], &st->type, mode, ivalue, 0, PITCH_TYPE_MAX);
            copy_param_text (0, pitch_type_text (st->type));
            if (st->type != PITCH_CL_WHAMMY && st->type != PITCH_AD_WHAMMY)
            {
                pitch_set_param (block, 12, MODE_REFRESH, 0.0f);
                pitch_set_param (block, 14, MODE_REFRESH, 0.0f);
            }
            st->type_bandpass.frequency = st->type == PITCH_CRYSTALS ? 750.0f : 550.0f;
            st->type_bandpass.Q = st->type == PITCH_CRYSTALS ? 0.05f : 0.035f;
            filter_update (&st->type_bandpass);
            pitch_set_param (block, 2, MODE_REFRESH, 0.0f);
            break;
        case 1: copy_param_text (1, table_text (pitch_whammy_mode_names, 6, st->whammy_mode)); break;
        case 2:
        case 203:
        {
            // MASTER PITCH / CONTROL reads as a percentage of its sweep.
            char text[PARAM_TEXT_BYTES];
            format_number_text (text, "%", 0, st->control * 100.0f);
            copy_param_text (2, text);
            break;
        }
        case 5: copy_param_text (5, table_text (pitch_key_names, 12, st->key)); break;
        case 6: copy_param_text (6, table_text (pitch_scale_names, 18, st->scale)); break;
        case 7: copy_param_text (7, st->track_mode ? "STEPPED" : "SMOOTH"); break;
        case 12: case 13: st->voice_gain[index - 12] = db_to_gain (st->level_db[index - 12]); break;
        case 16: case 17:
        {
            const int v = index - 16;
            if (st->delay_tempo[v] == 0)
                param_step_linear (&block->params[index], &st->delay[v], mode, value, 0.0f, 2.0f);
            else
                param_step_linear (&block->params[index], &st->delay[v], MODE_SET, st->delay[v], 0.0f, 2.0f);
            break;
        }
        case 20: copy_param_text (20, table_text (off_on_texts, 2, st->pitch_track)); break;
        case 30: case 31:
        {
            const int v = index - 30;
            if (st->splice_tempo[v] == 0)
                param_step_linear (&block->params[index], &st->splice[v], mode, value, 0.001f, 2.0f);
            else
                param_step_linear (&block->params[index], &st->splice[v], MODE_SET, st->splice[v], 0.001f, 2.0f);
            break;
        }
        case 32: case 33: case 34: case 35:
        {
            const int32_t division = index < 34 ? st->delay_tempo[index - 32] : st->splice_tempo[index - 34];
            copy_param_text (index, division_name (division));
            pitch_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            pitch_set_param (block, index < 34 ? 16 + (index - 32) : 30 + (index - 34), MODE_REFRESH, 0.0f);
            break;
        }
        case 36:
        {
            static const char* const names[3] = { "DUAL", "BOTH", "PING-PONG" };
            copy_param_text (36, table_text (names, 3, st->feedback_type));
            break;
        }
        case 37:
            param_step_onoff (&block->params[28], &st->direction, mode, ivalue, 1);
            copy_param_text (37, st->direction ? "REVERSE" : "FORWARD");
            break;
        case 38:
            st->hicut_filter.frequency = st->hicut;
            filter_update (&st->hicut_filter);
            break;
        case 39:
        {
            const double blocks_per_second = block_length > 0 ? (double) sample_rate / block_length : 0.0;
            const double product = st->glide_time * blocks_per_second;
            st->glide_coefficient = product > 0.0 ? (float) std::exp (-1.0 / product) : 0.0f;
            break;
        }
        case 44:
            param_step_choice (&block->params[44], &st->custom_count, mode, ivalue, 4, 8);
            pitch_update_custom_notes (block, MODE_REFRESH, 1);
            break;
        case 45: case 46: case 47: case 48: case 49: case 50: case 51:
        {
            int32_t note = 0;
            param_step_choice (&block->params[index], &note, mode, ivalue, 0, 11);
            pitch_update_custom_notes (block, MODE_REFRESH, index - 44);
            break;
        }
        case 52: case 53: param_step_choice (&block->params[index], &st->voice_scale[index - 52], mode, ivalue, 0, 31); break;
        case 54: param_step_choice (&block->params[54], &st->stages, mode, ivalue, 2, 16); break;
        case 55:
            param_step_choice (&block->params[55], &st->repeats, mode, ivalue, 1, 31);
            if (st->repeats > 30)
                copy_param_text (55, "INFINITE");
            break;
        case 56:
            param_step_choice (&block->params[56], &st->run, mode, ivalue, 0, 1);
            copy_param_text (56, table_text (off_on_texts, 2, st->run));
            break;
        case 57:
            param_step_choice (&block->params[57], &st->tempo, mode, ivalue, 1, 29);
            copy_param_text (57, division_name (st->tempo));
            pitch_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            break;
        case 74: case 76:
        {
            int32_t* shape = index == 74 ? &st->amp_shape : &st->pan_shape;
            param_step_choice (&block->params[index], shape, mode, ivalue, 0, 5);
            copy_param_text (index, table_text (pan_shape_names, 6, *shape));
            break;
        }
        case 75: param_step_linear (&block->params[75], &st->amp_alpha, mode, value, 0.0f, 1.0f); break;
        case 77: param_step_linear (&block->params[77], &st->pan_alpha, mode, value, 0.0f, 1.0f); break;
        case 78: case 79: param_step_linear (&block->params[index], &st->detune_delay[index - 78], mode, value, 0.0f, 0.254f); break;
        case 80:
        {
            static const char* const names[3] = { "GLOBAL", "LOCAL MONO", "LOCAL POLY" };
            param_step_choice (&block->params[80], &st->source, mode, ivalue, 0, 2);
            copy_param_text (80, table_text (names, 3, st->source));
            break;
        }
        case 81:
            param_step_int_clamped (&pitch_engine_key, mode, ivalue, 0, 11);
            copy_param_text (81, pitch_note_names[clamp_int (pitch_engine_key, 0, 11)]);
            pitch_update_custom_notes (block, MODE_REFRESH, 1);
            break;
        case 211:
        {
            float x = 0.0f;
            param_apply_linear (&x, mode, value, 0.0f, 1.0f);
            int32_t run = x > 0.5f ? 1 : 0;
            param_step_choice (&block->params[56], &st->run, MODE_SET, run, 0, 1);
            copy_param_text (56, table_text (off_on_texts, 2, st->run));
            break;
        }
        case PARAM_INDEX_BYPASS: param_step_onoff (&block->params[28], &block->bypassed, mode, ivalue, 0); break;
        default:
            if (index >= 58 && index <= 73)
                param_step_choice (&block->params[index], &st->stage_shift[index - 58], mode, ivalue, 103, 151);
            break;
    }

    if (index == 54 || index == 74 || index == 75)
        update_stage_gains (st);
    if (index == 54 || index == 76 || index == 77)
        update_stage_pans (st);
    update_ratios (st);
    if (index == 18 || index == 19 || index == 36)
        update_feedback_matrix (st);
    for (int v = 0; v < 2; ++v)
    {
        st->voices[v].delay_time = st->delay[v];
        st->voices[v].ratio_minus_1 = st->ratio_minus_1[v];
        st->voices[v].crossfade = st->crossfade;
        st->voices[v].direction = st->direction;
        st->voices[v].splice_time = st->splice[v];
    }
}

void pitch_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < PITCH_DEFAULT_COUNT; ++i)
        pitch_set_param (block, i, mode, pitch_defaults[i]);
}

static void pitch_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    static const int32_t initial_notes[PITCH_NOTES] = { 0, 2, 4, 5, 7, 9, 11, 12, 0, 0, 0, 0, 0 };
    for (int i = 0; i < PITCH_NOTES; ++i)
        st->notes[i] = initial_notes[i];
    // The two detector filters: low-passes at 400 Hz (left) and 200 Hz (right).
    for (auto& f : st->voice_filters)
    {
        f.type = 1;
        f.Q = 0.707f;
        f.frequency = 400.0f;
        filter_update_section (&f, 0);
        f.frequency = 200.0f;
        filter_update_section (&f, 1);
    }
    st->type_bandpass.type = 2;
    st->type_bandpass.frequency = 550.0f;
    st->type_bandpass.Q = 0.035f;
    filter_update (&st->type_bandpass);
    st->hicut_filter.type = 1;
    st->hicut_filter.Q = 0.707f;
    st->hicut_filter.frequency = 10000.0f;
    filter_update (&st->hicut_filter);
    st->fixed_bandpass.type = 2;
    st->fixed_bandpass.frequency = 30.0f;
    st->fixed_bandpass.Q = 0.35f;
    filter_update_section (&st->fixed_bandpass, 0);
    st->list = lcd_list { 0, 0, 0, 6, 80, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

// --- the filter states that run the records ------------------------------------------------

void pitch_set_param (fx_block* block, int index, int mode, float value)
{
    pitch_set_param_body (block, index, mode, value);
    auto* st = block_state<pitch_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->voice_filters, 2);
    block_kit::iir_load (st->iir + 4, &st->type_bandpass, 1);
    block_kit::iir_load (st->iir + 6, &st->hicut_filter, 1);
    block_kit::iir_load (st->iir + 8, &st->fixed_bandpass, 1);
}

static void pitch_init_state (fx_block* block)
{
    pitch_init_state_body (block);
    auto* st = block_state<pitch_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->voice_filters, 2);
    block_kit::iir_create (st->iir + 4, &st->type_bandpass, 1);
    block_kit::iir_create (st->iir + 6, &st->hicut_filter, 1);
    block_kit::iir_create (st->iir + 8, &st->fixed_bandpass, 1);
}

static void pitch_release (fx_block* block)
{
    block_kit::iir_free (block_state<pitch_block_state> (block)->iir, 5);
}

const block_type_ops pitch_ops = {
    pitch_set_param, pitch_load_defaults, pitch_edit_page, nullptr, pitch_init_state,
    nullptr, nullptr, pitch_release, nullptr,
};
