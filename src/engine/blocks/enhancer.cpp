#include "engine/blocks/enhancer.h"
#include "engine/blocks/feedback_return.h"
#include "engine/blocks/feedback_send.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const char* const enhancer_invert_names[4] = { "NONE", "LEFT", "RIGHT", "BOTH" };
const float enhancer_defaults[ENHANCER_PARAM_COUNT] = { 0.2f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f };

void enhancer_set_param (fx_block* block, int index, int mode, float value)
{
    auto* st = block_state<enhancer_block_state> (block);
    apply_default (mode, value, index, enhancer_defaults, ENHANCER_PARAM_COUNT);
    switch (index)
    {
        case 0:
            param_step_linear (&block->params[0], &st->width, mode, value, 0.0f, 1.0f);
            st->delay_samples = (int32_t) (sample_rate * 0.02f * st->width);
            break;
        case 1:
            param_step_choice (&block->params[1], &st->invert, mode, trunc_to_int (value), 0, 3);
            copy_param_text (1, table_text (enhancer_invert_names, 4, st->invert));
            break;
        case 2: block_set_balance (block, 2, mode, value); break;
        case 4: param_step_linear (&block->params[4], &st->pan_left, mode, value, -1.0f, 1.0f); break;
        case 5: param_step_linear (&block->params[5], &st->pan_right, mode, value, -1.0f, 1.0f); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[3], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;   // 3 and the modulation indices have no effect here
    }
}

void enhancer_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < ENHANCER_PARAM_COUNT; ++i)
        enhancer_set_param (block, i, mode, enhancer_defaults[i]);
}

static void enhancer_init_state (fx_block* block)
{
    block->mix = 1.0f;
}

int enhancer_edit_page (fx_block* block, int event)
{
    static const page_knob knobs[5] = {
        { 0, "WIDTH", "", -1, 0 }, { 1, "INVERT", "", -1, 4 }, { 4, "PAN", "LEFT", -1, 0 },
        { 5, "PAN", "RIGHT", -1, 0 }, { 2, "BAL", "", -1, 0 } };
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    if (event == PANEL_REFRESH)
        enhancer_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        enhancer_load_defaults (block, 23);
    page_begin (block);
    return page_knob_row (block, event, &block_state<enhancer_block_state> (block)->page_cursor, knobs, 5, 15, 24, 36, 9, 1);
}

const block_type_ops enhancer_ops = {
    enhancer_set_param, enhancer_load_defaults, enhancer_edit_page, nullptr, enhancer_init_state, nullptr, nullptr, nullptr, nullptr,
};

// --- feedback send: no parameters --------------------------------------------------------------

void feedback_send_set_param (fx_block*, int, int, float) {}
void feedback_send_load_defaults (fx_block*, int) {}

int feedback_send_edit_page (fx_block* block, int event)
{
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    page_begin (block);
    lcd_draw_text (20, 30, "NO EDITABLE PARAMS", 0, 1, 0);
    return 0;
}

const block_type_ops feedback_send_ops = {
    feedback_send_set_param, feedback_send_load_defaults, feedback_send_edit_page, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// --- feedback return: the common output group only ----------------------------------------------

namespace
{
} // namespace

const param_descriptor feedback_return_descriptors[FEEDBACK_RETURN_DESCRIPTOR_COUNT] = {
    { 0, param_flags (KIND_MIX), 0.0f, 1.0f, 100.0f },
    { 0, param_flags (KIND_LEVEL), -50.0f, 13.5f, 1.0f },
    { 0, param_flags (KIND_BALANCE), -1.0f, 1.0f, 50.0f },
    { 0, param_flags (KIND_BYPASS_MODE3), 0.0f, 2.0f, 1.0f },
    { 0, param_flags (KIND_SECOND_SWITCH), 0.0f, 1.0f, 1.0f },
};

namespace
{
const modulation_descriptor return_targets[3] = {
    { 0, MOD_MIX, 0.0f, 1.0f }, { 0, MOD_LEVEL, -50.0f, 13.5f }, { 0, MOD_BALANCE, -1.0f, 1.0f },
};
}

void feedback_return_set_param (fx_block* block, int index, int mode, float value)
{
    if (mode == MODE_DEFAULT)
        mode = MODE_SET;   // the return has no default table: the value passed in stands
    if (index >= 0 && index < 5)
        block_set_param_by_descriptor (block, index, feedback_return_descriptors, mode, value);
    modulate (block, index, return_targets, 3, mode, value);
    if (index == PARAM_INDEX_BYPASS)
        param_step_toggle (&block->params[5], &block->bypassed, mode, trunc_to_int (value));
}

void feedback_return_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < FEEDBACK_RETURN_PARAM_COUNT; ++i)
        feedback_return_set_param (block, i, mode, 0.0f);
}

int feedback_return_edit_page (fx_block* block, int event)
{
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    if (event == PANEL_REFRESH)
        feedback_return_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        feedback_return_load_defaults (block, 23);
    page_begin (block);
    return block_mix_page (block, event, MIX_LAYOUT_3WAY);
}

const block_type_ops feedback_return_ops = {
    feedback_return_set_param, feedback_return_load_defaults, feedback_return_edit_page, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
