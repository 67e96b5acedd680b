#pragma once

#include <cstdint>

/*  The first-generation device's own settings (input/output routing, MIDI reception, controller
    and pedal assignments, pedal set-up), incoming controller and program-change handling, tap
    tempo and the pedals. Each setting keeps an integer and, where it has one, a 14-byte text. */

enum
{
    DEVICE_IO_COUNT = 6, DEVICE_MIDI_COUNT = 18, DEVICE_CONTROLLER_COUNT = 89, DEVICE_PEDAL_COUNT = 8,
    DEVICE_PROGRAM_MAP = 128,
    CONTROLLER_NONE = 128, CONTROLLER_PEDAL1 = 129, CONTROLLER_PEDAL2 = 130,
    // Controller assignment slots.
    ASSIGN_INPUT_VOLUME = 0, ASSIGN_OUTPUT_VOLUME = 1, ASSIGN_THIRD_LEVEL = 2, ASSIGN_GLOBAL_BYPASS = 3,
    ASSIGN_TAP_TEMPO = 4, ASSIGN_TUNER = 5, ASSIGN_EXTERNAL_FIRST = 6, ASSIGN_LOOPER1_FIRST = 14,
    ASSIGN_LOOPER2_FIRST = 19, ASSIGN_OUTPUT_UP = 25, ASSIGN_OUTPUT_DOWN = 26, ASSIGN_BLOCK_BYPASS_FIRST = 27
};

void engine_init_tables();
// Kind 5 of the dump parser: re-derives the globals and these settings (mode 0) and keeps the
// program word (bank << 8 | program) at most 383.
void device_settings_reload();
void device_settings_load (int mode);

void device_io_set (int index, int mode, float value);
void device_midi_set (int index, int mode, float value);
void device_controller_set (int index, int mode, float value);
void device_pedal_set (int index, int mode, float value);

int32_t device_io_value (int index);
int32_t device_midi_value (int index);
int32_t device_controller_value (int index);
int32_t device_pedal_value (int index);
const char* device_controller_text (int index);
const char* device_pedal_text (int index);
const char* device_io_text (int index);
const char* device_midi_text (int index);

// Program word (bank << 8 | program) and the bank it gives.
int32_t device_program_word();
int device_program_bank_update();

void param_step_int_accel_word (int32_t* word, int mode, int value, int min, int max);

// A received control change.
void device_controller_message (int controller, int value);
// A received program change on a channel (0-15): the preset to load, or -1 when ignored.
int device_program_change (int channel, int program);
int device_pending_preset();

// Values that controllers drive.
bool device_global_bypass();
float device_external_controller (int which);   // 0..7
void device_set_external_controller (int which, float value);   // a foot controller's value, 0..1
float device_level_control (int which);         // 0 input, 1 output, 2 the third
bool device_tuner_active();
void device_set_global_bypass (bool on);

// The controller page's learn mode hears every control change (numbers 1-127) through this.
using device_controller_listener = void (*) (int controller);
void device_set_controller_listener (device_controller_listener listener);

// Tap tempo: a tap (clocks 0) or a MIDI clock measurement over `clocks` clocks, timed from the
// previous tap or measurement.
void tap_tempo (int clocks);
// Starts timing a MIDI clock measurement now (the first clock after the clock was idle).
void tap_tempo_clock_start();
// The processor's cycle counter (600 MHz) that tap tempo reads; tests install their own.
using device_cycle_clock = uint64_t (*) ();
void device_set_cycle_clock (device_cycle_clock clock);
uint64_t device_cycles();

// Pedals: a raw position 0-255 of pedal 0 or 1, calibration and scaling.
void pedal_input (int raw, int pedal);
void pedal_set_calibration (int pedal, int low, int high);
void pedal_calibration (int pedal, int* low, int* high);   // the stored raw ends 0-255
void pedal_scaling_update();
float pedal_position (int pedal);
float pedal_value (int pedal);   // the last raw position as 0..1 (0 or 1 for a switch pedal)

void device_settings_reset();
