#include "engine/blocks/paraeq.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

float paraeq_response_curve[PARAEQ_RESPONSE_POINTS];
int32_t paraeq_marker_x;
lcd_graph paraeq_graph = { 50, 12, 68, 40, paraeq_response_curve, PARAEQ_RESPONSE_POINTS, -15.0f, 15.0f, 2,
                           nullptr, 0, 0, 0, 0.0f, 0 };

const char* const paraeq_type_names[3] = { "SHELVING", "PEAKING", "BLOCKING" };
const float paraeq_defaults[PARAEQ_PARAM_COUNT] = {
    200, 400, 800, 1600, 3200, 0.707f, 0.707f, 0.707f, 0.707f, 0.707f, 0, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 0, 0, 0, 0 };

namespace
{
const float frequency_min[PARAEQ_BANDS] = { 20, 100, 100, 100, 200 };
const float frequency_max[PARAEQ_BANDS] = { 2000, 10000, 10000, 10000, 20000 };
const int32_t band1_shapes[3] = { 4, 6, 3 };
const int32_t band5_shapes[3] = { 5, 6, 1 };
}

void paraeq_update_response (fx_block* block, int band)
{
    auto* st = block_state<paraeq_block_state> (block);
    for (int i = 0; i < PARAEQ_RESPONSE_POINTS; ++i)
    {
        const double w = 2.0 * M_PI * response_frequency (i) / (double) sample_rate;
        double sum = 0.0;
        for (const auto& b : st->bands)
        {
            const double power = section_power (b.section1, w);
            sum += power > 0.0 ? 10.0 * std::log10 (power) : -120.0;
        }
        paraeq_response_curve[i] = (float) sum;
    }
    if (band >= 0 && band < PARAEQ_BANDS)
    {
        const double f = st->bands[band].frequency > 0.0f ? st->bands[band].frequency : 20.0f;
        paraeq_marker_x = paraeq_graph.x + (int) (paraeq_graph.width / 3.0 * std::log10 (f / 20.0)) + 2;
    }
}

static void paraeq_set_param_body (fx_block* block, int index, int mode, float value)
{
    auto* st = block_state<paraeq_block_state> (block);
    apply_default (mode, value, index, paraeq_defaults, PARAEQ_PARAM_COUNT);
    int band = -1;
    if (index >= 0 && index < 5)
    {
        band = index;
        param_step_log (&block->params[index], &st->bands[band].frequency, mode, value, frequency_min[band], frequency_max[band]);
    }
    else if (index >= 5 && index < 10)
    {
        band = index - 5;
        param_step_log (&block->params[index], &st->bands[band].Q, mode, value, 0.1f, 5.0f);
    }
    else if (index >= 10 && index < 15)
    {
        band = index - 10;
        param_step_linear (&block->params[index], &st->bands[band].gain, mode, value, -12.0f, 12.0f);
    }
    else if (index == 20 || index == 21)
    {
        band = index == 20 ? 0 : 4;
        int32_t* type = index == 20 ? &st->band1_type : &st->band5_type;
        param_step_choice (&block->params[index], type, mode, trunc_to_int (value), 0, 2);
        copy_param_text (index, table_text (paraeq_type_names, 3, *type));
        st->bands[band].type = (index == 20 ? band1_shapes : band5_shapes)[clamp_int (*type, 0, 2)];
    }
    else switch (index)
    {
        case 16: block_set_level (block, 16, mode, value); break;
        case 17: block_set_balance (block, 17, mode, value); break;
        case 18: block_set_switch (block, 18, mode, trunc_to_int (value)); break;
        case 19: block_set_switch2 (block, 19, mode, value); break;
        case 201: block_set_level_from_unit (block, value); break;
        case 202: block_set_balance_from_unit (block, value); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[23], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;   // 15, 22 and 23 hold nothing
    }
    if (band >= 0)
    {
        filter_update (&st->bands[band]);
        paraeq_update_response (block, band);
    }
}

void paraeq_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < PARAEQ_PARAM_COUNT; ++i)
        paraeq_set_param (block, i, mode, paraeq_defaults[i]);
}

static void paraeq_init_state_body (fx_block* block)
{
    auto* st = block_state<paraeq_block_state> (block);
    static const int32_t shapes[PARAEQ_BANDS] = { 4, 6, 6, 6, 5 };
    block->mix = 1.0f;
    block->second_switch = 0;
    for (int b = 0; b < PARAEQ_BANDS; ++b)
    {
        st->bands[b].type = shapes[b];
        st->bands[b].gain = 0.0f;
        st->bands[b].Q = 0.707f;
        st->bands[b].frequency = paraeq_defaults[b];
        filter_update (&st->bands[b]);
    }
}

int paraeq_edit_page (fx_block* block, int event)
{
    static const char* const tabs[6] = { "F1", "F2", "F3", "F4", "F5", "MIX" };
    auto* st = block_state<paraeq_block_state> (block);
    if (edit_page_select_tab (event, &st->tab, 5))
        return 1;
    if (event == PANEL_REFRESH)
        paraeq_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        paraeq_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 6, st->tab);
    if (st->tab == 5)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);

    const int b = st->tab;
    const bool typed = b == 0 || b == 4;
    page_knob knobs[4] = { { b, "FREQ", "", -1, 0 }, { 5 + b, "Q", "", -1, 0 }, { 10 + b, "GAIN", "", -1, 0 },
                           { b == 0 ? 20 : 21, "TYPE", "", -1, 3 } };
    const int count = typed ? 4 : 3;
    if (st->cursor >= count)
        st->cursor = 0;
    st->cursor = value_wrap_step (event, st->cursor, count - 1);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        paraeq_set_param (block, knobs[st->cursor].index, event, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        const int x = k < 3 ? 10 + 16 * k : 26;
        const int y = k < 3 ? 28 : 48;
        page_report_label (knobs[k].index, knobs[k].label1, knobs[k].label2, knobs[k].positions);
        lcd_draw_knob (x, y, 7, page_step_position (block, knobs[k].index, knobs[k].positions), k == st->cursor,
                       knobs[k].label1, "", 0);
    }
    paraeq_update_response (block, b);
    paraeq_graph.marker_on = 0;
    lcd_draw_graph (&paraeq_graph);
    const int mx = paraeq_graph.x + (int) (22.666667f * std::log10 (st->bands[b].frequency / 20.0f)) + 2;
    lcd_draw_line (mx, paraeq_graph.y, mx, paraeq_graph.y + paraeq_graph.height, 0, 0);
    lcd_draw_rect (6, 12, 45, 21, 0, 0, 0);
    const char* text = page_param_text (knobs[st->cursor].index);
    lcd_draw_text (25 - lcd_text_centre_offset (text), 14, text, 0, 1, 0);
    return 0;
}

// --- the filter states that run the records ------------------------------------------------

void paraeq_set_param (fx_block* block, int index, int mode, float value)
{
    paraeq_set_param_body (block, index, mode, value);
    auto* st = block_state<paraeq_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->bands, 5);
}

static void paraeq_init_state (fx_block* block)
{
    paraeq_init_state_body (block);
    auto* st = block_state<paraeq_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->bands, 5);
}

static void paraeq_release (fx_block* block)
{
    block_kit::iir_free (block_state<paraeq_block_state> (block)->iir, 5);
}

const block_type_ops paraeq_ops = {
    paraeq_set_param, paraeq_load_defaults, paraeq_edit_page, nullptr, paraeq_init_state,
    nullptr, nullptr, paraeq_release, nullptr,
};
