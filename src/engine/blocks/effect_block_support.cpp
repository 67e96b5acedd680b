#include "engine/blocks/effect_block_support.h"

#include <cmath>

namespace fxi
{
void iir_state_load (iir_state* state, const float* raw6)
{
    const float a0 = raw6[3];
    if (! (a0 != 0.0f) || ! std::isfinite (a0))
        return; // a degenerate design leaves the state as it was
    state->coeffs[0] = raw6[0] / a0;
    state->coeffs[1] = raw6[1] / a0;
    state->coeffs[2] = raw6[2] / a0;
    state->coeffs[3] = raw6[4] / a0;
    state->coeffs[4] = raw6[5] / a0;
}

void iir_state_load_slot1 (iir_state* state, const filter_record& f)
{
    iir_state_load (state, f.raw1);
}

void iir_state_load_slot2 (iir_state* state, const filter_record& f)
{
    iir_state_load (state, f.raw2);
}

void first_order_state_load (first_order_state* state, const float* raw4)
{
    const float a0 = raw4[2];
    if (! (a0 != 0.0f) || ! std::isfinite (a0))
        return;
    state->coeffs[0] = raw4[0] / a0;
    state->coeffs[1] = raw4[1] / a0;
    state->coeffs[2] = raw4[3] / a0;
}

void fir_state_set (fir_state* state, const float* taps, int tap_count, int up, int down)
{
    state->taps = taps;
    state->tap_count = tap_count;
    state->up = up;
    state->down = down;
}

void numeric_text (int index, const param_descriptor& d, float value)
{
    const int decimals = d.flags & 15;
    const int unit = (d.flags >> 8) & 15;
    const char* unit_text = unit == 1 ? "dB" : unit == 2 ? "Hz" : "";
    const float scale = d.display_scale != 0.0f ? d.display_scale : 1.0f;
    char text[32];
    format_number_text (text, unit_text, decimals, value * scale);
    copy_param_text (index, text);
}

float descriptor_float (fx_block* block, const param_descriptor& d)
{
    return *block_word_float (block, d.word);
}

int32_t descriptor_int (fx_block* block, const param_descriptor& d)
{
    return *block_word_int (block, d.word);
}

int table_index (int value, int count)
{
    if (value < 0)
        return 0;
    if (value >= count)
        return count - 1;
    return value;
}

bool is_set_mode (int mode)
{
    return mode == MODE_STEP_UP || mode == MODE_STEP_DOWN || mode == MODE_SET || mode == MODE_DEFAULT
           || mode == MODE_RAW;
}
} // namespace fxi

namespace fxi
{
const char* const lfo_type_names[9] = { "SINE", "TRIANGLE", "SQUARE", "SAW UP", "SAW DOWN", "RANDOM", "LOG", "EXP", "TRAPEZOID" };

void oscillator_smoother (oscillator* o, float lowpass_hz)
{
    o->smoother.kind = 0;
    o->smoother.frequency = lowpass_hz;
    filter_design (&o->smoother);
}

namespace
{
const int32_t* control_words()
{
    const fx_block* control = block_find_by_id (BLOCK_ID_CONTROL);
    return control != nullptr ? control->params : nullptr;
}
} // namespace

float tempo_rate_within (int division, float min, float max)
{
    const float r = tempo_division_rate (table_index (division, 30));
    return r < min ? min : r > max ? max : r;
}

void step_synced_rate (fx_block* block, int index, float* rate, int32_t* sync, int tempo, int mode,
                       float value, float min, float max)
{
    int32_t* words = block->params;
    if (words == nullptr)
        return;
    if (tempo != 0)
    {
        // The rate stays on the tempo: the step follows it, the value is the tempo's.
        const float r = tempo_rate_within (tempo, min, max);
        param_step_log (&words[index], rate, MODE_SET, r, min, max);
        *rate = r;
        return;
    }
    param_step_log (&words[index], rate, mode, value, min, max);
    *sync = words[index] == 0 ? 1 : 0;
    if (*sync != 0)
    {
        *rate = controllers_lfo1_rate();
        copy_param_text (index, "LFO1 SYNC");
    }
}

float controllers_lfo1_rate()
{
    const int32_t* w = control_words();
    if (w == nullptr)
        return 1.0f;
    const int division = w[5];
    if (division > 0 && division < 30)
    {
        float r = tempo_division_rate (division);
        return r < 0.05f ? 0.05f : r > 20.0f ? 20.0f : r;
    }
    const int step = table_index (w[1], 255);
    return 0.05f * pow_float (400.0f, (float) step / 254.0f);
}

bool controllers_auto_delay()
{
    const int32_t* w = control_words();
    return w != nullptr && w[51] != 0;
}
} // namespace fxi
