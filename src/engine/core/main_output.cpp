// MAIN OUTPUT and EFFECTS LOOP: the four input rows with level and pan, the master level, and the
// common level/balance/bypass group. Both types share this setter and loader.

#include "engine/core/block_params.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"
#include "engine/core/grid.h"
#include "engine/panel/output_page.h"

#include <algorithm>
#include <cmath>

void main_output_eq_reset (main_output_state* s)
{
    static const float band_hz[8] = { 63, 125, 250, 500, 1000, 2000, 4000, 8000 };
    for (int i = 0; i < 8; ++i)
    {
        s->eq[i].type = 6;
        s->eq[i].gain = 0.0f;
        s->eq[i].Q = 1.414f;
        s->eq[i].frequency = band_hz[i];
        filter_update (&s->eq[i]);
    }
}

namespace
{
    void update_row_gains (fx_block* block, int row)
    {
        main_output_state* s = block_state<main_output_state> (block);
        const float g = (float) std::pow (10.0, (double) (s->row_level_db[row] * 0.05f));
        const float pan = s->row_pan[row];
        s->left_gain[row] = g * (std::min (-pan, 0.0f) + 1.0f);
        s->right_gain[row] = g * (std::min (pan, 0.0f) + 1.0f);
        s->master_gain = (float) std::pow (10.0, (double) (s->master_db * 0.05f));
    }

    void main_output_init_state (fx_block* block)
    {
        main_output_state* s = block_state<main_output_state> (block);
        block->mix = 1.0f;
        for (int r = 0; r < 4; ++r)
        {
            s->left_gain[r] = 1.0f;
            s->right_gain[r] = 1.0f;
            s->row_pan[r] = 0.0f;
        }
        main_output_eq_reset (s);
    }

    void main_output_init_defaults (fx_block* block)
    {
        main_output_load_defaults (block, MODE_SET);
        block_state<main_output_state> (block)->master_gain = 1.0f;
    }

    void main_output_prepare (fx_block* block)
    {
        // The equaliser follows the new sample period; every value comes from the current words.
        main_output_state* s = block_state<main_output_state> (block);
        for (auto& band : s->eq)
            filter_update (&band);
    }
}

void main_output_process (fx_block*) {}
void effects_loop_process (fx_block*) {}

void main_output_set_param (fx_block* block, int index, int mode, float value)
{
    if (block == nullptr || block->params == nullptr)
        return;
    if (mode == MODE_DEFAULT)
        mode = MODE_SET;
    main_output_state* s = block_state<main_output_state> (block);
    int32_t* words = block->params;
    int row = 0;

    if (index >= 0 && index <= 3)
    {
        param_step_linear (&words[index], &s->row_level_db[index], mode, value, -20.0f, 20.0f);
        row = index;
    }
    else if (index >= 4 && index <= 7)
    {
        param_step_linear (&words[index], &s->row_pan[index - 4], mode, value, -1.0f, 1.0f);
        row = index - 4;
    }
    else if (index == 8)
        param_step_linear (&words[8], &s->master_db, mode, value, -20.0f, 20.0f);
    else if (index == 9)
        block_set_level (block, 9, mode, value);
    else if (index == 10)
        block_set_balance (block, 10, mode, value);
    else if (index == 11)
        block_set_switch (block, 11, mode, trunc_clamped (value, -1, 2));
    else if (index == 201)
        block_set_level_from_unit (block, value);
    else if (index == 202)
        block_set_balance_from_unit (block, value);
    else if (index == PARAM_INDEX_BYPASS)
        param_step_toggle (&words[12], &block->bypassed, mode, trunc_clamped (value, -1, 2));

    update_row_gains (block, row);
}

void main_output_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i <= 12; ++i)
        main_output_set_param (block, i, mode, 0.0f);
}

const block_type_ops main_output_ops = {
    main_output_set_param, main_output_load_defaults, main_output_edit_page, main_output_process,
    main_output_init_state, main_output_init_defaults, main_output_prepare, nullptr, nullptr,
};

const block_type_ops effects_loop_ops = {
    main_output_set_param, main_output_load_defaults, effects_loop_edit_page, effects_loop_process,
    main_output_init_state, main_output_init_defaults, main_output_prepare, nullptr, nullptr,
};
