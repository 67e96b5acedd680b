#include "engine/panel/control_page.h"

#include "engine/panel/panel_page.h"
#include "engine/core/controllers_block.h"

#include <cmath>
#include <cstdio>
#include <cstring>

static_assert ((int) CONTROL_ENVELOPE_POINTS == (int) CONTROL1_ENVELOPE_POINTS, "the page draws the setter's envelope points");

namespace
{
    constexpr float pi = 3.14159f;

    control_page_state page_state;

    const char* const tab_texts[CONTROL_PAGE_TABS] = { "LFO1", "LFO2", "ADSR1", "ADSR2", "SEQ", "ENV", "MODS" };
    const int lfo_targets[2][4] = { { 206, 200, 202, 204 }, { 207, 201, 203, 205 } };
    const int seq_run_target[1] = { 208 };

    const char* const adsr_labels[8] = { "MODE", "RETRIG", "ATTACK", "DECAY", "SUSTAIN", "LEVEL", "RELEASE", "THRSHLD" };
    const char* const seq_labels[CONTROL_SEQ_ROWS] = {
        "RATE", "TEMPO", "RUN", "STAGES", "STAGE 1", "STAGE 2", "STAGE 3", "STAGE 4", "STAGE 5", "STAGE 6",
        "STAGE 7", "STAGE 8", "STAGE 9", "STAGE 10", "STAGE 11", "STAGE 12", "STAGE 13", "STAGE 14", "STAGE 15",
        "STAGE 16" };
    const char* const mods_labels[MODIFIER_ROWS] = {
        "MODIFIER 1", "MODIFIER 2", "MODIFIER 3", "MODIFIER 4", "MODIFIER 5", "MODIFIER 6", "MODIFIER 7",
        "MODIFIER 8", "MODIFIER 9", "MODIFIER 10", "MODIFIER 11", "MODIFIER 12", "MODIFIER 13", "MODIFIER 14",
        "MODIFIER 15", "MODIFIER 16", "MODIFIER 17" };

    int seq_index (int row) { return row == 0 ? 32 : row == 1 ? 33 : row == 2 ? 54 : row == 3 ? 34 : 35 + (row - 4); }

    bool is_step_event (int event) { return event == PANEL_INCREMENT || event == PANEL_DECREMENT; }
    bool is_marks_event (int event)
    {
        return event == PANEL_TAB_PREVIOUS || event == PANEL_TAB_NEXT || event == PANEL_REFRESH;
    }

