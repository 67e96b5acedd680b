#pragma once

#include "config/Singleton.h"
#include "tools/ParameterProfilerBase.h"
#include <array>

/*  The second generation's profiler: before the walk it keeps stored preset 384 as a reference,
    and after each placement it reads the edit buffer back; each effect type is walked once per
    variant, the variant set through the type's own parameter after the reference preset was
    put back. For its run it quiets the program's own polling of the processor (eleven settings)
    and raises profilingActive, so that nothing else reacts to the processor's answers; both are
    given back however the run ends.                                                          */
class ParameterProfiler2 : public ParameterProfilerBase
{
public:
    ParameterProfiler2();
    ~ParameterProfiler2() override;

    juce::String getResourceName() const override   { return "ParameterProfiler2"; }
    void startProfiling() override;

    static constexpr int referencePreset = 384;
    static constexpr int settingCount = 11;

    // The overridden settings, in order, with their values while profiling.
    static std::array<std::atomic<int>*, settingCount> overriddenSettings();
    static const std::array<int, settingCount> profilingValues;

    ORVO_DECLARE_SINGLETON (ParameterProfiler2)

protected:
    void onPlacementAnswered (int result) override;
    void onPatchEnd() override;
    void afterLastParameter() override;
    void onRunFinished() override;
    bool skipsParameter() const override;
    void dumpWaitExpired (bool giveUp) override;
    bool cutsProbeShort() const override;
    int walkParameterCount() const override;

private:
    void nextVariant();
    int variantCount() const;

    bool firstDumpPending = false;
    std::array<int, settingCount> savedSettings {};
    std::vector<juce::uint8> referenceDump, workingDump;
};
