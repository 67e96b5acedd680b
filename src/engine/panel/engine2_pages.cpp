#include "engine/panel/engine2_pages.h"

#include "engine/core/block_params.h"
#include "engine/core/looper.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/panel/control_page.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"

namespace
{
    int32_t looper_cursor = 0;

    int envelope_page (int which)
    {
        enum { POINTS = 64 };
        static float points[2][POINTS];
        static const char* const labels[2] = { "0", "TIME" };
        lcd_display_scope scope (2);
        const control_adsr& env = controllers2_sources().adsr[which];
        control_envelope_points (env, points[which], POINTS);
        lcd_graph graph {};
        graph.x = 4;
        graph.y = 12;
        graph.width = 119;
        graph.height = 38;
        graph.points = points[which];
        graph.point_count = POINTS;
        graph.minimum = 0.0f;
        graph.maximum = 1.0f;
        graph.grid_lines = 3;
        graph.labels = labels;
        graph.label_count = 2;
        lcd_draw_graph (&graph);
        return 0;
    }
}

int looper2_edit_page (engine2_block* looper, int event)
{
    static const char* const captions[5] = { "RECORD", "PLAY", "ONCE", "STACK", "REV" };
    lcd_display_scope scope (2);
    looper_cursor = value_wrap_step (event, looper_cursor, 4);
    if (event == PANEL_MODIFIER)
        looper2_set_param (looper, 6 + looper_cursor, 9, 0.0f);
    const looper_state& s = engine2_looper_state();
    const int32_t shown[5] = { s.record.load(), s.play.load(), s.once_running.load(), s.dub.load(), s.reverse.load() };
    for (int i = 0; i < 5; ++i)
        lcd_draw_ring_knob (15 + 24 * i, 35, 9, shown[i], i == looper_cursor, captions[i]);
    return 0;
}

int envelope2_page_1() { return envelope_page (0); }
int envelope2_page_2() { return envelope_page (1); }

int meter2_page()
{
    lcd_display_scope scope (2);
    // Drawn below the 64 rows the display shows: nothing of it appears.
    lcd_draw_meter_bar (36, 68, 7, 86, getModifierSourceValues()[3], nullptr);
    return 0;
}
