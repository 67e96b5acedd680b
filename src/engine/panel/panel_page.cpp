#include "engine/panel/panel_page.h"

#include <cstring>

int edit_page_select_tab (int event, int32_t* tab, int last)
{
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    int t = *tab;
    if (event == PANEL_TAB_NEXT)
        ++t;
    else if (event == PANEL_TAB_PREVIOUS)
        --t;
    *tab = t < 0 ? 0 : (t > last ? last : t);
    return 0;
}

void menu_cursor_step (lcd_list* list, int event)
{
    const int step = 1 + (panel_acceleration > 0 ? 1 : 0);
    int s = list->selected;
    if (event == PANEL_LIST_DOWN)
        s += step;
    else if (event == PANEL_LIST_UP)
        s -= step;
    else
        return;
    list->selected = s < 0 ? 0 : (s > list->count - 1 ? list->count - 1 : s);
}

void page_load_modifier_marks (int block_id, int count, const int* parameter_ids, int event, int32_t* marks)
{
    if (event != PANEL_TAB_PREVIOUS && event != PANEL_TAB_NEXT && event != PANEL_REFRESH)
        return;
    for (int i = 0; i < count; ++i)
        marks[i] = modifier_find_row (block_id, parameter_ids[i]) + 2;
}

void block_load_modifier_marks3 (const fx_block* block, int32_t marks[3])
{
    if (block == nullptr || marks == nullptr)
        return;
    const int ids[3] = { 100, 101, 102 };
    page_load_modifier_marks (block->id, 3, ids, PANEL_REFRESH, marks);
}

int page_open_modifier (fx_block* block, int target)
{
    modifier_target = target;
    modifier_return_mode = panel_mode;
    modifier_block_id = block != nullptr ? block->id : 0;
    panel_mode = 6;
    return 1;
}

void lcd_draw_block_title (fx_block* block)
{
    if (block == nullptr)
        return;
    if (block->bypassed && panel_mode > 3)
    {
        lcd_draw_page_title ("BYPASSED");
        return;
    }
    char name[32] = {};
    if (block->name != nullptr)
        for (int i = 0; i < 31 && block->name[i] != 0; ++i)
            name[i] = block->name[i] < 128 ? (char) block->name[i] : '?';
    lcd_draw_page_title (name);
}

void page_begin (fx_block* block)
{
    lcd_clear_both();
    lcd_draw_block_title (block);
}

int page_open_tabbed (fx_block* block, int event, int32_t* tab, int32_t* cursor, int last_tab,
                      void (*load_defaults) (fx_block*, int))
{
    const int previous = *tab;
    if (edit_page_select_tab (event, tab, last_tab))
        return 1;
    if (*tab != previous)
        *cursor = 0;
    if (event == PANEL_REFRESH)
        load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        load_defaults (block, 23);
    page_begin (block);
    return 0;
}

float page_step_position (fx_block* block, int index, int positions)
{
    if (block == nullptr || block->params == nullptr || index < 0 || index >= block->param_count)
        return 0.0f;
    const float step = (float) block->params[index];
    if (positions < 0)
        return (step + 1.0f) / (float) -positions;   // a switch shown off the ends of its sweep
    if (positions > 1)
        return step / (float) (positions - 1);
    return step / 254.0f;
}

namespace { int32_t mix_page_cursor = 0; }

int block_mix_page (fx_block* block, int event, int layout)
{
    // The knob under the cursor by its place in the five: variant 1 shows LEVEL, BAL and BYP MODE
    // (1..3), the others all five (0..4). The cursor stops at the ends.
    int32_t& cursor = mix_page_cursor;
    static int32_t marks[4] = {};
    static const char* const labels1[5] = { "MIX", "LEVEL", "BAL", "BYP", "GLBL" };
    static const char* const labels2[5] = { "", "", "", "MODE", "MIX" };
    static const int mix_targets[4] = { 200, 201, 202, 255 };
    const int first = layout == MIX_LAYOUT_2WAY ? 1 : 0;
    const int last = layout == MIX_LAYOUT_2WAY ? 3 : 4;

    if (event == PANEL_MODIFIER && cursor < 4)
        return page_open_modifier (block, mix_targets[cursor < first ? first : cursor]);
    bool value_change = false;
    if (event == PANEL_CURSOR_LEFT)
        --cursor;
    else if (event == PANEL_CURSOR_RIGHT)
        ++cursor;
    else if (event == PANEL_TAB_PREVIOUS || event == PANEL_TAB_NEXT || event == PANEL_REFRESH)
        page_load_modifier_marks (block->id, 4, mix_targets, PANEL_REFRESH, marks);
    else if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        value_change = true;
    else if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    cursor = cursor < first ? first : (cursor > last ? last : cursor);
    if (value_change)
        block_set_mix_group_param (block, cursor, event, 0.0f);

    float positions[5] = { block->mix, (block->level_db + 50.0f) / 63.5f, (block->balance + 1.0f) / 2.0f, 0.0f,
                           (float) block->second_switch };
    positions[3] = layout == MIX_LAYOUT_2WAY ? (float) block->bypass_mode * 0.5f + 0.25f
                 : layout == MIX_LAYOUT_5WAY ? (float) block->bypass_mode * 0.25f
                                             : (float) block->bypass_mode * 0.5f;
    for (int o = first; o <= last; ++o)
    {
        const int x = layout == MIX_LAYOUT_2WAY ? 31 + 32 * (o - first) : 15 + 24 * o;
        page_report_label (block->common_param_index + o, labels1[o], labels2[o]);
        lcd_draw_knob (x, 33, 9, positions[o], o == cursor, labels1[o], labels2[o], o < 4 ? marks[o] : 0,
                       layout == MIX_LAYOUT_2WAY ? 30 : 22);
    }
    lcd_draw_title_box (page_param_text (block->common_param_index + cursor));
    return 0;
}

