#include "engine/panel/panel_utility.h"

#include "engine/panel/panel_lcd.h"
#include "engine/core/block_params.h"
#include "engine/core/device_settings.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/preset2_image.h"
#include "engine/panel/utility_pages.h"

#include <cstring>

namespace
{
    struct key_mapping { int key, event; };
    const key_mapping key_map[] = {
        { 56, 1 }, { 50, 2 }, { 52, 3 }, { 54, 4 }, { 44, 5 }, { 46, 6 }, { 43, 7 }, { 45, 8 },
        { 13, 9 }, { 27, 10 }, { 114, 11 }, { 115, 12 }, { 108, 13 }, { 101, 14 }, { 103, 15 },
        { 116, 16 }, { 61, PANEL_EVENT_TAP }, { 117, 18 }, { 105, 19 }, { 99, 20 },
    };
    enum { KEY_ENTER = 13, KEY_TAP = 61, KEY_GLOBAL_BYPASS = 66, KEY_CELL_BYPASS = 98, KEY_FLAG = 100 };

    constexpr uint64_t KEY_REPEAT_CYCLES = 100000000ull;     // 1/6 s at 600 MHz
    constexpr uint64_t CLOCK_RESTART_CYCLES = 600000000ull;  // 1 s
    constexpr int CLOCKS_PER_MEASUREMENT = 24;               // MIDI clocks per beat

    struct panel_area
    {
        panel_status status;
        uint64_t last_key_time = 0;
        bool has_key = false;
        uint64_t last_clock_time = 0;
        bool has_clock = false;
        int measured_clocks = 0;     // clocks since the current tempo measurement started
        panel_page_fn page = nullptr;
        panel_event_source source = nullptr;
        void* source_context = nullptr;
    };
    panel_area area;

    int event_class (int32_t word) { return (int) (((uint32_t) word >> 20) & 0xF); }

    void toggle_cell_bypass()
    {
        const int cell = engine_state.grid_cursor_cell;
        if (cell < 0 || cell >= ENGINE_GRID_CELLS)
            return;
        fx_block* b = grid_cells[cell];
        if (b == nullptr || b->type < 2 || b->set_param == nullptr)
            return;
        b->set_param (b, PARAM_INDEX_BYPASS, MODE_SET, b->bypassed != 0 ? 0.0f : 1.0f);
        engine2_set_changed (true);
    }

    void key (int code)
    {
        panel_status& s = area.status;
        const uint64_t now = device_cycles();
        if (area.has_key && code == s.last_key && now - area.last_key_time < KEY_REPEAT_CYCLES)
            panel_acceleration = panel_acceleration >= PANEL_ACCELERATION_MAX ? PANEL_ACCELERATION_MAX
                                                                              : panel_acceleration + 1;
        else
            panel_acceleration = 0;
        area.has_key = true;
        area.last_key_time = now;
        s.last_key = code;

        switch (code)
        {
            case KEY_CELL_BYPASS:   toggle_cell_bypass(); return;
            case KEY_GLOBAL_BYPASS: device_set_global_bypass (! device_global_bypass()); return;
            case KEY_FLAG:          s.flag = s.flag != 0 ? 0 : 1; return;
            case KEY_ENTER:         s.enter = 1; break;
            case KEY_TAP:           tap_tempo (0); break;
            default: break;
        }
        const int event = panel_key_event (code);
        if (event == 0)
            return;
        s.last_event = event;
        if (area.page != nullptr)
            area.page (event);
    }

    void midi_clock (int code)
    {
        panel_status& s = area.status;
        s.clock_active = 1;
        if (code != 0xF8)
            return;
        const uint64_t now = device_cycles();
        if (! area.has_clock || now - area.last_clock_time > CLOCK_RESTART_CYCLES)
        {
            // The clock was idle: this clock starts a new measurement.
            s.clock_count = 0;
            area.measured_clocks = 0;
            tap_tempo_clock_start();
        }
        else if (++area.measured_clocks >= CLOCKS_PER_MEASUREMENT)
        {
            // One beat of clocks since the measurement started: that is the tempo.
            tap_tempo (area.measured_clocks);
            area.measured_clocks = 0;
        }
        area.has_clock = true;
        area.last_clock_time = now;
        ++s.clock_count;
    }

    int32_t next_source_word()
    {
        return area.source != nullptr ? area.source (area.source_context) : PANEL_SOURCE_CLOSED;
    }
}

