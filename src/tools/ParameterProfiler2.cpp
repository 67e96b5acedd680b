#include "tools/ParameterProfiler2.h"
#include "library/AssetUtilities.h"
#include "library/StructuredPreset.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/protocol/ProfilingActive.h"

ORVO_IMPLEMENT_SINGLETON (ParameterProfiler2)

namespace
{
    ParameterProfilerBase::Generation secondGeneration()
    {
        ParameterProfilerBase::Generation g;
        g.model = 3;
        g.maximumProbe = 65534;
        g.middleProbe = 32767;
        g.steppedBelow = 1000;
        g.validCharacters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`'{}|[]\\;:<>?./";
        g.wholeTextsPrecision = true;
        g.placementSuccess = 0;
        return g;
    }

    // The effect whose variants change through a shunt rather than the reference preset.
    constexpr int shuntSwitchedEffect = 158;
    constexpr int firstShunt = 200;
    constexpr int editBufferSlot = 130;
}

const std::array<int, ParameterProfiler2::settingCount> ParameterProfiler2::profilingValues { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

std::array<std::atomic<int>*, ParameterProfiler2::settingCount> ParameterProfiler2::overriddenSettings()
{
    return { &ParamPolling, &ParamPollingUSB, &ParamPollingPlaceEffect, &ParamPollingSelectEffect, &ParamPollingModelSelect,
             &ParamPollingParamChange, &ParamPollingRate, &ParamPollingRateParams, &syncCPU, &syncTempoTime, &syncTempoInterval };
}

ParameterProfiler2::ParameterProfiler2()
    : ParameterProfilerBase (secondGeneration())
{
}

ParameterProfiler2::~ParameterProfiler2()
{
    finish();
    clearSingletonInstance();
}

void ParameterProfiler2::startProfiling()
{
    if (running.load())
        return;

    beginRun();
    const auto settings = overriddenSettings();
    for (size_t i = 0; i < settings.size(); ++i)
    {
        savedSettings[i] = settings[i]->load();
        settings[i]->store (profilingValues[i]);
    }
    profilingActive = true;
    firstDumpPending = true;

    if (auto* p = protocol())
    {
        p->sendProgramChange (referencePreset);
        sleep (1000);
        listen (true);
        awaitAnswer();
        p->requestPreset (referencePreset, true);
    }
}

void ParameterProfiler2::onRunFinished()
{
    const auto settings = overriddenSettings();
    for (size_t i = 0; i < settings.size(); ++i)
        settings[i]->store (savedSettings[i]);
    profilingActive = false;
}

void ParameterProfiler2::onPatchEnd()
{
    auto copyDump = []
    {
        const juce::ScopedLock sl (lastReceivedPresetLock());
        return std::vector<juce::uint8> (lastReceivedPresetDump, lastReceivedPresetDump + presetDump2Size);
    };

    if (firstDumpPending && phase == Phase::starting)
    {
        stopTimer (answerTimeout);
        referenceDump = copyDump();
        firstDumpPending = false;
        startTimer (beginTimer, 1000);
    }
    else if (phase == Phase::awaitingDump)
    {
        stopTimer (answerTimeout);
        workingDump = copyDump();
        sleep (1000);
        startParameterWalk();
    }
}

void ParameterProfiler2::onPlacementAnswered (int result)
{
    sleep (1000);
    if (result == generation.placementSuccess || isAlwaysProbed (effectId))
    {
        phase = Phase::awaitingDump;
        awaitAnswer();
        if (auto* p = protocol())
            p->requestPreset (referencePreset, false);
        return;
    }
    variantParameter = -1;
    nextEffect();
}

void ParameterProfiler2::dumpWaitExpired (bool giveUp)
{
    if (! giveUp)
    {
        if (auto* p = protocol())
            p->requestPreset (referencePreset, phase == Phase::starting);
        return;
    }
    if (phase == Phase::starting)
    {
        // No reference preset: the variants are set without putting it back first.
        firstDumpPending = false;
        referenceDump.clear();
        startTimer (beginTimer, 1000);
        return;
    }
    startParameterWalk();
}

bool ParameterProfiler2::skipsParameter() const
{
    return variantParameter >= 0 && parameterNumber == variantParameter;
}

bool ParameterProfiler2::cutsProbeShort() const
{
    // The gate's fifth parameter takes no bottom probe.
    return effectId == noiseGateEffect && parameterNumber == 4;
}

// The processor holds as many parameters for a block as the firmware model's record of it says;
// an effect the model has no record of walks the configuration's list.
int ParameterProfiler2::walkParameterCount() const
{
    auto* utilities = AssetUtilities::getInstanceWithoutCreating();
    auto* tables = utilities != nullptr ? utilities->getBlockTables() : nullptr;
    iPresetBlockTables::Gen2Block block;
    if (tables != nullptr && tables->findGen2Block (effectId, block) && block.parameterCount > 0)
        return block.parameterCount;
    return ParameterProfilerBase::walkParameterCount();
}

void ParameterProfiler2::afterLastParameter()
{
    nextVariant();
}

int ParameterProfiler2::variantCount() const
{
    const int selector = variantParameterOf (typeName);
    for (auto& e : entries)
        if (e.typeName == typeName && e.variant == 0 && e.paramId == selector)
            return e.items.size();
    return 0;
}

void ParameterProfiler2::nextVariant()
{
    const int count = variantCount();
    ++variant;
    if (variant >= count)
    {
        variant = 0;
        variantParameter = -1;
        nextEffect();
        return;
    }

    // The switch itself is not listened to: its placements and preset answers are no reply.
    phase = Phase::switching;
    listen (false);
    sleep (1000);
    variantParameter = variantParameterOf (typeName);

    auto* p = protocol();
    if (p == nullptr)
        return;
    if (effectId == shuntSwitchedEffect && variant == 1)
    {
        p->placeEffect (firstShunt, 0);
        sleep (3000);
        p->placeEffect (shuntSwitchedEffect, 0);
    }
    else
    {
        if (referenceDump.size() == (size_t) presetDump2Size)
            p->sendPreset (editBufferSlot, referenceDump.data(), (int) referenceDump.size(), false);
        sleep (2000);
        p->placeEffect (effectId, 0);
    }
    sleep (1000);
    switchingParameter = variantParameter;
    invalidAnswers = 0;
    listen (true);
    startTimer (setTimeout, 3000);
    p->setParameter (effectId, variantParameter, variant, true);
    sleep (500);
}
