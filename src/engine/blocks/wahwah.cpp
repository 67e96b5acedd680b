#include "engine/blocks/wahwah.h"
#include "engine/blocks/block_kit.h"
#include "engine/blocks/filter.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float wahwah_defaults[WAHWAH_PARAM_COUNT] = { 1, 400, 2000, 7.5f, 0.75f, 0, 0, 0, 0, 0, 0, 0, 0 };

namespace
{
using S = wahwah_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor wahwah_descriptors[WAHWAH_DESCRIPTOR_COUNT] = {
    { W (type), param_flags (KIND_CHOICE), 0, 2, 1 },
    { W (fmin), param_flags (KIND_LOG, 0, 2), 200, 800, 1 }, { W (fmax), param_flags (KIND_LOG, 0, 2), 1000, 4000, 1 },
    { W (filter.Q), param_flags (KIND_LOG_ALT, 2), 2, 20, 10 },
    { W (track), param_flags (KIND_LINEAR, 2), 0, 1, 10 }, { W (position), param_flags (KIND_LINEAR, 2), 0, 1, 1 },
    { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 }, { 0, param_flags (KIND_BALANCE), -1, 1, 0 },
    { 0, param_flags (KIND_BYPASS_MODE2), 0, 1, 0 },
};

namespace
{

const modulation_descriptor targets[4] = {
    { 0, MOD_NONE, 0, 0 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 }, { W (position), MOD_LINEAR, 0, 1 },
};

const int32_t kind_of_type[3] = { 1, 2, 6 };
} // namespace

static void wahwah_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, wahwah_defaults, WAHWAH_PARAM_COUNT);
    if (index >= 0 && index < 9)
        block_set_param_by_descriptor (block, index, wahwah_descriptors, mode, value);
    modulate (block, index, targets, 4, mode, value);
    if (index == 0)
        copy_param_text (0, filter_kind_names[kind_of_type[clamp_int (st->type, 0, 2)]]);
    else if (index == PARAM_INDEX_BYPASS)
        param_step_toggle (&block->params[12], &block->bypassed, mode, trunc_to_int (value));
    if (index >= 0 && index < 9)
        st->sweep_ratio = st->fmin > 0.0f ? st->fmax / st->fmin : 0.0f;
}

void wahwah_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < WAHWAH_PARAM_COUNT; ++i)
        wahwah_set_param (block, i, mode, wahwah_defaults[i]);
}

static void wahwah_init_state_body (fx_block* block)
{
    block->mix = 1.0f;
    block->second_switch = 0;
    filter_update (&block_state<S> (block)->filter);
}

int wahwah_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "BASIC", "MIX" };
    static const page_knob knobs[6] = {
        { 0, "TYPE", "", -1, 3 }, { 1, "FMIN", "", -1, 0 }, { 2, "FMAX", "", -1, 0 }, { 3, "RES", "", -1, 0 },
        { 4, "TRACK", "", -1, 0 }, { 5, "FREQ", "", 203, 0 } };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 1))
        return 1;
    if (event == PANEL_REFRESH)
        wahwah_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        wahwah_load_defaults (block, 23);
    page_begin (block);
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    return page_knob_row (block, event, &st->cursor, knobs, 6, 11, 21, 33, 9, 1);
}

// --- the filter states that run the records ------------------------------------------------

void wahwah_set_param (fx_block* block, int index, int mode, float value)
{
    wahwah_set_param_body (block, index, mode, value);
    auto* st = block_state<wahwah_block_state> (block);
    block_kit::iir_load (st->iir + 0, &st->filter, 1);
}

static void wahwah_init_state (fx_block* block)
{
    wahwah_init_state_body (block);
    auto* st = block_state<wahwah_block_state> (block);
    block_kit::iir_create (st->iir + 0, &st->filter, 1);
}

static void wahwah_release (fx_block* block)
{
    block_kit::iir_free (block_state<wahwah_block_state> (block)->iir, 1);
}

const block_type_ops wahwah_ops = {
    wahwah_set_param, wahwah_load_defaults, wahwah_edit_page, nullptr, wahwah_init_state,
    nullptr, nullptr, wahwah_release, nullptr,
};
