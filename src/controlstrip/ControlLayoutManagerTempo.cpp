#include "controlstrip/ControlLayoutManager.h"
#include "config/ModelNumbers.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "engine/core/block_params.h"
#include "engine/core/controllers_block.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/controllers_gen2.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixReadout.h"
#include <cmath>

namespace
{
    constexpr int firstDelayId = 112, secondDelayId = 113;
    constexpr int tempoNoticeIndex = 1002;

    double stripHiResNow()
    {
        auto& clock = ControlLayoutManager::hooks().millisecondClock;
        return clock ? clock() : juce::Time::getMillisecondCounterHiRes();
    }

    // The clock the protocol stamps the processor's tempo messages with.
    double stripSystemNow()
    {
        auto& clock = ControlLayoutManager::hooks().millisecondClock;
        return clock ? clock() : (double) juce::Time::getMillisecondCounter();
    }

    void writeEngineTempo (KestrixFilter& document, int bpm)
    {
        // Several words of the controllers change: the audio callback is held off meanwhile.
        document.suspendProcessing (true);
        if (isSecondGeneration())
        {
            controllers2_set_param (nullptr, CONTROL2_TEMPO, MODE_SET, (float) bpm);
        }
        else
        {
            control_set_param (nullptr, CONTROL1_TEMPO, MODE_SET, (float) bpm);
            for (int id : { firstDelayId, secondDelayId })
                block_set_param_checked (block_find_by_id (id), tempoNoticeIndex, 0, 0.0f);
        }
        document.suspendProcessing (false);
    }
}

int ControlLayoutManager::readEngineTempo()
{
    if (isSecondGeneration())
        return (int) controllers2_tempo();
    auto* control = control1();
    return control != nullptr ? (int) control->tempo : 0;
}

void ControlLayoutManager::setTempoFromInterval (double intervalMs)
{
    // Anything not a finite interval of at least 1 ms counts as too slow.
    int period = std::isfinite (intervalMs) ? (int) juce::jlimit (-1.0, 1.0e7, intervalMs) : 0;
    int bpm = period > 0 ? juce::roundToInt (60000.0 / period) : 0;
    if (bpm < 30)
    {
        bpm = 30;
        period = 2000;
    }
    else if (bpm > 250)
    {
        bpm = 250;
        period = 240;
    }
    beatPeriodMs = period;
    currentBpm = bpm;

    writeEngineTempo (document, bpm);

    if (auto* unit = dynamic_cast<juce::ActionBroadcaster*> (getParentComponent()))
    {
        unit->sendActionMessage ("Message_TempoChanged");
        if (auto* presets = presetManager())
            presets->setPresetEdited (true);
    }

    startTimer (tempoPulseTimer, beatPeriodMs);
}

void ControlLayoutManager::tapTempo()
{
    if (! tapPending)
    {
        stopTimer (tempoPulseTimer);
        tapPending = true;
        tapTime = stripHiResNow();
        sendController (tempoCC.load(), 1);
        return;
    }

    setTempoFromInterval (stripHiResNow() - tapTime);
    sendController (tempoCC.load(), 1);
    tapPending = false;
}

void ControlLayoutManager::tempoPulse()
{
    if (! skinRead)
        return;

    const int engineBpm = readEngineTempo();
    if (auto* led = getLed ("tempoLed"))
        led->flash();
    if (auto* field = getField ("tempoField"); field != nullptr && ! field->isEditing())
        field->setText (juce::String (currentBpm));

    // The preset brought its own tempo: the pulse follows it.
    if (engineBpm > 0 && engineBpm != currentBpm)
    {
        currentBpm = engineBpm;
        beatPeriodMs = 60000 / engineBpm;
        startTimer (tempoPulseTimer, beatPeriodMs);
        if (auto* unit = dynamic_cast<juce::ActionBroadcaster*> (getParentComponent()))
            unit->sendActionMessage ("Message_TempoChanged");
        return;
    }

    if (engineBpm == 0 || syncTempoTime.load() == 0 || protocol == nullptr)
        return;

    KestrixTempoTiming timing;
    protocol->getTempoTiming (timing);
    const double elapsed = stripSystemNow() - timing.lastTempoTime;
    const double difference = std::abs (timing.tempoInterval - beatPeriodMs);

    // Same tempo as the processor: the next pulse falls 10 ms after the processor's next beat.
    if (timing.lastTempoTime > 0 && difference == 0.0 && elapsed > 100.0 && elapsed != beatPeriodMs
        && beatPeriodMs - elapsed + 10.0 > 0.0)
    {
        startTimer (tempoPulseTimer, juce::jmax (1, (int) (beatPeriodMs - elapsed + 10.0)));
        return;
    }

    if (syncTempoInterval.load() != 0 && timing.tempoInterval > 100.0 && timing.tempoInterval != beatPeriodMs
        && difference > 5.0)
    {
        setTempoFromInterval (timing.tempoInterval);
        return;
    }

    startTimer (tempoPulseTimer, beatPeriodMs);
}

void ControlLayoutManager::deferredRecall()
{
    stopTimer (deferredRecallTimer);
    auto* presets = presetManager();
    if (presets == nullptr || presets->getCurrentPresetNumber() == presetNumber)
        return;

    // The processor is busy with a preset or a transfer: ask again when it is done.
    if (protocol != nullptr && (protocol->isReceivingPatch() || protocol->getTransferOwner() != nullptr))
    {
        startTimer (deferredRecallTimer, 555);
        return;
    }

    // The edited preset kept: the strip shows it again.
    presets->recallPreset (presetNumber, PresetManager::recallNormal);
    if (presets->wasRecallDeclined())
        refreshPresetInfo();
}

void ControlLayoutManager::timerCallback (int timerID)
{
    switch (timerID)
    {
        case tempoPulseTimer:
            tempoPulse();
            break;

        case displayRefreshTimer:
        {
            refreshStatus();
            cacheLevels();
            if (auto* presets = presetManager())
                if (presetText.trimEnd() != presets->getPresetNameText (presetNumber, true).trimEnd())
                    refreshPresetText();
            startTimer (displayRefreshTimer, juce::jmax (1, guiUpdateRate.load()));
            break;
        }

        case deferredRecallTimer:
            deferredRecall();
            break;

        case secondTapTimer:
            stopTimer (secondTapTimer);
            tapTempo();
            break;

        case applyTempoFieldTimer:
        {
            stopTimer (applyTempoFieldTimer);
            const int bpm = getField ("tempoField") != nullptr ? getField ("tempoField")->getText().getIntValue() : 0;
            setTempoFromInterval (bpm > 0 ? 60000.0 / bpm : 0.0);
            tapPending = false;
            tapTempo();
            startTimer (secondTapTimer, beatPeriodMs);
            break;
        }

        default:
            break;
    }
}
