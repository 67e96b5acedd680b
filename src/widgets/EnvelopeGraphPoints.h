#pragma once

#include <juce_core/juce_core.h>

struct control_adsr;

/*  The controllers block's envelope graphs: an envelope (attack, decay, sustain time, sustain
    level, release) sampled into the point table of a controllers graph descriptor.            */

enum { envelopeGraphTableSize = 100 };

// An envelope as the samplers read it, with the segment of the last point sampled. A copy of the
// firmware model's envelope: sampling never touches the running envelope's own state.
struct EnvelopeRecord
{
    float attack = 0.0f, decay = 0.0f, sustainTime = 0.0f, sustainLevel = 0.0f, release = 0.0f;
    int currentSegment = 0;
};

EnvelopeRecord envelopeRecordOf (const control_adsr& envelope);

// Fills the second generation's controllers table with its descriptor's pointCount points (at most
// the table's size); returns the number written, 0 (nothing written) for a count of 0 or less.
int fillEnvelopeGraphPoints (EnvelopeRecord& envelope);

// Fills the first generation's controllers table with 100 points; returns 100.
int fillEnvelopeGraphPoints2 (EnvelopeRecord& envelope);

// Samples envelope 0 or 1 of the current generation's controllers block into that generation's
// controllers table, reading the firmware model under the document's callback lock. Returns the
// number of points written (0 for another envelope number or before the model is set up).
int sampleControllersEnvelope (bool secondGeneration, int envelope, const juce::CriticalSection& callbackLock);
