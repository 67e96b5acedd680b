#pragma once

/*  A block type with seven parameters that the engine carries but never installs: no instance
    has this type and nothing calls its initialiser. Two choices, then MIX, LEVEL, BAL, a 5-way
    bypass mode and GLBL MIX; no modifier targets and no bypass switch. */

#include "engine/core/engine.h"

enum { SEVEN_PARAM_COUNT = 7 };

struct seven_param_block_state
{
    int32_t choice_a;   // 0..20
    int32_t choice_b;   // 0..5
    int32_t tab, cursor;
};

extern const float seven_param_block_defaults[SEVEN_PARAM_COUNT];

void seven_param_block_init (fx_block* block);
void seven_param_block_set_param (fx_block* block, int index, int mode, float value);
void seven_param_block_load_defaults (fx_block* block, int mode);
int  seven_param_block_edit_page (fx_block* block, int event);
void seven_param_block_process (fx_block* block);
void seven_param_block_free_buffers (fx_block* block);
void seven_param_block_realloc_buffers (fx_block* block);
