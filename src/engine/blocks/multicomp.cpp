#include "engine/blocks/multicomp.h"
#include "engine/blocks/block_kit.h"
#include "engine/panel/panel_page.h"

#include <cstddef>

using namespace block_kit;

const float multicomp_defaults[MULTICOMP_PARAM_COUNT] = {
    120, 5000,
    -30, 2, 100, 10, 6, 0, 0,
    -30, 2, 100, 10, 6, 0, 0,
    -30, 2, 100, 10, 6, 0, 0,
    1, 0, 0, 0, 0 };

namespace
{
using S = multicomp_block_state;

#define BAND_WORD(b, m) ((int32_t) ((offsetof (fx_block, state) + offsetof (S, bands) + (b) * sizeof (multicomp_band) \
                                      + offsetof (multicomp_band, m)) / 4))
#define BAND_ROWS(b) \
    { BAND_WORD (b, threshold_db), param_flags (KIND_LINEAR, 1, 1), -80, 0, 1 }, \
    { BAND_WORD (b, ratio), param_flags (KIND_LOG, 2), 1, 20, 1 }, \
    { BAND_WORD (b, attack), param_flags (KIND_LOG_ALT, 2), 10, 1000, 10 }, \
    { BAND_WORD (b, release), param_flags (KIND_LOG_ALT, 2), 1, 100, 10 }, \
    { BAND_WORD (b, level_db), param_flags (KIND_LINEAR, 1, 1), -20, 20, 1 }, \
    { BAND_WORD (b, detector), param_flags (KIND_CHOICE), 0, 1, 0 }, \
    { BAND_WORD (b, mute), param_flags (KIND_CHOICE), 0, 1, 0 }

} // namespace

const param_descriptor multicomp_descriptors[MULTICOMP_PARAM_COUNT] = {
    { FX_STATE_WORD (S, freq1), param_flags (KIND_LOG, 0, 2), 50, 500, 1 },
    { FX_STATE_WORD (S, freq2), param_flags (KIND_LOG, 0, 2), 1000, 10000, 1 },
    BAND_ROWS (0), BAND_ROWS (1), BAND_ROWS (2),
    { 0, param_flags (KIND_MIX), 0, 1, 0 },
    { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 },
    { 0, param_flags (KIND_BYPASS_MODE2), 0, 1, 0 },
    { 0, 0, 0, 0, 0 },
};

namespace
{

const modulation_descriptor targets[3] = {
    { 0, MOD_NONE, 0, 0 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
};

void update_splitter (S* st)
{
    for (int i = 0; i < 8; ++i)
    {
        st->splitter[i].frequency = i < 4 ? st->freq1 : st->freq2;
        filter_update (&st->splitter[i]);
    }
}
} // namespace

float multicomp_meter_fill (float gain)
{
    const double db = gain > 0.0f ? 20.0 * std::log10 ((double) gain) : -30.0;
    return (float) (((db > -30.0 ? db : -30.0) + 30.0) / 30.0);
}

static void multicomp_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, multicomp_defaults, MULTICOMP_PARAM_COUNT);
    const bool by_descriptor = index >= 0 && index < 27;
    if (by_descriptor)
        block_set_param_by_descriptor (block, index, multicomp_descriptors, mode, value);
    modulate (block, index, targets, 3, mode, value);

    if (index == 0 || index == 1)
        update_splitter (st);
    else if (index >= 2 && index < 23)
    {
        const int b = (index - 2) / 7;
        multicomp_band& band = st->bands[b];
        switch ((index - 2) % 7)
        {
            case 0: band.threshold = db_to_gain (band.threshold_db); break;
            case 2: band.attack_coefficient = sample_rate > 0.0f ? (float) std::exp (-band.attack / sample_rate) : 0.0f; break;
            case 3: band.release_coefficient = sample_rate > 0.0f ? (float) std::exp (-band.release / sample_rate) : 0.0f; break;
            case 4: band.output_gain = db_to_gain (band.level_db); break;
            case 6: copy_param_text (index, band.mute ? "MUTE" : "OFF"); break;
            default: break;
        }
    }
    else if (index == PARAM_INDEX_BYPASS)
        param_step_toggle (&block->params[27], &block->bypassed, mode, trunc_to_int (value));

    if (by_descriptor)
        for (auto& band : st->bands)
            band.inverse_ratio = band.ratio > 0.0f ? 1.0f / band.ratio : 1.0f;
}

