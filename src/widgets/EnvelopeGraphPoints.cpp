#include "widgets/EnvelopeGraphPoints.h"
#include "widgets/GraphDescriptor.h"

#include "engine/core/controllers_block.h"
#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2_sync.h"

#include <algorithm>

namespace
{
    int sample (EnvelopeRecord& e, float step, GraphDescriptor& d, bool secondGeneration, int count)
    {
        float* table = controllersEnvelopeTable (secondGeneration);
        const int segment = control_envelope_sample (e.attack, e.decay, e.sustainTime, e.sustainLevel, e.release,
                                                     step, table, count);
        d.points = table;
        if (segment < 0)
            return 0;
        e.currentSegment = segment;
        return count;
    }
}

EnvelopeRecord envelopeRecordOf (const control_adsr& a)
{
    EnvelopeRecord e;
    e.attack = engine2_loadf (a.attack);
    e.decay = engine2_loadf (a.decay);
    e.sustainTime = engine2_loadf (a.sustain_time);
    e.sustainLevel = engine2_loadf (a.sustain_level);
    e.release = engine2_loadf (a.release);
    return e;
}

int fillEnvelopeGraphPoints (EnvelopeRecord& e)
{
    auto& d = *getControllersGraphDescriptor();
    const int count = std::min<int> (d.pointCount, envelopeGraphTableSize);
    if (count <= 0)
        return 0;
    const float total = e.attack + e.decay + e.sustainTime + e.release;
    return sample (e, total / (float) count, d, true, count);
}

int fillEnvelopeGraphPoints2 (EnvelopeRecord& e)
{
    const float total = e.attack + e.decay + e.sustainTime + e.release;
    return sample (e, total * 0.01f, controllersGraphDescriptor1, false, envelopeGraphTableSize);
}

int sampleControllersEnvelope (bool secondGeneration, int envelope, const juce::CriticalSection& callbackLock)
{
    if (envelope != 0 && envelope != 1)
        return 0;

    const juce::ScopedLock sl (callbackLock);
    if (secondGeneration)
    {
        auto record = envelopeRecordOf (controllers2_sources().adsr[envelope]);
        return fillEnvelopeGraphPoints (record);
    }

    auto* controllers = control1();
    if (controllers == nullptr)
        return 0;
    auto record = envelopeRecordOf (controllers->sources.adsr[envelope]);
    return fillEnvelopeGraphPoints2 (record);
}
