#pragma once

#include "engine/core/engine2_steppers.h"
#include "engine/core/engine_types.h"

#include <cstdint>

/*  The second generation's FILTER (type 18: ids 131, 132, 164, 165) and PARAEQ (type 4: ids 104,
    105, 162, 163) blocks: the only effect blocks of that generation that turn their parameter
    words into filter designs. Both keep their bands as filter objects (two coefficient slots,
    left and right, and the type, gain, Q and frequency they were designed from), designed with
    the engine's shared biquad designers, and a 64-point response curve in dB for an editor graph.

    Parameter words are raw protocol values: choices as their index, continuous parameters as a
    16-bit position 0..65534 (engine2_steppers.h). The descriptor tables below describe every
    parameter in the same shape as CONTROL's; `field` is the parameter's own index in the block's
    value array, and kind 0 marks a word without a value rule (the stored bypass word, spares).
    The defaults are engineering values, as mode 23 takes them. */

struct engine2_block;

enum
{
    FILTER2_PARAM_COUNT = 11,
    PARAEQ2_PARAM_COUNT = 24,
    PARAEQ2_BANDS = 5,
    FILTER2_BYPASS_WORD = 8,
    PARAEQ2_BYPASS_WORD = 23,
    ENGINE2_FILTER_CURVE_POINTS = 64,
};

// FILTER: 0 type, 1 frequency, 2 Q, 3 gain, 4 level, 5 balance, 6 bypass mode, 7 right-channel
// frequency multiplier (x2, x4), 8 bypass word, 9 and 10 pans.
extern const param_descriptor2 filter2_descriptors[FILTER2_PARAM_COUNT];
extern const float filter2_defaults[FILTER2_PARAM_COUNT];

// PARAEQ: 0-4 band frequencies, 5-9 band Qs, 10-14 band gains, 15 and 16 the shapes of the lowest
// and highest band, 17 and 18 spare, 19 level, 20 balance, 21 bypass mode, 22 second switch,
// 23 bypass word.
extern const param_descriptor2 paraeq2_descriptors[PARAEQ2_PARAM_COUNT];
extern const float paraeq2_defaults[PARAEQ2_PARAM_COUNT];
