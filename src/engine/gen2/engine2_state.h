#pragma once

/*  The second generation's entry points as the engine's start-up sequence calls them (see
    engine.h): set-up, preparation for the engine's current rate and block length, teardown. */

#include "engine/gen2/engine2.h"

void engine2_prepare();
void engine2_release();
