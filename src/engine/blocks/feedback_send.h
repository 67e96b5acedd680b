#pragma once

/*  Feedback send (type 23, "SND"): one end of a feedback path through the grid. It has no
    parameters: its setter does nothing and its page only says so. */

#include "engine/core/engine.h"

extern const block_type_ops feedback_send_ops;

void feedback_send_set_param (fx_block* block, int index, int mode, float value);
void feedback_send_load_defaults (fx_block* block, int mode);
int  feedback_send_edit_page (fx_block* block, int event);
