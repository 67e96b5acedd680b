#include "engine/blocks/multidelay.h"
#include "engine/blocks/block_kit.h"

#include <cstdio>

using namespace block_kit;

multidelay_tap_capture multidelay_capture;

const char* const multidelay_mode_names[9] = {
    "QUAD-TAP", "PLEX DELAY", "PLEX DETUNE", "PLEX SHIFT", "BAND DELAY", "QUAD-SERIES", "TEN-TAP DLY", "RHYTHM TAP", "DIFFUSOR" };

const float multidelay_defaults[MULTIDELAY_DEFAULT_COUNT] = {
    0.3f, 0.5f, 0.7f, 0.9f,            // 0-3 TIME
    3, 6, 9, 8,                        // 4-7 TEMPO
    1, 1, 1, 1,                        // 8-11 LEVEL
    0.1f, 0.1f, 0.1f, 0.1f,            // 12-15 FEEDBACK
    -0.5f, 0.5f, -1, 1,                // 16-19 PAN
    0.5f, 0.5f, 0.5f, 0.5f,            // 20-23 LFO RATE
    0, 0, 0, 0,                        // 24-27 LFO TEMPO
    0.25f, 0, 0, 0, 0,                 // 28-32 common group
    1, 0, 0,                           // 33 INGAIN, 34 bypass slot, 35 TYPE
    5, 1, -80, 0.5f, 1, 1, 1,          // 36-42
    1, 0.1f, 1, 1, 1,                  // 43-47
    4, 2, -2, -4,                      // 48-51 DETUNE
    127, 127, 127, 127,                // 52-55 SHIFT
    500, 500, 500, 500,                // 56-59 FREQ
    0.1f, 0.1f, 0.1f, 0.1f,            // 60-63 Q
    1, 0, 1, 0, 0,                     // 64-68
    0, 0, 0, 0,                        // 69-72 LFO DEPTH
    1, 3, 0, 0,                        // 73 LFO 1 AS MSTR, 74 FDBK SEND, 75 FDBK RET, 76 MONO | STEREO
    0.5f, 0, 0, 0,                     // 77-78 DELAY TIME, 79, 80 QUANTIZE
    0.5f, 0, 6, 0, 0, 1, 0, 0,         // 81-88
    20, 20000, 1, 0,                   // 89-92
    0.4f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0,      // 93-102 TAP1-5 TIME
    0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0,      // 103-112 TAP6-10 TIME
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,      // 113-122 TAP LEVEL
    120, 0, 0, 0,                      // 123 tap tempo, 124, 125 DUCKER REL TIME, 126 DIFF TIME
};

namespace
{
using S = multidelay_block_state;

constexpr int32_t lin (int decimals = 2) { return param_flags (KIND_LINEAR, decimals); }
constexpr int32_t logk (int decimals = 2) { return param_flags (KIND_LOG, decimals); }
constexpr int32_t choice() { return param_flags (KIND_CHOICE); }

#define W(member) FX_STATE_WORD (S, member)
#define NONE_ROW { 0, 0, 0.0f, 0.0f, 0.0f }

} // namespace

