#include "engine/blocks/chorus.h"

#include <cmath>
#include <new>

namespace
{
#define W(member) FX_STATE_WORD (chorus_state, member)
constexpr float RATE_MIN = 0.098f, RATE_MAX = 10.0f;
} // namespace

const param_descriptor chorus_descriptors[CHORUS_PARAM_COUNT] = {
    /*  0 VOICES       */ { W (voices), 0x10, 1.0f, 4.0f, 1.0f },
    /*  1 RATE (own)   */ { W (rate), 0x0, RATE_MIN, RATE_MAX, 1.0f },
    /*  2 TEMPO        */ { W (tempo), 0x10, 0.0f, 29.0f, 1.0f },
    /*  3 DEPTH        */ { W (depth), 0x22, 0.0f, 1.0f, 100.0f },
    /*  4 BASS         */ { W (bass), 0x121, -12.0f, 12.0f, 1.0f },
    /*  5 TREBLE       */ { W (treble), 0x121, -12.0f, 12.0f, 1.0f },
    /*  6 BASS FREQ    */ { W (bass_freq), 0x230, 100.0f, 1000.0f, 1.0f },
    /*  7 TREBLE FREQ  */ { W (treble_freq), 0x230, 1000.0f, 10000.0f, 1.0f },
    /*  8 DELAY TIME   */ { W (delay_time), 0x21, 0.001f, 0.05f, 1000.0f },
    /*  9 LFO PHASE    */ { W (lfo_phase), 0x22, 0.0f, 3.14159f, 1.0f },
    /* 10 LFO TYPE     */ { W (lfo_type), 0x10, 0.0f, 8.0f, 1.0f },
    /* 11 AUTO DEPTH   */ { W (auto_depth), 0x10, 0.0f, 2.0f, 1.0f },
    /* 12 MIX          */ { FX_WORD (mix), 0x50, 0.0f, 1.0f, 0.0f },
    /* 13 LEVEL        */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, 0.0f },
    /* 14 BAL          */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, 0.0f },
    /* 15 BYP MODE     */ { FX_WORD (bypass_mode), 0x80, 0.0f, 2.0f, 0.0f },
    /* 16 GLBL MIX     */ { FX_WORD (second_switch), 0xb0, 0.0f, 1.0f, 0.0f },
    /* 17 bypass       */ { 0, 0x0, 0.0f, 0.0f, 0.0f },
    /* 18 PHASE REV.   */ { W (phase_reverse), 0x10, 0.0f, 1.0f, 1.0f },
    /* 19 WIDTH        */ { W (width), 0x22, 0.0f, 1.0f, 100.0f },
    /* 20 LFO2 RATE    */ { W (lfo2_rate), 0x42, 0.05f, 2.0f, 1.0f },
    /* 21 LFO2 DEPTH   */ { W (lfo2_depth), 0x22, 0.0f, 1.0f, 100.0f },
    /* 22 HICUT FREQ   */ { W (hicut_freq), 0x230, 200.0f, 20000.0f, 1.0f },
};

const float chorus_defaults[CHORUS_PARAM_COUNT] = {
    1.0f, 1.0f, 0.0f, 0.25f, 0.0f, 0.0f, 200.0f, 5000.0f, 0.02f, 0.0f, 0.0f, 1.0f,
    0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20000.0f,
};

namespace
{
const modulation_descriptor chorus_modulation[] = {
    { FX_WORD (mix), MOD_MIX, 0.0f, 1.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
    { W (rate), MOD_TAPER, 0.1f, 10.0f },
    { W (depth), MOD_LINEAR, 0.0f, 1.0f },
};
constexpr int CHORUS_MODULATION_ROWS = 5;

const char* const auto_depth_names[3] = { "OFF", "LOW", "HIGH" };

float tempo_rate (int division) { return fxi::tempo_rate_within (division, RATE_MIN, RATE_MAX); }

void layout_voices (chorus_state* s)
{
    const int voices = s->voices < 1 ? 1 : s->voices > CHORUS_MAX_VOICES ? CHORUS_MAX_VOICES : s->voices;
    s->voice_gain = std::sqrt (1.0f / (float) voices);
    for (int i = 0; i < CHORUS_MAX_VOICES; ++i)
    {
        const float left = (float) i * s->lfo_phase / (float) voices;
        const float right = left + s->lfo_phase;
        s->voice_left[i][0] = (float) std::cos ((double) left);
        s->voice_left[i][1] = (float) std::sin ((double) left);
        s->voice_right[i][0] = (float) std::cos ((double) right);
        s->voice_right[i][1] = (float) std::sin ((double) right);
    }
    s->right_offset = s->lfo_type > 0 ? s->lfo_phase : (float) (ENGINE_PI / 2.0);
}

void refresh_states (chorus_state* s)
{
    fxi::iir_state_load_slot1 (&s->shelf_states[0][0], s->low_shelf);
    fxi::iir_state_load_slot2 (&s->shelf_states[0][1], s->low_shelf);
    fxi::iir_state_load_slot1 (&s->shelf_states[1][0], s->high_shelf);
    fxi::iir_state_load_slot2 (&s->shelf_states[1][1], s->high_shelf);
}

const char* const chorus_tab_texts[3] = { "BASIC", "MIX", "ADV" };
const page_knob basic_knobs[5] = { { CHO_VOICES, "VOICES", "", -1, 0, 1.0f / 3.0f, -1.0f / 3.0f },
                                   { CHO_RATE, "RATE", "", 203, 0 }, { CHO_DEPTH, "DEPTH", "", 204, 0 },
                                   { CHO_MIX, "MIX", "", 200, 0 }, { CHO_TEMPO, "TEMPO", "", -1, 30 } };
const page_row advanced_rows[13] = {
    { 8, "DELAY TIME", -1 }, { 4, "BASS", -1 }, { 5, "TREBLE", -1 }, { 6, "BASS FREQ", -1 }, { 7, "TREBLE FREQ", -1 },
    { 22, "HICUT FREQ", -1 }, { 9, "LFO PHASE", -1 }, { 10, "LFO TYPE", -1 }, { 11, "AUTO DEPTH", -1 },
    { 18, "PHASE REVERSE", -1 }, { 19, "WIDTH", -1 }, { 20, "LF02 RATE", -1 }, { 21, "LFO2 DEPTH", -1 } };
} // namespace

void chorus_set_param (fx_block* block, int index, int mode, float value)
{
    chorus_state* s = chorus_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < CHORUS_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = chorus_defaults[index];
    }
    if (index >= 0 && index < CHORUS_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, chorus_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + CHORUS_MODULATION_ROWS)
        block_set_modulated_param (block, index, chorus_modulation, CHORUS_MODULATION_ROWS, mode, value);

