#include "engine/blocks/effect_block_support.h"

#include <cmath>

// The build says whether the front-panel kit is part of the engine (cmake/extra/engine_block_pages.cmake).
#if defined(ORVO_ENGINE_PANEL_KIT)
#if ORVO_ENGINE_PANEL_KIT
#define FXI_PANEL_KIT 1
#endif
#elif __has_include("engine/panel/panel_page.h")
#define FXI_PANEL_KIT 1
#endif
#if defined(FXI_PANEL_KIT)
#include "engine/panel/panel_page.h"
#else
#define FXI_PANEL_KIT 0
#endif

namespace fxi
{
void iir_state_load (iir_state* state, const float* raw6)
{
    const float a0 = raw6[3];
    if (! (a0 != 0.0f) || ! std::isfinite (a0))
        return; // a degenerate design leaves the state as it was
    state->coeffs[0] = raw6[0] / a0;
    state->coeffs[1] = raw6[1] / a0;
    state->coeffs[2] = raw6[2] / a0;
    state->coeffs[3] = raw6[4] / a0;
    state->coeffs[4] = raw6[5] / a0;
}

void iir_state_load_slot1 (iir_state* state, const filter_record& f)
{
    iir_state_load (state, f.raw1);
}

void iir_state_load_slot2 (iir_state* state, const filter_record& f)
{
    iir_state_load (state, f.raw2);
}

void first_order_state_load (first_order_state* state, const float* raw4)
{
    const float a0 = raw4[2];
    if (! (a0 != 0.0f) || ! std::isfinite (a0))
        return;
    state->coeffs[0] = raw4[0] / a0;
    state->coeffs[1] = raw4[1] / a0;
    state->coeffs[2] = raw4[3] / a0;
}

void fir_state_set (fir_state* state, const float* taps, int tap_count, int up, int down)
{
    state->taps = taps;
    state->tap_count = tap_count;
    state->up = up;
    state->down = down;
}

void numeric_text (int index, const param_descriptor& d, float value)
{
    const int decimals = d.flags & 15;
    const int unit = (d.flags >> 8) & 15;
    const char* unit_text = unit == 1 ? "dB" : unit == 2 ? "Hz" : "";
    const float scale = d.display_scale != 0.0f ? d.display_scale : 1.0f;
    char text[32];
    format_number_text (text, unit_text, decimals, value * scale);
    copy_param_text (index, text);
}

float descriptor_float (fx_block* block, const param_descriptor& d)
{
    return *block_word_float (block, d.word);
}

int32_t descriptor_int (fx_block* block, const param_descriptor& d)
{
    return *block_word_int (block, d.word);
}

int table_index (int value, int count)
{
    if (value < 0)
        return 0;
    if (value >= count)
        return count - 1;
    return value;
}

bool is_set_mode (int mode)
{
    return mode == MODE_STEP_UP || mode == MODE_STEP_DOWN || mode == MODE_SET || mode == MODE_DEFAULT
           || mode == MODE_RAW;
}
} // namespace fxi