const param_descriptor multidelay_descriptors[MULTIDELAY_DESCRIPTOR_COUNT] = {
    NONE_ROW, NONE_ROW, NONE_ROW, NONE_ROW,                                               // 0-3 TIME (own)
    { W (tempo[0]), choice(), 0, 29, 1 }, { W (tempo[1]), choice(), 0, 29, 1 },
    { W (tempo[2]), choice(), 0, 29, 1 }, { W (tempo[3]), choice(), 0, 29, 1 },           // 4-7
    { W (level[0]), lin(), 0, 1, 100 }, { W (level[1]), lin(), 0, 1, 100 },
    { W (level[2]), lin(), 0, 1, 100 }, { W (level[3]), lin(), 0, 1, 100 },               // 8-11
    { W (feedback[0]), lin(), 0, 1, 100 }, { W (feedback[1]), lin(), 0, 1, 100 },
    { W (feedback[2]), lin(), 0, 1, 100 }, { W (feedback[3]), lin(), 0, 1, 100 },         // 12-15
    { W (pan[0]), lin(), -1, 1, 50 }, { W (pan[1]), lin(), -1, 1, 50 },
    { W (pan[2]), lin(), -1, 1, 50 }, { W (pan[3]), lin(), -1, 1, 50 },                   // 16-19
    NONE_ROW, NONE_ROW, NONE_ROW, NONE_ROW,                                               // 20-23 LFO RATE (own)
    { W (lfo_tempo[0]), choice(), 0, 29, 1 }, { W (lfo_tempo[1]), choice(), 0, 29, 1 },
    { W (lfo_tempo[2]), choice(), 0, 29, 1 }, { W (lfo_tempo[3]), choice(), 0, 29, 1 },   // 24-27
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },                                     // 28-32
    { W (ingain), lin(), 0, 1, 100 },                                                     // 33
    NONE_ROW,                                                                             // 34 bypass slot
    { W (type), choice(), 0, 8, 1 },                                                      // 35
    { W (decay_time), lin(), 0.01f, 60, 1 }, { W (diffusion), lin(), 0, 1, 100 },
    { W (ducker_thresh), lin(), -80, 0, 1 }, { W (crossfade), lin(), 0, 1, 100 },
    { W (master_time), lin(), 0, 1, 100 }, { W (master_level), lin(), 0, 1, 100 },
    { W (master_pan), lin(), -1, 1, 100 },                                                // 36-42
    { W (master_freq), logk(), 0.3162f, 3.162f, 1 }, { W (master_q), logk(), 0.1f, 10, 1 },
    { W (master_feedback), lin(), 0, 1, 100 },
    { W (master_pitch), lin(), -1.27f, 1.27f, 100 }, { W (master_detune), lin(), -1.27f, 1.27f, 100 }, // 43-47
    { W (detune[0]), lin(), -50, 50, 1 }, { W (detune[1]), lin(), -50, 50, 1 },
    { W (detune[2]), lin(), -50, 50, 1 }, { W (detune[3]), lin(), -50, 50, 1 },           // 48-51
    { W (shift[0]), choice(), 103, 151, 1 }, { W (shift[1]), choice(), 103, 151, 1 },
    { W (shift[2]), choice(), 103, 151, 1 }, { W (shift[3]), choice(), 103, 151, 1 },     // 52-55
    { W (freq[0]), logk (0), 100, 10000, 1 }, { W (freq[1]), logk (0), 100, 10000, 1 },
    { W (freq[2]), logk (0), 100, 10000, 1 }, { W (freq[3]), logk (0), 100, 10000, 1 },   // 56-59
    { W (q[0]), logk(), 0.1f, 10, 1 }, { W (q[1]), logk(), 0.1f, 10, 1 },
    { W (q[2]), logk(), 0.1f, 10, 1 }, { W (q[3]), logk(), 0.1f, 10, 1 },                 // 60-63
    { W (master_rate), lin(), 0, 1, 100 }, { W (ducker_atten), lin(), 0, 80, 1 },
    { W (master_depth), lin(), 0, 1, 100 }, { W (direction), choice(), 0, 1, 1 },
    { W (spare68), choice(), 0, 1, 1 },                                                   // 64-68
    { W (lfo_depth[0]), lin(), 0, 1, 100 }, { W (lfo_depth[1]), lin(), 0, 1, 100 },
    { W (lfo_depth[2]), lin(), 0, 1, 100 }, { W (lfo_depth[3]), lin(), 0, 1, 100 },       // 69-72
    { W (lfo1_as_master), choice(), 0, 1, 1 },                                            // 73
    NONE_ROW, NONE_ROW,                                                                   // 74, 75 (own)
    { W (stereo), choice(), 0, 1, 1 },                                                    // 76
    NONE_ROW, NONE_ROW,                                                                   // 77, 78 DELAY TIME (own, fine)
    { W (spare79), choice(), 0, 29, 1 }, { W (quantize), choice(), 0, 29, 1 },            // 79, 80
    { W (decay), lin(), 0, 1, 100 }, { W (spare82), choice(), 0, 1, 1 },
    { W (tap_count), choice(), 1, 10, 1 }, { W (shuffle), lin(), 0, 0.5f, 100 },
    { W (delay_tempo), choice(), 0, 29, 1 }, { W (spread), lin(), 0, 1, 100 },
    { W (pan_shape), choice(), 0, 5, 1 }, { W (pan_alpha), lin(), 0, 1, 100 },             // 81-88
    { W (low_cut), logk (0), 20, 2000, 1 }, { W (high_cut), logk (0), 200, 20000, 1 },
    { W (ratio), lin(), 0, 1, 100 }, { W (series_feedback), lin(), 0, 1, 100 },           // 89-92
};

