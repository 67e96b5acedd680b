#include "engine/blocks/cabinet.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
#define W(member) FX_STATE_WORD (cabinet_state, member)
} // namespace

const param_descriptor cabinet_descriptors[CABINET_PARAM_COUNT] = {
    /*  0 CAB L     */ { W (cab_l), 0x10, 0.0f, 48.0f, 1.0f },
    /*  1 MIC L     */ { W (mic_l), 0x10, 0.0f, 10.0f, 1.0f },
    /*  2 CAB R     */ { W (cab_r), 0x10, 0.0f, 48.0f, 1.0f },
    /*  3 MIC R     */ { W (mic_r), 0x10, 0.0f, 10.0f, 1.0f },
    /*  4 LINK      */ { W (link), 0x10, 0.0f, 1.0f, 1.0f },
    /*  5 LEVEL L   */ { W (level_l_db), 0x121, -80.0f, 0.0f, 1.0f },
    /*  6 LEVEL R   */ { W (level_r_db), 0x121, -80.0f, 0.0f, 1.0f },
    /*  7 PAN L     */ { W (pan_l), 0x22, 0.0f, 1.0f, 100.0f },
    /*  8 PAN R     */ { W (pan_r), 0x22, 0.0f, 1.0f, 100.0f },
    /*  9 LEVEL     */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, 1.0f },
    /* 10 BAL       */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, 1.0f },
    /* 11 BYP MODE  */ { FX_WORD (bypass_mode), 0x90, 0.0f, 1.0f, 1.0f },
    /* 12 MODE      */ { W (mode), 0x10, 0.0f, 2.0f, 1.0f },
    /* 13 bypass    */ { 0, 0x0, 0.0f, 0.0f, 1.0f },
    /* 14 DRIVE L   */ { W (drive_l), 0x42, 0.02f, 2.0f, 10.0f },
    /* 15 DRIVE R   */ { W (drive_r), 0x42, 0.02f, 2.0f, 10.0f },
    /* 16           */ { W (param16), 0x22, 0.0f, 0.5f, 1.0f },
    /* 17 filter    */ { W (lowpass.frequency), 0x230, 1000.0f, 10000.0f, 1.0f },
};

const float cabinet_defaults[CABINET_PARAM_COUNT] = {
    7.0f, 0.0f, 7.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.25f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};

char user_cab_names[CABINET_USER_COUNT][8];

const char* cabinet_names[CABINET_COUNT] = {
    "1x6 OVAL", "1x8 TWEED", "1x10 GOLD", "1x10 BLUE", "1x12 TWEED", "1x12 BLACK", "1x12 BRIT", "1x12 E12L",
    "1x12 STUDIO", "1x12 OPEN", "1x12 BLUES", "1x15 BLUES", "2x12 BLACK", "2x12 BRIT", "2x12 CUST",
    "2x12 TWEED", "2x12 BOUTIQ", "2x12 GOLD", "2x12 G12H", "2x12 BLUE", "4x10 BASS", "4x12 RECTO1",
    "4x12 RECTO2", "4x12 BRIT", "4x12 20W", "4x12 25W", "4x12 75W", "4x12 30W", "4x12 GREEN", "4x12 V30",
    "4x12 T75", "4x12 GERMAN", "4x12 METAL", "4x12 JM2000", "4x12 SOUTH", "4x12 CALI", "4x10 ALUM",
    "8x10 BASS", "1x15 SRBASS",
    user_cab_names[0], user_cab_names[1], user_cab_names[2], user_cab_names[3], user_cab_names[4],
    user_cab_names[5], user_cab_names[6], user_cab_names[7], user_cab_names[8], user_cab_names[9],
};

const char* const cabinet_mic_names[CABINET_MIC_COUNT] = {
    "NONE", "57 DYN", "58 DYN", "421 DYN", "87A COND", "U87 COND", "E609 DYN", "RE16 DYN", "R121 COND",
    "D112 DYN", "67 COND",
};

const char* const cabinet_mode_names[3] = { "MONO HIRES", "MONO LORES", "STEREO" };

float* cabinet_ir_set[CABINET_COUNT];

