#include "engine/blocks/flanger.h"

#include <new>

namespace
{
#define W(member) FX_STATE_WORD (flanger_state, member)
constexpr float RATE_MIN = 0.049f, RATE_MAX = 10.0f;
} // namespace

const param_descriptor flanger_descriptors[FLANGER_PARAM_COUNT] = {
    /*  0 RATE (own)   */ { W (rate), 0x0, RATE_MIN, RATE_MAX, 1.0f },
    /*  1 TEMPO        */ { W (tempo), 0x10, 0.0f, 29.0f, 1.0f },
    /*  2 DEPTH        */ { W (depth), 0x22, 0.0f, 1.0f, 100.0f },
    /*  3 FDBK         */ { W (feedback), 0x22, -0.995f, 0.995f, 100.0f },
    /*  4 BASS         */ { W (bass), 0x121, -12.0f, 12.0f, 1.0f },
    /*  5 TREBLE       */ { W (treble), 0x121, -12.0f, 12.0f, 1.0f },
    /*  6 BASS FREQ    */ { W (bass_freq), 0x230, 100.0f, 1000.0f, 1.0f },
    /*  7 TREBLE FREQ  */ { W (treble_freq), 0x230, 1000.0f, 10000.0f, 1.0f },
    /*  8 TIME         */ { W (time), 0x22, 0.0f, 0.01f, 1000.0f },
    /*  9 MAN          */ { W (manual), 0x22, 0.0f, 1.0f, 100.0f },
    /* 10 LFO PHASE    */ { W (lfo_phase), 0x22, 0.0f, 3.14159f, 1.0f },
    /* 11 LFO TYPE     */ { W (lfo_type), 0x10, 0.0f, 8.0f, 1.0f },
    /* 12 LFO HICUT    */ { W (lfo_hicut), 0x231, 1.0f, 100.0f, 1.0f },
    /* 13 AUTO DEPTH   */ { W (auto_depth), 0x10, 0.0f, 2.0f, 1.0f },
    /* 14 MIX          */ { FX_WORD (mix), 0x50, 0.0f, 1.0f, 0.0f },
    /* 15 LEVEL        */ { FX_WORD (level_db), 0x60, -50.0f, 13.5f, 0.0f },
    /* 16 BAL          */ { FX_WORD (balance), 0x70, -1.0f, 1.0f, 0.0f },
    /* 17 BYP MODE     */ { FX_WORD (bypass_mode), 0x80, 0.0f, 2.0f, 0.0f },
    /* 18 GLBL MIX     */ { FX_WORD (second_switch), 0xb0, 0.0f, 1.0f, 0.0f },
    /* 19 bypass       */ { 0, 0x0, 0.0f, 0.0f, 0.0f },
    /* 20 PHASE REV.   */ { W (phase_reverse), 0x10, 0.0f, 3.0f, 1.0f },
    /* 21 DRY DELAY    */ { W (dry_delay), 0x22, 0.0f, 0.01f, 1000.0f },
    /* 22 HICUT FREQ   */ { W (hicut_freq), 0x230, 200.0f, 20000.0f, 1.0f },
};

const float flanger_defaults[FLANGER_PARAM_COUNT] = {
    1.0f, 0.0f, 0.25f, 0.5f, 0.0f, 0.0f, 200.0f, 5000.0f, 0.001f, 0.0f, 0.0f, 0.0f, 50.0f, 1.0f,
    0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20000.0f,
};

namespace
{
const modulation_descriptor flanger_modulation[] = {
    { FX_WORD (mix), MOD_MIX, 0.0f, 1.0f },
    { FX_WORD (level_db), MOD_LEVEL, 0.0f, 0.0f },
    { FX_WORD (balance), MOD_BALANCE, 0.0f, 0.0f },
    { W (rate), MOD_TAPER, 0.05f, 10.0f },
    { W (depth), MOD_LINEAR, 0.0f, 1.0f },
    { W (feedback), MOD_LINEAR, -0.995f, 0.995f },
    { W (manual), MOD_LINEAR, 0.0f, 1.0f },
};
constexpr int FLANGER_MODULATION_ROWS = 7;

const char* const auto_depth_names[3] = { "OFF", "LOW", "HIGH" };
const char* const phase_reverse_names[4] = { "NONE", "RIGHT", "LEFT", "BOTH" };

float tempo_rate (int division) { return fxi::tempo_rate_within (division, RATE_MIN, RATE_MAX); }

void refresh_states (flanger_state* s)
{
    fxi::iir_state_load_slot1 (&s->shelf_states[0][0], s->low_shelf);
    fxi::iir_state_load_slot2 (&s->shelf_states[0][1], s->low_shelf);
    fxi::iir_state_load_slot1 (&s->shelf_states[1][0], s->high_shelf);
    fxi::iir_state_load_slot2 (&s->shelf_states[1][1], s->high_shelf);
    fxi::first_order_state_load (&s->lfo.smoother_states[0], s->lfo.smoother.raw1);
    fxi::first_order_state_load (&s->lfo.smoother_states[1], s->lfo.smoother.raw2);
}

const char* const flanger_tab_texts[3] = { "BASIC", "MIX", "ADV" };
const page_knob basic_knobs[6] = { { FLG_TIME, "TIME", "", -1, 0 }, { FLG_RATE, "RATE", "", 203, 0 },
                                   { FLG_DEPTH, "DEPTH", "", 204, 0 }, { FLG_FEEDBACK, "FDBK", "", 205, 0 },
                                   { FLG_MANUAL, "MAN", "", 206, 0 }, { FLG_TEMPO, "TEMPO", "", -1, 30 } };
const page_row advanced_rows[11] = {
    { 21, "DRY DELAY", -1 }, { 20, "PHASE REVERSE", -1 }, { 4, "BASS", -1 }, { 5, "TREBLE", -1 },
    { 6, "BASS FREQ", -1 }, { 7, "TREBLE FREQ", -1 }, { 22, "HICUT FREQ", -1 }, { 10, "LFO PHASE", -1 },
    { 11, "LFO TYPE", -1 }, { 12, "LFO HICUT", -1 }, { 13, "AUTO DEPTH", -1 } };
} // namespace

