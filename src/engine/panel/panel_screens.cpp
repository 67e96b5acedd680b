#include "engine/panel/panel_screens.h"

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_settings.h"
#include "engine/gen2/engine2.h"
#include "engine/panel/panel_lcd.h"
#include "engine/panel/panel_page.h"
#include "engine/panel/panel_utility.h"

#include <cmath>
#include <cstring>

namespace
{
    template <class Block>
    void draw_overview (Block* const* cells, const Block* empty, int cell, int kind)
    {
        lcd_select_buffer (1);
        lcd_clear();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 12; ++j)
            {
                const int c = 4 * j + i;
                const bool lit = kind == OVERVIEW_ROW ? i == cell % 4
                               : kind == OVERVIEW_COLUMN ? j == cell / 4
                                                         : c == cell;
                const Block* b = cells[c];
                const int type = (b == nullptr || b == empty) ? 0 : b->type;
                const int x1 = 10 * j + 5, y1 = 10 * i + 24, x2 = 10 * j + 11, y2 = 10 * i + 30;
                if (type == 0)   // an empty cell keeps its dotted outline, highlighted or not
                    lcd_draw_rect (x1, y1, x2, y2, 1, lit ? LCD_RECT_FILL : 0, 0);
                else if (type == 1)
                    lcd_draw_rect (x1, y1, x2, y2, 0, lit ? LCD_RECT_FILL : 0, 0);
                else
                    lcd_draw_rect (x1, y1, x2, y2, 0, lit ? (LCD_RECT_FILL | LCD_RECT_SHADOW) : LCD_RECT_SHADOW, 0);
            }
    }

    int32_t level_bits (float meter)
    {
        int32_t bits = 0;
        float threshold = 0.5f;
        for (int j = 0; j < 4; ++j)
        {
            if (meter > threshold)
                bits |= 1 << (3 - j);
            threshold *= 0.1f;
        }
        return bits;
    }

    void meter_levels (panel_meter_words& w, int engine_flag)
    {
        const float* m = engine_state.runner.input_peaks;
        w.leds_inputs_12 = 0xA00 + (~(level_bits (m[0]) | (level_bits (m[1]) << 4)) & 0xFF);
        w.leds_inputs_34 = 0xB00 + (~(level_bits (m[2]) | (level_bits (m[3]) << 4)) & 0xFF);
        for (int k = 0; k < 4; ++k)
            w.db[k] = (float) (20.0 * std::log10 ((double) m[k]));
        // Nothing changes the panel's display-state value, so its two bits stay 0.
        const int32_t display_state = 0;
        int32_t bits = 0;
        bits |= engine_state.runner.clip_bits != 0 ? 1 << 6 : 0;
        bits |= panel_state().clock_active != 0 ? 1 << 5 : 0;
        bits |= panel_preset_changed != 0 ? 1 << 4 : 0;
        bits |= engine_state.grid_overload != 0 ? 1 << 3 : 0;
        bits |= (display_state & engine_flag) != 0 ? 1 << 2 : 0;
        bits |= (display_state & 0) != 0 ? 1 << 1 : 0;
        w.indicators = 0x900 + (~bits & 0xFF);
    }

    int32_t tuner_tab = 0;
    int32_t tuner_knob = 0;
    float tuner_deviation = 0.0f;
    lcd_list tuner_offsets_list { 6, 0, 0, 5, 64, 0, nullptr, nullptr, 0, 0, nullptr };

    const char* const note_names[12] = { "A ", "Bb", "B ", "C ", "Db", "D ", "Eb", "E ", "F ", "Gb", "G ", "Ab" };
    const char* const string_texts[6] = { "1", "2", "3", "4", "5", "6" };
    const char* const tuner_tabs[3] = { "TUNE", "CONFIG", "OFFSETS" };

    float limit (float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}