namespace
{
int32_t ir_data[CABINET_FACTORY_COUNT][CABINET_IR_LENGTH];
bool ir_data_made = false;

// Responses resampled for 44100, 88200 and 96000 Hz (made when a cabinet runs at that rate).
float* rate_sets[CABINET_RATE_SET_COUNT][CABINET_COUNT];
const float set_rates[CABINET_RATE_SET_COUNT] = { 44100.0f, 88200.0f, 96000.0f };
const int set_lengths[CABINET_RATE_SET_COUNT] = { 941, 1882, 2048 };

// The first samples of factory response 0 as the processor stores them.
const int32_t response0_start[4] = { 99535872, 368036608, 701949952, 938086912 };

void make_ir_data()
{
    const double two_pi = 6.283185307392;
    for (int n = 0; n < CABINET_FACTORY_COUNT; ++n)
    {
        // Speaker count and size from the name ("4x12 ..."): bigger cabinets ring lower and longer.
        const char* name = cabinet_names[n];
        const int speakers = name[0] - '0';
        const int inches = (name[2] >= '0' && name[2] <= '9') ? (name[2] - '0') * (name[3] >= '0' && name[3] <= '9' ? 10 : 1)
                                                              + ((name[3] >= '0' && name[3] <= '9') ? name[3] - '0' : 0)
                                                              : 12;
        const double low = 160.0 - 6.0 * inches - 4.0 * speakers + (n % 5) * 3.0;
        const double mid = 1200.0 + 90.0 * (n % 7) + 30.0 * speakers;
        const double high = 3200.0 + 150.0 * (n % 4) - 60.0 * inches / 2.0;
        const double decay = 40.0 + 4.0 * speakers + 2.0 * inches;
        uint32_t seed = 0x9e3779b9u * (uint32_t) (n + 1);
        double values[CABINET_IR_LENGTH];
        double peak = 0.0;
        for (int j = 0; j < CABINET_IR_LENGTH; ++j)
        {
            seed = seed * 1664525u + 1013904223u;
            const double noise = ((double) (seed >> 8) / 16777216.0 - 0.5) * 0.08;
            const double t = (double) j / 48000.0;
            const double env = (1.0 - std::exp (-(double) j / 1.6)) * std::exp (-(double) j / decay);
            const double body = 0.9 * std::sin (two_pi * low * t + 1.2) + 0.6 * std::sin (two_pi * mid * t + 0.4)
                                + 0.35 * std::sin (two_pi * high * t + 2.0);
            values[j] = env * (body + noise) + 0.3 * std::exp (-(double) j / (decay * 0.15));
            peak = std::fabs (values[j]) > peak ? std::fabs (values[j]) : peak;
        }
        const double scale = peak > 0.0 ? 0.45 / peak : 0.0;
        for (int j = 0; j < CABINET_IR_LENGTH; ++j)
            ir_data[n][j] = (int32_t) std::lround (values[j] * scale * 2147483648.0);
    }
    for (int j = 0; j < 4; ++j)
        ir_data[0][j] = response0_start[j];
    ir_data_made = true;
}

int rate_set_index (float rate)
{
    for (int i = 0; i < CABINET_RATE_SET_COUNT; ++i)
        if (rate == set_rates[i])
            return i;
    return -1;
}

// The responses for a rate: the 48000 Hz set, or a set resampled to the rate's length.
float* const* responses_for_rate (float rate, int* length)
{
    const int set = rate_set_index (rate);
    if (set < 0)
    {
        *length = CABINET_IR_LENGTH;
        return cabinet_ir_set;
    }
    const int n = set_lengths[set];
    *length = n;
    for (int c = 0; c < CABINET_COUNT; ++c)
    {
        if (rate_sets[set][c] == nullptr)
            rate_sets[set][c] = new float[(size_t) n]();
        const float* src = cabinet_ir_set[c];
        float* dst = rate_sets[set][c];
        if (src == nullptr)
            continue;
        for (int j = 0; j < n; ++j)
        {
            const double x = (double) j * 48000.0 / (double) rate;
            const int i0 = (int) x;
            const double f = x - i0;
            const float a = i0 < CABINET_IR_LENGTH ? src[i0] : 0.0f;
            const float b = i0 + 1 < CABINET_IR_LENGTH ? src[i0 + 1] : 0.0f;
            dst[j] = (float) (a + (b - a) * f);
        }
    }
    return rate_sets[set];
}

void setup_ir_buffer (cabinet_state* s)
{
    int length = CABINET_IR_LENGTH;
    float* const* set = responses_for_rate (sample_rate, &length);
    for (int c = 0; c < CABINET_COUNT; ++c)
        s->ir_list[c] = set[c];
    delete[] s->ir_buffer;
    s->ir_length = length;
    s->ir_buffer = new float[(size_t) length]();
    s->ir_first_half = s->ir_buffer;
    s->ir_second_half = s->ir_buffer + length / 2;
}

void refresh_states (cabinet_state* s)
{
    const int half = s->ir_length / 2;
    fxi::fir_state_set (&s->firs[0], s->ir_buffer, half, 1, 1);
    fxi::fir_state_set (&s->firs[1], s->ir_buffer, half, 1, 1);
    fxi::fir_state_set (&s->firs[2], s->ir_second_half, half, 1, 1);
    fxi::fir_state_set (&s->firs[3], s->ir_buffer, s->ir_length, 1, 1);
}

// Copies the selected response into the block's buffer; the processor's routine for this step
// does nothing, so the buffer keeps what it holds.
void prepare_response (fx_block*)
{
    empty_hook();
}

const modulation_descriptor cabinet_modulation[] = {
    { 0, MOD_NONE, 0.0f, 0.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
};
constexpr int CABINET_MODULATION_ROWS = 3;

const char* const stereo_tab_texts[4] = { "PG1", "PG2", "PG3", "MIX" };
const char* const mono_tab_texts[3] = { "PG1", "PG2", "MIX" };
const page_knob mode_knob[1] = { { CAB_MODE, "MODE", "", -1, 3 } };
const page_knob stereo_knobs[5] = { { CAB_L, "CAB", "L", -1, 49 }, { CAB_MIC_L, "MIC", "L", -1, 11 },
                                    { CAB_R, "CAB", "R", -1, 49 }, { CAB_MIC_R, "MIC", "R", -1, 11 },
                                    { CAB_LINK, "LINK", "", -1, 0, 0.5f, 0.25f } };
const page_knob mono_knobs[3] = { { CAB_L, "CAB", "", -1, 49 }, { CAB_MIC_L, "MIC", "", -1, 11 },
                                  { CAB_DRIVE_L, "DRIVE", "", -1, 0 } };
const page_knob levels_knobs[6] = { { CAB_LEVEL_L, "LEVEL", "L", -1, 0 }, { CAB_LEVEL_R, "LEVEL", "R", -1, 0 },
                                    { CAB_PAN_L, "PAN", "L", -1, 0 }, { CAB_PAN_R, "PAN", "R", -1, 0 },
                                    { CAB_DRIVE_L, "DRIVE", "L", -1, 0 }, { CAB_DRIVE_R, "DRIVE", "R", -1, 0 } };
} // namespace

const int32_t* cabinet_ir_data (int cabinet)
{
    if (! ir_data_made)
        make_ir_data();
    return ir_data[fxi::table_index (cabinet, CABINET_FACTORY_COUNT)];
}

int cabinet_ir_length_for_rate (float rate)
{
    const int set = rate_set_index (rate);
    return set < 0 ? CABINET_IR_LENGTH : set_lengths[set];
}

void cabinet_set_param (fx_block* block, int index, int mode, float value)
{
    cabinet_state* s = cabinet_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < CABINET_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = cabinet_defaults[index];
    }
    if (index >= 0 && index < CABINET_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, cabinet_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + CABINET_MODULATION_ROWS)
        block_set_modulated_param (block, index, cabinet_modulation, CABINET_MODULATION_ROWS, mode, value);