int block_mix_page_cursor() { return mix_page_cursor; }

int page_knob_row (fx_block* block, int event, int32_t* cursor, const page_knob* knobs, int count,
                   int x0, int dx, int y, int radius, int title_box)
{
    if (count <= 0)
        return 0;
    if (*cursor < 0 || *cursor >= count)
        *cursor = 0;
    *cursor = value_wrap_step (event, *cursor, count - 1);
    const page_knob& current = knobs[*cursor];
    if ((event == PANEL_INCREMENT || event == PANEL_DECREMENT) && block->set_param != nullptr)
        block->set_param (block, current.index, event, 0.0f);
    if (event == PANEL_MODIFIER && current.target >= 0)
        return page_open_modifier (block, current.target);
    for (int k = 0; k < count; ++k)
    {
        int mark = 0;
        page_report_label (knobs[k].index, knobs[k].label1, knobs[k].label2, knobs[k].positions);
        if (knobs[k].target >= 0)
            mark = modifier_find_row (block->id, knobs[k].target) + 2;
        const float position = knobs[k].scale != 0.0f && block->params != nullptr && knobs[k].index >= 0
                                       && knobs[k].index < block->param_count
                                   ? (float) block->params[knobs[k].index] * knobs[k].scale + knobs[k].offset
                                   : page_step_position (block, knobs[k].index, knobs[k].positions);
        lcd_draw_knob (x0 + dx * k, y, radius, position < 0.0f ? 0.0f : (position > 1.0f ? 1.0f : position),
                       k == *cursor, knobs[k].label1, knobs[k].label2, mark, count > 1 ? dx - 2 : 0);
    }
    if (title_box)
        lcd_draw_title_box (page_param_text (current.index));
    return 0;
}

int page_list (fx_block* block, int event, lcd_list* list, const page_row* rows, int count, int value_x)
{
    return page_list_marked (block, event, list, rows, count, value_x, 0);
}

int page_list_marked (fx_block* block, int event, lcd_list* list, const page_row* rows, int count, int value_x,
                      int marker_x)
{
    enum { MAX_ROWS = 64 };
    static char values[MAX_ROWS][PARAM_TEXT_BYTES];
    static const char* labels[MAX_ROWS];
    if (count <= 0)
        return 0;
    count = count > MAX_ROWS ? MAX_ROWS : count;
    list->count = count;
    menu_cursor_step (list, event);
    if (list->selected < 0 || list->selected >= count)
        list->selected = 0;
    const page_row& current = rows[list->selected];
    if ((event == PANEL_INCREMENT || event == PANEL_DECREMENT) && block->set_param != nullptr)
        block->set_param (block, current.index, event, 0.0f);
    if (event == PANEL_MODIFIER)
        return current.target >= 0 ? page_open_modifier (block, current.target) : 0;
    for (int i = 0; i < count; ++i)
    {
        labels[i] = rows[i].label;
        page_report_label (rows[i].index, rows[i].label, "");
        std::strncpy (values[i], page_param_text (rows[i].index), PARAM_TEXT_BYTES - 1);
        values[i][PARAM_TEXT_BYTES - 1] = 0;
    }
    list->labels = labels;
    list->values = &values[0][0];
    list->value_stride = PARAM_TEXT_BYTES;
    list->value_x = value_x;
    list->use_index_map = 0;
    lcd_draw_list (list);
    if (marker_x > 0)
    {
        // The rows as the list shows them: the window may wrap past the last row to the first.
        const int shown = count < 7 ? count : 7;
        for (int r = 0; r < shown; ++r)
        {
            int item = (list->first_visible + r) % count;
            item = item < 0 ? item + count : item;
            if (rows[item].target >= 0)
                lcd_draw_modifier_marker (marker_x, 14 + 7 * r, modifier_find_row (block->id, rows[item].target) + 2);
        }
    }
    return 0;
}

int block_page_open (fx_block* block, int event, block_page_state* page, int last_tab,
                     void (*load_defaults) (fx_block*, int))
{
    const int previous = page->tab;
    if (page_open_tabbed (block, event, &page->tab, &page->cursor, last_tab, load_defaults))
        return 1;
    if (page->tab != previous || (page->list.first_visible == 0 && page->list.last_visible == 0))
    {
        page->list.selected = 0;
        page->list.first_visible = 0;
        page->list.last_visible = 6;
    }
    return 0;
}

const char* page_param_text (int index)
{
    if (index < 0 || index >= PARAM_TEXT_ENTRIES)
        return "";
    param_text_table[index][PARAM_TEXT_BYTES - 1] = 0;
    return param_text_table[index];
}
