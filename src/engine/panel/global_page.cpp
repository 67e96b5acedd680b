#include "engine/panel/global_page.h"

#include "engine/panel/panel_page.h"
#include "engine/core/global_settings.h"

#include <cstdio>

namespace
{
    global_page_state page_state;

    const char* const tab_texts[GLOBAL_PAGE_TABS] = { "CONFIG", "OUT1", "OUT2", "MIX", "SCALES" };
    const char* const scale_labels[GLOBAL_SCALE_ROWS] = {
        "CUSTOM SCALE #", "'A'  SHIFT", "'A#' SHIFT", "'B'  SHIFT", "'C'  SHIFT", "'C#' SHIFT", "'D'  SHIFT",
        "'D#' SHIFT", "'E'  SHIFT", "'F'  SHIFT", "'F#' SHIFT", "'G'  SHIFT", "'G#' SHIFT" };
    const char* const eq_labels[GLOBAL_EQ_SLIDERS] = { "63", "125", "250", "500", "1K", "2K", "4K", "8K", "GAIN" };

    // Modes that step or set a value; the others only redraw.
    bool is_edit_event (int event)
    {
        return event == PANEL_INCREMENT || event == PANEL_DECREMENT || event == MODE_SET || event == MODE_RAW;
    }

    int clamp_index (int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

    int eq_first_index (int output) { return output == 1 ? 33 : 24; }
}

global_page_state& global_page() { return page_state; }

void global_page_reset() { page_state = global_page_state {}; }

int global_edit_page (int event)
{
    global_page_state& p = page_state;
    if (edit_page_select_tab (event, &p.tab, GLOBAL_PAGE_TABS - 1))
        return 1;
    if (event == PANEL_REFRESH)
        global_load_defaults (MODE_REFRESH);

    lcd_clear_both();
    lcd_draw_page_title ("GLOBAL");
    p.strip = lcd_strip { GLOBAL_PAGE_TABS, p.tab, p.strip.first_visible, p.strip.last_visible, 70, tab_texts };
    lcd_draw_scroll_list (&p.strip);

    switch (p.tab)
    {
        case GLOBAL_TAB_CONFIG: return global_edit_page_config (event);
        case GLOBAL_TAB_OUT1: return global_edit_page_eq (event, 0);
        case GLOBAL_TAB_OUT2: return global_edit_page_eq (event, 1);
        case GLOBAL_TAB_MIX: return global_edit_page_mix (event);
        default: return global_edit_page_scales (event);
    }
}

int global_edit_page_config (int event)
{
    struct knob { int index; const char* label1; const char* label2; float positions; };
    static const knob knobs[4] = {
        { 10, "POWER", "AMP", 2.0f }, { 8, "CABINET", "", 1.0f }, { 23, "DEFAULT", "TONESTK", 1.0f },
        { 12, "SPILL", "OVER", 3.0f } };
    global_page_state& p = page_state;
    p.config_cursor = value_wrap_step (event, clamp_index (p.config_cursor, 0, 3), 3);
    const knob& current = knobs[p.config_cursor];
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        global_set_param (current.index, event, 0.0f);
    for (int k = 0; k < 4; ++k)
        lcd_draw_knob (18 + 30 * k, 35, 9, global_param_value (knobs[k].index) / knobs[k].positions,
                       k == p.config_cursor, knobs[k].label1, knobs[k].label2, 0);
    lcd_draw_title_box (global_param_text (current.index));
    return 0;
}

int global_edit_page_eq (int event, int output)
{
    output = output == 1 ? 1 : 0;
    global_page_state& p = page_state;
    const int first = eq_first_index (output);
    int32_t& cursor = p.eq_cursor[output];
    cursor = value_wrap_step (event, clamp_index (cursor, 0, GLOBAL_EQ_SLIDERS - 1), GLOBAL_EQ_SLIDERS - 1);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        global_set_param (first + cursor, event, 0.0f);
    if (event == PANEL_LOAD_DEFAULTS)
        for (int b = 0; b < GLOBAL_EQ_SLIDERS; ++b)
            global_set_param (first + b, MODE_SET, 0.0f);

    lcd_draw_line (8, 35, 120, 35, 0, 0);
    for (int b = 0; b < GLOBAL_EQ_SLIDERS; ++b)
    {
        const float db = global_param_value (first + b);
        char text[PARAM_TEXT_BYTES];
        format_number_text (text, "dB", 1, db);
        lcd_draw_slider (b < 8 ? 10 + 13 * b : 116, 17, 36, (db + 12.0f) / 24.0f, b == cursor, eq_labels[b], text);
    }
    return 0;
}

int global_edit_page_mix (int event)
{
    static const int indices[2] = { 6, 7 };
    static const char* const labels[2] = { "REVERB", "EFFECTS" };
    global_page_state& p = page_state;
    p.mix_cursor = value_wrap_step (event, clamp_index (p.mix_cursor, 0, 1), 1);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        global_set_param (indices[p.mix_cursor], event, 0.0f);
    for (int k = 0; k < 2; ++k)
        lcd_draw_knob (42 + 42 * k, 35, 9, global_param_value (indices[k]) - 0.5f, k == p.mix_cursor, labels[k], "MIX", 0);
    // The trims keep no text of their own: the box shows the factor.
    char text[PARAM_TEXT_BYTES];
    format_number_text (text, "", 2, global_param_value (indices[p.mix_cursor]));
    lcd_draw_title_box (text);
    return 0;
}

int global_edit_page_scales (int event)
{
    static char values[GLOBAL_SCALE_ROWS][PARAM_TEXT_BYTES];
    global_page_state& p = page_state;
    lcd_list& list = p.scales_list;
    list.count = GLOBAL_SCALE_ROWS;
    menu_cursor_step (&list, event);
    list.selected = clamp_index (list.selected, 0, GLOBAL_SCALE_ROWS - 1);
    p.scale = clamp_index (p.scale, 0, GLOBAL_SCALES - 1);
    if (is_edit_event (event))
    {
        if (list.selected == 0)
            param_step_int_clamped (&p.scale, event, 0, 0, GLOBAL_SCALES - 1);
        else
            global_set_cell (p.scale, list.selected - 1, event);
    }
    // The shifts follow their cells, whoever set them last.
    for (int c = 0; c < GLOBAL_SCALE_CELLS; ++c)
        global_set_cell (p.scale, c, MODE_REFRESH);

    // The scale is counted from 1 on the panel.
    std::snprintf (values[0], PARAM_TEXT_BYTES, "%d", (int) p.scale + 1);
    for (int c = 0; c < GLOBAL_SCALE_CELLS; ++c)
    {
        const int shift = global_cell_shift (p.scale, c);
        std::snprintf (values[c + 1], PARAM_TEXT_BYTES, "%s%d", shift > 0 ? "+" : "", shift);
    }
    list.labels = scale_labels;
    list.values = &values[0][0];
    list.value_stride = PARAM_TEXT_BYTES;
    list.value_x = 72;
    list.scroll_x = 0;
    list.use_index_map = 0;
    list.index_map = nullptr;
    lcd_draw_list (&list);
    return 0;
}