namespace
{

const modulation_descriptor targets[14] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (ingain), MOD_LINEAR, 0, 1 }, { W (master_time), MOD_LINEAR, 0, 1 },
    { W (master_level), MOD_LINEAR, 0, 1 }, { W (master_pan), MOD_LINEAR, -1, 1 },
    { W (master_freq), MOD_TAPER, 0.3162f, 3.162f }, { W (master_q), MOD_TAPER, 0.1f, 10 },
    { W (master_feedback), MOD_LINEAR, 0, 1 }, { W (master_pitch), MOD_LINEAR, -1.27f, 1.27f },
    { W (master_detune), MOD_LINEAR, -1.27f, 1.27f }, { W (master_rate), MOD_LINEAR, 0, 1 },
    { W (master_depth), MOD_LINEAR, 0, 1 },
};

enum recompute_flags
{
    TAP_TIMES = 1, TAP_PANS = 2, TAP_TEXTS = 4, VOICE_DIRECTIONS = 8, VOICE_FILTERS = 16,
    VOICE_GAINS = 32, VOICE_TIMES = 64, PITCH = 128, LFO_RATES = 256,
};

enum { FIRST_TAP_TIME = 93, FIRST_TAP_LEVEL = 113, TAP_TEMPO_INDEX = 123, TAP_CAPTURE_INDEX = 127 };

const char* division_name (int division)
{
    return table_text (tempo_division_names, 30, division);
}

int safe_tempo()
{
    return engine_tempo_bpm > 0 ? engine_tempo_bpm : 120;
}

void limit_feedback (fx_block* block, S* st, int voice)
{
    const float sum = st->feedback[0] + st->feedback[1] + st->feedback[2] + st->feedback[3];
    if (sum <= 1.0f)
        return;
    // The lowered value lands on the step grid once; the sum is held at (or just under) 1.
    param_step_linear (&block->params[12 + voice], &st->feedback[voice], MODE_SET, st->feedback[voice] - (sum - 1.0f), 0.0f, 1.0f);
}

void set_ten_tap_times (fx_block* block, S* st)
{
    const float limit = multidelay_max_tap_time (block);
    for (int k = 0; k < MULTIDELAY_TAPS; ++k)
    {
        float t = 0.0f;
        if (k < st->tap_count)
            t = (k % 2 == 0) ? st->delay_time * (1.0f + st->shuffle) : st->delay_time;
        st->taps[k].time = t > limit ? limit : t;
    }
}

void update_tap_pans (S* st)
{
    int last = -1;
    for (int k = 0; k < MULTIDELAY_TAPS; ++k)
        if (st->taps[k].active)
            last = k;
    const int n = last + 1;
    if (n <= 0)
        return;
    float v[MULTIDELAY_TAPS] = {};
    pan_shape_values (st->pan_shape, st->pan_alpha, n, v);
    const float w = st->pan_shape != 0 ? 1.0f : st->pan_alpha;
    for (int k = 0; k < n; ++k)
        st->taps[k].pan = 2.0f * v[k] * w - 1.0f;
}

void update_tap_texts (S* st)
{
    for (int k = 0; k < MULTIDELAY_TAPS; ++k)
    {
        char text[PARAM_TEXT_BYTES] = "OFF";
        const float t = st->taps[k].time;
        if (st->type == MULTIDELAY_RHYTHM_TAP && st->quantize != 0)
        {
            const float d = tempo_division_seconds_at (st->quantize, st->tap_tempo);
            const int count = d > 0.0f ? (int) std::floor ((t + d / 2.0f) / d) : 0;
            if (count != 0)
                format_number_text (text, "div", 0, (float) count);
        }
        else if (t != 0.0f)
            format_number_text (text, "ms", 0, t * 1000.0f);
        copy_param_text (FIRST_TAP_TIME + 2 * k, text);
    }
}