void panel_logo_screen()
{
    struct disc { int x, y, r; };
    static const disc discs[] = { { 32, 38, 9 }, { 23, 47, 5 }, { 41, 29, 5 }, { 17, 50, 3 },
                                  { 47, 26, 3 }, { 51, 26, 2 }, { 13, 50, 2 } };
    for (const disc& d : discs)
        lcd_draw_circle (d.x, d.y, d.r, 1, 0);
    // The wordmark and the model name side by side inside the inner frame (columns 6..122).
    lcd_draw_text (7, 8, "Kestrix", 2, 1, 0);
    lcd_draw_text (122 - (lcd_text_width ("GRANITE", 0) - 1), 16, "GRANITE", 0, 1, 0);
    lcd_draw_text (79, 26, "by", 0, 1, 0);
    lcd_draw_text (60, 36, "CORVANE", 1, 1, 0);
    lcd_draw_text (54, 46, "AUDIO SYSTEMS", 0, 1, 0);
    lcd_draw_rect (0, 0, 127, 63, 0, 0, 0);
    lcd_draw_rect (4, 4, 123, 59, 0, LCD_RECT_BEVEL, 0);
}

int panel_confirm_dialog (const char* message)
{
    lcd_select_buffer (0);
    lcd_draw_rect (24, 16, 104, 48, 0, LCD_RECT_FILL, 1);
    lcd_draw_rect (24, 16, 104, 48, 0, LCD_RECT_SHADOW, 0);
    lcd_draw_text (64 - lcd_text_width (message, 0) / 2, 18, message, 0, 1, 0);
    lcd_draw_text (48, 32, "OK - Enter", 0, 0, 0);
    lcd_draw_text (40, 38, "Cancel - Exit", 0, 0, 0);
    panel_clear_marks();
    return panel_wait_enter_or_exit();
}

void panel_grid_overview (int cell, int kind)
{
    draw_overview<fx_block> (grid_cells, getGen1EmptyBlock(), cell, kind);
}

void panel2_grid_overview (int cell, int kind)
{
    lcd_display_scope scope (2);
    draw_overview<engine2_block> (grid2_cell_blocks(), engine2_empty_block(), cell, kind);
}

void panel_page_frame()
{
    lcd_clear_both();
    lcd_draw_line (0, 9, 0, 63, 0, 0);
    lcd_draw_line (0, 63, 127, 63, 0, 0);
    lcd_draw_line (127, 9, 127, 63, 0, 0);
}

const panel_meter_words& panel_meter_levels()
{
    static panel_meter_words words;
    meter_levels (words, 0);
    return words;
}

const panel_meter_words& panel2_meter_levels()
{
    static panel_meter_words words;
    meter_levels (words, engine2_globals()[213]);
    return words;
}

void panel_queue_reset (panel_queue* queue)
{
    queue->read = 0;
    queue->write = 0;
}

void panel_queue_push (panel_queue* queue, int32_t value)
{
    const int32_t w = queue->write & (PANEL_QUEUE_SLOTS - 1);
    queue->slots[w] = value;
    queue->write = (w + 1) % PANEL_QUEUE_SLOTS;
}

int32_t panel_queue_pop (panel_queue* queue)
{
    if (queue->read == queue->write)
        return -1;
    const int32_t r = queue->read & (PANEL_QUEUE_SLOTS - 1);
    const int32_t value = queue->slots[r];
    queue->read = (r + 1) % PANEL_QUEUE_SLOTS;
    return value;
}

void panel_bypass_all (int flag)
{
    for (fx_block* b : grid_cells)
    {
        if (b == nullptr || b->type <= BLOCK_TYPE_SHUNT)
            continue;
        if (flag != 0)
            b->bypassed = 0;
        else if (b->set_param != nullptr)
            b->set_param (b, PARAM_INDEX_BYPASS, 0, 0.0f);
    }
}

int tuner_page (int event)
{
    if (event == PANEL_REFRESH)
        global_load_defaults (0);
    if (event == PANEL_TAB_NEXT)
        ++tuner_tab;
    else if (event == PANEL_TAB_PREVIOUS)
        --tuner_tab;
    else if (event == PANEL_LEAVE)
    {
        panel_mode = engine_state.panel_previous_mode;
        return 1;
    }
    tuner_tab = tuner_tab < 0 ? 0 : (tuner_tab > 2 ? 2 : tuner_tab);
    lcd_clear_both();
    lcd_draw_page_title ("TUNER");
    lcd_draw_tab_bar (tuner_tabs, 3, tuner_tab);
    switch (tuner_tab)
    {
        case 0:  tuner_display(); break;
        case 1:  tuner_config_page (event); break;
        default: tuner_offsets_page (event); break;
    }
    panel_live_redraw = 1;
    return 0;
}