int panel_key_event (int key)
{
    for (const key_mapping& m : key_map)
        if (m.key == key)
            return m.event;
    return 0;
}

void panel_event (int32_t word)
{
    const int cls = event_class (word);
    const int code = word & 0xFF;
    panel_status& s = area.status;
    switch (cls)
    {
        case PANEL_CLASS_STATUS:
            if (code == 0) s.ready = 1;
            else if (code == 1) s.midi_output_ready = 1;
            return;
        case PANEL_CLASS_CLOCK:
            midi_clock (code);
            return;
        case PANEL_CLASS_KEY:
        case PANEL_CLASS_KEY_REPEAT:
            key (code);
            return;
        case PANEL_CLASS_PEDAL1:
        case PANEL_CLASS_PEDAL2:
            pedal_input (code, cls - PANEL_CLASS_PEDAL1);
            controller_learn_poll();
            return;
        default:
            return;   // classes above 5 are not the panel's
    }
}

void panel_set_page (panel_page_fn page) { area.page = page; }

void panel_set_event_source (panel_event_source source, void* context)
{
    area.source = source;
    area.source_context = context;
}

int32_t panel_next_source_word() { return next_source_word(); }

int panel_wait_enter_or_exit()
{
    for (;;)
    {
        const int32_t word = next_source_word();
        if (word == PANEL_SOURCE_CLOSED)
            return 0;
        if (word < 0)
            continue;
        const int cls = event_class (word);
        if (cls == PANEL_CLASS_KEY || cls == PANEL_CLASS_KEY_REPEAT)
        {
            const int event = panel_key_event (word & 0xFF);
            if (event == 9)
                return 1;
            if (event == 10)
                return 0;
            continue;
        }
        if (cls == PANEL_CLASS_STATUS || cls == PANEL_CLASS_CLOCK)
            panel_event (word);
    }
}

void panel_tick()
{
    panel_status& s = area.status;
    ++s.tick_count;
    if (s.tick_count & 2)
        engine_state.runner.clip_bits = 0;
    s.clock_active = 0;
}

void panel_flush() {}

void panel_clear_marks()
{
    std::memset (lcd.dirty, 0, sizeof lcd.dirty);
    panel_flush();
}

void panel_message_box (int count, const char* const* texts)
{
    enum { MAX_CHARS = 29, MAX_TEXT_WIDTH = 116 };
    if (texts == nullptr || count <= 0)
        return;
    count = count > PANEL_MESSAGE_LINES ? PANEL_MESSAGE_LINES : count;
    // Each line as much of its text as fits the box's widest inside.
    char lines[PANEL_MESSAGE_LINES][MAX_CHARS + 1] = {};
    int longest = 0;
    for (int i = 0; i < count; ++i)
    {
        if (texts[i] != nullptr)
            std::strncpy (lines[i], texts[i], MAX_CHARS);
        for (int n = lcd_text_length (lines[i]); n > 0 && lcd_text_width (lines[i], 0) > MAX_TEXT_WIDTH; --n)
            lines[i][n - 1] = 0;
        const int w = lcd_text_width (lines[i], 0);
        longest = w > longest ? w : longest;
    }

    const int width = longest + 8, height = 7 * count + 6;
    const int x0 = 64 - width / 2, y0 = 32 - height / 2;
    const int x1 = x0 + width, y1 = y0 + height;
    // The box hides whatever both buffers hold beneath it, shadow included.
    for (int b = 1; b >= 0; --b)
    {
        lcd_select_buffer (b);
        lcd_draw_rect (x0, y0, x1 + 1 > 127 ? 127 : x1 + 1, y1 + 1 > 63 ? 63 : y1 + 1, 0, LCD_RECT_FILL, 1);
    }
    lcd_draw_rect (x0, y0, x1, y1, 0, LCD_RECT_SHADOW, 0);
    for (int i = 0; i < count; ++i)
        lcd_draw_text (64 - lcd_text_width (lines[i], 0) / 2, y0 + 4 + 7 * i, lines[i], 0, 1, 0);
    panel_clear_marks();
}

void panel_show_message (const char* text)
{
    if (text == nullptr)
        return;
    std::strncpy (engine_state.panel_message, text, sizeof engine_state.panel_message - 1);
    engine_state.panel_message[sizeof engine_state.panel_message - 1] = 0;
    const char* const lines[1] = { engine_state.panel_message };
    panel_message_box (1, lines);
}

