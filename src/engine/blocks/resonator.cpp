#include "engine/blocks/resonator.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const char* const resonator_chord_names[RESONATOR_CHORDS] = {
    "MAJOR", "MAJOR 6", "DOM. 7", "MAJOR 7", "MINOR", "MINOR 6", "MINOR 7", "DIMIN.", "AUGMEN." };

const float resonator_defaults[RESONATOR_PARAM_COUNT] = {
    0, 0, 1, 200, 1, 1, 1, 1, 1,                  // 0-8
    200, 300, 400, 600,                           // 9-12 FREQUENCY k
    -0.8f, -0.8f, -0.8f, -0.8f,                   // 13-16 FEEDBACK
    0, 0, 0, 0,                                   // 17-20 FILTER LOC.
    0.1f, 0.1f, 0.1f, 0.1f,                       // 21-24 FILTER Q
    1, 1, 1, 1,                                   // 25-28 LEVEL
    -1, -0.5f, 0.5f, 1,                           // 29-32 PAN
    0.5f, 0, 0, 0, 0,                             // 33-37 common group
    0, 0 };                                       // 38 bypass slot, 39 INPUT MODE

namespace
{
using S = resonator_block_state;
#define W(m) FX_STATE_WORD (S, m)
constexpr int32_t lin() { return param_flags (KIND_LINEAR, 2); }
constexpr int32_t logk() { return param_flags (KIND_LOG, 2); }
constexpr int32_t choice() { return param_flags (KIND_CHOICE); }

} // namespace

const param_descriptor resonator_descriptors[RESONATOR_PARAM_COUNT] = {
    { W (mode), choice(), 0, 1, 1 }, { W (chord), choice(), 0, 8, 1 }, { W (ingain), lin(), 0, 1, 100 },
    { W (frequency), logk(), 50, 2000, 1 }, { W (master_freq), logk(), 0.5f, 2, 1 },
    { W (master_level), lin(), 0, 1, 100 }, { W (master_pan), lin(), -1, 1, 100 },
    { W (master_feedback), lin(), -1, 1, 100 }, { W (master_q), logk(), 0.1f, 10, 1 },
    { W (freq[0]), logk(), 100, 10000, 1 }, { W (freq[1]), logk(), 100, 10000, 1 },
    { W (freq[2]), logk(), 100, 10000, 1 }, { W (freq[3]), logk(), 100, 10000, 1 },
    { W (feedback[0]), lin(), -1, 1, 100 }, { W (feedback[1]), lin(), -1, 1, 100 },
    { W (feedback[2]), lin(), -1, 1, 100 }, { W (feedback[3]), lin(), -1, 1, 100 },
    { W (location[0]), choice(), 0, 1, 1 }, { W (location[1]), choice(), 0, 1, 1 },
    { W (location[2]), choice(), 0, 1, 1 }, { W (location[3]), choice(), 0, 1, 1 },
    { W (q[0]), logk(), 0.1f, 10, 1 }, { W (q[1]), logk(), 0.1f, 10, 1 }, { W (q[2]), logk(), 0.1f, 10, 1 }, { W (q[3]), logk(), 0.1f, 10, 1 },
    { W (level[0]), lin(), 0, 1, 100 }, { W (level[1]), lin(), 0, 1, 100 }, { W (level[2]), lin(), 0, 1, 100 }, { W (level[3]), lin(), 0, 1, 100 },
    { W (pan[0]), lin(), -1, 1, 50 }, { W (pan[1]), lin(), -1, 1, 50 }, { W (pan[2]), lin(), -1, 1, 50 }, { W (pan[3]), lin(), -1, 1, 50 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE5), 0, 4, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
    { 0, 0, 0, 0, 0 },
    { W (input_mode), choice(), 0, 1, 1 },
};

namespace
{

const modulation_descriptor targets[10] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (ingain), MOD_LINEAR, 0, 1 }, { W (frequency), MOD_TAPER, 50, 2000 }, { W (master_freq), MOD_TAPER, 0.5f, 2 },
    { W (master_level), MOD_LINEAR, 0, 1 }, { W (master_pan), MOD_LINEAR, -1, 1 }, { W (master_feedback), MOD_LINEAR, -1, 1 },
    { W (master_q), MOD_TAPER, 0.1f, 10 },
};

void update_frequencies (S* st)
{
    if (resonator_chord_ratios[0][0] == 0.0f)
        resonator_chord_ratios_build();
    for (int k = 0; k < 4; ++k)
    {
        const float f = st->mode == 0 ? st->master_freq * st->freq[k]
                                      : resonator_chord_ratios[clamp_int (st->chord, 0, RESONATOR_CHORDS - 1)][k] * st->frequency;
        st->period[k] = f > 0.0f ? 1.0f / f : 0.0f;
        st->filters[k].frequency = f;
        st->filters[k].Q = st->master_q * st->q[k];
        filter_update (&st->filters[k]);
    }
}
} // namespace

