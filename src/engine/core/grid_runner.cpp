// The device's grid runner and its sample input/output.

#include "engine/core/grid_runner.h"
#include "engine/core/device_sysex.h"
#include "engine/core/engine_state.h"
#include "engine/core/grid.h"
#include "platform/dsp/DspPrimitives.h"

#if __has_include("engine/core/device_settings.h")
#include "engine/core/device_settings.h"
#define ORVO_RUNNER_HAS_SETTINGS 1
#endif
#if __has_include("engine/core/modifier.h")
#include "engine/core/modifier.h"
#define ORVO_RUNNER_HAS_MODIFIERS 1
#endif

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{
    grid_runner_state& R() { return engine_state.runner; }
    grid_cycle_clock cycle_clock = nullptr;

    uint64_t cycles() { return cycle_clock != nullptr ? cycle_clock() : 0; }

    // What the device settings say, or the start-up values when they are not linked in.
    bool input_volume_assigned()
    {
#ifdef ORVO_RUNNER_HAS_SETTINGS
        return device_controller_value (ASSIGN_INPUT_VOLUME) != CONTROLLER_NONE;
#else
        return false;
#endif
    }
    float level_control (int which)
    {
#ifdef ORVO_RUNNER_HAS_SETTINGS
        return device_level_control (which);
#else
        (void) which;
        return 1.0f;
#endif
    }
    bool global_bypass()
    {
#ifdef ORVO_RUNNER_HAS_SETTINGS
        return device_global_bypass();
#else
        return false;
#endif
    }
    bool tuner_mutes()
    {
#ifdef ORVO_RUNNER_HAS_SETTINGS
        return device_tuner_active();
#else
        return false;
#endif
    }
    void apply_modifiers()
    {
#ifdef ORVO_RUNNER_HAS_MODIFIERS
        engine_apply_modifiers (R().input_meter_db);
#endif
    }

    void clear_line (delay_line* line)
    {
        if (line != nullptr && line->storage != nullptr && line->length > 0)
            dsp_zero_float (line->storage, line->length);
    }

    bool line_of_block_in_use (int id)
    {
        fx_block* b = block_find_by_id (id);
        return b != nullptr && b->in_use;
    }

    float peak_of (const float* x, int n)
    {
        float m = 0.0f;
        for (int i = 0; i < n; ++i)
            m = std::fabs (x[i]) > m ? std::fabs (x[i]) : m;
        return m;
    }
}

void grid_runner_set_cycle_clock (grid_cycle_clock clock) { cycle_clock = clock; }

void grid_runner_release()
{
    auto& r = R();
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < RUNNER_CHANNELS; ++c)
        {
            dsp_free (r.bank_in[b][c]);
            dsp_free (r.bank_out[b][c]);
            r.bank_in[b][c] = r.bank_out[b][c] = nullptr;
        }
    r.bank_length = 0;
    r.io_index = 0;
    r.block_ready = 0;
}

void grid_runner_prepare()
{
    grid_runner_release();
    auto& r = R();
    if (block_length <= 0)
        return;
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < RUNNER_CHANNELS; ++c)
        {
            r.bank_in[b][c] = dsp_malloc_float (block_length);
            r.bank_out[b][c] = dsp_malloc_float (block_length);
            dsp_zero_float (r.bank_in[b][c], block_length);
            dsp_zero_float (r.bank_out[b][c], block_length);
        }
    r.bank_length = block_length;
    r.output_line.storage = r.output_line_storage;
    r.output_line.write_pos = r.output_line_storage;
    r.output_line.length = RUNNER_OUTPUT_LINE;
    r.output_line.owner = nullptr;
}

void audio_sample_io()
{
    auto& r = R();
    if (r.bank_length <= 0)
        return;
    const int b = r.io_bank, i = r.io_index;
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
    {
        // A 24-bit sample in the low bits of the word; the shift puts its sign at bit 31.
        const int32_t aligned = (int32_t) ((uint32_t) r.converter_in[c] << 8);
        r.bank_in[b][c][i] = (float) aligned * (1.0f / 2147483648.0f);
    }
    float out[RUNNER_CHANNELS];
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
        out[c] = r.bank_out[b][c][i];
    if (r.test_tone)
    {
        const float s = 0.5f * std::sin (r.test_tone_phase);
        for (float& o : out)
            o = s;
        r.test_tone_phase += 6.283185307392f * 500.0f / sample_rate;
        if (r.test_tone_phase >= 6.283185307392f)
            r.test_tone_phase -= 6.283185307392f;
    }
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
    {
        float o = out[c];
        o = o > 0.99f ? 0.99f : (o < -0.99f ? -0.99f : o);   // NaN stays NaN ...
        r.converter_out[c] = o == o ? (int32_t) (o * 8388608.0f) : 0;   // ... and goes out as silence
    }

    if (++r.io_index < r.bank_length)
        return;
    r.io_index = 0;
    // The runner has not taken the previous block yet: switching now would hand it a bank it is
    // still reading and play outputs it has not written. The block just filled is refilled
    // instead (one block of input lost, counted), and the bank stays where it is.
    if (r.block_ready || r.pass_running)
    {
        ++r.overruns;
        return;
    }
    r.io_bank ^= 1;
    r.block_ready = 1;
}