void panel_page_title (const char* text)
{
    lcd_draw_centred_text (text);
}

void panel_draw_list (lcd_list* list)
{
    enum { ROWS = 7, TOP = 12, PITCH = 7 };
    lcd_select_buffer (1);
    lcd_draw_rect (0, TOP - 2, 127, 63, 0, 0, 0);
    if (list == nullptr || list->count <= 0)
        return;
    const int rows = list->count < ROWS ? list->count : ROWS;
    const int sel = list->selected < 0 ? 0 : (list->selected >= list->count ? list->count - 1 : list->selected);
    list->selected = sel;
    if (sel > list->last_visible) list->first_visible = sel - (rows - 1);
    if (sel < list->first_visible) list->first_visible = sel;
    if (list->first_visible + rows > list->count) list->first_visible = list->count - rows;
    if (list->first_visible < 0) list->first_visible = 0;
    list->last_visible = list->first_visible + rows - 1;

    const bool scrolled = list->count > ROWS;
    const int right = scrolled ? 121 : 126;
    for (int r = 0; r < rows; ++r)
    {
        const int item = list->first_visible + r;
        const int entry = (list->use_index_map && list->index_map != nullptr) ? list->index_map[item] : item;
        const int y = TOP + PITCH * r;
        const int inverted = item == sel ? 1 : 0;
        // The row's cell: cleared, or filled for the selected row whose text is then cut out of it.
        lcd_draw_rect (1, y - 1, right, y + 5, 0, LCD_RECT_FILL, inverted ? 0 : 1);
        const char* label = list->labels != nullptr ? list->labels[entry] : nullptr;
        lcd_draw_text (3, y, label, 0, 1, inverted);
        if (list->values != nullptr)
            lcd_draw_text (list->value_x, y, list->values + (long) list->value_stride * entry, 0, 1, inverted);
    }
    if (scrolled)
        lcd_draw_scroll_bar (list->scroll_x == 0 ? 123 : list->scroll_x, TOP - 1, 50,
                             (float) sel / (float) (list->count - 1));
}

void pedal_calibrate (int pedal)
{
    static const char* const lines[5] = {
        "MOVE PEDAL THROUGH", "RANGE OF MOTION.", "PRESS ENTER WHEN", "FINISHED.", "(EXIT TO CANCEL)" };
    if (pedal < 0 || pedal > 1)
        return;
    panel_message_box (5, lines);

    // Raw positions 0-255 seen while waiting (low x 255 and high x 255 are then whole numbers, so
    // their floor is exact). The pedal's last value is not a sample: it may never have been sent.
    int lowest = 255, highest = 0;
    bool entered = false;
    for (;;)
    {
        const int32_t word = next_source_word();
        if (word == PANEL_SOURCE_CLOSED)
            break;
        if (word < 0)
            continue;
        const int cls = event_class (word), code = word & 0xFF;
        if (cls == PANEL_CLASS_PEDAL1 || cls == PANEL_CLASS_PEDAL2)
        {
            const int which = cls - PANEL_CLASS_PEDAL1;
            pedal_input (code, which);
            if (which == pedal)
            {
                lowest = code < lowest ? code : lowest;
                highest = code > highest ? code : highest;
            }
            continue;
        }
        if (cls == PANEL_CLASS_KEY || cls == PANEL_CLASS_KEY_REPEAT)
        {
            const int event = panel_key_event (code);
            if (event == 9) { entered = true; break; }
            if (event == 10) break;
            continue;   // other keys wait with the message
        }
        if (cls == PANEL_CLASS_STATUS || cls == PANEL_CLASS_CLOCK)
            panel_event (word);
    }

    if (entered)
    {
        // low = min(lowest, 0.25) and high = max(highest, 0.75) of the travel, as raw ends:
        // floor(0.25 x 255) = 63 and floor(0.75 x 255) = 191.
        const int low = lowest < 63 ? lowest : 63;
        const int high = highest > 191 ? highest : 191;
        pedal_set_calibration (pedal, low, high);
    }
    area.status.return_mode = PANEL_MODE_PEDAL_PAGE;
    panel_redraw = 1;
}

const panel_status& panel_state() { return area.status; }

void panel_reset()
{
    area = panel_area();
    panel_acceleration = 0;
}
