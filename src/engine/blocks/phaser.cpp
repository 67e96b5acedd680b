#include "engine/blocks/phaser.h"
#include "engine/blocks/block_kit.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

#include <cstdio>

using namespace block_kit;

const float phaser_defaults[PHASER_PARAM_COUNT] = { 2, 1, 1, 0, 1.8f, 0, 300, 1, 0, 0.5f, 0, 0, 0, 0, 0, 0.8f };

namespace
{
using S = phaser_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor phaser_descriptors[PHASER_PARAM_COUNT] = {
    { 0, 0, 1, 7, 2 }, { 0, 0, 0.098f, 10, 1 },
    { W (lfo_type), param_flags (KIND_CHOICE), 0, 8, 1 }, { W (tempo), param_flags (KIND_CHOICE), 0, 29, 1 },
    { W (depth), param_flags (KIND_LOG_ALT, 2), 1, 3.16f, 10 }, { W (feedback), param_flags (KIND_LINEAR, 2), -0.9f, 0.9f, 111.1f },
    { W (start_freq), param_flags (KIND_LOG, 0, 2), 100, 1000, 1 }, { W (freq_span), param_flags (KIND_LINEAR, 2), 1, 10, 1 },
    { W (lfo_phase), param_flags (KIND_LINEAR, 2), 0, 3.14159f, 57.2958f },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE3), 0, 2, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
    { 0, 0, 0, 0, 0 },
    { W (bias), param_flags (KIND_LINEAR, 2), 0.1f, 2, 5 },
};

namespace
{

const modulation_descriptor targets[7] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (rate), MOD_TAPER, 0.1f, 10 }, { W (depth), MOD_TAPER, 1, 10 }, { W (feedback), MOD_LINEAR, -0.9f, 0.9f },
    { W (start_freq), MOD_TAPER, 100, 1000 },
};

void update_multipliers (S* st)
{
    const int stages = st->stages > 1 ? st->stages : 2;
    st->stage_ratio = (float) std::pow ((double) st->freq_span, 1.0 / (stages - 1));
    for (int k = 0; k < 12; ++k)
        st->multipliers[k] = (float) std::pow ((double) st->stage_ratio, k);
    if (st->vibe)
    {
        st->multipliers[1] = 14.0f;
        st->multipliers[2] = 47.0f;
        st->multipliers[3] = 470.0f;
    }
}
} // namespace

void phaser_set_param (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, phaser_defaults, PHASER_PARAM_COUNT);
    if (index >= 0 && index < PHASER_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, phaser_descriptors, mode, value);
    modulate (block, index, targets, 7, mode, value);

    switch (index)
    {
        case 0:
            param_step_choice (&block->params[0], &st->order, mode, trunc_to_int (value), 1, 7);
            if (st->order < 7)
            {
                st->vibe = 0;
                st->stages = 2 * st->order;
                st->sweep_shape = 0.5f;
                // The stage count stands in for the order's text, so no older "VIBE (4)" lingers.
                char text[PARAM_TEXT_BYTES];
                std::snprintf (text, sizeof text, "%d", st->stages);
                copy_param_text (0, text);
                if (mode == MODE_STEP_UP || mode == MODE_STEP_DOWN)
                    phaser_set_param (block, 2, MODE_SET, 1.0f);
            }
            else
            {
                st->vibe = 1;
                st->stages = 4;
                st->sweep_shape = 0.33f;
                copy_param_text (0, "VIBE (4)");
                if (mode == MODE_STEP_UP)
                    phaser_set_param (block, 2, MODE_SET, 0.0f);
            }
            break;
        case 1:
            if (st->tempo == 0)
            {
                param_step_log (&block->params[1], &st->rate, mode, value, 0.098f, 10.0f);
                st->lfo1_synced = block->params[1] == 0;
                if (st->lfo1_synced)
                {
                    st->rate = fxi::controllers_lfo1_rate();
                    copy_param_text (1, "LFO1 SYNC");
                }
            }
            else
                param_step_log (&block->params[1], &st->rate, MODE_SET, st->rate, 0.098f, 10.0f);
            break;
        case 2: copy_param_text (2, table_text (fxi::lfo_type_names, 9, st->lfo_type)); break;
        case 3:
            copy_param_text (3, table_text (tempo_division_names, 30, st->tempo));
            phaser_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            phaser_set_param (block, 1, MODE_REFRESH, 0.0f);
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (st->tempo != 0)
                param_apply_taper (&st->rate, MODE_SET, tempo_division_rate (st->tempo), 0.098f, 10.0f);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[14], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
    update_multipliers (st);
}

void phaser_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < PHASER_PARAM_COUNT; ++i)
        phaser_set_param (block, i, mode, phaser_defaults[i]);
}

static void phaser_init_state (fx_block* block)
{
    for (auto& stage : block_state<S> (block)->allpass)
        stage[0] = stage[1] = 0.95f;
    block_state<S> (block)->list = lcd_list { 9, 0, 0, 6, 80, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

int phaser_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "BASIC", "MIX", "ADV" };
    static const page_knob basic[6] = {
        { 0, "ORDER", "", -1, 8 }, { 1, "RATE", "", 203, 0 }, { 4, "DEPTH", "", 204, 0 }, { 5, "RES", "", 205, 0 },
        { 6, "FREQ", "", 206, 0 }, { 3, "TEMPO", "", -1, 30 } };
    static const page_row advanced[9] = {
        { 0, "ORDER", -1 }, { 1, "RATE", -1 }, { 2, "LFO TYPE", -1 }, { 3, "TEMPO", -1 }, { 4, "DEPTH", -1 },
        { 5, "FEEDBACK", -1 }, { 6, "START FREQ", -1 }, { 7, "FREQ SPAN", -1 }, { 8, "LFO PHASE", -1 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 2))
        return 1;
    if (event == PANEL_REFRESH)
        phaser_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        phaser_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_3WAY);
    if (st->tab == 2)
        return page_list (block, event, &st->list, advanced, 9, 80);
    return page_knob_row (block, event, &st->cursor, basic, 6, 11, 21, 33, 9, 1);
}

const block_type_ops phaser_ops = {
    phaser_set_param, phaser_load_defaults, phaser_edit_page, nullptr, phaser_init_state, nullptr, nullptr, nullptr, nullptr,
};
