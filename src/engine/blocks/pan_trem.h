#pragma once

/*  Pan/tremolo block (type 16, "PAN", PAN/TREM 1-2): an LFO on the level (tremolo) or the position
    (panner), at a rate that can follow the tempo or the controllers' LFO 1. */

#include "engine/core/engine.h"

enum { PAN_TREM_PARAM_COUNT = 15 };

struct pan_trem_block_state
{
    int32_t effect_type, lfo_type;
    float   rate, depth, duty;
    int32_t tempo;
    float   lfo_phase, width, center;
    int32_t lfo1_synced;
    int32_t tab, cursor;
};

extern const float pan_trem_defaults[PAN_TREM_PARAM_COUNT];
enum { PAN_TREM_DESCRIPTOR_COUNT = 14 };
extern const param_descriptor pan_trem_descriptors[PAN_TREM_DESCRIPTOR_COUNT];
extern const block_type_ops pan_trem_ops;

void pan_trem_set_param (fx_block* block, int index, int mode, float value);
void pan_trem_load_defaults (fx_block* block, int mode);
int  pan_trem_edit_page (fx_block* block, int event);
// "(" text ")" into a 14-byte text entry; a long text is cut so that the closing bracket stays.
void text_wrap_parens (char* destination, const char* text);
