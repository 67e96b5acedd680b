#pragma once

/*  The pitch block's tracker and scale-aware harmony routine: an autocorrelation pitch detector
    over a frame of 256 or 512 (decimated) samples, and the note-frequency table it rounds to.
    Nothing in the program runs them: the pitch block's signal path is not driven. */

#include "engine/core/engine.h"

enum { PITCH_TRACKER_MAX_FRAME = 512, PITCH_TRACKER_RING_EXTRA = 64, PITCH_NOTE_TABLE_SIZE = 100 };

struct pitch_tracker
{
    int32_t frame_length;                                   // N: 256 or 512
    float   ring[PITCH_TRACKER_MAX_FRAME + PITCH_TRACKER_RING_EXTRA];
    int32_t write_position;
    float   history[8];
    int32_t history_index;
    float   current_frequency;
    float   smoothed_frequency;
    float   first_estimate;
    int32_t note;
    float   held_factor;                                    // q for the harmony when not LOCAL POLY
    float   period_estimate;                                // the block's own estimate (LOCAL POLY)
};

// f[i] = reference x 2 ^ (i / 12) / 32, reference the global tuning 430..450 Hz.
extern float pitch_note_frequencies[PITCH_NOTE_TABLE_SIZE];
void pitch_build_note_table (float reference_hz);
int  pitch_nearest_note (float frequency);                  // among the first 80 entries, first on ties

void pitch_tracker_reset (pitch_tracker* tracker, int frame_length);
void pitch_tracker_write (pitch_tracker* tracker, const float* samples, int count);
void pitch_detect (pitch_tracker* tracker);
void pitch_harmony_update (fx_block* block, const int32_t* scale_notes, int note_count, const pitch_tracker* tracker);