namespace fxi
{
namespace
{
struct page_position
{
    int tab;
    int cursor;
};
page_position positions[BLOCK_ID_LAST_EFFECT - BLOCK_ID_FIRST_EFFECT + 1];

page_position* position_of (const fx_block* block)
{
    if (block == nullptr || block->id < BLOCK_ID_FIRST_EFFECT || block->id > BLOCK_ID_LAST_EFFECT)
        return nullptr;
    return &positions[block->id - BLOCK_ID_FIRST_EFFECT];
}
} // namespace

int run_page (fx_block* block, int event, const page_tab* tabs, int tab_count, block_load_defaults_fn reload,
              int* left_page, const param_descriptor* descriptors)
{
    const int param = handle_page_event (block, event, tabs, tab_count, reload, left_page);
    if (left_page == nullptr || *left_page == 0)
        draw_page (block, tabs, tab_count, descriptors);
    return param;
}

int handle_page_event (fx_block* block, int event, const page_tab* tabs, int tab_count, block_load_defaults_fn reload,
                       int* left_page)
{
    if (left_page != nullptr)
        *left_page = 0;
    page_position* p = position_of (block);
    if (p == nullptr || tab_count <= 0)
        return -1;
    if (event == 10)
    {
        if (left_page != nullptr)
            *left_page = 1;
        return -1;
    }
    if (event == 5 && p->tab > 0)
        --p->tab, p->cursor = 0;
    if (event == 6 && p->tab < tab_count - 1)
        ++p->tab, p->cursor = 0;
    if (p->tab >= tab_count)
        p->tab = tab_count - 1, p->cursor = 0;
    if (event == 21 && reload != nullptr)
        reload (block, MODE_REFRESH);
    if (event == 22 && reload != nullptr)
        reload (block, MODE_SET);

    const page_tab& t = tabs[p->tab];
    if (t.count <= 0)
        return -1;
    const int last = t.count - 1;
    if (event == 1 || event == 3)
        p->cursor = value_wrap_step (3, p->cursor, last);
    if (event == 2 || event == 4)
        p->cursor = value_wrap_step (4, p->cursor, last);
    if (p->cursor > last || p->cursor < 0)
        p->cursor = 0;

    if (event != 7 && event != 8)
        return -1;
    const int param = t.params[p->cursor];
    if (t.mix_group)
    {
        block_set_mix_group_param (block, param, event, 0.0f);
        return block->common_param_index + param;
    }
    if (block->set_param != nullptr)
        block->set_param (block, param, event, 0.0f);
    return param;
}

void draw_page (fx_block* block, const page_tab* tabs, int tab_count, const param_descriptor* descriptors)
{
#if FXI_PANEL_KIT
    const page_position* p = position_of (block);
    if (p == nullptr || tab_count <= 0 || tab_count > 8)
        return;
    const page_tab& t = tabs[p->tab < tab_count ? p->tab : 0];
    page_begin (block);
    const char* names[8];
    for (int i = 0; i < tab_count; ++i)
        names[i] = tabs[i].name != nullptr ? tabs[i].name : "";
    lcd_draw_tab_bar (names, tab_count, p->tab);
    if (t.count <= 0)
        return;
    const int selected = t.params[p->cursor < t.count ? p->cursor : 0];
    const int selected_index = t.mix_group ? block->common_param_index + selected : selected;
    if (t.labels != nullptr)
        for (int i = 0; i < t.count; ++i)
            page_report_label (t.mix_group ? block->common_param_index + t.params[i] : t.params[i], t.labels[i], "");
    if (t.list)
    {
        // Labels are one per row; the value texts are gathered in row order too, so the list
        // never indexes the row labels by parameter number.
        constexpr int maxRows = 64;
        static char row_values[maxRows][PARAM_TEXT_BYTES];
        const int rows = t.count < maxRows ? t.count : maxRows;
        for (int i = 0; i < rows; ++i)
        {
            const int param = t.params[i];
            const bool known = param >= 0 && param < PARAM_TEXT_ENTRIES;
            for (int c = 0; c < PARAM_TEXT_BYTES; ++c)
                row_values[i][c] = known ? param_text_table[param][c] : 0;
        }
        lcd_list list {};
        list.count = rows;
        list.selected = p->cursor;
        list.value_x = 72;
        list.labels = t.labels;
        list.values = row_values[0];
        list.value_stride = PARAM_TEXT_BYTES;
        lcd_draw_list (&list);
    }
    else
    {
        const int dx = t.count >= 6 ? 21 : t.count == 5 ? 24 : t.count == 4 ? 29 : t.count == 3 ? 32 : 42;
        const int x0 = t.count >= 6 ? 11 : t.count == 5 ? 15 : t.count == 4 ? 19 : t.count == 3 ? 31 : t.count == 2 ? 42 : 63;
        for (int i = 0; i < t.count; ++i)
        {
            float position = 0.0f;
            if (t.mix_group)
            {
                switch (t.params[i])
                {
                    case 0: position = block->mix; break;
                    case 1: position = (block->level_db + 50.0f) / 63.5f; break;
                    case 2: position = (block->balance + 1.0f) / 2.0f; break;
                    case 3: position = block->bypass_mode * (t.mix_layout == 2 ? 0.25f : 0.5f) + (t.mix_layout == 1 ? 0.25f : 0.0f); break;
                    default: position = (float) block->second_switch; break;
                }
            }
            else if (descriptors != nullptr && t.params[i] >= 0 && t.params[i] < block->param_count
                     && param_flags_kind (descriptors[t.params[i]].flags) == KIND_CHOICE
                     && descriptors[t.params[i]].max > descriptors[t.params[i]].min)
            {
                const param_descriptor& d = descriptors[t.params[i]];
                position = ((float) block->params[t.params[i]] - d.min) / (d.max - d.min);
            }
            else if (block->params != nullptr && t.params[i] >= 0 && t.params[i] < block->param_count)
                position = (float) block->params[t.params[i]] / 254.0f;
            position = position < 0.0f ? 0.0f : position > 1.0f ? 1.0f : position;
            const char* label = t.labels != nullptr ? t.labels[i] : "";
            lcd_draw_knob (x0 + dx * i, 33, 9, position, i == p->cursor ? 1 : 0, label, "", 0);
        }
    }
    lcd_draw_title_box (param_text_at (selected_index));
#else
    (void) block;
    (void) tabs;
    (void) tab_count;
    (void) descriptors;
#endif
}

int page_tab_of (const fx_block* block)
{
    const page_position* p = position_of (block);
    return p != nullptr ? p->tab : 0;
}

int page_cursor_of (const fx_block* block)
{
    const page_position* p = position_of (block);
    return p != nullptr ? p->cursor : 0;
}

void page_reset (const fx_block* block)
{
    page_position* p = position_of (block);
    if (p != nullptr)
        *p = page_position {};
}
} // namespace fxi

