#pragma once

/*  Front-panel pages of the engine's own blocks that live beside the machinery. A page takes a
    panel event and returns 1 when it hands the panel back (panel mode changed), else 0. */

// The controllers' tempo page: TEMPO (30), TEMPO TO USE (31) and AUTO DELAY (51).
int control_page_tempo (int event);
