#pragma once

#include "engine/core/control_sources.h"
#include "engine/gen2/engine2_steppers.h"

/*  The second generation's CONTROL block (type 37, id 141): 78 parameters that set the modifier
    sources (two LFOs, two envelopes, the sequencer, the envelope follower), the preset tempo and
    four manual controllers. Its raw words live in the preset state (words 418-495); its setter
    turns them into the engineering values that the modifier evaluation reads. */

struct engine2_block;

enum { CONTROL2_PARAM_COUNT = 78, CONTROL2_DESCRIBED = 37 };
enum
{
    CONTROL2_TEMPO = 32, CONTROL2_TEMPO_SOURCE = 33, CONTROL2_SEQ_RATE = 34, CONTROL2_SEQ_DIVISION = 35,
    CONTROL2_SEQ_STAGES = 36, CONTROL2_STAGE_FIRST = 37, CONTROL2_SWITCH = 53, CONTROL2_SEQ_RUN = 54,
    CONTROL2_MANUAL_FIRST = 55, CONTROL2_LFO1_RUN = 75, CONTROL2_LFO2_RUN = 76, CONTROL2_SEQ_RUN_MOD = 77
};

extern const param_descriptor2 control2_descriptors[CONTROL2_DESCRIBED];
extern const char* const control2_lfo_waveform_texts[9];

void engine2_controllers_init();
int controllers2_set_param (engine2_block* block, int index, int mode, float value);
void controllers2_refresh();
void engine2_tempo_changed();
double controllers2_default (int index);
// The CONTROL block's stored words at their defaults (CONTROL2_PARAM_COUNT of them), known once
// the engine has been set up; null before.
const int32_t* controllers2_default_words();

// The descriptor-driven setter. `values` is the block's engineering value array (indexed by the
// descriptor's field); kinds 5-11 write the block's common fields.
void block2_set_param_by_descriptor (engine2_block* block, int index, const param_descriptor2* descriptors,
                                     int mode, float value, float* values);

// The sources the modifiers evaluate; the engineering values of parameters 0-36.
control_sources& controllers2_sources();
const float* controllers2_values();
float controllers2_tempo();
int controllers2_controller_switch();
float controllers2_manual (int which);   // 0..3, the target values of controllers A-D

// The modifier names "MODIFIER " and their pointer table.
const char* const* controllers2_modifier_names();

// The effect editor's envelope graph refresh after an envelope parameter changes; returns the
// hook's result (0 when none is installed).
using controllers2_envelope_hook = int (*) (int envelope);
void controllers2_set_envelope_hook (controllers2_envelope_hook hook);
