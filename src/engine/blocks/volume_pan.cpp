#include "engine/blocks/volume_pan.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const char* const volume_taper_names[VOLUME_TAPERS] = { "LINEAR", "LOG 30A", "LOG 15A", "LOG 10A" };
const float volume_pan_defaults[VOLUME_PAN_PARAM_COUNT] = { 1, 0, 0, 0, -1, 1, 0 };

namespace
{
void update_gain (fx_block* block)
{
    auto* st = block_state<volume_pan_block_state> (block);
    if (volume_taper_table[0][255] == 0.0f)
        volume_taper_table_build();
    const int row = clamp_int (st->taper, 0, VOLUME_TAPERS - 1);
    const int column = clamp_int ((int) (st->volume * 255.0f), 0, VOLUME_TAPER_POINTS - 1);
    st->gain = volume_taper_table[row][column];
}
} // namespace

void volume_pan_set_param (fx_block* block, int index, int mode, float value)
{
    auto* st = block_state<volume_pan_block_state> (block);
    apply_default (mode, value, index, volume_pan_defaults, VOLUME_PAN_PARAM_COUNT);
    switch (index)
    {
        case 0:
            param_step_linear (&block->params[0], &st->volume, mode, value, 0.001f, 1.0f);
            update_gain (block);
            break;
        case 1: block_set_balance (block, 1, mode, value); break;
        case 2:
            param_step_choice (&block->params[2], &st->taper, mode, trunc_to_int (value), 0, 3);
            copy_param_text (2, table_text (volume_taper_names, VOLUME_TAPERS, st->taper));
            update_gain (block);
            break;
        case 4: param_step_linear (&block->params[4], &st->pan_left, mode, value, -1.0f, 1.0f); break;
        case 5: param_step_linear (&block->params[5], &st->pan_right, mode, value, -1.0f, 1.0f); break;
        case 6: block_set_switch (block, 6, mode, trunc_to_int (value)); break;
        case 200:
            param_apply_linear (&st->volume, mode, value, 0.001f, 1.0f);
            update_gain (block);
            break;
        case 201: block_set_balance_from_unit (block, value); break;
        case PARAM_INDEX_BYPASS: param_step_onoff (&block->params[3], &block->bypassed, mode, trunc_to_int (value), 0); break;
        default: break;
    }
}

void volume_pan_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < VOLUME_PAN_PARAM_COUNT; ++i)
        volume_pan_set_param (block, i, mode, volume_pan_defaults[i]);
}

static void volume_pan_init_state (fx_block* block)
{
    block->mix = 1.0f;
}

int volume_pan_edit_page (fx_block* block, int event)
{
    static const page_knob knobs[5] = {
        { 0, "VOL", "", 200, 0 }, { 1, "BAL", "", 201, 0 }, { 2, "VOL", "TAPER", -1, 4 }, { 4, "PAN", "L", -1, 0 },
        { 5, "PAN", "R", -1, 0 } };
    if (event == PANEL_LEAVE)
    {
        panel_mode = 2;
        return 1;
    }
    if (event == PANEL_REFRESH)
        volume_pan_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        volume_pan_load_defaults (block, 23);
    page_begin (block);
    return page_knob_row (block, event, &block_state<volume_pan_block_state> (block)->cursor, knobs, 5, 15, 24, 33, 9, 1);
}

const block_type_ops volume_pan_ops = {
    volume_pan_set_param, volume_pan_load_defaults, volume_pan_edit_page, nullptr, volume_pan_init_state, nullptr, nullptr, nullptr, nullptr,
};