void grid_run()
{
    auto& r = R();
    if (r.bank_length != block_length || r.bank_length <= 0)
        return;   // not prepared for this block length
    const int n = block_length;
    const int bank = r.io_bank ^ 1;
    float* const* in = r.bank_in[bank];
    float* const* out = r.bank_out[bank];

    // 1. MIDI intake.
    r.pass_running = 1;
    r.block_ready = 0;
    if (! r.midi_paused)
    {
        for (int k = 0; k < RUNNER_MIDI_PER_PASS && r.midi_head != r.midi_tail; ++k)
            device_midi_byte (r.midi_queue[r.midi_tail++ & (RUNNER_MIDI_QUEUE - 1)]);
        device_midi_take_message();
    }

    // 2.
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
        dsp_zero_float (out[c], n);
    if (engine_state.preset_loading)
    {
        r.pass_running = 0;
        r.fade_level = 0.0f;
        return;
    }

    // 3. Input conditioning.
    if (r.input_source == 1)
        for (int i = 0; i < n; ++i)
            in[0][i] = -in[0][i];
    else if (r.input_source == 2)
        dsp_zero_float (in[1], n);

    // 4. Fade ramp: settles at 1 (0.008 / (1 - 0.992)), falls to 0 while muted.
    const float t = tuner_mutes() ? 0.0f : 0.008f;
    for (int i = 0; i < n; ++i)
    {
        r.fade_level = t + 0.992f * r.fade_level;
        if (engine_state.unity_buffer != nullptr)
            engine_state.unity_buffer[i] = r.fade_level;
    }

    // 5. Input level into NOISEGATE. The control's 0..255 scale is full level at 255.
    fx_block* gate = block_find_by_id (BLOCK_ID_NOISEGATE);
    if (gate != nullptr && gate->buffer_left != nullptr && gate->buffer_right != nullptr)
    {
        if (! input_volume_assigned())
        {
            std::memcpy (gate->buffer_left, in[0], sizeof (float) * (size_t) n);
            std::memcpy (gate->buffer_right, in[1], sizeof (float) * (size_t) n);
        }
        else
        {
            const float c = level_control (0) * 255.0f;
            for (int i = 0; i < n; ++i)
            {
                r.input_level = 0.01f * c + 0.99f * r.input_level;
                const float g = r.input_level * (1.0f / 255.0f);
                gate->buffer_left[i] = in[0][i] * g;
                gate->buffer_right[i] = in[1][i] * g;
            }
        }
    }

    // 6.
    const uint64_t start = cycles();
    if (gate != nullptr && gate->process != nullptr)
        gate->process (gate);
    engine_state.grid_overload = 0;
    const double k = (double) sample_rate * 100.0 / ((double) n * 600000000.0);

    // 7.
    if (! r.modifiers_frozen)
        apply_modifiers();

    // 8. The grid, cell by cell, under the load limit.
    for (int cell = 0; cell < ENGINE_GRID_CELLS; ++cell)
    {
        fx_block* b = grid_cells[cell];
        const double load = (double) (cycles() - start) * k + (b != nullptr ? b->cpu_percent : 0.0f);
        if (load > 95.0)
        {
            engine_state.grid_overload = 1;
            break;
        }
        if (b == nullptr || b->type == BLOCK_TYPE_EMPTY || b->buffer_left == nullptr || b->buffer_right == nullptr)
            continue;
        dsp_zero_float (b->buffer_left, n);
        dsp_zero_float (b->buffer_right, n);
        for (fx_block* src : b->inputs)
            if (src != nullptr && src->buffer_left != nullptr && src->buffer_right != nullptr)
                for (int i = 0; i < n; ++i)
                {
                    b->buffer_left[i] += src->buffer_left[i];
                    b->buffer_right[i] += src->buffer_right[i];
                }
        if (b->process != nullptr)
            b->process (b);
    }

    // 9. Input analysis.
    double power = 0.0;
    for (int i = 0; i < n; ++i)
        power += (double) in[0][i] * in[0][i] + (double) in[1][i] * in[1][i];
    r.input_power = 0.9f * r.input_power + 0.1f * (float) (power / n);
    if (! (r.input_power >= 1.0e-14f))
        r.input_power = 1.0e-14f;
    r.input_meter_db = 10.0f * std::log10 (r.input_power);
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
    {
        const float p = peak_of (in[c], n), decayed = r.input_peaks[c] * 0.99f;
        r.input_peaks[c] = p > decayed ? p : decayed;
    }

    // 10. MAIN OUTPUT into the bank's outputs (the two stereo outputs carry the same pair).
    fx_block* main = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
    if (main != nullptr && main->process != nullptr)
        main->process (main);
    const float oc = level_control (1) * 255.0f;
    if (global_bypass())
    {
        for (int c = 0; c < RUNNER_CHANNELS; ++c)
            std::memcpy (out[c], in[c], sizeof (float) * (size_t) n);
    }
    else if (main != nullptr && main->buffer_left != nullptr && main->buffer_right != nullptr)
    {
        for (int i = 0; i < n; ++i)
        {
            r.output_level = 0.01f * oc + 0.99f * r.output_level;
            const float g = engine_state.grid_overload ? 0.0f : 0.5f * r.output_level * (1.0f / 255.0f);
            out[0][i] = out[2][i] = main->buffer_left[i] * g;
            out[1][i] = out[3][i] = main->buffer_right[i] * g;
        }
    }

    // 11. Output peaks and clip flags.
    for (int c = 0; c < RUNNER_CHANNELS; ++c)
    {
        const float p = peak_of (out[c], n), decayed = r.output_peaks[c] * 0.99f;
        r.output_peaks[c] = p > decayed ? p : decayed;
        if (p > 0.99f)
            r.clip_bits |= c < 2 ? 1 : 2;
    }

    // 12. Output history.
    for (int i = 0; i < n; ++i)
    {
        *r.output_line.write_pos = out[0][i];
        if (++r.output_line.write_pos == r.output_line.storage + r.output_line.length)
            r.output_line.write_pos = r.output_line.storage;
    }
    for (int delay : { 40, 32 })
    {
        r.history[r.history_pos] = circular_fir (&r.output_line, lowpass32_taps, LOWPASS32_TAPS, delay);
        r.history_pos = (r.history_pos + 1) % RUNNER_HISTORY;
        if (r.history_pos % 16 == 0)
            r.history_refresh = 1;
    }
    if (++r.pass_count % 150 == 0)
        r.pass_refresh = 1;

    // 13. Tempo flash.
    const int tempo = engine_tempo_bpm > 0 ? engine_tempo_bpm : 120;
    const int flash_period = (int) (3000.0f / ((float) tempo / 60.0f));
    if (++r.tempo_count >= flash_period)
    {
        r.tempo_flash = 1;
        r.tempo_count = 0;
    }
    else if (r.tempo_count > 300)
        r.tempo_flash = 0;

    // 14. Memory clean-up of lines whose block is out of the grid.
    if (engine_state.delay_line_count > 0)
    {
        r.cleanup_index %= engine_state.delay_line_count;
        delay_line* line = engine_state.delay_line_list[r.cleanup_index++];
        if (line != nullptr && line->owner != nullptr && ! line->owner->in_use)
            clear_line (line);
    }
    const bool odd = (r.pass_count & 1) != 0;
    if (! line_of_block_in_use (odd ? 112 : 113))
    {
        clear_line (&engine_state.delay_buffer_lines[odd ? 0 : 2]);
        clear_line (&engine_state.delay_buffer_lines[odd ? 1 : 3]);
    }

    // 15.
    engine_state.grid_load_percent = (float) ((double) (cycles() - start) * k);
    r.pass_running = 0;
}

bool grid_runner_queue_midi (uint8_t byte)
{
    auto& r = R();
    if (r.midi_head - r.midi_tail >= RUNNER_MIDI_QUEUE)
        return false;
    r.midi_queue[r.midi_head++ & (RUNNER_MIDI_QUEUE - 1)] = byte;
    return true;
}