void update_voice_filters (S* st)
{
    for (int i = 0; i < MULTIDELAY_VOICES; ++i)
    {
        float f = st->freq[i] * st->master_freq;
        f = f > 20000.0f ? 20000.0f : f;
        biquad_coefficients c {};
        biquad_bandpass (&c, st->q[i] * st->master_q, f);
        biquad_store (&st->voice_filters[i / 2], &c, i % 2);
    }
}

void update_voice_gains (S* st)
{
    for (int i = 0; i < MULTIDELAY_VOICES; ++i)
    {
        float g = 1.0f;
        if (st->type == MULTIDELAY_QUAD_TAP || st->type == MULTIDELAY_BAND_DELAY)
        {
            const float root = std::sqrt (st->q[i] * st->master_q);
            g = root > 1.0f ? root : 1.0f;
        }
        const float level = st->level[i] * st->master_level * g;
        const float pan = st->pan[i] * st->master_pan;
        st->left_gain[i] = level * (1.0f + std::fmin (-pan, 0.0f));
        st->right_gain[i] = level * (1.0f + std::fmin (pan, 0.0f));
    }
}

void update_voice_times (S* st)
{
    for (int i = 0; i < MULTIDELAY_VOICES; ++i)
    {
        multidelay_voice& v = st->voices[i];
        const float t = st->time[i];
        float x;
        if (st->type == MULTIDELAY_PLEX_DETUNE)
        {
            const float c = std::fmax (st->crossfade * 0.05f, 0.001f);
            v.delay_time = c;
            v.shortest_delay = std::fmax (0.0f, t - c / 2.0f);
            v.crossfade = 0.0f;
            x = t;
        }
        else
        {
            v.crossfade = st->crossfade;
            v.delay_time = t;
            v.shortest_delay = sample_rate > 0.0f ? (float) block_length / sample_rate : 0.0f;
            x = t / 2.0f;
        }
        st->voice_feedback[i] = st->decay_time > 0.0f ? (float) std::pow (10.0, -3.0 * x / st->decay_time) : 0.0f;
    }
}

void update_pitch (S* st, int call_mode)
{
    for (int i = 0; i < MULTIDELAY_VOICES; ++i)
    {
        multidelay_voice& v = st->voices[i];
        if (st->type == MULTIDELAY_PLEX_SHIFT)
        {
            const double octaves = ((st->shift[i] - 127) / 12.0 + st->detune[i] / 1200.0 * st->master_detune) * st->master_pitch;
            v.ratio_minus_1 = (float) (std::pow (2.0, octaves) - 1.0);
            if (call_mode != MODE_TAPERED_SET)
                v.phase = 0.0f;
        }
        else if (st->type == MULTIDELAY_PLEX_DETUNE)
            v.ratio_minus_1 = (float) (std::pow (2.0, st->detune[i] * st->master_detune / 1200.0) - 1.0);
    }
}

void set_delay_time (fx_block* block, S* st, int mode, float value)
{
    int32_t* words = &block->params[77];
    if (st->delay_tempo != 0)
        param_step_fine (words, &st->delay_time, MODE_SET, st->delay_time, 0.01f, 10.0f, 0.001f);
    else
    {
        param_step_fine (words, &st->delay_time, mode, value, 0.01f, 10.0f, 0.001f);
        const float limit = multidelay_max_tap_time (block);
        param_step_fine (words, &st->delay_time, MODE_SET, st->delay_time > limit ? limit : st->delay_time,
                         0.01f, 10.0f, 0.001f);
    }
}

void tempo_change (S* st)
{
    for (int i = 0; i < 4; ++i)
    {
        if (st->tempo[i] != 0)
            st->time[i] = clamp_float (tempo_division_seconds (st->tempo[i]), 0.01f, 2.4f);
        if (st->lfo_tempo[i] != 0)
            st->lfos[i].effective_rate = clamp_float (tempo_division_rate (st->lfo_tempo[i]), 0.098f, 10.0f);
    }
}
} // namespace

