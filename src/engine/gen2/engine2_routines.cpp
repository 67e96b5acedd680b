#include "engine/gen2/engine2_routines.h"

#include "engine/core/control_sources.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/preset2_image.h"

#include <cmath>

namespace
{
    constexpr float two_pi = 6.283185307392f;
    constexpr float pi = 3.141592653696f;

    bool cell_ok (int cell) { return cell >= 0 && cell < ENGINE2_CELL_COUNT; }
    int32_t& cell_id (int cell) { return engine2_state()[PRESET2_CELLS_WORD + 2 * cell]; }
    int32_t& cell_mask (int cell) { return engine2_state()[PRESET2_CELLS_WORD + 2 * cell + 1]; }
    bool holds_block (int cell)
    {
        engine2_block* b = grid2_cell_blocks()[cell];
        return b != nullptr && b != engine2_empty_block() && b->type != BLOCK2_TYPE_EMPTY;
    }

    pedal2_record pedals[2] {};

    double param_range (int id, int index, bool maximum)
    {
        engine2_block* b = findEngineBlockById (id);
        if (b == nullptr || b->type < ENGINE2_TYPE_MIN)
            return 0.0;
        const int t = engine2_profile_variant_param (b->type);
        int variant = t < 0 ? 0 : (int) block2_get_param_value (id, t);
        if (index == t)
            variant = 0;
        double lo = 0.0, hi = 0.0;
        engine2_profile_range (b->type, index, variant, lo, hi);
        return std::trunc (maximum ? hi : lo);
    }

    float wrap_phase (float phase)
    {
        return phase > two_pi ? phase - two_pi : phase;
    }

    // The engine's sine table holds one cycle in SINE_TABLE_SIZE entries: it is read by its own
    // size, and the entry after the last is the first again.
    float sine_lookup (float phase)
    {
        const float* t = engine_state.sine_table;
        float p = phase * (float) SINE_TABLE_SIZE / two_pi;
        if (! (p >= 0.0f))
            p = 0.0f;
        if (p >= (float) SINE_TABLE_SIZE)
            p = std::fmod (p, (float) SINE_TABLE_SIZE);
        const int i = (int) p % SINE_TABLE_SIZE;
        const int j = (i + 1) % SINE_TABLE_SIZE;
        const float f = p - (float) (int) p;
        return t[i] + f * (t[j] - t[i]);
    }

    float lfo_sample (const control_lfo& lfo, float phase, float held)
    {
        const float g = lfo.depth, duty = lfo.duty, P = duty * two_pi;
        auto ramp_w = [&] { return phase <= P ? phase / P : (two_pi - phase) / ((1.0f - duty) * two_pi); };
        switch (lfo.waveform)
        {
            case 0:  return g * sine_lookup (phase);
            case 1:  return g * (2.0f * ramp_w() - 1.0f);
            case 2:  return phase <= P ? -g : g;
            case 3:  return g * (phase - pi) / pi;
            case 4:  return -g * (phase - pi) / pi;
            case 5:  return held;
            case 6:  return 2.0f * g * std::fabs ((float) std::sin ((double) phase)) - 1.0f;
            case 7:  return 1.0f - 2.0f * g * std::fabs ((float) std::sin ((double) phase));
            default:
            {
                const float v = 4.0f * ramp_w() - 2.0f;
                return g * (v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v));
            }
        }
    }
}

int grid2_cell_of_id (int id)
{
    if (id < 100 || id > 169)
        return -1;
    for (int cell = 0; cell < ENGINE2_CELL_COUNT; ++cell)
        if (engine2_load (cell_id (cell)) == id)
            return cell;
    return -1;
}

void grid2_set_cell_block (int cell, engine2_block* block)
{
    if (cell_ok (cell))
        grid2_cell_blocks()[cell] = block != nullptr ? block : engine2_empty_block();
}

