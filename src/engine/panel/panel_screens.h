#pragma once

/*  The panel's screens beside the block pages: the start-up logo, the confirmation dialog, the
    grid overview, the page frame, the meter levels, the event queue, the global bypass and the
    tuner with its three tabs. Nothing in the program shows them; tests draw them. */

#include <cstdint>

// Raised by edits that change the preset's structure (the layout page's placements and moves).
inline int32_t panel_preset_changed = 0;
// Asks the page on show to be drawn again (the tuner sets it; so does the modifier engine).
inline int32_t panel_live_redraw = 0;

void panel_logo_screen();

// Draws the message with "OK - Enter" / "Cancel - Exit" over buffer 0, sends the display and
// waits on the panel's event source: 1 for Enter, 0 for Exit (or a source that closed).
int panel_confirm_dialog (const char* message);

enum { OVERVIEW_CELL = 0, OVERVIEW_ROW = 1, OVERVIEW_COLUMN = 2 };
// The 12 x 4 map of the grid on buffer 1, the given cell, its row or its column highlighted.
void panel_grid_overview (int cell, int kind);
void panel2_grid_overview (int cell, int kind);   // the second generation's grid on its own display

// Both buffers cleared, the frame's three edges drawn on buffer 0 (left selected).
void panel_page_frame();

// The LED words and dB values of the four input peak meters.
struct panel_meter_words
{
    int32_t leds_inputs_12;     // 0xA00 + the inverted level bits of meters 0 and 1
    int32_t leds_inputs_34;     // 0xB00 + those of meters 2 and 3
    int32_t indicators;         // 0x900 + the inverted clip, clock, changed and overload bits
    float   db[4];
};
const panel_meter_words& panel_meter_levels();
const panel_meter_words& panel2_meter_levels();   // the second generation's, its global word 213

// The panel's event ring: 256 slots, a read and a write index.
enum { PANEL_QUEUE_SLOTS = 256 };
struct panel_queue
{
    int32_t slots[PANEL_QUEUE_SLOTS];
    int32_t read;
    int32_t write;
};
void    panel_queue_reset (panel_queue* queue);
void    panel_queue_push (panel_queue* queue, int32_t value);   // never fails; 256 pushes look empty again
int32_t panel_queue_pop (panel_queue* queue);                   // -1 when empty

// Flag set: every block placed in the grid is engaged (its bypass word cleared); flag 0: each
// block's bypass parameter is refreshed from its stored word.
void panel_bypass_all (int flag);

// The tuner: tabs TUNE, CONFIG, OFFSETS. Returns 1 when the page is left.
int  tuner_page (int event);
void tuner_display();
void tuner_config_page (int event);
void tuner_offsets_page (int event);
float tuner_shown_deviation();           // the smoothed cents the display shows
void  tuner_reset_deviation();
