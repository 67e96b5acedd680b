#include "engine/panel/utility_pages.h"

#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/core/block_params.h"
#include "engine/core/device_settings.h"
#include "engine/core/engine_state.h"
#include "engine/panel/panel_utility.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
    enum { EVENT_TAB_PREVIOUS = 5, EVENT_TAB_NEXT = 6, EVENT_ENTER = 9, EVENT_EXIT = 10, EVENT_REFRESH = 21 };
    enum { INPUT_SOURCE_MAX = 2, MIDI_ROWS = 8, LABEL_BYTES = 24 };

    const char* const tab_texts[UTILITY_TAB_LAST + 1] = { "INPUT SOURCE", "I/O", "MIDI", "CONTROL", "PEDAL" };
    const char* const io_labels[DEVICE_IO_COUNT] = {
        "INPUT 1 SELECT", "INPUT 2 SELECT", "OUTPUT 1 MODE", "OUTPUT 1 PHASE", "OUTPUT 2 PHASE", "COPY OUT1 TO OUT2" };
    const char* const midi_labels[MIDI_ROWS] = {
        "MIDI CHANNEL", "PROGRAM CHANGE", "PROGRAM MAP", "MAP PROGRAM", "MAP TO PRESET", "SYSEX ID",
        "MIDI SETTING 7", "MIDI SETTING 8" };
    const char* const pedal_labels[DEVICE_PEDAL_COUNT] = {
        "PEDAL1 TYPE", "PEDAL2 TYPE", "PRESET INCR", "PRESET DECR", "PRESET START", "PRESET END",
        "PEDAL1 CAL", "PEDAL2 CAL" };
    const char* const input_label[1] = { "INPUT SOURCE" };
    const char* const looper_switch_names[5] = { "RECORD", "PLAY", "ONCE", "DUB", "REVERSE" };

    struct page_area
    {
        int32_t tab = 0;
        lcd_list lists[UTILITY_TAB_LAST + 1] = {};
        lcd_strip strip = {};
        bool learning = false;
        bool blink_on = false;
        int32_t learn_index = 0;
        float learn_start[2] = {};
        char controller_labels[DEVICE_CONTROLLER_COUNT][LABEL_BYTES] = {};
        const char* controller_label_list[DEVICE_CONTROLLER_COUNT] = {};
        bool labels_made = false;
        char values[DEVICE_CONTROLLER_COUNT][PARAM_TEXT_BYTES] = {};
    };
    page_area area;

    int row_count (int tab)
    {
        switch (tab)
        {
            case UTILITY_TAB_INPUT:       return 1;
            case UTILITY_TAB_IO:          return DEVICE_IO_COUNT;
            case UTILITY_TAB_MIDI:        return MIDI_ROWS;
            case UTILITY_TAB_CONTROLLERS: return DEVICE_CONTROLLER_COUNT;
            default:                      return DEVICE_PEDAL_COUNT;
        }
    }

    // Labels of the assignments: fixed functions, then the bypass of each block by its name.
    void make_controller_labels()
    {
        if (area.labels_made)
            return;
        static const char* const fixed[ASSIGN_LOOPER1_FIRST] = {
            "INPUT VOLUME", "OUTPUT VOLUME", "LEVEL 3", "GLOBAL BYPASS", "TAP TEMPO", "TUNER",
            "EXTERNAL 1", "EXTERNAL 2", "EXTERNAL 3", "EXTERNAL 4", "EXTERNAL 5", "EXTERNAL 6",
            "EXTERNAL 7", "EXTERNAL 8" };
        for (int i = 0; i < DEVICE_CONTROLLER_COUNT; ++i)
        {
            char* out = area.controller_labels[i];
            if (i < ASSIGN_LOOPER1_FIRST)
                std::snprintf (out, LABEL_BYTES, "%s", fixed[i]);
            else if (i < ASSIGN_LOOPER2_FIRST + 5)
            {
                const int which = i < ASSIGN_LOOPER2_FIRST ? 1 : 2;
                const int k = i - (which == 1 ? ASSIGN_LOOPER1_FIRST : ASSIGN_LOOPER2_FIRST);
                std::snprintf (out, LABEL_BYTES, "DLY%d %s", which, looper_switch_names[k]);
            }
            else if (i == ASSIGN_LOOPER2_FIRST + 5)
                std::snprintf (out, LABEL_BYTES, "UNUSED");
            else if (i == ASSIGN_OUTPUT_UP)
                std::snprintf (out, LABEL_BYTES, "OUTPUT UP");
            else if (i == ASSIGN_OUTPUT_DOWN)
                std::snprintf (out, LABEL_BYTES, "OUTPUT DOWN");
            else
            {
                const fx_block* b = block_table[i - ASSIGN_BLOCK_BYPASS_FIRST];
                char name[16] = {};
                if (b != nullptr && b->name != nullptr)
                    for (int c = 0; c < 15 && b->name[c] != 0; ++c)
                        name[c] = b->name[c] < 128 ? (char) b->name[c] : '?';
                std::snprintf (out, LABEL_BYTES, "%s BYP", name);
            }
            area.controller_label_list[i] = out;
        }
        area.labels_made = true;
    }

    void stop_learning()
    {
        area.learning = false;
        area.blink_on = false;
        device_set_controller_listener (nullptr);
    }

    void learn_result (int value)
    {
        device_controller_set (area.learn_index, MODE_SET, (float) value);
        stop_learning();
        panel_redraw = 1;
    }

    void learn_control_change (int controller)
    {
        if (area.learning && controller >= 1 && controller <= 127)
            learn_result (controller);
    }

    void start_learning (int index)
    {
        area.learning = true;
        area.blink_on = true;
        area.learn_index = index;
        area.learn_start[0] = pedal_value (0);
        area.learn_start[1] = pedal_value (1);
        device_set_controller_listener (learn_control_change);
    }

    void step_setting (int tab, int row, int event)
    {
        switch (tab)
        {
            case UTILITY_TAB_INPUT:
                param_step_int_clamped (&engine_state.runner.input_source, event, 0, 0, INPUT_SOURCE_MAX);
                break;
            case UTILITY_TAB_IO:          device_io_set (row, event, 0.0f); break;
            case UTILITY_TAB_MIDI:        device_midi_set (row, event, 0.0f); break;
            case UTILITY_TAB_CONTROLLERS: device_controller_set (row, event, 0.0f); break;
            default:                      device_pedal_set (row, event, 0.0f); break;
        }
    }

    const char* value_text (int tab, int row)
    {
        switch (tab)
        {
            case UTILITY_TAB_IO:          return device_io_text (row);
            case UTILITY_TAB_MIDI:        return device_midi_text (row);
            case UTILITY_TAB_CONTROLLERS: return device_controller_text (row);
            case UTILITY_TAB_PEDALS:      return device_pedal_text (row);
            default:                      return "";
        }
    }

    void draw (int tab)
    {
        lcd_clear_both();
        area.strip.count = UTILITY_TAB_LAST + 1;
        area.strip.selected = tab;
        area.strip.width = 112;
        area.strip.texts = tab_texts;
        lcd_draw_scroll_list (&area.strip);

        lcd_list& list = area.lists[tab];
        const int count = row_count (tab);
        list.count = count;
        for (int r = 0; r < count; ++r)
        {
            if (tab == UTILITY_TAB_INPUT)
                std::snprintf (area.values[r], PARAM_TEXT_BYTES, "%d", (int) engine_state.runner.input_source);
            else
                std::snprintf (area.values[r], PARAM_TEXT_BYTES, "%s", value_text (tab, r));
        }
        const bool learn_row = tab == UTILITY_TAB_CONTROLLERS && area.learning;
        if (learn_row)
            std::snprintf (area.values[area.learn_index], PARAM_TEXT_BYTES, "%s", area.blink_on ? "LEARNING" : "");
        switch (tab)
        {
            case UTILITY_TAB_INPUT:       list.labels = input_label; list.value_x = 72; break;
            case UTILITY_TAB_IO:          list.labels = io_labels; list.value_x = 80; break;
            case UTILITY_TAB_MIDI:        list.labels = midi_labels; list.value_x = 68; break;
            case UTILITY_TAB_CONTROLLERS: list.labels = area.controller_label_list; list.value_x = 84; break;
            default:                      list.labels = pedal_labels; list.value_x = 64; break;
        }
        list.values = &area.values[0][0];
        list.value_stride = PARAM_TEXT_BYTES;
        list.use_index_map = 0;
        panel_draw_list (&list);
    }
}

