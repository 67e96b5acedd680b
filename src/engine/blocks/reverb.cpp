#include "engine/blocks/reverb.h"

#include <cmath>
#include <new>

namespace
{
#define W(member) FX_STATE_WORD (reverb_state, member)
} // namespace

const reverb_type_record reverb_type_table[REVERB_TYPE_COUNT] = {
    //                          TIME  SIZE  HICUT   LOCUT WALL COLOR EARLY REVERB TAIL  PRE   DENS INDIF DIFT SPR TONE
    { "SM ROOM",      1, { 1.5f,  0.25f, 10000.0f, 20.0f, 1.0f, 0.25f, -14.0f, -3.0f, 0.02f, 0.02f, 6.0f, 0.7f,  0.4f, 3.0f, 0.0f } },
    { "MD ROOM",      1, { 2.2f,  0.35f, 9000.0f,  20.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.03f, 0.03f, 6.0f, 0.7f,  0.5f, 3.0f, 0.0f } },
    { "LG ROOM",      1, { 3.25f, 0.5f,  8000.0f,  20.0f, 1.0f, 0.25f, -14.0f, -1.0f, 0.04f, 0.04f, 6.0f, 0.7f,  0.6f, 3.0f, 0.0f } },
    { "SM HALL",      2, { 1.75f, 0.25f, 10000.0f, 20.0f, 1.0f, 0.2f,  -14.0f, -2.0f, 0.02f, 0.02f, 6.0f, 0.7f,  0.4f, 3.0f, 0.0f } },
    { "MD HALL",      2, { 2.5f,  0.45f, 10000.0f, 20.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.03f, 0.03f, 6.0f, 0.7f,  0.5f, 3.0f, 0.0f } },
    { "LG HALL",      2, { 3.5f,  0.6f,  9500.0f,  20.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.04f, 0.04f, 6.0f, 0.7f,  0.6f, 3.0f, 0.0f } },
    { "SM CHAMBER",   3, { 1.5f,  0.25f, 5000.0f,  40.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.04f, 0.02f, 6.0f, 0.7f,  0.4f, 3.0f, 0.0f } },
    { "MD CHAMBER",   3, { 2.2f,  0.35f, 6000.0f,  20.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.04f, 0.03f, 6.0f, 0.7f,  0.5f, 3.0f, 0.0f } },
    { "LG CHAMBER",   3, { 3.5f,  0.5f,  6000.0f,  20.0f, 1.0f, 0.2f,  -14.0f, -3.0f, 0.05f, 0.04f, 6.0f, 0.7f,  0.6f, 3.0f, 0.0f } },
    { "SM PLATE",     4, { 1.75f, 0.25f, 10000.0f, 20.0f, 1.0f, 0.25f, -40.0f, -3.0f, 0.0f,  0.02f, 6.0f, 0.9f,  0.4f, 3.0f, 0.0f } },
    { "MD PLATE",     4, { 2.25f, 0.35f, 10000.0f, 20.0f, 1.0f, 0.25f, -40.0f, -3.0f, 0.0f,  0.03f, 6.0f, 0.9f,  0.5f, 3.0f, 0.0f } },
    { "LG PLATE",     4, { 3.0f,  0.5f,  10000.0f, 60.0f, 1.0f, 0.35f, -40.0f, -3.0f, 0.0f,  0.04f, 6.0f, 0.9f,  0.6f, 3.0f, 0.0f } },
    { "SM CATHEDRAL", 1, { 2.5f,  0.25f, 10000.0f, 20.0f, 1.0f, 0.4f,  -14.0f, -3.0f, 0.03f, 0.02f, 6.0f, 0.7f,  0.4f, 3.0f, 0.0f } },
    { "MD CATHEDRAL", 1, { 3.5f,  0.35f, 9000.0f,  20.0f, 1.0f, 0.4f,  -14.0f, -3.0f, 0.06f, 0.03f, 7.0f, 0.7f,  0.5f, 3.0f, 0.0f } },
    { "LG CATHEDRAL", 1, { 4.5f,  0.5f,  8000.0f,  20.0f, 1.0f, 0.4f,  -14.0f, -1.0f, 0.06f, 0.04f, 7.0f, 0.7f,  0.6f, 3.0f, 0.0f } },
    { "SM SPRING",    5, { 2.0f,  0.38f, 6000.0f,  20.0f, 0.0f, 0.4f,  -40.0f, -3.0f, 0.0f,  0.0f,  0.0f, 0.75f, 0.4f, 2.0f, 3.0f } },
    { "MD SPRING",    5, { 2.75f, 0.38f, 5500.0f,  20.0f, 0.0f, 0.35f, -40.0f, -3.0f, 0.0f,  0.0f,  0.0f, 0.5f,  0.4f, 3.0f, 3.0f } },
    { "LG SPRING",    5, { 3.5f,  0.4f,  5000.0f,  20.0f, 0.0f, 0.3f,  -40.0f, -3.0f, 0.0f,  0.0f,  0.0f, 0.5f,  0.5f, 4.0f, 3.0f } },
};