float tempo_division_seconds_at (int division, int tempo)
{
    if (division <= 0 || division > 29)
        return 0.0f;
    return tempo_division_table[division - 1] * 60.0f / (float) (tempo > 30 ? tempo : 30);
}

float multidelay_max_tap_time (fx_block* block)
{
    S* st = block_state<S> (block);
    const int taps = st->tap_count > 0 ? st->tap_count : 1;
    return 10.0f / ((st->stereo ? 2.0f : 1.0f) * (float) taps);
}

void multidelay_update_tap_times (fx_block* block)
{
    S* st = block_state<S> (block);
    float sum = 0.0f;
    const bool quantised = st->type == MULTIDELAY_RHYTHM_TAP && st->quantize != 0;
    const float d = quantised ? tempo_division_seconds_at (st->quantize, st->tap_tempo) : 0.0f;
    for (auto& tap : st->taps)
    {
        if (quantised)
        {
            const float q = d > 0.0f ? d * std::floor ((tap.time + d / 2.0f) / d) : 0.0f;
            sum += q;
            const float scale = (float) (st->tap_tempo > 30 ? st->tap_tempo : 30) / (float) safe_tempo();
            tap.cumulative = scale * sum;
            tap.active = q != 0.0f;
        }
        else
        {
            sum += tap.time;
            tap.cumulative = sum;
            tap.active = tap.time != 0.0f;
        }
        if (tap.cumulative > 10.0f)
        {
            tap.cumulative = 10.0f;
            tap.active = 0;
        }
    }
}

void multidelay_update_tap_delays (fx_block* block)
{
    S* st = block_state<S> (block);
    const float r = st->type == MULTIDELAY_TEN_TAP ? st->ratio : 1.0f;
    for (auto& tap : st->taps)
    {
        tap.left_delay = (int32_t) (tap.cumulative * sample_rate);
        tap.right_delay = (int32_t) (tap.cumulative * sample_rate * r);
    }
}

void multidelay_update_tap_gains (fx_block* block)
{
    S* st = block_state<S> (block);
    float t = 0.01f;
    for (const auto& tap : st->taps)
        if (tap.active)
            t = tap.cumulative > 0.01f ? tap.cumulative : 0.01f;
    for (auto& tap : st->taps)
        tap.gain = (float) std::pow (10.0, -3.0 * st->decay * tap.cumulative / t) * tap.level_gain;
}

