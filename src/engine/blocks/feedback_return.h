#pragma once

/*  Feedback return (type 24, "RTN"): the other end of the feedback path; only the common output
    group (MIX, LEVEL, BAL, 3-way BYP MODE, GLBL MIX at 0..4) and its bypass on word 5. */

#include "engine/core/engine.h"

enum { FEEDBACK_RETURN_PARAM_COUNT = 6 };

enum { FEEDBACK_RETURN_DESCRIPTOR_COUNT = 5 };
extern const param_descriptor feedback_return_descriptors[FEEDBACK_RETURN_DESCRIPTOR_COUNT];
extern const block_type_ops feedback_return_ops;

void feedback_return_set_param (fx_block* block, int index, int mode, float value);
void feedback_return_load_defaults (fx_block* block, int mode);
int  feedback_return_edit_page (fx_block* block, int event);