    int32_t* words = block->params;
    switch (index)
    {
        case CHO_VOICES:
            if (s->voices > 1)
                chorus_set_param (block, CHO_LFO_TYPE, MODE_SET, 0.0f);
            layout_voices (s);
            break;
        case CHO_RATE:
            fxi::step_synced_rate (block, CHO_RATE, &s->rate, &s->sync, s->tempo, mode, value, RATE_MIN, RATE_MAX);
            s->lfo1.rate = s->rate;
            s->lfo1.sync = s->sync;
            break;
        case CHO_TEMPO:
            copy_param_text (CHO_TEMPO, tempo_division_names[fxi::table_index (s->tempo, 30)]);
            s->lfo1.division = s->tempo;
            chorus_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            chorus_set_param (block, CHO_RATE, MODE_REFRESH, 0.0f);
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (s->tempo != 0)
                s->rate = s->lfo1.rate = tempo_rate (s->tempo);
            break;
        case CHO_BASS:
        case CHO_BASS_FREQ:
            s->low_shelf.gain = s->bass;
            s->low_shelf.frequency = s->bass_freq;
            filter_update (&s->low_shelf);
            break;
        case CHO_TREBLE:
        case CHO_TREBLE_FREQ:
            s->high_shelf.gain = s->treble;
            s->high_shelf.frequency = s->treble_freq;
            filter_update (&s->high_shelf);
            break;
        case CHO_HICUT_FREQ:
            s->lowpass.frequency = s->hicut_freq;
            filter_update (&s->lowpass);
            break;
        case CHO_LFO_PHASE:
            layout_voices (s);
            break;
        case CHO_LFO_TYPE:
            copy_param_text (CHO_LFO_TYPE, fxi::lfo_type_names[fxi::table_index (s->lfo_type, 9)]);
            s->lfo1.waveform = s->lfo_type;
            if (s->lfo_type > 0)
                chorus_set_param (block, CHO_VOICES, MODE_SET, 1.0f);
            layout_voices (s);
            break;
        case CHO_AUTO_DEPTH:
            copy_param_text (CHO_AUTO_DEPTH, auto_depth_names[fxi::table_index (s->auto_depth, 3)]);
            break;
        case CHO_PHASE_REVERSE:
            copy_param_text (CHO_PHASE_REVERSE, off_on_texts[fxi::table_index (s->phase_reverse, 2)]);
            break;
        case CHO_LFO2_RATE:
            s->lfo2.rate = s->lfo2_rate;
            break;
        case CHO_LFO2_DEPTH:
            s->lfo2.depth = s->lfo2_depth;
            break;
        case PARAM_INDEX_BYPASS:
            if (words != nullptr)
                param_step_onoff (&words[CHO_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value), 0);
            break;
        default:
            break;
    }
    refresh_states (s);
}

void chorus_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < CHORUS_PARAM_COUNT; ++i)
        chorus_set_param (block, i, mode, chorus_defaults[i]);
}

int chorus_edit_page (fx_block* block, int event)
{
    chorus_state* s = chorus_of (block);
    if (block_page_open (block, event, &s->page, 2, chorus_load_defaults))
        return 1;
    lcd_draw_tab_bar (chorus_tab_texts, 3, s->page.tab);
    if (s->page.tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    if (s->page.tab == 2)
        return page_list (block, event, &s->page.list, advanced_rows, 13, 72);
    return page_knob_row (block, event, &s->page.cursor, basic_knobs, 5, 15, 24, 33, 9, 1);
}

void chorus_process (fx_block*)
{
}

void chorus_init_state (fx_block* block)
{
    chorus_state* s = chorus_of (block);
    new (s) chorus_state {};
    s->low_shelf.type = 4;
    s->low_shelf.Q = 0.707f;
    s->high_shelf.type = 5;
    s->high_shelf.Q = 0.707f;
    s->lowpass.type = 1;
    s->lowpass.Q = 0.707f;
    s->lfo1.depth = 1.0f;
    s->lfo1.duty = 0.5f;
    s->lfo1.stereo_offset = (float) (ENGINE_PI / 2.0);
    fxi::oscillator_smoother (&s->lfo1, 40.0f);
    fxi::oscillator_smoother (&s->lfo2, 40.0f);
    filter_update (&s->low_shelf);
    filter_update (&s->high_shelf);
    refresh_states (s);
}

const block_type_ops chorus_ops = {
    chorus_set_param, chorus_load_defaults, chorus_edit_page, chorus_process,
    chorus_init_state, nullptr, nullptr, nullptr, nullptr,
};