    int clamp_index (int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // Through the record's setter, as every page sets its block's parameters.
    void set (fx_block* block, int index, int mode, float value)
    {
        if (block != nullptr && block->set_param != nullptr)
            block->set_param (block, index, mode, value);
    }

    // The list the controllers' pages share: the selection moves with 1/2, 7/8 step the row's
    // parameter, and every value shows the controllers' own text for it.
    void control_list (fx_block* block, int event, lcd_list* list, const char* const* labels, const int* indices,
                       int count, int value_x, int scroll_x)
    {
        static char values[CONTROL_SEQ_ROWS][PARAM_TEXT_BYTES];
        count = count > CONTROL_SEQ_ROWS ? CONTROL_SEQ_ROWS : count;
        list->count = count;
        menu_cursor_step (list, event);
        list->selected = clamp_index (list->selected, 0, count - 1);
        if (is_step_event (event))
            set (block, indices[list->selected], event, 0.0f);
        for (int i = 0; i < count; ++i)
            std::snprintf (values[i], PARAM_TEXT_BYTES, "%s", control_page_value_text (indices[i]));
        list->labels = labels;
        list->values = &values[0][0];
        list->value_stride = PARAM_TEXT_BYTES;
        list->value_x = value_x;
        list->scroll_x = scroll_x;
        list->use_index_map = 0;
        list->index_map = nullptr;
        lcd_draw_list (list);
    }

    // Uniform in 0..1 from a 32-bit xorshift generator.
    float next_random (uint32_t& state)
    {
        if (state == 0)
            state = 0x2545F491u;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (state >> 8) * (1.0f / 16777215.0f);
    }

    void refresh_mods_names()
    {
        control_page_state& p = page_state;
        const modifier_row* rows = modifier_rows();
        for (int r = 0; r < MODIFIER_ROWS; ++r)
        {
            char* out = p.mods_names[r];
            std::snprintf (out, PARAM_TEXT_BYTES, "%s", "NOT USED");
            if (rows == nullptr || rows[r].source <= 0)
                continue;
            fx_block* target = block_find_by_id (rows[r].block_id);
            if (target == nullptr || target->name == nullptr)
                continue;
            int i = 0;
            for (; i < PARAM_TEXT_BYTES - 1 && target->name[i] != 0; ++i)
                out[i] = target->name[i] < 128 ? (char) target->name[i] : '?';
            out[i] = 0;
        }
        p.mods_loaded = 1;
    }

    void load_all_marks (int event)
    {
        control_page_state& p = page_state;
        page_load_modifier_marks (BLOCK_ID_CONTROL, 4, lfo_targets[0], event, p.lfo_marks[0]);
        page_load_modifier_marks (BLOCK_ID_CONTROL, 4, lfo_targets[1], event, p.lfo_marks[1]);
        page_load_modifier_marks (BLOCK_ID_CONTROL, 1, seq_run_target, event, &p.seq_run_mark);
    }

    int adsr_page (fx_block* block, int event, int envelope)
    {
        control_page_state& p = page_state;
        int indices[8];
        for (int i = 0; i < 8; ++i)
            indices[i] = 12 + 8 * envelope + i;
        control_list (block, event, &p.adsr_list[envelope], adsr_labels, indices, 8, 40, 74);
        control1_state* s = control1();
        if (s == nullptr)
            return 0;
        // The setter samples the envelope again whenever its shape changes.
        std::memcpy (p.envelope_points, s->envelope_points[envelope], sizeof (p.envelope_points));
        lcd_graph graph {};
        graph.x = 79;
        graph.y = 13;
        graph.width = 47;
        graph.height = 40;
        graph.points = p.envelope_points;
        graph.point_count = CONTROL_ENVELOPE_POINTS;
        graph.minimum = 0.0f;
        graph.maximum = 1.0f;
        lcd_draw_graph (&graph);
        return 0;
    }
}

control_page_state& control_page() { return page_state; }

void control_page_reset (uint32_t seed)
{
    page_state = control_page_state {};
    page_state.random_state = seed;
}

int control_envelope_points (const control_adsr& env, float* points, int count)
{
    if (points == nullptr || count <= 0)
        return 0;
    const float total = env.attack + env.decay + env.sustain_time + env.release;
    control_envelope_sample (env.attack, env.decay, env.sustain_time, env.sustain_level, env.release,
                             total / (float) count, points, count);
    return count;
}

const char* control_page_value_text (int index)
{
    static char text[PARAM_TEXT_BYTES];
    text[0] = 0;
    control1_state* s = control1();
    if (s == nullptr)
        return text;
    const control_sources& src = s->sources;
    auto name = [] (const char* const* names, int count, int choice) {
        std::snprintf (text, PARAM_TEXT_BYTES, "%s", names[choice < 0 || choice >= count ? 0 : choice]);
    };
    if (index >= 0 && index < 12)
    {
        const int k = index / 6;
        switch (index % 6)
        {
            case 0: name (control_lfo_type_texts, 9, s->choice[index]); break;
            case 1: format_number_text (text, "Hz", 2, src.lfo[k].rate); break;
            case 2: format_number_text (text, "", 2, s->value[index]); break;
            case 3: format_number_text (text, "%", 0, s->value[index] * 100.0f); break;
            case 4: format_number_text (text, "DEG", 0, s->value[index] * (180.0f / pi)); break;
            default: name (tempo_division_names, 30, s->choice[index]); break;
        }
        return text;
    }
    if (index >= 12 && index < 28)
    {
        switch ((index - 12) % 8)
        {
            case 0: name (control_adsr_mode_texts, 3, s->choice[index]); break;
            case 1: name (off_on_texts, 2, s->choice[index]); break;
            case 5: format_number_text (text, "", 2, s->value[index]); break;
            case 7: format_number_text (text, "dB", 1, s->value[index]); break;
            default: format_number_text (text, "s", 3, s->value[index]); break;
        }
        return text;
    }
    if (index >= CONTROL1_STAGE_FIRST && index < CONTROL1_STAGE_FIRST + 16)
    {
        format_number_text (text, "", 2, src.sequencer.values[index - CONTROL1_STAGE_FIRST]);
        return text;
    }
    switch (index)
    {
        case 28: case 29: format_number_text (text, "s", 3, s->value[index]); break;
        case CONTROL1_TEMPO: format_number_text (text, "BPM", 0, s->tempo); break;
        case CONTROL1_TEMPO_TO_USE: std::snprintf (text, PARAM_TEXT_BYTES, "%s", s->tempo_to_use ? "GLOBAL" : "PRESET"); break;
        case CONTROL1_SEQ_RATE: format_number_text (text, "Hz", 2, src.sequencer.rate); break;
        case CONTROL1_SEQ_TEMPO: name (tempo_division_names, 30, src.sequencer.division); break;
        case CONTROL1_STAGES: std::snprintf (text, PARAM_TEXT_BYTES, "%d", (int) src.sequencer.stages); break;
        case CONTROL1_AUTO_DELAY: name (off_on_texts, 2, s->auto_delay); break;
        case CONTROL1_ENV_THRESH: format_number_text (text, "dB", 1, src.follower.threshold); break;
        case CONTROL1_ENV_GAIN: format_number_text (text, "", 2, src.follower.gain); break;
        case CONTROL1_SEQ_RUN: name (off_on_texts, 2, src.sequencer.run); break;
        default: break;
    }
    return text;
}

int control_edit_page (fx_block* block, int event)
{
    if (block == nullptr)
        block = block_find_by_id (BLOCK_ID_CONTROL);
    if (block == nullptr || control1() == nullptr)
        return 0;
    control_page_state& p = page_state;
    if (edit_page_select_tab (event, &p.tab, CONTROL_PAGE_TABS - 1))
        return 1;
    if (event == PANEL_REFRESH)
        load_all_marks (event);
    if (event == PANEL_LOAD_DEFAULTS && control_ops.init_defaults != nullptr)
        control_ops.init_defaults (block);

    lcd_clear_both();
    lcd_draw_page_title ("CONTROL");
    p.strip = lcd_strip { CONTROL_PAGE_TABS, p.tab, p.strip.first_visible, p.strip.last_visible, 70, tab_texts };
    lcd_draw_scroll_list (&p.strip);

    switch (p.tab)
    {
        case CONTROL_TAB_LFO1: return control_page_lfo (block, event, 0);
        case CONTROL_TAB_LFO2: return control_page_lfo (block, event, 1);
        case CONTROL_TAB_ADSR1: return control_page_adsr1 (block, event);
        case CONTROL_TAB_ADSR2: return control_page_adsr2 (block, event);
        case CONTROL_TAB_SEQ: return control_page_seq (block, event);
        case CONTROL_TAB_ENV: return control_page_env (block, event);
        default: return control_page_mods (block, event);
    }
}

int control_page_lfo (fx_block* block, int event, int lfo)
{
    control1_state* s = control1();
    if (s == nullptr)
        return 0;
    lfo = lfo == 1 ? 1 : 0;
    control_page_state& p = page_state;
    const int base = 6 * lfo;
    p.lfo_cursor = value_wrap_step (event, clamp_index (p.lfo_cursor, 0, 5), 5);
    if (is_step_event (event))
        set (block, base + p.lfo_cursor, event, 0.0f);
    if (event == PANEL_MODIFIER)
        return p.lfo_cursor < 4 ? page_open_modifier (block, lfo_targets[lfo][p.lfo_cursor]) : 0;
    if (is_marks_event (event))
        page_load_modifier_marks (BLOCK_ID_CONTROL, 4, lfo_targets[lfo], event, p.lfo_marks[lfo]);

    static const char* const labels1[6] = { "TYPE", "RATE", "DEPTH", "DUTY", "OUTB", "TEMPO" };
    static const char* const labels2[6] = { "(RUN)", "", "", "", "PHASE", "" };
    const control_lfo& source = s->sources.lfo[lfo];
    const float rate = source.rate > 0.0f ? source.rate : 0.05f;
    const float positions[6] = {
        (float) s->choice[base] / 8.0f,
        std::log10 (20.0f * rate) * 0.38431f,
        s->value[base + 2] * 2.0f,
        s->value[base + 3],
        s->value[base + 4] / pi,
        (float) s->choice[base + 5] / 29.0f };
    for (int i = 0; i < 6; ++i)
        lcd_draw_knob (11 + 21 * i, 33, 9, positions[i], i == p.lfo_cursor, labels1[i], labels2[i],
                       i < 4 ? p.lfo_marks[lfo][i] : 0, 19);
    lcd_draw_title_box (control_page_value_text (base + p.lfo_cursor));
    return 0;
}

int control_page_adsr1 (fx_block* block, int event) { return adsr_page (block, event, 0); }
int control_page_adsr2 (fx_block* block, int event) { return adsr_page (block, event, 1); }

int control_page_seq (fx_block* block, int event)
{
    control_page_state& p = page_state;
    int indices[CONTROL_SEQ_ROWS];
    for (int r = 0; r < CONTROL_SEQ_ROWS; ++r)
        indices[r] = seq_index (r);
    lcd_list& list = p.seq_list;
    if (event == PANEL_MODIFIER)
    {
        list.selected = clamp_index (list.selected, 0, CONTROL_SEQ_ROWS - 1);
        if (list.selected == CONTROL_SEQ_RUN_ROW)
            return page_open_modifier (block, seq_run_target[0]);
        for (int k = 0; k < 16; ++k)
            set (block, CONTROL1_STAGE_FIRST + k, MODE_SET, next_random (p.random_state));
    }
    if (is_marks_event (event))
        page_load_modifier_marks (BLOCK_ID_CONTROL, 1, seq_run_target, event, &p.seq_run_mark);
    control_list (block, event, &list, seq_labels, indices, CONTROL_SEQ_ROWS, 72, 0);
    if (list.first_visible <= CONTROL_SEQ_RUN_ROW && list.last_visible >= CONTROL_SEQ_RUN_ROW)
        lcd_draw_modifier_marker (114, 28 - 7 * list.first_visible, p.seq_run_mark);
    return 0;
}

int control_page_env (fx_block* block, int event)
{
    control1_state* s = control1();
    if (s == nullptr)
        return 0;
    control_page_state& p = page_state;
    static const page_knob knobs[4] = {
        { CONTROL1_ENV_THRESH, "THRESH", "", -1, 0 }, { 28, "ATTACK", "", -1, 0 }, { 29, "RELEASE", "", -1, 0 },
        { CONTROL1_ENV_GAIN, "GAIN", "", -1, 0 } };
    const int result = page_knob_row (block, event, &p.env_cursor, knobs, 4, 19, 29, 33, 9, 0);
    lcd_draw_title_box (control_page_value_text (knobs[clamp_index (p.env_cursor, 0, 3)].index));
    lcd_draw_meter_bar (36, 53, 7, 54, s->sources.follower.output, "");
    // The follower's level moves by itself: keep the panel redrawing.
    panel_redraw = 1;
    return result;
}

int control_page_mods (fx_block* block, int event)
{
    control_page_state& p = page_state;
    lcd_list& list = p.mods_list;
    list.count = MODIFIER_ROWS;
    menu_cursor_step (&list, event);
    list.selected = clamp_index (list.selected, 0, MODIFIER_ROWS - 1);
    if (is_marks_event (event) || ! p.mods_loaded)
        refresh_mods_names();
    if (event == PANEL_MODIFIER)
    {
        const modifier_row* rows = modifier_rows();
        const modifier_row* row = rows != nullptr ? &rows[list.selected] : nullptr;
        const int cell = row != nullptr && row->source > 0 ? block_find_grid_cell (row->block_id) : -1;
        if (cell >= 0)
        {
            engine_state.grid_cursor_cell = cell;
            return page_open_modifier (block_find_by_id (row->block_id), row->param_id);
        }
    }
    list.labels = mods_labels;
    list.values = &p.mods_names[0][0];
    list.value_stride = PARAM_TEXT_BYTES;
    list.value_x = 56;
    list.scroll_x = 0;
    list.use_index_map = 0;
    list.index_map = nullptr;
    lcd_draw_list (&list);
    (void) block;
    return 0;
}
