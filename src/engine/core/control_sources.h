#pragma once

#include <cstdint>

/*  The modifier sources that both generations' controllers blocks carry: two LFOs with two
    outputs each, two envelopes (ADSR) driven by the input level, the step sequencer and the
    envelope follower. The controllers' setters write the settings (message thread); the
    per-block evaluation advances them (audio thread). Each field is one 32-bit word. */

enum { CONTROL_LFO_HOLD = 0x20, CONTROL_LFO_FOLLOW_FIRST = 0x01 };
enum { CONTROL_ADSR_ONCE = 0, CONTROL_ADSR_LOOP = 1, CONTROL_ADSR_SUST = 2 };

struct control_lfo
{
    float phase = 0.0f;           // radians 0..2π
    float held = 0.0f;            // the RANDOM waveform's held value
    int32_t waveform = 0;         // 0 SINE .. 8 TRAPEZOID
    float rate = 1.0f;            // Hz
    float depth = 0.5f;
    float duty = 0.5f;            // 0..1
    float phase_offset = 0.0f;    // output B's lead, radians
    int32_t flags = 0;            // bit 0 follow LFO 1, bit 5 hold at phase 0
    int32_t division = 0;         // tempo division, 0 = free running
    float out_a = 0.0f;
    float out_b = 0.0f;
    float smooth_a = 0.0f;        // the per-sample generator's output smoothers
    float smooth_b = 0.0f;
};

struct control_adsr
{
    float attack_pair[2] = { 0.0f, 1.0f };
    float decay_pair[2] = { 0.0f, 1.0f };
    float release_pair[2] = { 0.0f, 1.0f };
    int32_t mode = CONTROL_ADSR_ONCE;
    int32_t stage = 4;
    int32_t idle = 1;
    int32_t retrigger = 0;
    float attack = 0.05f, decay = 0.05f, sustain_time = 0.05f, sustain_level = 0.5f, release = 0.05f;
    float threshold = -20.0f;     // dB
    int32_t gate = 0;
    float elapsed = 100.0f;       // seconds; starts finished
    float output = 0.0f;
};

struct control_sequencer
{
    int32_t stages = 8;
    int32_t stage = 0;
    int32_t division = 0;
    int32_t run = 0;
    float rate = 5.0f;
    float phase = 0.0f;
    float values[16] = {};
    float output = 0.0f;
};

struct control_follower
{
    float threshold = -60.0f;     // dB
    float gain = 1.0f;
    float state = 0.0f;
    float attack_pair[2] = { 0.0f, 1.0f };
    float release_pair[2] = { 0.0f, 1.0f };
    float output = 0.0f;
};

struct control_sources
{
    control_lfo lfo[2];
    control_adsr adsr[2];
    control_sequencer sequencer;
    control_follower follower;
    float smoothed_level = 0.0f;  // dB, the envelopes' input
    uint32_t random_state = 0x2545F491u;
};

// Beats (quarter notes) of tempo divisions 1..29; division 0 is "not synced".
extern const float control_division_beats[29];

// Length of a tempo division in seconds at a tempo (BPM, taken as at least 30); 0 for division 0
// or a division outside 1..29.
double control_division_seconds (int division, double tempo_bpm);

// One-pole coefficient pair (a, 1 - a) for a time constant in seconds at a rate of updates per
// second; a time at or below zero gives (0, 1).
void control_onepole_pair (float pair[2], double seconds, double updates_per_second);

// Advances one audio block of `block_length` samples at `sample_rate`. None allocate.
void control_lfo_advance (control_lfo& lfo, const control_lfo& first, uint32_t& random_state,
                          float sample_rate, int block_length) noexcept;
void control_adsr_advance (control_adsr& env, float level_db, float block_seconds) noexcept;

/*  Samples an envelope for a display: `count` points, the first at step / 2 and each next one a
    step later (a single-precision sum); 0 after the release. A segment of no length is a step to
    its end value, never a division by zero. Returns the segment of the last point (0 attack,
    1 decay, 2 sustain, 3 release, 4 after the end), or -1 when nothing was written. */
int control_envelope_sample (float attack, float decay, float sustain_time, float sustain_level, float release,
                             float step, float* points, int count) noexcept;
void control_sequencer_advance (control_sequencer& seq, float sample_rate, int block_length) noexcept;
void control_follower_advance (control_follower& f, float level_db) noexcept;

// The value -1..1 of waveform 0..8 at a phase (radians 0..2π) with a duty 0..1; RANDOM (5) and
// unknown waveforms give 0.
double control_lfo_wave (int waveform, double phase, double duty) noexcept;

/*  The per-sample generator: `count` samples of both outputs of an LFO at `sample_rate`, phase
    advancing per sample (LOG and EXP at half the increment), output B at the phase plus its
    offset, RANDOM holding a new level at every wrap. With `smooth`, each output passes through
    its own one-pole low-pass (100 Hz, the modulation oscillator's smoother). An LFO that follows
    the first takes that LFO's phase and rate. Null outputs or a count below 1 write nothing. */
void lfo_generate (control_lfo& lfo, const control_lfo& first, uint32_t& random_state, float sample_rate,
                   float* out_a, float* out_b, int count, bool smooth) noexcept;

// All sources in their fixed order: LFOs, the smoothed level and both envelopes, the sequencer,
// the follower.
void control_sources_advance (control_sources& s, float input_level_db, float sample_rate,
                              int block_length) noexcept;