static void resonator_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, resonator_defaults, RESONATOR_PARAM_COUNT);
    if (index >= 0 && index < RESONATOR_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, resonator_descriptors, mode, value);
    modulate (block, index, targets, 10, mode, value);

    switch (index)
    {
        case 0: copy_param_text (0, st->mode ? "CHORDAL" : "MANUAL"); break;
        case 1:
            copy_param_text (1, table_text (resonator_chord_names, RESONATOR_CHORDS, st->chord));
            update_frequencies (st);
            break;
        case 17: case 18: case 19: case 20: copy_param_text (index, st->location[index - 17] ? "POST" : "PRE"); break;
        case 39: copy_param_text (39, st->input_mode ? "STEREO" : "MONO"); break;
        case 3: case 4: case 8: case 9: case 10: case 11: case 12: case 21: case 22: case 23: case 24:
        case 204: case 205: case 209:
            update_frequencies (st);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[38], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void resonator_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < RESONATOR_PARAM_COUNT; ++i)
        resonator_set_param (block, i, mode, resonator_defaults[i]);
}

static void resonator_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    for (auto& f : st->filters)
    {
        f.type = 2;
        f.Q = 0.1f;
        f.frequency = 200.0f;
        filter_update (&f);
    }
    st->list = lcd_list { 0, 0, 0, 6, 84, 0, nullptr, nullptr, PARAM_TEXT_BYTES, 0, nullptr };
}

int resonator_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "PG1", "PG2", "MIX" };
    static const page_knob main_knobs[2] = { { 0, "MODE", "", -1, 2 }, { 2, "INGAIN", "", 203, 0 } };
    static const page_row tail[20] = {
        { 13, "FEEDBACK 1", -1 }, { 14, "FEEDBACK 2", -1 }, { 15, "FEEDBACK 3", -1 }, { 16, "FEEDBACK 4", -1 },
        { 17, "FILTER LOC. 1", -1 }, { 18, "FILTER LOC. 2", -1 }, { 19, "FILTER LOC. 3", -1 }, { 20, "FILTER LOC. 4", -1 },
        { 21, "FILTER Q 1", -1 }, { 22, "FILTER Q 2", -1 }, { 23, "FILTER Q 3", -1 }, { 24, "FILTER Q 4", -1 },
        { 25, "LEVEL 1", -1 }, { 26, "LEVEL 2", -1 }, { 27, "LEVEL 3", -1 }, { 28, "LEVEL 4", -1 },
        { 29, "PAN 1", -1 }, { 30, "PAN 2", -1 }, { 31, "PAN 3", -1 }, { 32, "PAN 4", -1 } };
    static const page_row chordal_head[7] = {
        { 1, "CHORD TYPE", -1 }, { 3, "FREQUENCY", 204 }, { 5, "MASTER LEVEL", 206 }, { 6, "MASTER PAN", 207 },
        { 7, "MASTER FEEDBACK", 208 }, { 8, "MASTER Q", 209 }, { 39, "INPUT MODE", -1 } };
    static const page_row manual_head[10] = {
        { 4, "MASTER FREQ", 205 }, { 5, "MASTER LEVEL", 206 }, { 6, "MASTER PAN", 207 }, { 7, "MASTER FEEDBACK", 208 },
        { 8, "MASTER Q", 209 }, { 39, "INPUT MODE", -1 }, { 9, "FREQUENCY 1", -1 }, { 10, "FREQUENCY 2", -1 },
        { 11, "FREQUENCY 3", -1 }, { 12, "FREQUENCY 4", -1 } };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 2, resonator_load_defaults))
        return 1;
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 0)
        return page_knob_row (block, event, &st->cursor, main_knobs, 2, 42, 42, 33, 9, 1);
    if (st->tab == 2)
        return block_mix_page (block, event, MIX_LAYOUT_5WAY);
    page_row rows[30];
    const page_row* head = st->mode ? chordal_head : manual_head;
    const int head_count = st->mode ? 7 : 10;
    for (int i = 0; i < head_count; ++i)
        rows[i] = head[i];
    for (int i = 0; i < 20; ++i)
        rows[head_count + i] = tail[i];
    return page_list (block, event, &st->list, rows, head_count + 20, 84);
}

// --- the filter states that run the records ------------------------------------------------

void resonator_set_param (fx_block* block, int index, int mode, float value)
{
    resonator_set_param_body (block, index, mode, value);
    auto* st = block_state<resonator_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->filters, 4);
}

static void resonator_init_state (fx_block* block)
{
    resonator_init_state_body (block);
    auto* st = block_state<resonator_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->filters, 4);
}

static void resonator_release (fx_block* block)
{
    block_kit::iir_free (block_state<resonator_block_state> (block)->iir, 4);
}

const block_type_ops resonator_ops = {
    resonator_set_param, resonator_load_defaults, resonator_edit_page, nullptr, resonator_init_state,
    nullptr, nullptr, resonator_release, nullptr,
};