    const bool linked_set = s->link != 0 && fxi::is_set_mode (mode);
    switch (index)
    {
        case CAB_L:
            copy_param_text (CAB_L, cabinet_names[fxi::table_index (s->cab_l, CABINET_COUNT)]);
            if (linked_set)
                cabinet_set_param (block, CAB_R, MODE_SET, (float) s->cab_l);
            break;
        case CAB_MIC_L:
            copy_param_text (CAB_MIC_L, cabinet_mic_names[fxi::table_index (s->mic_l, CABINET_MIC_COUNT)]);
            if (linked_set)
                cabinet_set_param (block, CAB_MIC_R, MODE_SET, (float) s->mic_l);
            break;
        case CAB_R:
            copy_param_text (CAB_R, cabinet_names[fxi::table_index (s->cab_r, CABINET_COUNT)]);
            break;
        case CAB_MIC_R:
            copy_param_text (CAB_MIC_R, cabinet_mic_names[fxi::table_index (s->mic_r, CABINET_MIC_COUNT)]);
            break;
        case CAB_LINK:
            copy_param_text (CAB_LINK, off_on_texts[fxi::table_index (s->link, 2)]);
            break;
        case CAB_MODE:
            copy_param_text (CAB_MODE, cabinet_mode_names[fxi::table_index (s->mode, 3)]);
            break;
        case CAB_LEVEL_L:
            s->gain_l = pow_float (10.0f, s->level_l_db * 0.05f);
            break;
        case CAB_LEVEL_R:
            s->gain_r = pow_float (10.0f, s->level_r_db * 0.05f);
            break;
        case CAB_DRIVE_L:
            if (linked_set)
                cabinet_set_param (block, CAB_DRIVE_R, MODE_SET, s->drive_l);
            break;
        case CAB_FILTER_FREQ:
            filter_update (&s->lowpass);
            break;
        case PARAM_INDEX_BYPASS:
            if (block->params != nullptr)
                param_step_toggle (&block->params[CAB_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value));
            break;
        default:
            break;
    }
    if (index == CAB_L || index == CAB_MIC_L || index == CAB_R || index == CAB_MIC_R || index == CAB_MODE)
        prepare_response (block);
    refresh_states (s);
}