static void multidelay_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, multidelay_defaults, MULTIDELAY_DEFAULT_COUNT);
    const bool fine_word = index == 77 || index == 78 || (index >= FIRST_TAP_TIME && index < FIRST_TAP_LEVEL);
    if (fine_word && fine_raw_word (block, index, mode, value))
    {
        const int first = index <= 78 ? 77 : FIRST_TAP_TIME + ((index - FIRST_TAP_TIME) & ~1);
        multidelay_set_param (block, first, MODE_REFRESH, 0.0f);
        return;
    }
    if (index >= 0 && index < MULTIDELAY_DESCRIPTOR_COUNT)
        block_set_param_by_descriptor (block, index, multidelay_descriptors, mode, value);
    modulate (block, index, targets, 14, mode, value);

    int flags = 0;
    if (index >= 0 && index <= 3)
    {
        const int i = index;
        if (st->tempo[i] != 0)
            param_step_linear (&block->params[i], &st->time[i], MODE_SET, st->time[i], 0.01f, 2.0f);
        else
            param_step_linear (&block->params[i], &st->time[i], mode, value, 0.01f, 2.0f);
        st->time[i] = st->time[i] > 2.0f ? 2.0f : st->time[i];
        flags |= VOICE_TIMES;
    }
    else if (index >= 4 && index <= 7)
    {
        copy_param_text (index, division_name (st->tempo[index - 4]));
        multidelay_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
        multidelay_set_param (block, index - 4, MODE_REFRESH, 0.0f);
    }
    else if ((index >= 8 && index <= 19) || index == 41 || index == 42 || index == 205 || index == 206)
    {
        if (index >= 12 && index <= 15 && st->type == MULTIDELAY_QUAD_TAP)
            limit_feedback (block, st, index - 12);
        flags |= VOICE_GAINS;
    }
    else if (index >= 20 && index <= 23)
    {
        const int i = index - 20;
        multidelay_lfo& lfo = st->lfos[i];
        if (st->lfo_tempo[i] != 0)
            param_step_log (&block->params[index], &lfo.effective_rate, MODE_SET, lfo.effective_rate, 0.098f, 10.0f);
        else
            param_step_log (&block->params[index], &lfo.effective_rate, mode, value, 0.098f, 10.0f);
        lfo.synced = block->params[index] == 0;
        lfo.tempo = st->lfo_tempo[i];
        if (lfo.synced)
            copy_param_text (index, "LFO1 SYNC");
        flags |= LFO_RATES;
    }
    else if (index >= 24 && index <= 27)
    {
        copy_param_text (index, division_name (st->lfo_tempo[index - 24]));
        multidelay_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
        multidelay_set_param (block, index - 4, MODE_REFRESH, 0.0f);
    }
    else switch (index)
    {
        case 35:
            copy_param_text (35, table_text (multidelay_mode_names, 9, st->type));
            st->busy = 1;
            if (st->type == MULTIDELAY_QUAD_TAP && mode != MODE_REFRESH)
                for (int i = 0; i < 4; ++i)
                    param_step_linear (&block->params[12 + i], &st->feedback[i], MODE_SET, multidelay_defaults[12 + i], 0.0f, 1.0f);
            block->cpu_percent = (st->type == MULTIDELAY_PLEX_DETUNE || st->type == MULTIDELAY_PLEX_SHIFT) ? 8.0f : 5.0f;
            if (st->type >= MULTIDELAY_TEN_TAP && mode != MODE_REFRESH)
                flags |= TAP_TIMES;
            else
                flags |= VOICE_FILTERS | VOICE_GAINS | VOICE_DIRECTIONS | VOICE_TIMES | PITCH;
            break;
        case 36: case 39: flags |= VOICE_TIMES; break;
        case 37: st->diffuser_amount = st->diffusion; break;
        case 43: case 44: case 207: case 208:
        case 56: case 57: case 58: case 59: case 60: case 61: case 62: case 63:
            flags |= VOICE_FILTERS;
            break;
        case 214: case 215: case 216: case 217:
            param_apply_taper (&st->freq[index - 214], mode, value, 100.0f, 10000.0f);
            flags |= VOICE_FILTERS;
            break;
        case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
        case 210: case 211: case 212:
            flags |= PITCH;
            break;
        case 67:
            copy_param_text (67, st->direction ? "REVERSE" : "FORWARD");
            flags |= VOICE_DIRECTIONS;
            break;
        case 73: copy_param_text (73, table_text (off_on_texts, 2, st->lfo1_as_master)); break;
        case 74: param_step_choice (&block->params[74], &st->fdbk_send, mode, trunc_to_int (value), st->fdbk_ret, 3); break;
        case 75: param_step_choice (&block->params[75], &st->fdbk_ret, mode, trunc_to_int (value), 0, st->fdbk_send); break;
        case 76:
            multidelay_setup_memory (block);
            copy_param_text (76, st->stereo ? "STEREO" : "MONO");
            multidelay_set_param (block, 77, MODE_REFRESH, 0.0f);
            break;
        case 77:
            set_delay_time (block, st, mode, value);
            flags |= TAP_TIMES;
            break;
        case 80:
            copy_param_text (80, division_name (st->quantize));
            flags |= TAP_TIMES | TAP_TEXTS;
            break;
        case 81: multidelay_update_tap_gains (block); break;
        case 83:
            multidelay_set_param (block, 77, MODE_REFRESH, 0.0f);
            flags |= TAP_TIMES | TAP_PANS;
            break;
        case 84: flags |= TAP_TIMES; break;
        case 85:
            copy_param_text (85, division_name (st->delay_tempo));
            multidelay_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            multidelay_set_param (block, 77, MODE_REFRESH, 0.0f);
            break;
        case 86: case 88: flags |= TAP_PANS; break;
        case 87:
            copy_param_text (87, table_text (pan_shape_names, 6, st->pan_shape));
            flags |= TAP_PANS;
            break;
        case 91: flags |= TAP_TIMES | TAP_PANS; break;
        case 89: case 90:
            if (st->low_cut > st->high_cut - 100.0f)
                st->low_cut = st->high_cut - 100.0f;
            for (auto& f : st->tap_filters)
                filter_set_bandpass_edges (&f, st->low_cut, st->high_cut);
            break;
        case 123:
            param_step_choice (&block->params[123], &st->tap_tempo, mode,
                               mode == MODE_SET ? engine_tempo_bpm : trunc_to_int (value), 30, 250);
            break;
        case 125:
            param_step_linear (&block->params[125], &st->ducker_release_time, mode, value, 0.001f, 1.0f);
            st->release_coefficient = time_coefficient (st->ducker_release_time);
            break;
        case 126: param_step_linear (&block->params[126], &st->diffuser_time, mode, value, 0.0f, 1.0f); break;
        case TAP_CAPTURE_INDEX:
            param_step_int_clamped (&multidelay_capture.enabled, mode, trunc_to_int (value), 0, 1);
            copy_param_text (TAP_CAPTURE_INDEX, multidelay_capture.enabled ? "<TAP ENTER>" : "<DONE>");
            if (multidelay_capture.enabled == 0)
                multidelay_capture.count = 0;
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            tempo_change (st);
            if (st->delay_tempo != 0)
            {
                st->delay_time = clamp_float (tempo_division_seconds (st->delay_tempo), 0.01f, 10.0f);
                flags |= TAP_TIMES;
            }
            multidelay_update_tap_times (block);
            multidelay_update_tap_delays (block);
            break;
        case PARAM_INDEX_BYPASS:
            param_step_toggle (&block->params[34], &block->bypassed, mode, trunc_to_int (value));
            break;
        default:
            if (index >= FIRST_TAP_TIME && index < FIRST_TAP_LEVEL && (index - FIRST_TAP_TIME) % 2 == 0)
            {
                multidelay_tap& tap = st->taps[(index - FIRST_TAP_TIME) / 2];
                int32_t* words = &block->params[index];
                if (st->type == MULTIDELAY_RHYTHM_TAP && st->quantize != 0 && (mode == MODE_STEP_UP || mode == MODE_STEP_DOWN))
                {
                    const float d = tempo_division_seconds (st->quantize);
                    param_step_fine (words, &tap.time, MODE_SET, tap.time + (mode == MODE_STEP_UP ? d : -d), 0.0f, 10.0f, 0.001f);
                }
                else
                    param_step_fine (words, &tap.time, mode, value, 0.0f, 10.0f, 0.001f);
                multidelay_update_tap_times (block);
                multidelay_update_tap_delays (block);
                multidelay_update_tap_gains (block);
                flags |= TAP_TEXTS | TAP_PANS;
            }
            else if (index >= FIRST_TAP_LEVEL && index < TAP_TEMPO_INDEX)
            {
                const int k = index - FIRST_TAP_LEVEL;
                param_step_linear (&block->params[index], &st->tap_level_db[k], mode, value, -50.0f, 13.5f);
                st->taps[k].level_gain = db_to_gain (st->tap_level_db[k]);
                multidelay_update_tap_gains (block);
            }
            break;
    }

    if (flags & TAP_TIMES)
    {
        if (st->type == MULTIDELAY_TEN_TAP)
            set_ten_tap_times (block, st);
        if (st->type == MULTIDELAY_TEN_TAP || st->type == MULTIDELAY_RHYTHM_TAP)
        {
            multidelay_update_tap_times (block);
            multidelay_update_tap_delays (block);
            multidelay_update_tap_gains (block);
        }
    }
    if (flags & TAP_PANS)
        update_tap_pans (st);
    if (flags & TAP_TEXTS)
        update_tap_texts (st);
    if (flags & VOICE_DIRECTIONS)
        for (auto& v : st->voices)
            v.direction = st->type == MULTIDELAY_PLEX_DETUNE ? 0 : st->direction;
    if (flags & VOICE_FILTERS)
    {
        update_voice_filters (st);
        flags |= VOICE_GAINS;
    }
    if (flags & VOICE_GAINS)
        update_voice_gains (st);
    if (flags & VOICE_TIMES)
        update_voice_times (st);
    if (flags & PITCH)
        update_pitch (st, mode);
    if (flags & LFO_RATES)
        for (auto& lfo : st->lfos)
            lfo.rate = lfo.effective_rate * st->master_rate;
    st->busy = 0;
}

