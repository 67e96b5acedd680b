#pragma once

/*  The front panel's "MODIFIER" page, opened from a block page with event 9 (page_open_modifier
    stores the target, the block and the mode to return to). Event 21 finds the modifier row on
    that block parameter or attaches a new one; 1/2 move the cursor one row, 3/4 four rows; 7/8 step
    the row parameter under the cursor; 10 goes back (returns 1). The page shows the row's response
    curve with a marker at the current input and output, and the list of its eleven settings. */

enum { MODIFIER_PAGE_ROWS = 11 };

int modifier_edit_page (int event);

int modifier_page_row();       // the open modifier row, -1 when none
int modifier_page_cursor();
// The row parameter that list row k edits (0 SOURCE .. 10 PC RST).
int modifier_page_param (int k);
void modifier_page_reset();
