#pragma once

/*  The second generation's own panel pages, drawn on its display (lcd2): the looper's five
    switches, the controllers' two envelope graphs and the meter page. */

struct engine2_block;

// 3/4 move over the five switches (wrapping), Enter toggles the one under the cursor. Returns 0.
int looper2_edit_page (engine2_block* looper, int event);
int envelope2_page_1();
int envelope2_page_2();
int meter2_page();
