#include "engine/blocks/filter.h"
#include "engine/panel/panel_page.h"

#include <cstring>

// The filter's page: a list of its ten parameters beside the response graph.
int filter_edit_page (fx_block* block, int event)
{
    static const int row_index[10] = { 0, 1, 7, 2, 3, 4, 5, 9, 10, 6 };
    static const int row_target[10] = { -1, 200, -1, 201, 202, 203, 204, -1, -1, 255 };
    static const char* const row_label[10] = { "TYPE ", "FREQ ", "ROFFS", "Q    ", "GAIN ", "LEVEL", "BAL   ", "PANL  ", "PANR  ", "BYP  " };
    static char labels[10][8];
    static const char* label_ptrs[10];
    static char values[10][PARAM_TEXT_BYTES];
    filter_block_state* st = block_state<filter_block_state> (block);
    lcd_list& list = st->page_list;
    if (list.count == 0)
        list = lcd_list { 10, 0, 0, 6, 33, 66, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    menu_cursor_step (&list, event);
    const int row = list.selected;
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        filter_set_param (block, row_index[row], event, 0.0f);
    if (event == PANEL_MODIFIER && row_target[row] >= 0)
        return page_open_modifier (block, row_target[row]);
    if (event == PANEL_REFRESH)
    {
        filter_load_defaults (block, 0);
        page_load_modifier_marks (block->id, 10, row_target, event, st->page_marks);
    }
    if (event == PANEL_LOAD_DEFAULTS)
        filter_load_defaults (block, 23);

    for (int i = 0; i < 10; ++i)
    {
        page_report_label (row_index[i], row_label[i], "");
        std::strncpy (labels[i], row_label[i], 7);
        labels[i][5] = st->page_marks[i] > 1 ? '*' : ' ';
        labels[i][6] = 0;
        label_ptrs[i] = labels[i];
        std::strncpy (values[i], page_param_text (row_index[i]), PARAM_TEXT_BYTES - 1);
    }
    list.labels = label_ptrs;
    list.values = &values[0][0];

    page_begin (block);
    lcd_draw_list (&list);
    filter_update_response (block);
    lcd_select_buffer (0);
    lcd_draw_graph (&st->graph);
    return 0;
}