// TIME, SIZE, HI CUT, LO CUT, WALL DIFF., COLOR, EARLY LVL, REVERB LVL, TAIL DLY, PRE DLY,
// ECHO DENS., INPUT DIFF., DIFF. TIME, SPRINGS, SPRING TONE.
const int reverb_type_value_params[REVERB_TYPE_PRESET_VALUES] = { 1, 5, 2, 10, 4, 3, 7, 8, 6, 9, 19, 20, 21, 23, 24 };

const param_descriptor reverb_descriptors[REVERB_PARAM_COUNT] = {
    /*  0 TYPE          */ { W (type), 0x10, 0.0f, 17.0f, 1.0f },
    /*  1 TIME          */ { W (time), 0x322, 0.1f, 20.0f, 1.0f },
    /*  2 HI CUT        */ { W (hicut), 0x232, 200.0f, 20000.0f, 1.0f },
    /*  3 COLOR         */ { W (hfratio), 0x42, 0.05f, 0.5f, 10.0f },
    /*  4 WALL DIFF.    */ { W (wall_diffusion), 0x521, 0.0f, 1.0f, 100.0f },
    /*  5 SIZE          */ { W (size), 0x21, 0.01f, 1.0f, 100.0f },
    /*  6 TAIL DELAY    */ { W (tail_delay), 0x421, 0.0f, 0.25f, 1000.0f },
    /*  7 EARLY LEVEL   */ { W (early_level), 0x121, -40.0f, 10.0f, 1.0f },
    /*  8 REVERB LEVEL  */ { W (reverb_level), 0x121, -40.0f, 10.0f, 1.0f },
    /*  9 PRE DELAY     */ { W (pre_delay), 0x421, 0.0f, 0.25f, 1000.0f },
    /* 10 LO CUT        */ { W (lowcut), 0x231, 20.0f, 2000.0f, 1.0f },
    /* 11 MOD DEPTH     */ { W (mod_depth), 0x521, 0.0f, 1.0f, 100.0f },
    /* 12 MOD RATE      */ { W (mod_rate), 0x233, 0.1f, 10.0f, 1.0f },
    /* 13 MIX           */ { FX_WORD (mix), 0x50, 0.0f, 1.0f, 0.0f },
    /* 14 LEVEL         */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, 0.0f },
    /* 15 BAL           */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, 0.0f },
    /* 16 BYP MODE      */ { FX_WORD (bypass_mode), 0xa0, 0.0f, 4.0f, 0.0f },
    /* 17 GLBL MIX      */ { FX_WORD (second_switch), 0xb0, 0.0f, 1.0f, 0.0f },
    /* 18 INLVL         */ { W (input_gain), 0x521, 0.0f, 1.0f, 100.0f },
    /* 19 ECHO DENSITY  */ { W (density), 0x10, 2.0f, 8.0f, 1.0f },
    /* 20 INPUT DIFF.   */ { W (input_diffusion), 0x521, 0.0f, 1.0f, 100.0f },
    /* 21 DIFF. TIME    */ { W (diffusion_time), 0x521, 0.0f, 1.0f, 100.0f },
    /* 22 bypass        */ { 0, 0x0, 0.0f, 0.0f, 1.0f },
    /* 23 SPRINGS       */ { W (num_springs), 0x10, 2.0f, 4.0f, 1.0f },
    /* 24 SPRING TONE   */ { W (spring_tone), 0x22, 0.0f, 12.0f, 0.833333f },
};

