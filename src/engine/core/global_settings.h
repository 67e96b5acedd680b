#pragma once

#include <cstdint>

/*  The first generation's global settings: mix trims, cabinet and power-amp switches, the tuner's
    reference and string offsets, spill-over, the default tone stack, two eight-band output
    equalisers with their gains, and 32 custom scales of 12 note shifts. */

enum { GLOBAL_PARAM_COUNT = 42, GLOBAL_SCALES = 32, GLOBAL_SCALE_CELLS = 12, TUNER_NOTE_COUNT = 100 };

void global_set_param (int index, int mode, float value);
void global_set_cell (int row, int column, int mode);

// Stored step and value of a global parameter; its value text ("" when it has none).
int32_t global_param_step (int index);
float global_param_value (int index);
const char* global_param_text (int index);

// Custom scales: the stored cell (103..151) and its shift in semitones (-24..24).
int32_t global_cell (int row, int column);
int32_t global_cell_shift (int row, int column);

// Linear gain factors of the two outputs.
float global_output_gain (int output);

// The tuner values of the engine.
extern float tuner_reference_hz;
extern int32_t tuner_offsets_enabled;
extern float tuner_string_offsets[6];
extern float tuner_note_frequencies[TUNER_NOTE_COUNT];
extern int32_t tuner_note_index;
extern float tuner_input_frequency;

// Rebuilds the note table from the reference: entry i = reference / 32 x 2^(i/12).
void tuner_rebuild_notes();

// Values back to their start (tests): every global 0, the reference 440 Hz.
void global_settings_reset();
