#include "engine/panel/output_page.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

int main_output_edit_page (fx_block* block, int event)
{
    static int32_t cursor = 0;
    static const char* const level_labels[4] = { "LVL1", "LVL2", "LVL3", "LVL4" };
    static const char* const balance_labels[4] = { "BAL1", "BAL2", "BAL3", "BAL4" };
    if (block == nullptr || block->params == nullptr)
        return 0;
    // Shown on its own (the main output), the page hands the panel back like every other page.
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    int c = cursor;
    if (event == PANEL_LIST_UP) c -= 4;
    if (event == PANEL_LIST_DOWN) c += 4;
    if (event == PANEL_CURSOR_LEFT) c -= 1;
    if (event == PANEL_CURSOR_RIGHT) c += 1;
    cursor = clamp_int (c, 0, 8);

    if (event == PANEL_TAB_NEXT || event == PANEL_REFRESH)
        main_output_load_defaults (block, MODE_REFRESH);
    if (event == PANEL_LOAD_DEFAULTS)
    {
        main_output_load_defaults (block, MODE_SET);
        panel_redraw = 1;
    }
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
    {
        main_output_set_param (block, cursor, event, 0.0f);
        panel_redraw = 1;
    }
    for (int k = 0; k < 4; ++k)
    {
        page_report_label (k, level_labels[k], "");
        page_report_label (4 + k, balance_labels[k], "");
        lcd_draw_knob (15 + 24 * k, 25, 7, page_step_position (block, k, 0), cursor == k, level_labels[k], "", 0);
        lcd_draw_knob (15 + 24 * k, 47, 7, page_step_position (block, 4 + k, 0), cursor == 4 + k, balance_labels[k], "", 0);
    }
    const float main_db = block_state<main_output_state> (block)->master_db;
    page_report_label (8, "MAIN", "");
    lcd_draw_slider (112, 19, 34, (main_db + 20.0f) * 0.025f, cursor == 8, "MAIN", "");
    return 0;
}

int effects_loop_edit_page (fx_block* block, int event)
{
    static int32_t tab = 0;
    static const char* const tabs[2] = { "SEND", "MIX" };
    if (edit_page_select_tab (event, &tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        main_output_load_defaults (block, MODE_REFRESH);
    if (event == PANEL_LOAD_DEFAULTS)
        main_output_load_defaults (block, MODE_SET);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, tab);
    if (tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    // The defaults are loaded above already; the levels page only draws and steps.
    return main_output_edit_page (block, event == PANEL_LOAD_DEFAULTS || event == PANEL_REFRESH ? PANEL_REDRAW : event);
}
