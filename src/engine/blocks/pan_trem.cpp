#include "engine/blocks/pan_trem.h"
#include "engine/blocks/block_kit.h"
#include "engine/blocks/effect_block_support.h"
#include "engine/panel/panel_page.h"

using namespace block_kit;

const float pan_trem_defaults[PAN_TREM_PARAM_COUNT] = { 0, 1, 5, 0.8f, 0.5f, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0 };

namespace
{
using S = pan_trem_block_state;
#define W(m) FX_STATE_WORD (S, m)

} // namespace

const param_descriptor pan_trem_descriptors[PAN_TREM_DESCRIPTOR_COUNT] = {
    { W (effect_type), param_flags (KIND_CHOICE), 0, 1, 1 }, { W (lfo_type), param_flags (KIND_CHOICE), 0, 8, 1 },
    { 0, 0, 0.196f, 20, 1000 },
    { W (depth), param_flags (KIND_LINEAR, 2), 0, 1, 100 }, { W (duty), param_flags (KIND_LINEAR, 2), 0.01f, 0.99f, 100 },
    { W (tempo), param_flags (KIND_CHOICE), 0, 29, 1 },
    { 0, param_flags (KIND_MIX), 0, 1, 0 }, { 0, param_flags (KIND_LEVEL), -50, 13.5f, 0 },
    { 0, param_flags (KIND_BALANCE), -1, 1, 0 }, { 0, param_flags (KIND_BYPASS_MODE2), 0, 1, 0 },
    { 0, param_flags (KIND_SECOND_SWITCH), 0, 1, 0 },
    { W (lfo_phase), param_flags (KIND_LINEAR, 2), 0, 3.14159f, 57.2958f },
    { W (width), param_flags (KIND_LINEAR, 2), 0, 4, 100 },
    { W (center), param_flags (KIND_LINEAR, 2), -1, 1, 1 },
};

namespace
{

const modulation_descriptor targets[7] = {
    { 0, MOD_MIX, 0, 1 }, { 0, MOD_LEVEL, -50, 13.5f }, { 0, MOD_BALANCE, -1, 1 },
    { W (rate), MOD_TAPER, 0.2f, 20 }, { W (depth), MOD_LINEAR, 0, 1 }, { W (duty), MOD_LINEAR, 0.01f, 0.99f },
    { W (width), MOD_LINEAR, 0, 4 },
};
} // namespace

void text_wrap_parens (char* destination, const char* text)
{
    char inner[PARAM_TEXT_BYTES - 2] = {};
    if (text != nullptr)
        std::strncpy (inner, text, sizeof inner - 1);
    destination[0] = '(';
    const size_t n = std::strlen (inner);
    std::memcpy (destination + 1, inner, n);
    destination[n + 1] = ')';
    destination[n + 2] = 0;
}

void pan_trem_set_param (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, pan_trem_defaults, PAN_TREM_PARAM_COUNT);
    if (index >= 0 && index < 14)
        block_set_param_by_descriptor (block, index, pan_trem_descriptors, mode, value);
    modulate (block, index, targets, 7, mode, value);

    switch (index)
    {
        case 0:
            copy_param_text (0, st->effect_type ? "PANNER" : "TREMOLO");
            if (mode != MODE_REFRESH && mode != MODE_QUIET_SET)
                pan_trem_set_param (block, 1, MODE_SET, st->effect_type ? 0.0f : 1.0f);
            pan_trem_set_param (block, 2, MODE_REFRESH, 0.0f);
            break;
        case 1: copy_param_text (1, table_text (fxi::lfo_type_names, 9, st->lfo_type)); break;
        case 2:
            if (st->tempo == 0)
            {
                param_step_log (&block->params[2], &st->rate, mode, value, 0.196f, 20.0f);
                st->lfo1_synced = block->params[2] == 0;
                if (st->lfo1_synced)
                {
                    st->rate = fxi::controllers_lfo1_rate();
                    copy_param_text (2, "LFO1 SYNC");
                }
            }
            else
            {
                param_step_log (&block->params[2], &st->rate, MODE_SET, st->rate, 0.196f, 20.0f);
                // The bracketed rate shows that the tempo makes it.
                char rate[PARAM_TEXT_BYTES] = {};
                char wrapped[PARAM_TEXT_BYTES] = {};
                format_number_text (rate, "Hz", 2, st->rate);
                text_wrap_parens (wrapped, rate);
                copy_param_text (2, wrapped);
            }
            break;
        case 5:
            copy_param_text (5, table_text (tempo_division_names, 30, st->tempo));
            pan_trem_set_param (block, PARAM_INDEX_TEMPO_REFRESH, MODE_REFRESH, 0.0f);
            pan_trem_set_param (block, 2, MODE_REFRESH, 0.0f);
            break;
        case PARAM_INDEX_TEMPO_REFRESH:
            if (st->tempo != 0)
                param_apply_taper (&st->rate, MODE_SET, tempo_division_rate (st->tempo), 0.196f, 20.0f);
            break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[14], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
}

void pan_trem_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < PAN_TREM_PARAM_COUNT; ++i)
        pan_trem_set_param (block, i, mode, pan_trem_defaults[i]);
}

int pan_trem_edit_page (fx_block* block, int event)
{
    static const char* const tabs[3] = { "BASIC", "ADV", "MIX" };
    S* st = block_state<S> (block);
    if (page_open_tabbed (block, event, &st->tab, &st->cursor, 2, pan_trem_load_defaults))
        return 1;
    lcd_draw_tab_bar (tabs, 3, st->tab);
    if (st->tab == 2)
        return block_mix_page (block, event, MIX_LAYOUT_2WAY);
    const bool panner = st->effect_type != 0;
    if (st->tab == 0)
    {
        const page_knob knobs[4] = {
            { 0, "EFF", "TYPE", -1, -3 }, { 2, "RATE", "", 203, 0 },
            panner ? page_knob { 12, "WIDTH", "", 206, 0 } : page_knob { 3, "DEPTH", "", 204, 0 },
            { 5, "TEMPO", "", -1, 30 } };
        return page_knob_row (block, event, &st->cursor, knobs, 4, 21, 28, 33, 9, 1);
    }
    const page_knob knobs[4] = {
        { 1, "LFO", "TYPE", -1, 9 }, { 4, "DUTY", "", 205, 0 }, { 11, "LFO", "PHASE", -1, 0 }, { 13, "PAN", "CENTER", -1, 0 } };
    return panner ? page_knob_row (block, event, &st->cursor, knobs, 4, 21, 28, 33, 9, 1)
                  : page_knob_row (block, event, &st->cursor, knobs, 3, 31, 32, 33, 9, 1);
}

const block_type_ops pan_trem_ops = {
    pan_trem_set_param, pan_trem_load_defaults, pan_trem_edit_page, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
