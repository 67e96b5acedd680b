#pragma once

#include "engine/core/looper.h"

struct fx_block;

/*  The first generation's loopers: one inside each DELAY block (112 and 113), running on the
    DELAY's own delay storage. Parameters 54-58 of a DELAY (record, play, once, dub, reverse)
    toggle the controls. */

// 0 for DELAY 112, 1 for DELAY 113.
looper_state& looper_gen1_state (int which);

// A DELAY setter's press on parameter 54-58; other indices are ignored.
void delay_looper_toggle (fx_block* delay, int index);

// A controller assigned to a looper switch (0-4) sets it to s (0 or 1) while that DELAY is used.
void looper_gen1_controller (int which, int control, int s);

// One audio block for a DELAY block (after the modifiers). `out` receives block_length samples.
void looper_process (fx_block* delay, float* out);