namespace fxi
{
const char* const lfo_type_names[9] = { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM", "LOG", "EXP", "TRAPEZOID" };

void oscillator_smoother (oscillator* o, float lowpass_hz)
{
    o->smoother.kind = 0;
    o->smoother.frequency = lowpass_hz;
    filter_design (&o->smoother);
}

namespace
{
const int32_t* control_words()
{
    const fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    return control != nullptr ? control->params : nullptr;
}
} // namespace

float tempo_rate_within (int division, float min, float max)
{
    const float r = tempo_division_rate (table_index (division, 30));
    return r < min ? min : r > max ? max : r;
}

void step_synced_rate (fx_block* block, int index, float* rate, int32_t* sync, int tempo, int mode,
                       float value, float min, float max)
{
    int32_t* words = block->params;
    if (words == nullptr)
        return;
    if (tempo != 0)
    {
        // The rate stays on the tempo: the step follows it, the value is the tempo's.
        const float r = tempo_rate_within (tempo, min, max);
        param_step_log (&words[index], rate, MODE_SET, r, min, max);
        *rate = r;
        return;
    }
    param_step_log (&words[index], rate, mode, value, min, max);
    *sync = words[index] == 0 ? 1 : 0;
    if (*sync != 0)
    {
        *rate = controllers_lfo1_rate();
        copy_param_text (index, "LFO1 SYNC");
    }
}

float controllers_lfo1_rate()
{
    const int32_t* w = control_words();
    if (w == nullptr)
        return 1.0f;
    const int division = w[5];
    if (division > 0 && division < 30)
    {
        float r = tempo_division_rate (division);
        return r < 0.05f ? 0.05f : r > 20.0f ? 20.0f : r;
    }
    const int step = table_index (w[1], 255);
    return 0.05f * pow_float (400.0f, (float) step / 254.0f);
}

bool controllers_auto_delay()
{
    const int32_t* w = control_words();
    return w != nullptr && w[51] != 0;
}
} // namespace fxi
