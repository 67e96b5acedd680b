#pragma once

/*  The front-panel page of the first generation's global settings: title "GLOBAL" and five tabs,
    CONFIG (power amp, cabinet, default tone stack, spill-over), OUT1 and OUT2 (the output
    equalisers and gains), MIX (reverb and effects mix trims) and SCALES (the 32 custom scales).
    It takes a panel event (panel_page.h) and returns 1 when it hands the panel back. Nothing
    opens it yet. */

#include "engine/panel/panel_lcd.h"

#include <cstdint>

enum
{
    GLOBAL_TAB_CONFIG = 0, GLOBAL_TAB_OUT1, GLOBAL_TAB_OUT2, GLOBAL_TAB_MIX, GLOBAL_TAB_SCALES, GLOBAL_PAGE_TABS,
    GLOBAL_EQ_SLIDERS = 9, GLOBAL_SCALE_ROWS = 13,
};

struct global_page_state
{
    int32_t   tab;
    lcd_strip strip;
    int32_t   config_cursor;
    int32_t   eq_cursor[2];
    int32_t   mix_cursor;
    lcd_list  scales_list;
    int32_t   scale;                    // the custom scale being edited, 0..31
};

global_page_state& global_page();
void global_page_reset();

int global_edit_page (int event);
int global_edit_page_config (int event);
int global_edit_page_eq (int event, int output);   // output 0 (OUT1) or 1 (OUT2)
int global_edit_page_mix (int event);
int global_edit_page_scales (int event);