int utility_io_page (int event)
{
    make_controller_labels();
    int32_t& tab = area.tab;

    if (area.learning)
    {
        // While learning only Exit (cancel) and the blink reach the page.
        if (event == EVENT_EXIT)
            stop_learning();
        else if (event == UTILITY_EVENT_BLINK)
            area.blink_on = ! area.blink_on;
        controller_learn_poll();
        draw (tab);
        return 0;
    }

    if (event == EVENT_EXIT)
    {
        panel_mode = engine_state.panel_previous_mode;
        return 1;
    }
    if (event == EVENT_TAB_PREVIOUS || event == EVENT_TAB_NEXT)
    {
        const int t = tab + (event == EVENT_TAB_NEXT ? 1 : -1);
        tab = t < 0 ? 0 : (t > UTILITY_TAB_LAST ? UTILITY_TAB_LAST : t);
    }
    if (event == EVENT_REFRESH)
        device_settings_load (MODE_REFRESH);

    lcd_list& list = area.lists[tab];
    list.count = row_count (tab);
    menu_cursor_step (&list, event);
    if (list.selected < 0 || list.selected >= list.count)
        list.selected = 0;
    const int row = list.selected;

    if (event == MODE_STEP_UP || event == MODE_STEP_DOWN)
        step_setting (tab, row, event);
    if (event == EVENT_ENTER)
    {
        if (tab == UTILITY_TAB_CONTROLLERS)
            start_learning (row);
        else if (tab == UTILITY_TAB_PEDALS && row >= 6)
            pedal_calibrate (row - 6);
    }
    draw (tab);
    return 0;
}

void controller_learn_poll()
{
    if (! area.learning)
        return;
    for (int p = 0; p < 2; ++p)
        if (std::fabs (pedal_value (p) - area.learn_start[p]) > 0.25f)
        {
            learn_result (p == 0 ? CONTROLLER_PEDAL1 : CONTROLLER_PEDAL2);
            return;
        }
}

int utility_page_tab() { return area.tab; }
int utility_page_selected() { return area.lists[area.tab].selected; }
bool controller_learn_active() { return area.learning; }
bool controller_learn_text_shown() { return area.learning && area.blink_on; }

void utility_page_reset()
{
    stop_learning();
    area = page_area();
}
