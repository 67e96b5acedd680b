#pragma once

/*  Calls from the first-generation set-up into engine parts that live in other files (the
    controllers block, the global settings, the modifiers, the device settings and the second
    generation). Each is found by its header (see engine.h); when a part is not linked in yet its
    hook returns false and does nothing, so the caller can tell. */

#include "engine/core/engine_types.h"

extern const block_type_ops main_output_ops;    // MAIN OUTPUT (type 36)
extern const block_type_ops effects_loop_ops;   // EFFECTS LOOP (type 21): MAIN OUTPUT's setter and loader

bool hook_global_set_param (int index, int mode, float value);
bool hook_global_set_cell (int row, int column, int mode);
bool hook_modifiers_init();
bool hook_modifier_load_defaults (int row, int mode);
bool hook_modifier_reset_source (int row);
bool hook_engine_init_tables();
bool hook_engine2_init();
bool hook_engine2_prepare();
bool hook_engine2_release();
