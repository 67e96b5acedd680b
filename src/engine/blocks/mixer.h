#pragma once

/*  Mixer block (type 22, "MIX", MIXER 1-2): four inputs, each with a gain and a balance, summed
    into one output with a master level and a stereo or mono mode. It has no common output group
    and no bypass switch. */

#include "engine/core/engine.h"

enum { MIXER_PARAM_COUNT = 10, MIXER_INPUTS = 4 };

struct mixer_block_state
{
    float   gain[MIXER_INPUTS];
    float   balance[MIXER_INPUTS];
    float   level_db;
    int32_t output_mode;            // 0 stereo, 1 mono
    float   left_gain[MIXER_INPUTS];    // gain x balance law, per input
    float   right_gain[MIXER_INPUTS];
    int32_t tab, cursor;
};

extern const float mixer_defaults[MIXER_PARAM_COUNT];
extern const param_descriptor mixer_descriptors[MIXER_PARAM_COUNT];
extern const block_type_ops mixer_ops;

void mixer_set_param (fx_block* block, int index, int mode, float value);
void mixer_load_defaults (fx_block* block, int mode);
int  mixer_edit_page (fx_block* block, int event);
