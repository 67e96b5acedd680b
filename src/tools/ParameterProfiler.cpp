#include "tools/ParameterProfiler.h"

ORVO_IMPLEMENT_SINGLETON (ParameterProfiler)

namespace
{
    ParameterProfilerBase::Generation firstGeneration()
    {
        ParameterProfilerBase::Generation g;
        g.model = 1;
        g.maximumProbe = 254;
        g.middleProbe = 127;
        g.steppedBelow = 254;
        g.validCharacters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`{}|[]\\;:<>?./";
        g.wholeTextsPrecision = false;
        g.sixteenBitKind = true;
        g.fixedValueCount = true;
        // The first generation acknowledges a placement with 1.
        g.placementSuccess = 1;
        g.resendsInvalidAnswers = true;
        g.restartsOnPatchReceived = true;
        return g;
    }
}

ParameterProfiler::ParameterProfiler()
    : ParameterProfilerBase (firstGeneration())
{
}

ParameterProfiler::~ParameterProfiler()
{
    finish();
    clearSingletonInstance();
}

void ParameterProfiler::startProfiling()
{
    if (running.load())
        return;
    beginRun();
    startTimer (beginTimer, 2000);
}

void ParameterProfiler::onPlacementAnswered (int result)
{
    sleep (1000);
    if (result == generation.placementSuccess || isAlwaysProbed (effectId))
        startParameterWalk();
    else
        nextEffect();
}
