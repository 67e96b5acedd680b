#pragma once

#include <juce_core/juce_core.h>

/*  What a response graph draws: a table of points and how to scale it. One record per kind of
    graph lives for the whole program; a graph only points at it. Each record owns the table it
    names: the firmware model's own curves are copied in under the document's callback lock
    (updateGraphPoints), the controllers' envelopes are sampled in (fillEnvelopeGraphPoints), so a
    graph painting on the message thread never reads a table the audio thread is writing.

    Word order: the record is shared with the code that fills it, word by word.              */
struct GraphDescriptor
{
    int x = 0, y = 0;                      // top-left corner of the plot inside the display
    int width = 0, height = 0;             // overwritten with the display's size when handed to it
    const float* points = nullptr;         // the point table
    float yMin = 0.0f, yMax = 1.0f;        // values at the bottom and the top of the plot
    int pointCount = 0;
    int horizontalDivisions = 0;           // not drawn
    int verticalLines = 0;                 // dashed vertical grid lines, spread evenly
    int reserved = 0;                      // not drawn
    int showMarker = 0;                    // draw the marker circle
    int markerX = 0;                       // marker position in plot pixels, less 1
    float markerY = 0.0f;                  // marker value, on the yMin..yMax scale
    const char* const* axisLabels = nullptr;  // not drawn
    int markerLineX = 0;                   // an extra dashed vertical line at this x; 0 draws none
    int axisData[2] = {};                  // the owner's, not drawn
};

// The second generation's descriptors, each a pointer to its static record.
GraphDescriptor* getControllersGraphDescriptor();
GraphDescriptor* getPeqGraphDescriptor();
GraphDescriptor* getFilterGraphDescriptor (int index);   // 1..4; null for any other index
GraphDescriptor* getDelayEqGraphDescriptor();
GraphDescriptor* getReverbEqGraphDescriptor();

// The first generation's descriptors and both modifier descriptors, reached directly by the code
// that shows them. The filter records are those of effects 131, 132, 164 and 165, in that order.
extern GraphDescriptor controllersGraphDescriptor1;
extern GraphDescriptor filterGraphDescriptors1[4];
extern GraphDescriptor peqGraphDescriptor1;
extern GraphDescriptor modifierGraphDescriptor1;
extern GraphDescriptor modifierGraphDescriptor2;

// The envelope descriptor of the first generation's controllers block, which the display draws
// in the envelope form (from the bottom of the plot, over its full width).
bool isEnvelopeFormDescriptor (const GraphDescriptor* descriptor) noexcept;

// The controllers' tables of envelopeGraphTableSize points that the envelope samplers write.
float* controllersEnvelopeTable (bool secondGeneration);

// Copies the firmware model's current curve behind an engine-fed descriptor into the descriptor's
// table (and, for the second generation's filters and EQs, the marker line), holding the
// document's callback lock while it reads. False, and nothing changed, for the envelope
// descriptors (sampled instead), for foreign records and for a curve the model does not have.
bool updateGraphPoints (GraphDescriptor* descriptor, const juce::CriticalSection& callbackLock);
