#pragma once

/*  Preparation of the first-generation engine for a sample rate and block length, and its
    teardown. A preparation re-derives every block from its current stored words: no edit is lost. */

#include "engine/core/engine_state.h"

// Sets the timing globals and prepares; returns false (and does nothing) when neither changed.
bool engine_set_rate_and_block (float rate, int block);
void engine_prepare();
// Interpolator and decimator taps for the current rate and factor.
void engine_design_oversampling_filters();
void engine_allocate_filter_buffers (engine_filter_buffers* filter);
void engine_release_filter_buffers (engine_filter_buffers* filter);
void delay_buffers_prepare();
void delay_buffers_free();

// Sizes by the engine's rules (integer arithmetic).
int engine_delay_buffer_length (float rate, int block);   // D
int engine_document_line_length (int block);              // L1
int engine_document_buffer_length (int block);            // L2
int engine_megatap_line_length (int block);

// Teardown, in the order the processor document's destructor runs it (engine_shutdown):
// engine_teardown (delay buffers, shunts, every block with its type's release), the second
// generation's release, engine_release_filter_buffers, engine_free_buffers (the FFT set-up).
void engine_free_buffers();
void engine_teardown();
void engine_shutdown();

// Buffers of a record: releases both and allocates new ones of block_length samples.
void block_realloc_buffers (fx_block* block);
void block_free_buffers (fx_block* block);
