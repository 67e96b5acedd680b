#pragma once

/*  The front-panel page of the first generation's controllers block: title "CONTROL" and a
    scrolling strip of seven tabs, LFO1, LFO2, ADSR1, ADSR2, SEQ, ENV and MODS. Like every edit
    page it takes a panel event (panel_page.h) and returns 1 when it hands the panel back. No
    record installs it; it is kept so the panel can be completed and checked on its own. */

#include "engine/panel/panel_lcd.h"
#include "engine/core/control_sources.h"
#include "engine/core/engine_types.h"
#include "engine/core/modifier.h"

#include <cstdint>

enum
{
    CONTROL_TAB_LFO1 = 0, CONTROL_TAB_LFO2, CONTROL_TAB_ADSR1, CONTROL_TAB_ADSR2, CONTROL_TAB_SEQ,
    CONTROL_TAB_ENV, CONTROL_TAB_MODS, CONTROL_PAGE_TABS,
    CONTROL_ENVELOPE_POINTS = 100, CONTROL_SEQ_ROWS = 20, CONTROL_SEQ_RUN_ROW = 2,
};

struct control_page_state
{
    int32_t   tab;
    lcd_strip strip;
    int32_t   lfo_cursor;
    int32_t   env_cursor;
    lcd_list  adsr_list[2];
    lcd_list  seq_list;
    lcd_list  mods_list;
    int32_t   lfo_marks[2][4];          // modifier marks of the LFO knobs that have a target
    int32_t   seq_run_mark;
    char      mods_names[MODIFIER_ROWS][PARAM_TEXT_BYTES];
    int32_t   mods_loaded;
    float     envelope_points[CONTROL_ENVELOPE_POINTS];
    uint32_t  random_state;             // the sequencer's "new random stages" generator
};

control_page_state& control_page();
// Back to the first tab with every cursor at the top; the random generator starts from `seed`.
void control_page_reset (uint32_t seed);

int control_edit_page (fx_block* block, int event);
int control_page_lfo (fx_block* block, int event, int lfo);   // lfo 0 or 1
int control_page_adsr1 (fx_block* block, int event);
int control_page_adsr2 (fx_block* block, int event);
int control_page_seq (fx_block* block, int event);
int control_page_env (fx_block* block, int event);
int control_page_mods (fx_block* block, int event);

/*  Samples an envelope (attack, decay, sustain time, sustain level, release) into `count` points,
    one per step of total time / count, each at the middle of its step; 0 after the release.
    Returns the number of points written. */
int control_envelope_points (const control_adsr& env, float* points, int count);

// The text a controllers parameter shows on the page (its choice name, or its value and unit).
const char* control_page_value_text (int index);
