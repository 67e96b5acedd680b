#pragma once

/*  The page kit the block edit pages share: panel state, tab and cursor steppers, modifier marks,
    the block title, the common MIX page, and two generic page bodies (a row of knobs, a scrolled
    list). Panel events use the set-mode numbers: 1/2 list cursor, 3/4 parameter cursor, 5/6 tab,
    7/8 step, 9 modifier page, 10 leave, 21 refresh, 22 defaults, 26 redraw. */

#include "engine/core/engine.h"
#include "engine/panel/panel_lcd.h"

#include <atomic>

enum panel_event
{
    PANEL_LIST_UP = 1, PANEL_LIST_DOWN = 2, PANEL_CURSOR_LEFT = 3, PANEL_CURSOR_RIGHT = 4,
    PANEL_TAB_PREVIOUS = 5, PANEL_TAB_NEXT = 6, PANEL_INCREMENT = 7, PANEL_DECREMENT = 8,
    PANEL_MODIFIER = 9, PANEL_LEAVE = 10, PANEL_REFRESH = 21, PANEL_LOAD_DEFAULTS = 22, PANEL_REDRAW = 26,
};

// Beside the engine's panel_mode (2 after a page is left, 6 while the modifier page is open),
// panel_redraw and modifier_target: what the modifier page needs to go back.
inline int32_t modifier_return_mode = 0;   // the panel mode to go back to
inline int32_t modifier_block_id = 0;      // the block whose page opened it

int  modifier_find_row (int block_id, int parameter_id);   // the modifier engine's lookup
int  edit_page_select_tab (int event, int32_t* tab, int last);
void menu_cursor_step (lcd_list* list, int event);
// Marks per parameter id: the attached modifier row + 2 (0 no target, 1 none attached, 2.. attached).
void page_load_modifier_marks (int block_id, int count, const int* parameter_ids, int event, int32_t* marks);
// The marks of the block's parameters 100, 101 and 102 (row + 2, 1 without a modifier).
void block_load_modifier_marks3 (const fx_block* block, int32_t marks[3]);
int  page_open_modifier (fx_block* block, int target);   // always returns 1
void lcd_draw_block_title (fx_block* block);
void page_begin (fx_block* block);                       // clears both buffers and draws the title

/*  The opening a tabbed block page shares: the tab step (1 when it leaves the page), the cursor back
    to 0 on a new tab, 21 reloads the block (mode 0), 22 loads its defaults (mode 23), then the
    cleared display with the block's title. */
int page_open_tabbed (fx_block* block, int event, int32_t* tab, int32_t* cursor, int last_tab,
                      void (*load_defaults) (fx_block*, int));

enum mix_page_layout { MIX_LAYOUT_3WAY = 0, MIX_LAYOUT_2WAY = 1, MIX_LAYOUT_5WAY = 2 };
int  block_mix_page (fx_block* block, int event, int layout);
int  block_mix_page_cursor();   // the knob under the cursor, 0 (MIX) .. 4 (GLBL MIX)

/*  The labels a page shows for its parameters, told to whoever asks: the configuration generator
    names the parameters after them. Each labelled parameter is reported as a page draws it (the
    common group's knobs under their own parameter numbers), with the number of positions of a
    knob that is a choice (page_knob::positions above 1; else 0). No observer in normal running. */
using page_label_observer_fn = void (*) (int parameter_index, const char* label1, const char* label2, int positions);
inline std::atomic<page_label_observer_fn> page_label_observer { nullptr };
inline void page_report_label (int parameter_index, const char* label1, const char* label2, int positions = 0)
{
    if (auto observer = page_label_observer.load (std::memory_order_relaxed))
        observer (parameter_index, label1 != nullptr ? label1 : "", label2 != nullptr ? label2 : "",
                  positions > 1 ? positions : 0);
}

// One knob of a generic knob row.
struct page_knob
{
    int         index;      // parameter index
    const char* label1;
    const char* label2;
    int         target;     // modifier target, -1 none
    int         positions;  // 0: step / 254; n > 1: a choice of n positions; -n: (choice + 1) / n
    float       scale = 0.0f;   // when not 0 the position is step x scale + offset instead
    float       offset = 0.0f;
};

/*  A row of knobs at x = x0 + dx k on one row: 3/4 move the cursor (wrapping), 7/8 step the
    parameter, 9 opens the modifier page of a knob with a target. Returns 1 when the page is left. */
int page_knob_row (fx_block* block, int event, int32_t* cursor, const page_knob* knobs, int count,
                   int x0, int dx, int y, int radius, int title_box);

struct page_row
{
    int         index;
    const char* label;
    int         target;     // -1 none
};

// A scrolled list of parameters with their texts: 1/2 move, 7/8 step, 9 opens a row's target.
int page_list (fx_block* block, int event, lcd_list* list, const page_row* rows, int count, int value_x);
/*  page_list that also draws the modifier marker of every visible row with a target, centred on
    column marker_x beside the row (the row's mark: none, open or full, as the knobs show it). */
int page_list_marked (fx_block* block, int event, lcd_list* list, const page_row* rows, int count, int value_x,
                      int marker_x);

/*  What a tabbed block page keeps in its type state: the tab, the knob cursor and the list. */
struct block_page_state
{
    int32_t  tab;
    int32_t  cursor;
    lcd_list list;
};

/*  page_open_tabbed over a block_page_state: a new tab also takes the list back to its top, and a
    list never drawn starts with its window on the first seven rows. Returns 1 when the page is left. */
int block_page_open (fx_block* block, int event, block_page_state* page, int last_tab,
                     void (*load_defaults) (fx_block*, int));

// A knob position from a stored step: step / 254, or choice / (n - 1).
float page_step_position (fx_block* block, int index, int positions);

// The text of a parameter index in the shared table ("" outside it).
const char* page_param_text (int index);