void tuner_display()
{
    const int n = tuner_note_index < 0 ? 0 : (tuner_note_index >= TUNER_NOTE_COUNT ? TUNER_NOTE_COUNT - 1 : tuner_note_index);
    const float cents = limit ((float) (3986.313656446201 * std::log10 ((double) tuner_input_frequency
                                                                       / (double) tuner_note_frequencies[n])),
                               -50.0f, 50.0f);
    tuner_deviation = 0.87f * tuner_deviation + 0.13f * cents;

    lcd_draw_text (10, 12, "NOTE", 0, 0, 0);
    lcd_draw_text (64, 12, "SIGNAL", 0, 0, 0);
    if (tuner_offsets_enabled)
    {
        lcd_draw_text (24, 55, "OFFSETS", 0, 0, 0);
        lcd_draw_text (78, 55, "ACTIVE", 0, 0, 0);
    }
    lcd_draw_rect (10, 19, 52, 39, 0, LCD_RECT_BEVEL, 0);
    const char* name = note_names[n % 12];
    lcd_set_text_cursor (16, 23);
    lcd_draw_char ((unsigned char) name[0], 2, 1, 0);
    lcd_set_text_cursor (30, 23);
    lcd_draw_char ((unsigned char) name[1], 1, 1, 0);
    int s = (n - 29) / 5;
    s = s < 0 ? 0 : (s > 5 ? 5 : s);
    lcd_draw_text (41, 23, string_texts[s], 1, 0, 0);

    lcd_draw_rect (10, 44, 118, 54, 0, LCD_RECT_BEVEL, 0);
    lcd_draw_text (3, 55, "-50", 0, 0, 0);
    lcd_draw_text (112, 55, "+50", 0, 0, 0);
    lcd_draw_text (63, 55, "0", 0, 0, 0);
    lcd_draw_line (64, 44, 64, 54, 1, 0);

    float e = tuner_deviation;
    if (tuner_offsets_enabled)
        e -= tuner_string_offsets[5 - s];
    lcd_draw_circle ((int) limit (e, -50.0f, 50.0f) + 63, 49, 4, 1, 0);
    if (e < 2.0f)
        lcd_draw_triangle (70, 28, 89, 40, 0);
    if (e > -2.0f)
        lcd_draw_triangle (94, 28, 113, 40, 1);

    const float level = limit (engine_state.runner.input_meter_db, -80.0f, 0.0f);
    lcd_draw_meter_bar (64, 19, 6, 54, (level + 80.0f) * 0.0125f, nullptr);
}

void tuner_config_page (int event)
{
    static const int params[3] = { 9, 11, 13 };
    tuner_knob = value_wrap_step (event, tuner_knob, 2);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        global_set_param (params[tuner_knob], event, 0.0f);
    const float values[3] = { (tuner_reference_hz - 430.0f) * 0.05f, (float) global_param_step (11),
                              (float) tuner_offsets_enabled };
    static const char* const captions1[3] = { "CAL", "MUTE", "USE" };
    static const char* const captions2[3] = { "", "", "OFFSETS" };
    for (int k = 0; k < 3; ++k)
        lcd_draw_knob (31 + 32 * k, 35, 9, values[k], k == tuner_knob, captions1[k], captions2[k], 0, 30);
    lcd_draw_title_box (global_param_text (params[tuner_knob]));
}

void tuner_offsets_page (int event)
{
    static const char* const rows[6] = { "E 1", "B 2", "G 3", "D 4", "A 5", "E 6" };
    static char values[6][PARAM_TEXT_BYTES];
    menu_cursor_step (&tuner_offsets_list, event);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        global_set_param (15 + tuner_offsets_list.selected, event, 0.0f);
    for (int i = 0; i < 6; ++i)
    {
        std::strncpy (values[i], global_param_text (15 + i), PARAM_TEXT_BYTES - 1);
        values[i][PARAM_TEXT_BYTES - 1] = 0;
    }
    tuner_offsets_list.labels = rows;
    tuner_offsets_list.values = &values[0][0];
    tuner_offsets_list.value_stride = PARAM_TEXT_BYTES;
    lcd_draw_list (&tuner_offsets_list);
}

float tuner_shown_deviation() { return tuner_deviation; }

void tuner_reset_deviation()
{
    tuner_deviation = 0.0f;
    tuner_tab = 0;
    tuner_knob = 0;
    tuner_offsets_list.selected = 0;
}