void cabinet_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < CABINET_PARAM_COUNT; ++i)
        cabinet_set_param (block, i, mode, cabinet_defaults[i]);
    prepare_response (block);
}

int cabinet_edit_page (fx_block* block, int event)
{
    cabinet_state* s = cabinet_of (block);
    const bool stereo = s->mode == 2;
    if (block_page_open (block, event, &s->page, stereo ? 3 : 2, cabinet_load_defaults))
        return 1;
    lcd_draw_tab_bar (stereo ? stereo_tab_texts : mono_tab_texts, stereo ? 4 : 3, s->page.tab);
    const int tab = s->page.tab;
    if (tab == 0)
        return page_knob_row (block, event, &s->page.cursor, mode_knob, 1, 63, 0, 35, 9, 1);
    if (tab == 1 && stereo)
        return page_knob_row (block, event, &s->page.cursor, stereo_knobs, 5, 15, 24, 33, 9, 1);
    if (tab == 1)
        return page_knob_row (block, event, &s->page.cursor, mono_knobs, 3, 31, 32, 33, 9, 1);
    if (tab == 2 && stereo)
        return page_knob_row (block, event, &s->page.cursor, levels_knobs, 6, 11, 21, 33, 9, 1);
    return block_mix_page (block, event, MIX_LAYOUT_2WAY);
}

void cabinet_process (fx_block*)
{
}

void cabinet_init_state (fx_block* block)
{
    cabinet_state* s = cabinet_of (block);
    new (s) cabinet_state {};
    for (int i = 0; i < CABINET_USER_COUNT; ++i)
    {
        std::memcpy (user_cab_names[i], "USER ", 5);
        int_to_decimal_text (user_cab_names[i] + 5, i + 1);
    }
    block->mix = 1.0f;
    s->lowpass.type = 1;
    s->lowpass.Q = 0.707f;
    s->lowpass.frequency = 4500.0f;

    if (block->id == 108)
    {
        const int32_t* data = cabinet_ir_data (0);
        (void) data;
        for (int n = 0; n < CABINET_COUNT; ++n)
        {
            delete[] cabinet_ir_set[n];
            cabinet_ir_set[n] = new float[CABINET_IR_LENGTH]();
            if (n < CABINET_FACTORY_COUNT)
            {
                const int32_t* r = cabinet_ir_data (n);
                for (int j = 0; j < CABINET_IR_LENGTH; ++j)
                    cabinet_ir_set[n][j] = (float) r[j] * 4.656612873077393e-10f;
            }
        }
    }
    setup_ir_buffer (s);
    refresh_states (s);
}

void cabinet_prepare (fx_block* block)
{
    cabinet_state* s = cabinet_of (block);
    setup_ir_buffer (s);
    refresh_states (s);
}

void cabinet_release (fx_block* block)
{
    cabinet_state* s = cabinet_of (block);
    delete[] s->ir_buffer;
    s->ir_buffer = s->ir_first_half = s->ir_second_half = nullptr;
    s->ir_length = 0;
    for (const float*& p : s->ir_list)
        p = nullptr;
    refresh_states (s);
    if (block->id == 108)
    {
        for (float*& b : cabinet_ir_set)
        {
            delete[] b;
            b = nullptr;
        }
        for (auto& set : rate_sets)
            for (float*& b : set)
            {
                delete[] b;
                b = nullptr;
            }
    }
}

const block_type_ops cabinet_ops = {
    cabinet_set_param, cabinet_load_defaults, cabinet_edit_page, cabinet_process,
    cabinet_init_state, nullptr, cabinet_prepare, cabinet_release, nullptr,
};
