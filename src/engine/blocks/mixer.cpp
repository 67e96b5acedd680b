#include "engine/blocks/mixer.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float mixer_defaults[MIXER_PARAM_COUNT] = { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0 };

namespace
{
using S = mixer_block_state;

} // namespace

const param_descriptor mixer_descriptors[MIXER_PARAM_COUNT] = {
    { FX_STATE_WORD (S, gain[0]), param_flags (KIND_LINEAR, 2), 0, 1, 1 },
    { FX_STATE_WORD (S, gain[1]), param_flags (KIND_LINEAR, 2), 0, 1, 1 },
    { FX_STATE_WORD (S, gain[2]), param_flags (KIND_LINEAR, 2), 0, 1, 1 },
    { FX_STATE_WORD (S, gain[3]), param_flags (KIND_LINEAR, 2), 0, 1, 1 },
    { FX_STATE_WORD (S, balance[0]), param_flags (KIND_LINEAR, 2), -1, 1, 1 },
    { FX_STATE_WORD (S, balance[1]), param_flags (KIND_LINEAR, 2), -1, 1, 1 },
    { FX_STATE_WORD (S, balance[2]), param_flags (KIND_LINEAR, 2), -1, 1, 1 },
    { FX_STATE_WORD (S, balance[3]), param_flags (KIND_LINEAR, 2), -1, 1, 1 },
    { FX_STATE_WORD (S, level_db), param_flags (KIND_LINEAR, 1, 1), -80, 0, 1 },
    { FX_STATE_WORD (S, output_mode), param_flags (KIND_CHOICE), 0, 1, 1 },
};

namespace
{

/* Balance law of an input: at -1 the left side keeps the whole gain and the right none, at +1
   the reverse, both full at the centre. */
void update_input_gains (S* st, int input)
{
    const float g = st->gain[input], b = st->balance[input];
    st->left_gain[input] = g * (1.0f + std::fmin (-b, 0.0f));
    st->right_gain[input] = g * (1.0f + std::fmin (b, 0.0f));
}
} // namespace

void mixer_set_param (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, mixer_defaults, MIXER_PARAM_COUNT);
    if (index >= 0 && index < MIXER_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, mixer_descriptors, mode, value);

    if (index >= 200 && index <= 203)
        param_apply_linear (&st->gain[index - 200], mode, value, 0.0f, 1.0f);
    else if (index >= 204 && index <= 207)
        param_apply_linear (&st->balance[index - 204], mode, value, -1.0f, 1.0f);
    else if (index == 208)
        param_apply_linear (&st->level_db, mode, value, -80.0f, 0.0f);

    if (index >= 0 && index < 8)
        update_input_gains (st, index % 4);
    else if (index >= 200 && index <= 207)
        update_input_gains (st, (index - 200) % 4);
    else if (index == 8 || index == 208)
        block->output_gain = db_to_gain (st->level_db);
    else if (index == 9)
        copy_param_text (9, st->output_mode ? "MONO" : "STEREO");
}

void mixer_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < MIXER_PARAM_COUNT; ++i)
        mixer_set_param (block, i, mode, mixer_defaults[i]);
}

int mixer_edit_page (fx_block* block, int event)
{
    static const char* const tabs[2] = { "PAGE1", "PAGE2" };
    static const char* const gain_labels[4] = { "GAIN1", "GAIN2", "GAIN3", "GAIN4" };
    static const char* const bal_labels[4] = { "BAL1", "BAL2", "BAL3", "BAL4" };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 1, mixer_load_defaults))
        return 1;
    lcd_draw_tab_bar (tabs, 2, st->tab);
    if (st->tab == 1)
    {
        static const page_knob knobs[2] = { { 8, "LEVEL", "", 208, 0 }, { 9, "OUTPUT", "MODE", -1, 2 } };
        return page_knob_row (block, event, &st->cursor, knobs, 2, 42, 42, 33, 9, 1);
    }
    int c = st->cursor;
    if (event == PANEL_LIST_UP) c -= 4;
    if (event == PANEL_LIST_DOWN) c += 4;
    if (event == PANEL_CURSOR_LEFT) c -= 1;
    if (event == PANEL_CURSOR_RIGHT) c += 1;
    st->cursor = clamp_int (c, 0, 7);
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        mixer_set_param (block, st->cursor, event, 0.0f);
    if (event == PANEL_MODIFIER)
        return page_open_modifier (block, 200 + st->cursor);
    for (int k = 0; k < 4; ++k)
    {
        page_report_label (k, gain_labels[k], "");
        page_report_label (4 + k, bal_labels[k], "");
        lcd_draw_knob (16 + 28 * k, 18, 7, st->gain[k], st->cursor == k, gain_labels[k], "",
                       modifier_find_row (block->id, 200 + k) + 2);
        lcd_draw_knob (30 + 28 * k, 40, 7, (st->balance[k] + 1.0f) / 2.0f, st->cursor == 4 + k, bal_labels[k], "",
                       modifier_find_row (block->id, 204 + k) + 2);
    }
    return 0;
}

const block_type_ops mixer_ops = {
    mixer_set_param, mixer_load_defaults, mixer_edit_page, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
