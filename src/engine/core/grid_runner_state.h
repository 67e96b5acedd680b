#pragma once

/*  The device's grid runner and sample input/output: what it keeps between passes. Part of the
    engine's one state area (engine_state.runner). */

#include "engine/core/engine_types.h"

#include <cstdint>

enum
{
    RUNNER_CHANNELS       = 4,     // four converter inputs and four outputs
    RUNNER_HISTORY        = 320,   // ring of output-analysis values
    RUNNER_OUTPUT_LINE    = 128,   // samples of output kept for the analysis filter
    RUNNER_MIDI_QUEUE     = 256,   // pending MIDI bytes (a power of two)
    RUNNER_MIDI_PER_PASS  = 8,
    DEVICE_RECEIVE_BYTES  = 8448,  // room for the longest message the device handles (CAB_IR)
    DEVICE_RECEIVE_CAP    = 0xFFFFF,
};

struct grid_runner_state
{
    // Two banks of four input and four output buffers (block_length samples each):
    // audio_sample_io fills and drains bank io_bank while grid_run works on the other one.
    float*   bank_in[2][RUNNER_CHANNELS];
    float*   bank_out[2][RUNNER_CHANNELS];
    int32_t  bank_length;
    int32_t  io_bank;
    int32_t  io_index;
    int32_t  block_ready;        // a filled bank waits for the runner
    int32_t  overruns;           // blocks whose bank the runner had not taken yet (refilled in place)
    int32_t  converter_in[RUNNER_CHANNELS];   // 24-bit samples from the converters
    int32_t  converter_out[RUNNER_CHANNELS];  // 24-bit samples to the converters
    int32_t  test_tone;
    float    test_tone_phase;

    // The pass.
    int32_t  pass_running;
    float    fade_level;
    float    input_level;        // smoothed input-volume control (0..255)
    float    output_level;       // smoothed output-volume control (0..255)
    float    input_power;        // smoothed mean power of the two inputs
    float    input_meter_db;
    float    input_peaks[RUNNER_CHANNELS];
    float    output_peaks[RUNNER_CHANNELS];
    int32_t  clip_bits;          // bit 0 outputs 1-2, bit 1 outputs 3-4
    float    history[RUNNER_HISTORY];
    int32_t  history_pos;
    int32_t  history_refresh;    // every 16th history entry
    int32_t  pass_refresh;       // every 150th pass
    int32_t  pass_count;
    int32_t  tempo_count;
    int32_t  tempo_flash;
    int32_t  cleanup_index;      // next registered delay line to look at
    float    output_line_storage[RUNNER_OUTPUT_LINE];
    delay_line output_line;

    // Inputs the device's settings and pages give the runner.
    int32_t  input_source;       // 0 as is, 1 invert input 1, 2 clear input 2
    int32_t  midi_paused;
    int32_t  modifiers_frozen;

    // MIDI intake.
    uint8_t  midi_queue[RUNNER_MIDI_QUEUE];
    uint32_t midi_head, midi_tail;
    uint8_t  receive[DEVICE_RECEIVE_BYTES];
    int32_t  receive_pos;        // counts every SysEx data byte, capped; only the first bytes are kept
    int32_t  sysex_receiving;
    int32_t  header_seen;
    int32_t  message_complete;
    int32_t  running_status;
    int32_t  running_channel;
    int32_t  data_count;
    int32_t  first_data;
    int32_t  load_pending;
    int32_t  requested_preset;
    // Used when the device settings are not linked in: channel 1, reception on, no map, bank 0.
    int32_t  fallback_channel;
    int32_t  fallback_bank;
    int32_t  controller_number;  // last control change (when nothing handles it)
    int32_t  controller_value;
};
