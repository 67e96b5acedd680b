#include "engine/blocks/graphic_eq.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float graphic_eq_band_frequencies[GRAPHIC_EQ_BANDS] = { 63, 125, 250, 500, 1000, 2000, 4000, 8000 };
const char* const graphic_eq_band_labels[GRAPHIC_EQ_BANDS] = { "63", "125", "250", "500", "1K", "2K", "4K", "8K" };
const float graphic_eq_defaults[GRAPHIC_EQ_PARAM_COUNT] = { 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0 };

static void graphic_eq_set_param_body (fx_block* block, int index, int mode, float value)
{
    auto* st = block_state<graphic_eq_block_state> (block);
    apply_default (mode, value, index, graphic_eq_defaults, GRAPHIC_EQ_PARAM_COUNT);
    if (index >= 0 && index < GRAPHIC_EQ_BANDS)
    {
        param_step_linear (&block->params[index], &st->bands[index].gain, mode, value, -12.0f, 12.0f);
        filter_update (&st->bands[index]);
        return;
    }
    switch (index)
    {
        case 9: block_set_level (block, 9, mode, value); break;
        case 10: block_set_balance (block, 10, mode, value); break;
        case 11: block_set_switch (block, 11, mode, trunc_to_int (value)); break;
        case 201: block_set_level_from_unit (block, value); break;
        case 202: block_set_balance_from_unit (block, value); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[16], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;   // 8 and 12-16 hold nothing
    }
}

void graphic_eq_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < GRAPHIC_EQ_PARAM_COUNT; ++i)
        graphic_eq_set_param (block, i, mode, graphic_eq_defaults[i]);
}

static void graphic_eq_init_state_body (fx_block* block)
{
    auto* st = block_state<graphic_eq_block_state> (block);
    block->mix = 1.0f;
    block->second_switch = 0;
    for (int b = 0; b < GRAPHIC_EQ_BANDS; ++b)
    {
        st->bands[b].type = 6;
        st->bands[b].gain = 0.0f;
        st->bands[b].Q = 1.414f;
        st->bands[b].frequency = graphic_eq_band_frequencies[b];
        filter_update (&st->bands[b]);
    }
}

int graphic_eq_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "EQ", "MIX" };
    auto* st = block_state<graphic_eq_block_state> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        graphic_eq_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        graphic_eq_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);

    st->cursor = value_wrap_step (event, st->cursor, GRAPHIC_EQ_BANDS - 1);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        graphic_eq_set_param (block, st->cursor, event, 0.0f);
    lcd_draw_line (8, 35, 120, 35, 0, 0);
    for (int b = 0; b < GRAPHIC_EQ_BANDS; ++b)
    {
        char text[PARAM_TEXT_BYTES];
        format_number_text (text, "dB", 1, st->bands[b].gain);
        page_report_label (b, graphic_eq_band_labels[b], "");
        lcd_draw_slider (14 + 14 * b, 17, 36, (st->bands[b].gain + 12.0f) / 24.0f, b == st->cursor,
                         graphic_eq_band_labels[b], text);
    }
    return 0;
}

// --- the filter states that run the records ------------------------------------------------

void graphic_eq_set_param (fx_block* block, int index, int mode, float value)
{
    graphic_eq_set_param_body (block, index, mode, value);
    auto* st = block_state<graphic_eq_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->bands, 8);
}

static void graphic_eq_init_state (fx_block* block)
{
    graphic_eq_init_state_body (block);
    auto* st = block_state<graphic_eq_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->bands, 8);
}

static void graphic_eq_release (fx_block* block)
{
    block_kit::iir_free (block_state<graphic_eq_block_state> (block)->iir, 8);
}

const block_type_ops graphic_eq_ops = {
    graphic_eq_set_param, graphic_eq_load_defaults, graphic_eq_edit_page, nullptr, graphic_eq_init_state,
    nullptr, nullptr, graphic_eq_release, nullptr,
};
