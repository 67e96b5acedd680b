#include "engine/blocks/filter.h"
#include "engine/blocks/block_kit.h"

using namespace block_kit;

namespace
{
using S = filter_block_state;

} // namespace

const param_descriptor filter_descriptors[FILTER_PARAM_COUNT] = {
    { FX_STATE_WORD (S, filter.type),      param_flags (KIND_CHOICE),      0.0f,  7.0f,     1.0f },
    { FX_STATE_WORD (S, filter.frequency), param_flags (KIND_LOG, 0, 2),   20.0f, 20000.0f, 1.0f },
    { FX_STATE_WORD (S, filter.Q),         param_flags (KIND_LOG, 2),      0.1f,  10.0f,    1.0f },
    { FX_STATE_WORD (S, filter.gain),      param_flags (KIND_LINEAR, 1, 1), -12.0f, 12.0f,  1.0f },
    { FX_WORD (level_db),                  param_flags (KIND_LINEAR, 1, 1), -20.0f, 20.0f,  1.0f },
    { 0,                                   param_flags (KIND_BALANCE),     -1.0f, 1.0f,     50.0f },
    { 0,                                   param_flags (KIND_BYPASS_MODE2), 0.0f, 1.0f,     1.0f },
    { FX_STATE_WORD (S, right_offset),     param_flags (KIND_LOG, 2),      0.1f,  1.0f,     1.0f },
    { 0,                                   0,                              0.0f,  0.0f,     0.0f },  // bypass slot
    { FX_STATE_WORD (S, pan_left),         param_flags (KIND_LINEAR, 2),   -1.0f, 1.0f,     50.0f },
    { FX_STATE_WORD (S, pan_right),        param_flags (KIND_LINEAR, 2),   -1.0f, 1.0f,     50.0f },
};

namespace
{

const modulation_descriptor targets[] = {
    { FX_STATE_WORD (S, filter.frequency), MOD_TAPER,   20.0f,  20000.0f },
    { FX_STATE_WORD (S, filter.Q),         MOD_TAPER,   0.1f,   10.0f },
    { FX_STATE_WORD (S, filter.gain),      MOD_LINEAR,  -12.0f, 12.0f },
    { FX_WORD (level_db),                  MOD_LINEAR,  -20.0f, 20.0f },
    { 0,                                   MOD_BALANCE, -1.0f,  1.0f },
};
const int target_count = (int) (sizeof (targets) / sizeof (targets[0]));

enum { BYPASS_SLOT = 8 };

void design_sections (S* st)
{
    // Left from the design values; right at FREQ x ROFFS; then the design's own frequency back.
    const float frequency = st->filter.frequency;
    filter_update_section (&st->filter, 0);
    st->filter.frequency = frequency * st->right_offset;
    filter_update_section (&st->filter, 1);
    st->filter.frequency = frequency;
}
} // namespace

const char* const filter_kind_names[8] = { "0", "LOWPASS", "BANDPASS", "HIGHPASS", "LOWSHELF", "HIGHSHLF", "PEAKING", "NOTCH" };

const float filter_defaults[FILTER_PARAM_COUNT] = { 0.0f, 1000.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, 1.0f };

float biquad_magnitude_squared (const float* section, float w)
{
    return (float) section_power (section, (double) w);
}

void filter_update_response (fx_block* block)
{
    S* st = block_state<S> (block);
    for (int i = 0; i < FILTER_RESPONSE_POINTS; ++i)
    {
        const double w = 2.0 * M_PI * response_frequency (i) / (double) sample_rate;
        const double power = section_power (st->filter.section1, w);
        st->response[i] = power > 0.0 ? (float) (10.0 * std::log10 (power)) : -120.0f;
    }
    st->graph.changed = 0;
}

static void filter_set_param_body (fx_block* block, int index, int mode, float value)
{
    S* st = block_state<S> (block);
    apply_default (mode, value, index, filter_defaults, FILTER_PARAM_COUNT);
    if (index >= 0 && index < FILTER_PARAM_COUNT)
        block_set_param_by_descriptor (block, index, filter_descriptors, mode, value);
    modulate (block, index, targets, target_count, mode, value);

    switch (index)
    {
        case 0: copy_param_text (0, table_text (filter_kind_names, 8, st->filter.type)); break;
        case 4:
        case 203: block_update_output_gain (block); break;
        case PARAM_INDEX_BYPASS: param_step_toggle (&block->params[BYPASS_SLOT], &block->bypassed, mode, trunc_to_int (value)); break;
        default: break;
    }
    if ((index >= 0 && index < 4) || index == 7 || (index >= 200 && index <= 202))
        design_sections (st);
    filter_update_response (block);
}

void filter_load_defaults (fx_block* block, int mode)
{
    for (int i = 0; i < FILTER_PARAM_COUNT; ++i)
        filter_set_param (block, i, mode, filter_defaults[i]);
}

static void filter_init_state_body (fx_block* block)
{
    S* st = block_state<S> (block);
    block->mix = 1.0f;
    st->filter.type = 1;
    st->filter.gain = 0.0f;
    st->filter.Q = 1.0f;
    st->filter.frequency = 1000.0f;
    st->right_offset = 1.0f;
    filter_update (&st->filter);

    static const char* const labels[] = { "20", "200", "2K", "20K" };
    st->graph = lcd_graph {};
    st->graph.x = 70;
    st->graph.y = 12;
    st->graph.width = 56;
    st->graph.height = 40;
    st->graph.points = st->response;
    st->graph.point_count = FILTER_RESPONSE_POINTS;
    st->graph.minimum = -24.0f;
    st->graph.maximum = 24.0f;
    st->graph.grid_lines = 2;
    st->graph.labels = labels;
    st->graph.label_count = 4;
}

// --- the filter states that run the records ------------------------------------------------

void filter_set_param (fx_block* block, int index, int mode, float value)
{
    filter_set_param_body (block, index, mode, value);
    auto* st = block_state<filter_block_state> (block);
    block_kit::iir_load (st->iir + 0, &st->filter, 1);
}

void filter_init_state (fx_block* block)
{
    filter_init_state_body (block);
    auto* st = block_state<filter_block_state> (block);
    block_kit::iir_create (st->iir + 0, &st->filter, 1);
}

static void filter_release (fx_block* block)
{
    block_kit::iir_free (block_state<filter_block_state> (block)->iir, 1);
}

const block_type_ops filter_ops = {
    filter_set_param, filter_load_defaults, filter_edit_page, nullptr, filter_init_state,
    nullptr, nullptr, filter_release, nullptr,
};
