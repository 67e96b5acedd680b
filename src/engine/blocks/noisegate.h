#pragma once

/*  Noise gate (type 35, "GTE", NOISEGATE): the input gate every preset has. Always present, no
    descriptors, no common output group, no bypass case and no edit page; its texts go to a table
    of its own rather than the shared one. */

#include "engine/core/engine.h"

enum { NOISEGATE_PARAM_COUNT = 4 };

struct noisegate_block_state
{
    float threshold_db, ratio, release, attack;
    float release_coefficient, attack_coefficient;
};

extern char noisegate_texts[NOISEGATE_PARAM_COUNT][PARAM_TEXT_BYTES];
extern const float noisegate_defaults[NOISEGATE_PARAM_COUNT];
extern const block_type_ops noisegate_ops;

void noisegate_set_param (fx_block* block, int index, int mode, float value);
void noisegate_load_defaults (fx_block* block, int mode);