void multidelay_load_defaults (fx_block* block, int mode)
{
    multidelay_set_param (block, 35, mode, 0.0f);
    for (int i = 0; i < MULTIDELAY_DEFAULT_COUNT; ++i)
        multidelay_set_param (block, i, mode, multidelay_defaults[i]);
}

static void multidelay_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    for (auto& f : st->voice_filters)
        f.type = 2;
    for (auto& f : st->tap_filters)
        f.type = 2;
    st->list = lcd_list { 0, 0, 0, 6, 80, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

// --- the delay memory ------------------------------------------------------------------------

namespace
{
int layout_length (float rate, int stereo)
{
    return (int32_t) (rate * (stereo ? 5.01f : 10.01f));
}

void release_memory (S* st)
{
    dsp_free (st->memory);
    st->memory = nullptr;
    st->memory_capacity = 0;
    st->lines[0] = delay_line {};
    st->lines[1] = delay_line {};
}

// Frees the memory and allocates room for either layout at the current rate, then lays it out.
void allocate_memory (fx_block* block)
{
    S* st = block_state<S> (block);
    release_memory (st);
    const int samples = multidelay_memory_samples (sample_rate);
    st->memory = dsp_malloc_float (samples);
    st->memory_capacity = st->memory != nullptr ? samples : 0;
    multidelay_setup_memory (block);
}
} // namespace

int multidelay_memory_samples (float rate)
{
    if (! (rate > 0.0f))
        return 0;
    const int mono = layout_length (rate, 0), stereo = 2 * layout_length (rate, 1);
    return mono > stereo ? mono : stereo;
}

void multidelay_setup_memory (fx_block* block)
{
    S* st = block_state<S> (block);
    st->line_count = st->stereo ? 2 : 1;
    st->line_length = layout_length (sample_rate, st->stereo);
    if (st->line_length < 0)
        st->line_length = 0;
    // A rate changed without a new preparation: the lines shrink to the memory there is.
    if ((long long) st->line_count * st->line_length > st->memory_capacity)
        st->line_length = st->memory_capacity / st->line_count;
    for (int k = 0; k < 2; ++k)
    {
        if (k < st->line_count && st->memory != nullptr && st->line_length > 0)
            delay_line_register (block, &st->lines[k], st->memory + (size_t) k * (size_t) st->line_length, st->line_length);
        else
            st->lines[k] = delay_line {};
    }
}

// --- the filter states that run the records ------------------------------------------------

void multidelay_set_param (fx_block* block, int index, int mode, float value)
{
    multidelay_set_param_body (block, index, mode, value);
    auto* st = block_state<multidelay_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->voice_filters, 2);
    block_kit::iir_load (st->iir + 4, st->tap_filters, 10);
}

static void multidelay_init_state (fx_block* block)
{
    multidelay_init_state_body (block);
    auto* st = block_state<multidelay_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->voice_filters, 2);
    block_kit::iir_create (st->iir + 4, st->tap_filters, 10);
    allocate_memory (block);
}

// A new rate needs memory of another size; the lines are registered again either way.
static void multidelay_prepare (fx_block* block)
{
    allocate_memory (block);
}

static void multidelay_release (fx_block* block)
{
    auto* st = block_state<multidelay_block_state> (block);
    block_kit::iir_free (st->iir, 12);
    release_memory (st);
}

const block_type_ops multidelay_ops = {
    multidelay_set_param, multidelay_load_defaults, multidelay_edit_page, nullptr, multidelay_init_state,
    nullptr, multidelay_prepare, multidelay_release, nullptr,
};