void grid2_rebuild_routing()
{
    engine2_rebuild_inputs();
    engine2_block** cells = grid2_cell_blocks();
    engine2_block* gate = findEngineBlockById (BLOCK2_ID_NOISEGATE);
    for (int row = 0; row < 4; ++row)
        if (holds_block (row) && engine2_load (cell_mask (row)) != 0)
            cells[row]->inputs[0] = gate;
    if (engine2_block* out = findEngineBlockById (BLOCK2_ID_MAIN_OUTPUT))
        for (int row = 0; row < 4; ++row)
        {
            const int cell = (ENGINE2_CELL_COUNT - 4) + row;
            out->inputs[row] = holds_block (cell) ? cells[cell] : nullptr;
        }
}

void grid2_clear_cell_inputs (int cell)
{
    if (! cell_ok (cell))
        return;
    engine2_store (cell_mask (cell), 0);
    grid2_rebuild_routing();
}

int grid2_connect (int from, int to, int kind)
{
    const bool from_input = from == 100, to_output = to == 101;
    if ((! from_input && ! cell_ok (from)) || (! to_output && ! cell_ok (to)) || (from_input && to_output))
        return 0;
    if ((! from_input && ! holds_block (from)) || (! to_output && ! holds_block (to)))
        return 0;
    engine2_block** cells = grid2_cell_blocks();
    if (from_input)
    {
        cells[to]->inputs[0] = findEngineBlockById (BLOCK2_ID_NOISEGATE);
        engine2_store (cell_mask (to), engine2_load (cell_mask (to)) | 1);
    }
    else if (to_output)
    {
        if (engine2_block* out = findEngineBlockById (BLOCK2_ID_MAIN_OUTPUT))
            out->inputs[from % 4] = cells[from];
    }
    else
    {
        const int32_t bit = 1 << (from % 4), mask = engine2_load (cell_mask (to));
        engine2_store (cell_mask (to), kind == 0 ? (mask ^ bit) : kind == 1 ? (mask | bit) : (mask & ~bit));
    }
    grid2_rebuild_routing();
    return 1;
}

int preset2_load_block (int number, int id)
{
    (void) number;
    // The image's chunk list (as the encoder writes it): modifier rows tagged 1..24, then block
    // chunks tagged with the id (plus 0x8000 for a block on its Y set).
    enum { FIRST_CHUNK = 130 };
    const int32_t* image = preset2_image_buffer();
    engine2_block* block = findEngineBlockById (id);
    if (block == nullptr || block->params == nullptr || id < 100 || id > 169)
        return 0;

    int chunk = -1, length = 0;
    for (int pos = FIRST_CHUNK; pos + 1 < ENGINE2_IMAGE_WORDS && image[pos] != 0;)
    {
        const int32_t n = image[pos + 1];
        if (n < 0 || pos + 2 + n > ENGINE2_IMAGE_WORDS)
            break;
        if (image[pos] > ENGINE2_MODIFIER_COUNT && (image[pos] & 0xFFF) == id)
        {
            chunk = pos + 2;
            length = n;
            break;
        }
        pos += 2 + n;
    }
    if (chunk < 0)
        return 0;

    const int copy = length < block->param_count ? length : block->param_count;
    for (int k = 0; k < copy; ++k)
        engine2_store (block->params[k], image[chunk + k]);
    engine2_block_load (block, 0);

    modifier2_record* records = modifier2_table();
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        if (records[i].block_id == id)
            modifier2_load_default_by_id (MODIFIER2_FIRST_ID + i);

    for (int pos = FIRST_CHUNK; pos + 1 < ENGINE2_IMAGE_WORDS;)
    {
        const int32_t tag = image[pos], n = image[pos + 1];
        if (tag < 1 || tag > ENGINE2_MODIFIER_COUNT || n != ENGINE2_MODIFIER_ROW_WORDS
            || pos + 2 + n > ENGINE2_IMAGE_WORDS)
            break;
        const int32_t* row = image + pos + 2;
        if (row[8] == id)
        {
            const int free_id = modifier2_first_free();
            if (free_id < MODIFIER2_FIRST_ID)
                break;
            const int i = free_id - MODIFIER2_FIRST_ID;
            int32_t* words = engine2_state() + PRESET2_MODIFIERS_WORD + i * ENGINE2_MODIFIER_ROW_WORDS;
            for (int k = 0; k < ENGINE2_MODIFIER_ROW_WORDS; ++k)
                engine2_store (words[k], row[k]);
            modifier2_reset (i, 0);
        }
        pos += 2 + n;
    }
    return 1;
}