void multicomp_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < MULTICOMP_PARAM_COUNT; ++i)
        multicomp_set_param (block, i, mode, multicomp_defaults[i]);
    for (auto& band : block_state<S> (block)->bands)
        band.state = 1.0f;
}

static void multicomp_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    block->mix = 1.0f;
    for (int i = 0; i < 8; ++i)
    {
        const int pair = i / 2;
        st->splitter[i].type = (pair % 2 == 0) ? 1 : 3;
        st->splitter[i].gain = 0.0f;
        st->splitter[i].Q = 0.707f;
        st->splitter[i].frequency = pair < 2 ? 120.0f : 5000.0f;
        filter_update (&st->splitter[i]);
    }
    for (auto& band : st->bands)
        band.gain_reduction = 0.0f;
}

int multicomp_edit_page (fx_block* block, int event)
{
    static const char* const tabs[5] = { "PG1", "C1", "C2", "C3", "MIX" };
    static const char* const captions[3] = { "CH1", "CH2", "CH3" };
    S* st = block_state<S> (block);
    if (edit_page_select_tab (event, &st->tab, 4))
        return 1;
    if (event == PANEL_REFRESH)
        multicomp_load_defaults (block, 0);
    if (event == PANEL_LOAD_DEFAULTS)
        multicomp_load_defaults (block, 23);
    page_begin (block);
    st->strip = lcd_strip { 5, st->tab, st->strip.first_visible, st->strip.last_visible, 100, tabs };
    lcd_draw_scroll_list (&st->strip);
    if (st->tab == 4)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    if (st->tab == 0)
    {
        static const page_knob knobs[2] = { { 0, "FREQ1", "", -1, 0 }, { 1, "FREQ2", "", -1, 0 } };
        const int result = page_knob_row (block, event, &st->cursor, knobs, 2, 24, 30, 33, 9, 0);
        for (int k = 0; k < 3; ++k)
            lcd_draw_vertical_meter (74 + 19 * k, 20, 7, 32, multicomp_meter_fill (st->bands[k].gain_reduction), captions[k]);
        return result;
    }
    const int b = st->tab - 1;
    int c = st->cursor;
    if (event == PANEL_LIST_UP) c -= 4;
    if (event == PANEL_LIST_DOWN) c += 4;
    if (event == PANEL_CURSOR_LEFT) c -= 1;
    if (event == PANEL_CURSOR_RIGHT) c += 1;
    st->cursor = clamp_int (c, 0, 6);
    const int first = 2 + 7 * b;
    if (event == PANEL_INCREMENT || event == PANEL_DECREMENT)
        multicomp_set_param (block, first + st->cursor, event, 0.0f);
    static const char* const labels[7] = { "THRSH", "RATIO", "ATT", "REL", "LVL", "DET", "MUTE" };
    for (int k = 0; k < 7; ++k)
    {
        const int x = k < 4 ? 17 + 24 * k : 29 + 24 * (k - 4);
        const int y = k < 4 ? 25 : 47;
        const float position = k < 5 ? page_step_position (block, first + k, 0) : (float) block->params[first + k];
        page_report_label (first + k, labels[k], "");
        lcd_draw_knob (x, y, 7, position, k == st->cursor, labels[k], "", 0);
    }
    lcd_draw_vertical_meter (110, 20, 7, 32, multicomp_meter_fill (st->bands[b].gain_reduction), captions[b]);
    return 0;
}

// --- the filter states that run the records ------------------------------------------------

void multicomp_set_param (fx_block* block, int index, int mode, float value)
{
    multicomp_set_param_body (block, index, mode, value);
    auto* st = block_state<multicomp_block_state> (block);
    block_kit::iir_load (st->iir + 0, st->splitter, 8);
}

static void multicomp_init_state (fx_block* block)
{
    multicomp_init_state_body (block);
    auto* st = block_state<multicomp_block_state> (block);
    block_kit::iir_create (st->iir + 0, st->splitter, 8);
}

static void multicomp_release (fx_block* block)
{
    block_kit::iir_free (block_state<multicomp_block_state> (block)->iir, 8);
}

const block_type_ops multicomp_ops = {
    multicomp_set_param, multicomp_load_defaults, multicomp_edit_page, nullptr, multicomp_init_state,
    nullptr, nullptr, multicomp_release, nullptr,
};
