#include "engine/blocks/formant.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

namespace
{
using S = formant_block_state;

} // namespace

const param_descriptor formant_descriptors[FORMANT_PARAM_COUNT] = {
    { FX_STATE_WORD (S, start),     param_flags (KIND_CHOICE),       0.0f, 9.0f,  1.0f },
    { FX_STATE_WORD (S, mid),       param_flags (KIND_CHOICE),       0.0f, 9.0f,  1.0f },
    { FX_STATE_WORD (S, end),       param_flags (KIND_CHOICE),       0.0f, 9.0f,  1.0f },
    { FX_STATE_WORD (S, resonance), param_flags (KIND_LOG, 1),       4.0f, 40.0f, 1.0f },
    { FX_STATE_WORD (S, control),   param_flags (KIND_LINEAR, 2),    0.0f, 1.0f,  100.0f },
    { 0, param_flags (KIND_MIX),          0.0f,  1.0f,  100.0f },
    { 0, param_flags (KIND_LEVEL),       -50.0f, 13.5f, 1.0f },
    { 0, param_flags (KIND_BALANCE),     -1.0f,  1.0f,  50.0f },
    { 0, param_flags (KIND_BYPASS_MODE3), 0.0f,  2.0f,  1.0f },
    { 0, param_flags (KIND_SECOND_SWITCH), 0.0f, 1.0f,  1.0f },
    { 0, 0, 0.0f, 0.0f, 0.0f },
    { 0, 0, 0.0f, 0.0f, 0.0f },   // bypass slot
};

namespace
{

const modulation_descriptor targets[] = {
    { 0, MOD_MIX, 0.0f, 1.0f }, { 0, MOD_LEVEL, -50.0f, 13.5f }, { 0, MOD_BALANCE, -1.0f, 1.0f },
    { FX_STATE_WORD (S, control),   MOD_LINEAR, 0.0f, 1.0f },
    { FX_STATE_WORD (S, resonance), MOD_TAPER,  4.0f, 40.0f },
};

const formant_vowel& vowel (int v)
{
    return formant_vowel_table[clamp_int (v, 0, FORMANT_VOWELS - 1)];
}
} // namespace

const formant_vowel formant_vowel_table[FORMANT_VOWELS] = {
    { "AAA", 700.0f, 1400.0f, 2500.0f }, { "EEE", 300.0f, 1950.0f, 2750.0f }, { "III", 300.0f, 2500.0f, 3100.0f },
    { "OHH", 500.0f, 1200.0f, 2675.0f }, { "OOO", 300.0f, 1020.0f, 2450.0f }, { "EHH", 500.0f, 1500.0f, 2500.0f },
    { "AHH", 730.0f, 1090.0f, 2440.0f }, { "AWW", 570.0f, 840.0f, 2410.0f },  { "UHH", 520.0f, 1190.0f, 2390.0f },
    { "ERR", 490.0f, 1350.0f, 1690.0f },
};

const float formant_defaults[FORMANT_PARAM_COUNT] = { 0.0f, 1.0f, 2.0f, 8.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };

void formant_update (fx_block* block)
{
    S* st = block_state<S> (block);
    const formant_vowel& a = vowel (st->start);
    const formant_vowel& m = vowel (st->mid);
    const formant_vowel& e = vowel (st->end);
    const float c = st->control;
    const float from[3] = { a.f1, a.f2, a.f3 }, mid[3] = { m.f1, m.f2, m.f3 }, to[3] = { e.f1, e.f2, e.f3 };
    for (int i = 0; i < 3; ++i)
    {
        st->sections[i].frequency = c < 0.5f ? from[i] + (mid[i] - from[i]) * 2.0f * c
                                             : mid[i] + (to[i] - mid[i]) * 2.0f * (c - 0.5f);
        filter_update (&st->sections[i]);
    }
}

static void formant_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, formant_defaults, FORMANT_PARAM_COUNT);
    if (index >= 0 && index < FORMANT_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, formant_descriptors, mode, value);
    modulate (block, index, targets, 5, mode, value);

    switch (index)
    {
        case 0: case 1: case 2:
        {
            const int32_t v = index == 0 ? st->start : (index == 1 ? st->mid : st->end);
            copy_param_text (index, vowel (v).name);
            formant_update (block);
            break;
        }
        case 3:
        case 204:
            for (auto& section : st->sections)
                section.Q = st->resonance;
            filter_update (&st->sections[3]);
            formant_update (block);
            break;
        case 4:
        case 203: formant_update (block); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[11], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void formant_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < FORMANT_PARAM_COUNT; ++i)
        formant_set_param (block, i, mode, formant_defaults[i]);
}

static void formant_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    for (auto& section : st->sections)
    {
        section.type = 2;
        section.Q = 8.0f;
        section.frequency = 1000.0f;
        filter_update (&section);
    }
}

int formant_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "BASIC", "MIX" };
    static const page_knob knobs[5] = {
        { 0, "START", "", -1, 10 }, { 1, "MID", "", -1, 10 }, { 2, "END", "", -1, 10 },
        { 3, "RES", "", 204, 0 }, { 4, "CTRL", "", 203, 0 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        formant_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        formant_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    return page_knob_row (block, event, &st->cursor, knobs, 5, 15, 24, 33, 9, 1);
}

// --- the filter states that run the records ------------------------------------------------

void formant_set_param (fx_block* block, int index, int mode, float value)
{
    formant_set_param_body (block, index, mode, value);
    auto* st = block_state<formant_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->sections, 4);
}

static void formant_init_state (fx_block* block)
{
    formant_init_state_body (block);
    auto* st = block_state<formant_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->sections, 4);
}

static void formant_release (fx_block* block)
{
    block_kit::iir_free (block_state<formant_block_state> (block)->iir, 4);
}

const block_type_ops formant_ops = {
    formant_set_param, formant_load_defaults, formant_edit_page, nullptr, formant_init_state,
    nullptr, nullptr, formant_release, nullptr,
};
