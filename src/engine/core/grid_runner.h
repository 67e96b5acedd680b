#pragma once

/*  The device's own audio path: grid_run processes one block through the grid, audio_sample_io
    moves one sample between the converters and two banks of buffers. The editor never runs them
    (its document runs only the modifiers and loopers); they model the processor itself. */

#include "engine/core/grid_runner_state.h"

#include <cstdint>

// Allocates the two banks for the current block length (engine_prepare calls it); frees them.
void grid_runner_prepare();
void grid_runner_release();

// One pass of the grid runner over the bank that audio_sample_io is not using.
void grid_run();
// One sample: converter inputs into the current bank, the current bank's outputs to the converters.
void audio_sample_io();

// The processor's cycle counter the load measure reads (600 MHz). Without one the measure is zero
// and only the blocks' declared loads count.
using grid_cycle_clock = uint64_t (*) ();
void grid_runner_set_cycle_clock (grid_cycle_clock clock);

// Queues a received MIDI byte for the runner (the device's input queue); false when full.
bool grid_runner_queue_midi (uint8_t byte);

// The device's MIDI byte parser (running status, SysEx into the receive buffer, control and
// program changes).
void device_midi_byte (int byte);
// Hands a complete received SysEx message to the device's dispatcher; 1 when one was handled.
int device_midi_take_message();
