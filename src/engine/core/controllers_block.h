#pragma once

#include "engine/core/control_sources.h"
#include "engine/core/engine_types.h"

/*  The first generation's controllers block CONTROL (type 37, id 141, 55 parameters): the two
    LFOs, two envelopes, the envelope follower, the 16-stage sequencer, the preset tempo and the
    tempo settings. Its setter is live: tempo changes refresh every tempo-synced block. */

enum
{
    CONTROL1_PARAM_COUNT = 55, CONTROL1_TEMPO = 30, CONTROL1_TEMPO_TO_USE = 31, CONTROL1_SEQ_RATE = 32,
    CONTROL1_SEQ_TEMPO = 33, CONTROL1_STAGES = 34, CONTROL1_STAGE_FIRST = 35, CONTROL1_AUTO_DELAY = 51,
    CONTROL1_ENV_THRESH = 52, CONTROL1_ENV_GAIN = 53, CONTROL1_SEQ_RUN = 54, CONTROL1_ENVELOPE_POINTS = 100
};

struct control1_state
{
    control_sources sources;
    int32_t choice[30];
    float value[30];
    float tempo;
    int32_t tempo_to_use;
    int32_t auto_delay;
    // The two envelopes as their graph draws them, sampled again whenever one of their shapes changes.
    float envelope_points[2][CONTROL1_ENVELOPE_POINTS];
};

enum { CONTROL_DESCRIPTOR_COUNT = 30 };
extern const param_descriptor control_descriptors[CONTROL_DESCRIPTOR_COUNT];
extern const block_type_ops control_ops;
extern const char* const control_lfo_type_texts[9];   // "SINE" .. "TRAPEZOID"
extern const char* const control_adsr_mode_texts[3];  // "ONCE", "LOOP", "SUST"

/*  While the panel state is 4 (a page on show) every call first asks the panel to redraw; in state 5
    the tempo refresh (index 1000) goes no further than the rates. */
void control_set_param (fx_block* block, int index, int mode, float value);
double control_default (int index);

// The CONTROL state (null before the engine is set up).
control1_state* control1();

// The saved global tempo that "tempo to use" GLOBAL takes.
void control_set_global_tempo (int bpm);
int control_global_tempo();
