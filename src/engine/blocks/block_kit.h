#pragma once

/*  Small helpers shared by the block types of this folder: default substitution, the modulation
    range guard, time constants and decibel gains. Everything else comes from the engine's shared
    header. */

#include "engine/core/engine.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>

namespace block_kit
{
// Mode 27 (reset to default) becomes mode 23 with the type's default for the index. An index
// without a default keeps the value it was given.
inline void apply_default (int& mode, float& value, int index, const float* defaults, int count)
{
    if (mode != MODE_DEFAULT)
        return;
    mode = MODE_SET;
    if (index >= 0 && index < count)
        value = defaults[index];
}

// Hands indices 200 .. 200 + count - 1 to the engine's modulation rows; anything else is left alone,
// so a row table is never read past its end.
inline void modulate (fx_block* block, int index, const modulation_descriptor* rows, int count, int mode, float value)
{
    if (index >= PARAM_INDEX_MODULATION_FIRST && index < PARAM_INDEX_MODULATION_FIRST + count)
        block_set_modulated_param (block, index, rows, count, mode, value);
}

/*  A fine (16-bit) parameter keeps its position in two stored words, high byte then low byte. The
    document writes stored words back one by one as raw steps (mode 28), which the fine stepper would
    read as a value in units; a raw write of either word therefore goes straight into that word, and
    the caller re-derives the parameter from both words. Returns true when it took the write. */
inline bool fine_raw_word (fx_block* block, int index, int mode, float value)
{
    if (mode != MODE_RAW || block->params == nullptr)
        return false;
    block->params[index] = trunc_clamped (value, 0, 255);
    return true;
}

// e ^ (-1 / (sample rate x time)): the per-sample one-pole coefficient of a time in seconds.
inline float time_coefficient (float time)
{
    const double product = (double) sample_rate * (double) time;
    if (! (product > 0.0))
        return 0.0f;
    return (float) std::exp (-1.0 / product);
}

inline float db_to_gain (float db)
{
    return (float) std::pow (10.0, (double) db * 0.05);
}

inline int clamp_int (int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline float clamp_float (float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A text from a table; an index outside the table gives "" rather than a read past its end.
inline const char* table_text (const char* const* table, int count, int index)
{
    return (index >= 0 && index < count) ? table[index] : "";
}

// |H(e^jw)|^2 of a normalised section (b0/a0, b1/a0, b2/a0, -a1/a0, -a2/a0).
inline double section_power (const float* s, double w)
{
    const double c1 = std::cos (w), s1 = std::sin (w), c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);
    const double nr = s[0] + s[1] * c1 + s[2] * c2, ni = -(s[1] * s1 + s[2] * s2);
    const double dr = 1.0 - s[3] * c1 - s[4] * c2, di = s[3] * s1 + s[4] * s2;
    const double den = dr * dr + di * di;
    return den > 0.0 ? (nr * nr + ni * ni) / den : 0.0;
}

// Frequency of point i of a 64-point response curve: 20 Hz .. 20 kHz, three decades.
inline double response_frequency (int i)
{
    return 20.0 * std::pow (10.0, 3.0 * i / 63.0);
}
/*  The signal library's filter states that run a type's filter records: two per record, over its
    raw slot 1 (left) and slot 2 (right). Created once at set-up, loaded with the records' raw
    coefficients at the end of every set (no allocation then), freed when the block is released. */
inline void iir_create (dsp_iir_state** states, const filter_record* records, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (states[2 * i] == nullptr)
            states[2 * i] = dsp_iir_create_biquad (records[i].raw1);
        if (states[2 * i + 1] == nullptr)
            states[2 * i + 1] = dsp_iir_create_biquad (records[i].raw2);
    }
}

inline void iir_load (dsp_iir_state* const* states, const filter_record* records, int count)
{
    for (int i = 0; i < count; ++i)
    {
        dsp_iir_set_taps (states[2 * i], records[i].raw1);
        dsp_iir_set_taps (states[2 * i + 1], records[i].raw2);
    }
}

inline void iir_free (dsp_iir_state** states, int count)
{
    for (int i = 0; i < 2 * count; ++i)
    {
        dsp_iir_free (states[i]);
        states[i] = nullptr;
    }
}
} // namespace block_kit
