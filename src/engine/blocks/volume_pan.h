#pragma once

/*  Volume/pan block (type 34, "VOL", VOLUME/PAN 1-4): a volume with a choice of taper, a balance,
    left and right pans and a two-way bypass mode. Its setter handles every index itself. */

#include "engine/core/engine.h"

enum { VOLUME_PAN_PARAM_COUNT = 7, VOLUME_TAPERS = 4, VOLUME_TAPER_POINTS = 256 };

struct volume_pan_block_state
{
    float   volume;          // 0.001..1
    int32_t taper;           // 0..3
    float   gain;            // linear, from the taper table
    float   pan_left, pan_right;
    int32_t cursor;
};

extern const char* const volume_taper_names[VOLUME_TAPERS];
extern const float volume_pan_defaults[VOLUME_PAN_PARAM_COUNT];
extern const block_type_ops volume_pan_ops;

void volume_pan_set_param (fx_block* block, int index, int mode, float value);
void volume_pan_load_defaults (fx_block* block, int mode);
int  volume_pan_edit_page (fx_block* block, int event);