const float reverb_defaults[REVERB_PARAM_COUNT] = {
    1.0f, 2.8f, 5000.0f, 0.2f, 1.0f, 0.35f, 1.0f, -13.0f, -3.0f, 0.04f, 20.0f, 0.0f, 1.0f,
    0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};

namespace
{
const modulation_descriptor reverb_modulation[] = {
    { FX_WORD (mix), MOD_MIX, 0.0f, 1.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
    { W (time), MOD_LINEAR, 0.1f, 20.0f },
    { W (input_gain), MOD_LINEAR, 0.0f, 1.0f },
};
constexpr int REVERB_MODULATION_ROWS = 5;

const int modes_3d[REVERB_LINES][3] = {
    { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 2, 1, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 1 },
    { 0, 1, 1 }, { 0, 1, 2 }, { 1, 0, 2 }, { 1, 1, 1 }, { 1, 1, 2 }, { 1, 2, 1 }, { 2, 1, 1 }, { 2, 0, 1 },
};
const int modes_2d[REVERB_LINES][2] = {
    { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 0, 2 },
    { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 }, { 2, 3 }, { 1, 3 }, { 0, 3 }, { 4, 0 },
};

int trunc_length (float x)
{
    return trunc_clamped ((double) x, 0, 1 << 24);
}

void refresh_states (reverb_state* s)
{
    fxi::fir_state_set (&s->upsampler, reverb_up_taps, REVERB_RESAMPLING_TAPS, 4, 1);
    fxi::fir_state_set (&s->downsampler, reverb_down_taps, REVERB_RESAMPLING_TAPS, 1, 4);
    for (int i = 0; i < REVERB_DIFFUSERS; ++i)
        fxi::fir_state_set (&s->diffusers[i], s->diffusion_response[i], s->diffusion_length[i], 1, 1);
    fxi::iir_state_load_slot1 (&s->band_state, s->band_filter);
    fxi::first_order_state_load (&s->tone_states[0], s->tone_correction.raw1);
    fxi::first_order_state_load (&s->tone_states[1], s->tone_correction.raw2);
    fxi::first_order_state_load (&s->first_order_states[0], s->first_order.raw1);
    fxi::first_order_state_load (&s->first_order_states[1], s->first_order.raw2);
}

void update_band (reverb_state* s)
{
    // The low cut stays at least 100 Hz under the high cut; the stored step keeps the user's choice.
    float low = s->lowcut;
    if (low > s->hicut - 100.0f)
        low = s->hicut - 100.0f;
    s->lowcut = low;
    s->band_low = low;
    s->band_high = s->hicut;
    filter_set_bandpass_edges (&s->band_filter, low, s->hicut);
}

void clear_own_lines (fx_block* block)
{
    for (int i = 0; i < engine_state.delay_line_count && i < DELAY_LINE_LIST_ROOM; ++i)
    {
        delay_line* line = engine_state.delay_line_list[i];
        if (line != nullptr && line->owner == block)
            vec_zero (line);
    }
}

void reverb_page_reload (fx_block* block, int mode)
{
    reverb_load_defaults (block, mode);
    if (mode == MODE_SET)
        reverb_load_type (block, MODE_SET);
}

const char* const reverb_tab_texts[3] = { "BASIC", "MIX", "ADV" };
const page_knob basic_knobs[6] = { { REVERB_TYPE, "TYPE", "", -1, 18 }, { REVERB_TIME, "TIME", "", 203, 0 },
                                   { REVERB_GAIN, "INLVL", "", 204, 0 }, { REVERB_PREDELAY, "PRE", "DELAY", -1, 0 },
                                   { REVERB_LOWCUT, "LOW", "CUT", -1, 0 }, { REVERB_HICUT, "HIGH", "CUT", -1, 0 } };
const page_row advanced_rows[18] = {
    { 0, "TYPE", -1 }, { 1, "TIME", -1 }, { 5, "SIZE", -1 }, { 3, "COLOR", -1 }, { 10, "LO CUT", -1 },
    { 2, "HI CUT", -1 }, { 20, "INPUT DIFFUSION", -1 }, { 21, "DIFFUSION TIME", -1 }, { 4, "WALL DIFFUSION", -1 },
    { 19, "ECHO DENSITY", -1 }, { 9, "PRE DELAY", -1 }, { 6, "TAIL DELAY", -1 }, { 7, "EARLY LEVEL", -1 },
    { 8, "REVERB LEVEL", -1 }, { 11, "MOD DEPTH", -1 }, { 12, "MOD RATE", -1 }, { 23, "NUMBER SPRINGS", -1 },
    { 24, "SPRING TONE", -1 } };
} // namespace

void reverb_reflection (const float* image, const float* listener, float D, int32_t* delay_out, float* gain_out)
{
    const float dx = image[0] - listener[0], dy = image[1] - listener[1], dz = image[2] - listener[2];
    const float d = std::sqrt (dx * dx + dy * dy + dz * dz);
    *gain_out = d > 0.0f ? 0.5f * D * D / (d * d) : 0.0f;
    *delay_out = trunc_clamped ((double) (sample_rate * (d - D) * 0.0028571428f), 0, 1 << 24);
}

void reverb_early_reflections (fx_block* block, float X, float Y, float Z)
{
    reverb_state* s = reverb_of (block);
    const float S[3] = { 0.4f * X, 0.5f * Y, 0.2f * Z };
    const float L[3] = { 0.5f * X, 0.2f * Y, 0.6f * Z };
    const float R[3] = { X - 0.5f * X, 0.2f * Y, 0.6f * Z };
    const float dx = S[0] - L[0], dy = S[1] - L[1], dz = S[2] - L[2];
    const float D = std::sqrt (dx * dx + dy * dy + dz * dz);
    const float images[REVERB_REFLECTIONS][3] = {
        { 0.4f * X, 0.5f * Y, -0.2f * Z },     { -0.4f * X, 0.5f * Y, 0.2f * Z },
        { 0.4f * X, -0.5f * Y, 0.2f * Z },     { X + 0.4f * X, 0.5f * Y, 0.2f * Z },
        { 0.4f * X, Y + 0.5f * Y, 0.2f * Z },  { 0.4f * X, 0.5f * Y, Z + 0.2f * Z },
    };
    for (int k = 0; k < REVERB_REFLECTIONS; ++k)
    {
        reverb_reflection (images[k], L, D, &s->reflections_left[k].delay, &s->reflections_left[k].gain);
        reverb_reflection (images[k], R, D, &s->reflections_right[k].delay, &s->reflections_right[k].gain);
    }
}

void reverb_room_modes (float X, float Y, float Z, float* lengths)
{
    for (int i = 0; i < REVERB_LINES; ++i)
    {
        const float nx = (float) modes_3d[i][0], ny = (float) modes_3d[i][1], nz = (float) modes_3d[i][2];
        const float f = 175.0f * std::sqrt (nx * nx / (X * X) + ny * ny / (Y * Y) + nz * nz / (Z * Z));
        lengths[i] = f > 0.0f ? sample_rate / f : 0.0f;
    }
}

void reverb_room_modes_2d (float X, float Y, float* lengths)
{
    for (int i = 0; i < REVERB_LINES; ++i)
    {
        const float nx = (float) modes_2d[i][0], ny = (float) modes_2d[i][1];
        const float f = 175.0f * std::sqrt (nx * nx / (X * X) + ny * ny / (Y * Y));
        lengths[i] = f > 0.0f ? sample_rate / f : 0.0f;
    }
}

void reverb_set_room_dimensions (fx_block* block)
{
    reverb_state* s = reverb_of (block);
    const float W = s->size * 50.0f;
    float modes[REVERB_LINES];
    switch (s->reverb_class)
    {
        case 1:
            reverb_early_reflections (block, W, 0.618f * W, 1.618f * W);
            reverb_room_modes (W, 0.618f * W, 1.618f * W, modes);
            break;
        case 2:
            reverb_early_reflections (block, W, 0.5f * W, 1.618f * W);
            reverb_room_modes (W, 0.5f * W, 1.618f * W, modes);
            break;
        case 3:
            reverb_early_reflections (block, 0.618f * W, W, W);
            reverb_room_modes (0.618f * W, W, W, modes);
            break;
        case 4:
            reverb_early_reflections (block, 0.618f * W, W, 1.618f * W);
            reverb_room_modes_2d (1.618f * W, W, modes);
            break;
        case REVERB_CLASS_SPRING:
        {
            float v = s->size * 6500.0f;
            for (int i = 0; i < 6; ++i)
            {
                s->line_lengths[i] = trunc_length (v);
                v *= 1.206f;
            }
            for (int k = 0; k < REVERB_REFLECTIONS; ++k)
                s->reflections_left[k] = s->reflections_right[k] = reverb_reflection_tap { 32, 0.0f };
            reverb_update_delays (block);
            return;
        }
        default:
        {
            reverb_early_reflections (block, 0.618f * W, W, 1.618f * W);
            float v = s->size * 5000.0f;
            for (int line = REVERB_LINES - 1; line >= 0; --line)
            {
                s->line_lengths[line] = trunc_length (v);
                v *= 1.02f;
                if ((REVERB_LINES - line) % 4 == 0)
                    v *= 1.2f;
            }
            reverb_update_delays (block);
            return;
        }
    }
    for (int i = 0; i < REVERB_LINES; ++i)
        s->line_lengths[i] = trunc_length (modes[i]);
    reverb_update_delays (block);
}

void reverb_update_delays (fx_block* block)
{
    reverb_state* s = reverb_of (block);
    const float T = s->time > 0.0f ? s->time : 0.1f;
    const float K = s->hfratio > 0.0f ? s->hfratio : 0.05f;
    for (int i = 0; i < REVERB_LINES; ++i)
    {
        const float x = -3.0f * (float) s->line_lengths[i] / (sample_rate * T);
        const float g0 = pow_float (10.0f, x);
        const float gN = pow_float (10.0f, x / K);
        float l = (g0 + gN) > 0.0f ? (g0 - gN) / (g0 + gN) : 0.0f;
        if (l > 0.9999f)
            l = 0.9999f;
        const float b = (1.0f - l) * g0;
        s->damping[i / 2][2 * (i % 2)] = l;
        s->damping[i / 2][2 * (i % 2) + 1] = b;
    }
    const float root = std::sqrt (K);
    const float d = (1.0f - root) / (1.0f + root);
    const biquad_coefficients c = { 1.0f, -d, 0.0f, 1.0f - d, 0.0f, 0.0f };
    filter_store_sections (&s->tone_correction, &c, &c);
}

void reverb_load_type (fx_block* block, int mode)
{
    reverb_state* s = reverb_of (block);
    const int type = fxi::table_index (s->type, REVERB_TYPE_COUNT);
    const int new_class = reverb_type_table[type].reverb_class;
    if ((new_class == REVERB_CLASS_SPRING) != (s->reverb_class == REVERB_CLASS_SPRING) && block->in_use)
        clear_own_lines (block);
    s->reverb_class = new_class;
    if (mode != MODE_REFRESH)
        for (int i = 0; i < REVERB_TYPE_PRESET_VALUES; ++i)
            reverb_set_param (block, reverb_type_value_params[i], MODE_SET, reverb_type_table[type].values[i]);
}

void reverb_set_param (fx_block* block, int index, int mode, float value)
{
    reverb_state* s = reverb_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < REVERB_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = reverb_defaults[index];
    }
    if (index >= 0 && index < REVERB_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, reverb_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + REVERB_MODULATION_ROWS)
        block_set_modulated_param (block, index, reverb_modulation, REVERB_MODULATION_ROWS, mode, value);