void modifier2_tag_params (int id, int count, int32_t* params)
{
    if (params == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const int32_t param = params[i] & 0xFFFF;
        params[i] = (int32_t) (((uint32_t) modifier2_find (id, param) << 24) | (uint32_t) param);
    }
}

double engine2_param_minimum (int id, int index) { return param_range (id, index, false); }
double engine2_param_maximum (int id, int index) { return param_range (id, index, true); }

pedal2_record* pedal2_records() { return pedals; }

void pedal2_apply_calibration()
{
    const int32_t* globals = engine2_globals();
    for (int p = 0; p < 2; ++p)
    {
        const float lo = (float) globals[349 + 2 * p], hi = (float) globals[350 + 2 * p];
        pedals[p].minimum = lo / 255.0f;
        // A pedal never calibrated (both ends equal) keeps a unit scale instead of an infinite one.
        pedals[p].scale = hi != lo ? 1.0f / ((hi - lo) / 255.0f) : 1.0f;
    }
}

void lfo2_render (control_lfo& lfo, float* out1, float* out2, int count)
{
    if (lfo.waveform < 0 || lfo.waveform > 8 || count <= 0)
        return;
    const control_lfo& first = controllers2_sources().lfo[0];
    const bool follows = (lfo.flags & CONTROL_LFO_FOLLOW_FIRST) != 0 && &lfo != &first;
    const float rate = follows ? first.rate : lfo.rate;
    float phase = follows ? first.phase : lfo.phase;
    float increment = two_pi * rate / engine2_sample_rate();
    if (lfo.waveform == 6 || lfo.waveform == 7)
        increment *= 0.5f;
    uint32_t& random = controllers2_sources().random_state;
    for (int i = 0; i < count; ++i)
    {
        phase += increment;
        if (phase > two_pi)
        {
            phase -= two_pi;
            if (lfo.waveform == 5)
            {
                random = random * 1103515245u + 12345u;
                const float r = (float) ((random >> 1) & 0x7FFFFFFFu);
                lfo.held = lfo.depth * (r * 2.0f / 2147483647.0f - 1.0f);
            }
        }
        const float shifted = wrap_phase (phase + lfo.phase_offset);
        if (out1 != nullptr)
            out1[i] = lfo_sample (lfo, phase, lfo.held);
        if (out2 != nullptr)
            out2[i] = lfo_sample (lfo, shifted, lfo.held);
    }
    lfo.phase = phase;
}

void value_step_clamped (int32_t* stored, float* out, int mode, float value, float min, float max)
{
    if (stored == nullptr)
        return;
    float v = (float) *stored;
    if (mode == 7)
        v += 1.0f;
    else if (mode == 8)
        v -= 1.0f;
    else if (mode == 21 || mode == 23 || mode == 28)
        v = value;
    v = v < min ? min : (v > max ? max : v);
    *stored = (int32_t) v;
    if (out != nullptr)
        *out = v;
}

float table_interpolate (const float* table, float position, int n)
{
    if (table == nullptr || n <= 0)
        return 0.0f;
    const float p = position * (float) (n - 1);
    if (! (p > 0.0f))
        return table[0];
    const int i = (int) p;
    if (i >= n - 1)
        return table[n - 1];   // position 1 is the last entry; nothing past it is read
    return table[i] + (p - (float) i) * (table[i + 1] - table[i]);
}
