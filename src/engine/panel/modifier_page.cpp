#include "engine/panel/modifier_page.h"

#include "engine/panel/panel_page.h"
#include "engine/core/modifier.h"
#include "engine/core/modifier_curve.h"
#include "engine/gen2/engine2_sync.h"

#include <cstring>

namespace
{
    const char* const labels[MODIFIER_PAGE_ROWS] = {
        "SOURCE", "START", "MID", "END", "SLOPE", "SCALE", "OFFSET", "DAMPING", "AUTOENG", "OFF VAL", "PC RST" };
    const int params[MODIFIER_PAGE_ROWS] = { 0, 1, 2, 3, 4, 8, 9, 5, 10, 12, 11 };

    // The graph sits right of the list: one column per curve point, so the marker's x is the
    // input times 49.
    enum { GRAPH_X = 75, GRAPH_Y = 12, GRAPH_WIDTH = 52, GRAPH_HEIGHT = 40, VALUE_X = 38, SCROLL_X = 70 };

    struct page_area
    {
        int32_t row = -1;
        int32_t cursor = 0;
        lcd_list list = {};
        lcd_graph graph = {};
        float points[MODIFIER_CURVE_POINTS] = {};
        char values[MODIFIER_PAGE_ROWS][PARAM_TEXT_BYTES] = {};
    };
    page_area area;

    void draw_block_name (int block_id)
    {
        const fx_block* block = block_find_by_id (block_id);
        if (block == nullptr || block->name == nullptr)
            return;
        char name[16] = {};
        for (int i = 0; i < 15 && block->name[i] != 0; ++i)
            name[i] = block->name[i] < 128 ? (char) block->name[i] : '?';
        lcd_draw_text (80, 1, name, 0, 1, 0);
    }

    void draw_row (int row)
    {
        const modifier_row& r = modifier_rows()[row];
        // The row's own curve, not the shared table, which follows whichever row was set last.
        for (int i = 0; i < MODIFIER_CURVE_POINTS; ++i)
            area.points[i] = modifier_quartic_value (r.curve, (float) i / 49.0f) * r.scale + r.offset;
        lcd_graph& g = area.graph;
        g.x = GRAPH_X;
        g.y = GRAPH_Y;
        g.width = GRAPH_WIDTH;
        g.height = GRAPH_HEIGHT;
        g.points = area.points;
        g.point_count = MODIFIER_CURVE_POINTS;
        g.minimum = 0.0f;
        g.maximum = 1.0f;
        g.marker_on = 1;
        // The input and output are the audio thread's: read each as one whole word.
        g.marker_x = (int32_t) (engine2_loadf (r.smoothed) * 49.0f);
        g.marker_value = engine2_loadf (r.output);
        lcd_select_buffer (0);
        lcd_draw_graph (&g);

        for (int k = 0; k < MODIFIER_PAGE_ROWS; ++k)
        {
            std::strncpy (area.values[k], modifier_text (row, params[k]), PARAM_TEXT_BYTES - 1);
            area.values[k][PARAM_TEXT_BYTES - 1] = 0;
        }
        lcd_list& list = area.list;
        list.count = MODIFIER_PAGE_ROWS;
        list.selected = area.cursor;
        list.value_x = VALUE_X;
        list.scroll_x = SCROLL_X;
        list.labels = labels;
        list.values = &area.values[0][0];
        list.value_stride = PARAM_TEXT_BYTES;
        list.use_index_map = 0;
        lcd_draw_list (&list);
    }
}

int modifier_edit_page (int event)
{
    lcd_clear_both();
    lcd_draw_page_title ("MODIFIER");
    draw_block_name (modifier_block_id);

    int c = area.cursor;
    switch (event)
    {
        case 1: c -= 1; break;
        case 2: c += 1; break;
        case 3: c -= 4; break;
        case 4: c += 4; break;
        default: break;
    }
    area.cursor = c < 0 ? 0 : (c > MODIFIER_PAGE_ROWS - 1 ? MODIFIER_PAGE_ROWS - 1 : c);

    if ((event == MODE_STEP_UP || event == MODE_STEP_DOWN) && area.row >= 0)
        modifier_set_param (area.row, params[area.cursor], event, 0.0f);

    if (event == PANEL_LEAVE)
    {
        panel_mode = modifier_return_mode;
        return 1;
    }

    if (event == PANEL_REFRESH)
    {
        const int found = modifier_find_row (modifier_block_id, modifier_target);
        if (found < 0)
            area.row = modifier_assign (modifier_block_id, modifier_target);   // -1 when every row is taken
        else
        {
            area.row = found;
            modifier_load_defaults (found, MODE_REFRESH);
        }
    }

    if (area.row >= 0 && area.row < MODIFIER_ROWS)
        draw_row (area.row);
    return 0;
}

int modifier_page_row() { return area.row; }
int modifier_page_cursor() { return area.cursor; }
int modifier_page_param (int k) { return k >= 0 && k < MODIFIER_PAGE_ROWS ? params[k] : -1; }

void modifier_page_reset() { area = page_area(); }