    switch (index)
    {
        case REVERB_TYPE:
        {
            const int old_class = s->reverb_class;
            reverb_load_type (block, mode);
            const reverb_type_record& r = reverb_type_table[fxi::table_index (s->type, REVERB_TYPE_COUNT)];
            copy_param_text (REVERB_TYPE, r.name);
            block->cpu_percent = r.reverb_class == REVERB_CLASS_SPRING ? 5.0f : 10.0f;
            if (old_class != s->reverb_class)
                reverb_set_room_dimensions (block);
            break;
        }
        case REVERB_TIME:
        case REVERB_HFRATIO:
        case 203:
            reverb_update_delays (block);
            break;
        case REVERB_HICUT:
        case REVERB_LOWCUT:
            update_band (s);
            break;
        case REVERB_SIZE:
            reverb_set_room_dimensions (block);
            break;
        case REVERB_EARLYLEVEL:
            s->early_gain = pow_float (10.0f, s->early_level * 0.05f);
            break;
        case REVERB_REVERBLEVEL:
            s->reverb_gain = pow_float (10.0f, s->reverb_level * 0.05f);
            break;
        case REVERB_TONE:
            s->spring_tone_filter.gain = s->spring_tone;
            filter_update (&s->spring_tone_filter);
            break;
        case PARAM_INDEX_BYPASS:
            if (block->params != nullptr)
                param_step_toggle (&block->params[REVERB_BYPASS], &block->bypassed, mode, trunc_to_int (value));
            break;
        default:
            break;
    }
    refresh_states (s);
}

