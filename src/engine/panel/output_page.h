#pragma once

/*  Pages of the main output (type 36) and the effects loop (type 21), which share the main
    output's setter: the levels page (four row levels and balances and the main level) and the
    effects loop's page with its "SEND" and "MIX" tabs. */

#include "engine/core/engine.h"

int main_output_edit_page (fx_block* block, int event);
int effects_loop_edit_page (fx_block* block, int event);
