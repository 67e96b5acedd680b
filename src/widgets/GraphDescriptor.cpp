#include "widgets/GraphDescriptor.h"
#include "widgets/EnvelopeGraphPoints.h"

#include "engine/blocks/filter.h"
#include "engine/blocks/paraeq.h"
#include "engine/core/engine_state.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"

#include <algorithm>

namespace
{
    constexpr int eqPoints = 64;
    constexpr int filterIds[4] = { 131, 132, 164, 165 };

    static_assert (FILTER_RESPONSE_POINTS == eqPoints && PARAEQ_RESPONSE_POINTS == eqPoints
                   && ENGINE2_EQ_POINTS == eqPoints, "the EQ graphs show 64 points");
    static_assert (MODIFIER_CURVE_POINTS == 50 && MODIFIER2_CURVE_POINTS == 70, "the modifier graphs' point counts");

    // The tables the records point at; written on the message thread only.
    float controllers2Table[envelopeGraphTableSize], controllers1Table[envelopeGraphTableSize];
    float peq2Table[eqPoints], filter2Tables[4][eqPoints], delayEq2Table[eqPoints], reverbEq2Table[eqPoints];
    float filter1Tables[4][eqPoints], peq1Table[eqPoints];
    float modifier1Table[MODIFIER_CURVE_POINTS], modifier2Table[MODIFIER2_CURVE_POINTS];

    GraphDescriptor envelope (float* table)
    {
        GraphDescriptor d;
        d.width = 180;
        d.height = 120;
        d.points = table;
        d.yMin = 0.0f;
        d.yMax = 1.0f;
        d.pointCount = envelopeGraphTableSize;
        d.verticalLines = 1;
        return d;
    }

    GraphDescriptor equaliser (int width, float* table)
    {
        GraphDescriptor d;
        d.width = width;
        d.height = 120;
        d.points = table;
        d.yMin = -15.0f;
        d.yMax = 15.0f;
        d.pointCount = eqPoints;
        d.horizontalDivisions = 4;
        d.verticalLines = 2;
        return d;
    }

    GraphDescriptor modifierCurve (int width, float* table, int count)
    {
        GraphDescriptor d;
        d.width = width;
        d.height = 150;
        d.points = table;
        d.yMin = 0.0f;
        d.yMax = 1.0f;
        d.pointCount = count;
        d.verticalLines = 1;
        d.showMarker = 1;
        return d;
    }

    GraphDescriptor controllers2 = envelope (controllers2Table);
    GraphDescriptor peq2 = equaliser (170, peq2Table);
    GraphDescriptor filters2[4] = { equaliser (180, filter2Tables[0]), equaliser (180, filter2Tables[1]),
                                    equaliser (180, filter2Tables[2]), equaliser (180, filter2Tables[3]) };
    GraphDescriptor delayEq2 = equaliser (170, delayEq2Table);
    GraphDescriptor reverbEq2 = equaliser (170, reverbEq2Table);

    // Each copy goes into the record's own table and points the record at it again.
    void copyPoints (GraphDescriptor* d, float* table, const float* source, int count)
    {
        for (int i = 0; i < count; ++i)
            table[i] = source[i];
        d->points = table;
    }

    // The second generation's curves are shared words of the engine: read them whole.
    void copyEnginePoints (GraphDescriptor* d, float* table, const float* source, int count)
    {
        for (int i = 0; i < count; ++i)
            table[i] = engine2_loadf (source[i]);
        d->points = table;
    }

    bool updateFirstGenerationFilter (GraphDescriptor* d, int k)
    {
        auto* block = block_find_by_id (filterIds[k]);
        if (block == nullptr || block->type != BLOCK_TYPE_FILTER)
            return false;
        copyPoints (d, filter1Tables[k], block_state<filter_block_state> (block)->response, eqPoints);
        return true;
    }
}

GraphDescriptor controllersGraphDescriptor1 = envelope (controllers1Table);
GraphDescriptor filterGraphDescriptors1[4] = { equaliser (180, filter1Tables[0]), equaliser (180, filter1Tables[1]),
                                               equaliser (180, filter1Tables[2]), equaliser (180, filter1Tables[3]) };
GraphDescriptor peqGraphDescriptor1 = equaliser (170, peq1Table);
GraphDescriptor modifierGraphDescriptor1 = modifierCurve (150, modifier1Table, MODIFIER_CURVE_POINTS);
GraphDescriptor modifierGraphDescriptor2 = modifierCurve (159, modifier2Table, MODIFIER2_CURVE_POINTS);

GraphDescriptor* getControllersGraphDescriptor()   { return &controllers2; }
GraphDescriptor* getPeqGraphDescriptor()           { return &peq2; }
GraphDescriptor* getDelayEqGraphDescriptor()       { return &delayEq2; }
GraphDescriptor* getReverbEqGraphDescriptor()      { return &reverbEq2; }

GraphDescriptor* getFilterGraphDescriptor (int index)
{
    return index >= 1 && index <= 4 ? &filters2[index - 1] : nullptr;
}

float* controllersEnvelopeTable (bool secondGeneration)
{
    return secondGeneration ? controllers2Table : controllers1Table;
}

bool isEnvelopeFormDescriptor (const GraphDescriptor* descriptor) noexcept
{
    return descriptor == &controllersGraphDescriptor1;
}

bool updateGraphPoints (GraphDescriptor* d, const juce::CriticalSection& callbackLock)
{
    if (d == nullptr)
        return false;

    const juce::ScopedLock sl (callbackLock);

    if (d == &peq2 || d == &filters2[0] || d == &filters2[1] || d == &filters2[2] || d == &filters2[3])
        engine2_filter_curves_update();   // curves that a change on the audio thread left behind

    if (d == &peq2)
    {
        copyEnginePoints (d, peq2Table, paraeq2_curve(), eqPoints);
        d->markerLineX = paraeq2_marker();
        return true;
    }

    for (int k = 0; k < 4; ++k)
    {
        if (d == &filters2[k])
        {
            const float* curve = filter2_curve (filterIds[k]);
            const filter_record* band = filter2_band (filterIds[k]);
            if (curve == nullptr || band == nullptr)
                return false;
            copyEnginePoints (d, filter2Tables[k], curve, eqPoints);
            d->markerLineX = engine2_eq_marker_for_frequency (engine2_loadf (band->frequency));
            return true;
        }
        if (d == &filterGraphDescriptors1[k])
            return updateFirstGenerationFilter (d, k);
    }

    if (d == &delayEq2 || d == &reverbEq2)
    {
        const auto& graph = engine2_eq_graph_for (d == &delayEq2 ? 1 : 0);
        if (graph.curve == nullptr)
            return false;
        copyEnginePoints (d, d == &delayEq2 ? delayEq2Table : reverbEq2Table, graph.curve,
                          std::min<int> (graph.points, eqPoints));
        d->markerLineX = engine2_load (graph.marker);
        return true;
    }

    if (d == &peqGraphDescriptor1)
    {
        copyPoints (d, peq1Table, paraeq_response_curve, eqPoints);
        return true;
    }
    if (d == &modifierGraphDescriptor1)
    {
        copyPoints (d, modifier1Table, modifier_curve_table(), MODIFIER_CURVE_POINTS);
        return true;
    }
    if (d == &modifierGraphDescriptor2)
    {
        copyEnginePoints (d, modifier2Table, modifier2_curve_table(), MODIFIER2_CURVE_POINTS);
        return true;
    }
    return false;
}
