#pragma once

#include "config/Singleton.h"
#include "tools/ParameterProfilerBase.h"

/*  The first generation's profiler (Basalt, Granite): no variants, no preset dumps and no
    settings to quiet. A placement the processor acknowledges starts the parameter walk; an
    answer that cannot be read is asked again a few times before the parameter is given up.  */
class ParameterProfiler : public ParameterProfilerBase
{
public:
    ParameterProfiler();
    ~ParameterProfiler() override;

    juce::String getResourceName() const override   { return "ParameterProfiler"; }
    void startProfiling() override;

    ORVO_DECLARE_SINGLETON (ParameterProfiler)

protected:
    void onPlacementAnswered (int result) override;
    void afterLastParameter() override   { nextEffect(); }
};
