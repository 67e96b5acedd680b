#pragma once

/*  The front panel's I/O utility page: five tabs over the device's own settings.
      0 INPUT SOURCE   the input source the grid runner reads (0-2)
      1 I/O            input selects, output mode and phases, copy of output 1
      2 MIDI           channel, program change reception and map, SysEx id
      3 CONTROL        controller assignments, with learning
      4 PEDAL          pedal types, preset stepping, calibration
    Events: 5/6 tab (clamped 0..4), 1/2 list cursor, 7/8 step the selected setting, 21 re-derive
    the settings, 10 back to the previous panel mode (returns 1). On the controller tab, 9 starts
    learning the selected assignment ("LEARNING", blinking on event 25): a pedal moved by more than
    a quarter of its travel gives PEDAL1/PEDAL2, a received control change its number; 10 cancels.
    On the pedal tab, 9 on a calibration row calibrates that pedal. */

#include <cstdint>

enum { UTILITY_TAB_INPUT = 0, UTILITY_TAB_IO = 1, UTILITY_TAB_MIDI = 2, UTILITY_TAB_CONTROLLERS = 3,
       UTILITY_TAB_PEDALS = 4, UTILITY_TAB_LAST = 4, UTILITY_EVENT_BLINK = 25 };

int utility_io_page (int event);

int  utility_page_tab();
int  utility_page_selected();          // the selected row of the current tab
bool controller_learn_active();
bool controller_learn_text_shown();    // the blinking "LEARNING" is on
// Ends learning with a pedal when one has moved far enough; the panel calls it on pedal input.
void controller_learn_poll();

void utility_page_reset();