void flanger_set_param (fx_block* block, int index, int mode, float value)
{
    flanger_state* s = flanger_of (block);
    if (mode == MODE_DEFAULT && index >= 0 && index < FLANGER_PARAM_COUNT)
    {
        mode = MODE_SET;
        value = flanger_defaults[index];
    }
    if (index >= 0 && index < FLANGER_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, flanger_descriptors, mode, value);
    else if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + FLANGER_MODULATION_ROWS)
        block_set_modulated_param (block, index, flanger_modulation, FLANGER_MODULATION_ROWS, mode, value);

    int32_t* words = block->params;
    switch (index)
    {
        case FLG_RATE:
            fxi::step_synced_rate (block, FLG_RATE, &s->rate, &s->sync, s->tempo, mode, value, RATE_MIN, RATE_MAX);
            s->lfo.rate = s->rate;
            s->lfo.sync = s->sync;
            break;
        case FLG_TEMPO:
            copy_param_text (FLG_TEMPO, tempo_division_names[fxi::table_index (s->tempo, 30)]);
            s->lfo.division = s->tempo;
            flanger_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            flanger_set_param (block, FLG_RATE, MODE_REFRESH, 0.0f);
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (s->tempo != 0)
                s->rate = s->lfo.rate = tempo_rate (s->tempo);
            break;
        case FLG_BASS:
        case FLG_BASS_FREQ:
            s->low_shelf.gain = s->bass;
            s->low_shelf.frequency = s->bass_freq;
            filter_update (&s->low_shelf);
            break;
        case FLG_TREBLE:
        case FLG_TREBLE_FREQ:
            s->high_shelf.gain = s->treble;
            s->high_shelf.frequency = s->treble_freq;
            filter_update (&s->high_shelf);
            break;
        case FLG_HICUT_FREQ:
            s->lowpass.frequency = s->hicut_freq;
            filter_update (&s->lowpass);
            break;
        case FLG_LFO_HICUT:
            fxi::oscillator_smoother (&s->lfo, s->lfo_hicut);
            break;
        case FLG_LFO_TYPE:
            copy_param_text (FLG_LFO_TYPE, fxi::lfo_type_names[fxi::table_index (s->lfo_type, 9)]);
            s->lfo.waveform = s->lfo_type;
            break;
        case FLG_LFO_PHASE:
            s->lfo.stereo_offset = s->lfo_phase;
            break;
        case FLG_AUTO_DEPTH:
            copy_param_text (FLG_AUTO_DEPTH, auto_depth_names[fxi::table_index (s->auto_depth, 3)]);
            break;
        case FLG_PHASE_REVERSE:
            copy_param_text (FLG_PHASE_REVERSE, phase_reverse_names[fxi::table_index (s->phase_reverse, 4)]);
            break;
        case PARAM_INDEX_BYPASS:
            if (words != nullptr)
                param_step_onoff (&words[FLG_BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value), 0);
            break;
        default:
            break;
    }
    refresh_states (s);
}

void flanger_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < FLANGER_PARAM_COUNT; ++i)
        flanger_set_param (block, i, mode, flanger_defaults[i]);
}

int flanger_edit_page (fx_block* block, int event)
{
    flanger_state* s = flanger_of (block);
    if (block_page_open (block, event, &s->page, 2, flanger_load_defaults))
        return 1;
    lcd_draw_tab_bar (flanger_tab_texts, 3, s->page.tab);
    if (s->page.tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    if (s->page.tab == 2)
        return page_list (block, event, &s->page.list, advanced_rows, 11, 72);
    return page_knob_row (block, event, &s->page.cursor, basic_knobs, 6, 11, 21, 33, 9, 1);
}

void flanger_process (fx_block*)
{
}

void flanger_init_state (fx_block* block)
{
    flanger_state* s = flanger_of (block);
    new (s) flanger_state {};
    s->low_shelf.type = 4;
    s->low_shelf.Q = 0.707f;
    s->high_shelf.type = 5;
    s->high_shelf.Q = 0.707f;
    s->lowpass.type = 1;
    s->lowpass.Q = 0.707f;
    s->lfo.depth = 1.0f;
    s->lfo.duty = 0.5f;
    fxi::oscillator_smoother (&s->lfo, 1.0f);
    filter_update (&s->low_shelf);
    filter_update (&s->high_shelf);
    refresh_states (s);
}

const block_type_ops flanger_ops = {
    flanger_set_param, flanger_load_defaults, flanger_edit_page, flanger_process,
    flanger_init_state, nullptr, nullptr, nullptr, nullptr,
};