void reverb_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < REVERB_PARAM_COUNT; ++i)
        reverb_set_param (block, i, mode, reverb_defaults[i]);
    if (mode == MODE_SET)
        reverb_set_param (block, REVERB_TYPE, MODE_SET, reverb_defaults[REVERB_TYPE]);
}

int reverb_edit_page (fx_block* block, int event)
{
    reverb_state* s = reverb_of (block);
    if (block_page_open (block, event, &s->page, 2, reverb_page_reload))
        return 1;
    lcd_draw_tab_bar (reverb_tab_texts, 3, s->page.tab);
    if (s->page.tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    if (s->page.tab == 2)
        return page_list (block, event, &s->page.list, advanced_rows, 18, 72);
    if (page_knob_row (block, event, &s->page.cursor, basic_knobs, 6, 11, 21, 33, 9, 1))
        return 1;
    lcd_draw_centred_text (page_param_text (REVERB_TYPE));
    return 0;
}

void reverb_process (fx_block*)
{
}

void reverb_init_state (fx_block* block)
{
    reverb_state* s = reverb_of (block);
    new (s) reverb_state {};
    s->band_filter.type = 2;
    s->modulation.waveform = 0;
    s->modulation.stereo_offset = 1.5707964f;
    fxi::oscillator_smoother (&s->modulation, 100.0f);
    const int length = reverb_diffusion_length (sample_rate);
    for (int i = 0; i < REVERB_DIFFUSERS; ++i)
    {
        s->diffusion_response[i] = reverb_chirp;
        s->diffusion_length[i] = length;
    }
    s->spring_tone_filter.type = 6;
    s->spring_tone_filter.frequency = 2000.0f;
    s->spring_tone_filter.Q = 0.5f;
    s->spring_tone_filter.gain = 0.0f;
    filter_design (&s->first_order);
    refresh_states (s);
}

void reverb_init_defaults (fx_block* block)
{
    for (int i = 0; i < REVERB_PARAM_COUNT; ++i)
        reverb_set_param (block, i, MODE_SET, reverb_defaults[i]);
    reverb_set_param (block, REVERB_TYPE, MODE_SET, 1.0f);
}

void reverb_prepare (fx_block* block)
{
    reverb_state* s = reverb_of (block);
    // The resampling filters and the chirp are shared by both reverbs; the chirp length is bounded
    // by its table at every rate.
    const int n = reverb_resampling_design (sample_rate);
    reverb_set_room_dimensions (block);
    for (int i = 0; i < REVERB_DIFFUSERS; ++i)
    {
        s->diffusion_response[i] = reverb_chirp;
        s->diffusion_length[i] = n;
    }
    refresh_states (s);
}

// Presets of older formats: the type's row values that changed meaning are set again.
void reverb_upgrade_defaults (fx_block* block)
{
    reverb_state* s = reverb_of (block);
    const reverb_type_record& r = reverb_type_table[fxi::table_index (s->type, REVERB_TYPE_COUNT)];
    for (int i = 0; i < REVERB_TYPE_PRESET_VALUES; ++i)
    {
        const int param = reverb_type_value_params[i];
        // TIME, SIZE, HI CUT, LO CUT and COLOR keep what the preset holds.
        if (param == REVERB_TIME || param == REVERB_SIZE || param == REVERB_HICUT || param == REVERB_LOWCUT
            || param == REVERB_HFRATIO)
            continue;
        reverb_set_param (block, param, MODE_SET, r.values[i]);
    }
}

void reverb_upgrade_format (fx_block* block, int image_version)
{
    if (image_version < 52)
        reverb_set_param (block, REVERB_PREDELAY, MODE_SET, 0.2f * reverb_of (block)->pre_delay);
    if (image_version < 53 && engine_state.device_firmware_version >= 9)
        reverb_upgrade_defaults (block);
}

const block_type_ops reverb_ops = {
    reverb_set_param, reverb_load_defaults, reverb_edit_page, reverb_process,
    reverb_init_state, reverb_init_defaults, reverb_prepare, nullptr, reverb_upgrade_format,
};
