#pragma once

/*  The front panel's own routines: the event word that keys, MIDI clock and pedals produce, the
    key map with its acceleration, the periodic tick, message boxes, the bottom title, the framed
    list of the utility pages and the pedal calibration.

    An event word carries its class in bits 20-23 and its code in the low 8 bits:
      0 status (code 0 the panel's ready flag, 1 the MIDI output's ready flag)
      1 MIDI clock (0xF8 is counted)
      2, 5 a key (5 is the key's repeat)
      3, 4 a new raw position 0-255 of pedal 1 or 2
    A key's page event goes to the panel's current page. In this program nothing feeds the panel:
    tests drive it through panel_event and an injected event source. */

#include <cstdint>

struct lcd_list;

enum
{
    PANEL_CLASS_STATUS = 0, PANEL_CLASS_CLOCK = 1, PANEL_CLASS_KEY = 2, PANEL_CLASS_PEDAL1 = 3,
    PANEL_CLASS_PEDAL2 = 4, PANEL_CLASS_KEY_REPEAT = 5,
    PANEL_ACCELERATION_MAX = 20,
    PANEL_EVENT_TAP = 17,                  // what the tap key hands the page after the tap
    PANEL_MODE_PEDAL_PAGE = 8,             // the mode the pedal calibration returns to
    PANEL_MESSAGE_LINES = 8,               // the most lines a message box shows
};

constexpr int32_t panel_event_word (int event_class, int code) { return (event_class << 20) | (code & 0xFF); }

// The page event of a key code (0 for a key that maps to none; the tap key gives 17).
int panel_key_event (int key);

// One event word. Keys step the acceleration (same key again within 1e8 cycles: + 1, at most 20;
// otherwise 0) and are mapped; 98 toggles the bypass of the block in the panel's cell, 66 the
// global bypass, 100 a panel flag, 61 taps the tempo first.
void panel_event (int32_t word);

// The panel's current page: the receiver of mapped key events (null: none).
using panel_page_fn = int (*) (int event);
void panel_set_page (panel_page_fn page);

// Where waiting routines (the pedal calibration) take their events from. The source gives the
// next event word, PANEL_SOURCE_EMPTY when none is waiting yet, or PANEL_SOURCE_CLOSED when none
// will come any more (the wait then ends as a cancel). Without a source the wait ends at once.
enum : int32_t { PANEL_SOURCE_EMPTY = -1, PANEL_SOURCE_CLOSED = -2 };
using panel_event_source = int32_t (*) (void* context);
void panel_set_event_source (panel_event_source source, void* context);
// The next word of the event source (PANEL_SOURCE_CLOSED without one).
int32_t panel_next_source_word();
// Waits on the event source for Enter (1) or Exit (0); other keys are ignored, status and clock
// words handled as they come. A closed source is an Exit.
int panel_wait_enter_or_exit();

// The periodic tick: counts; when bit 1 of the count is set the clip flags are cleared; the MIDI
// clock activity mark is cleared every tick.
void panel_tick();
// Hands the display to the panel; the display goes nowhere here, so it does nothing.
void panel_flush();
// Clears the display's change marks (every band and column) and flushes.
void panel_clear_marks();

// A framed box centred on the display with `count` lines (at most 8) of centred text.
void panel_message_box (int count, const char* const* texts);
// The page title at the foot of the display: blanks trimmed, one blank in front, n its length,
// at x = 61 - trunc(2n - 0.5), y = 58.
void panel_page_title (const char* text);
// A framed list of at most seven visible rows with the selected row drawn inverted.
void panel_draw_list (lcd_list* list);

// Calibrates a pedal (0 or 1): shows the instructions and follows the pedal until Enter (stores
// the range, at least 0.25..0.75 of the travel) or Exit (keeps the old one); either way the panel
// returns to the pedal page.
void pedal_calibrate (int pedal);

// What the panel keeps, for the pages and for tests.
struct panel_status
{
    int32_t ready;             // status class, code 0
    int32_t midi_output_ready; // status class, code 1
    int32_t enter;             // raised by the Enter key
    int32_t flag;              // toggled by key 100
    int32_t clock_active;      // a MIDI clock byte arrived since the last tick
    int32_t clock_count;       // 0xF8 clocks since the count last restarted
    int32_t tick_count;
    int32_t last_key;
    int32_t last_event;        // the last page event a key produced (0 none)
    int32_t return_mode;       // the mode the panel shows once a message ends (8 after a calibration)
};
const panel_status& panel_state();
void panel_reset();            // the panel's state, page and event source back to their start
