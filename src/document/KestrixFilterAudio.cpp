// The audio callback: it applies the document's levels, hands the input to the firmware model,
// runs the model's modifiers and loopers (the editor's clock for LFOs and loopers), meters the
// signal and measures its own load. The effect blocks' signal routines are never run here.
#include "document/KestrixFilter.h"
#include "config/SettingsGlobals.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "document/ModifierCallback.h"
#include "engine/core/engine.h"
#include "engine/core/looper_gen1.h"
#include "engine/core/modifier.h"
#include "engine/gen2/engine2.h"
#include <cmath>
#include "config/ModelNumbers.h"

namespace
{
    constexpr float clipLevel = 0.99f;
    constexpr double powerFloor = 1.0e-14;   // -140 dB
    constexpr int firstGenerationLooperIds[] = { 112, 113 };

    // The firmware model's work buffers the callback uses, each block_length samples long:
    // the two inputs it hands to the model and the loopers' output.
    enum { leftInputBuffer = 0, rightInputBuffer = 1, looperOutputBuffer = 2 };
    float* workBuffer (int which)   { return engine_state.filter_buffers.block_buffers[which]; }
}

void KestrixFilter::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    suspendProcessing (true);

    const auto rate = (float) sampleRate;
    if (rate != storedSampleRate || samplesPerBlock != block_length)
    {
        // The model takes the rate and length with its oversampling (6, or 3 above 48000 Hz),
        // its filter buffers and every block's buffers; it refuses what it cannot run at.
        if (engine_set_rate_and_block (rate, samplesPerBlock) || (rate == sample_rate && samplesPerBlock == block_length))
            storedSampleRate = rate;
    }

    numInputChannels = juce::jlimit (1, 2, getTotalNumInputChannels());
    numOutputChannels = juce::jlimit (1, 2, getTotalNumOutputChannels());
    if (deviceManager != nullptr)
        if (auto* device = deviceManager->getCurrentAudioDevice())
            if (device->getActiveInputChannels().countNumberOfSetBits() < 2)
                numInputChannels = 1;

    averageBlockTime = 0.0;
    const double blockDurationMs = sample_rate > 0.0f ? (double) block_length * 1000.0 / (double) sample_rate : 0.0;
    inverseBlockDuration = blockDurationMs > 0.0 ? 1.0 / blockDurationMs : 0.0;

    keyboardState.reset();
    suspendProcessing (false);
}

void KestrixFilter::applyLevels (juce::AudioBuffer<float>& buffer, int channels, int n, float level, double multiplier)
{
    const auto gain = (float) (level * multiplier);
    if (gain == 1.0f)
        return;
    for (int c = 0; c < channels; ++c)
    {
        if (gain == 0.0f)
            buffer.clear (c, 0, n);
        else
            buffer.applyGain (c, 0, n, gain);
    }
}

void KestrixFilter::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Flush-to-zero belongs to the thread: the callback's may be any device's.
    juce::ScopedNoDenormals noDenormals;

    const auto clock = millisecondClock.load();
    const bool midiArrived = ! midiMessages.isEmpty();
    blockStartTime = clock();

    const int channels = buffer.getNumChannels();
    const int n = buffer.getNumSamples();
    // The model's buffers are as long as the prepared block: a device may deliver fewer samples
    // than that, and the model never gets more.
    const int m = juce::jmin (n, (int) block_length);
    const int inputs = juce::jmin (numInputChannels.load(), channels, 2);
    float* left = workBuffer (leftInputBuffer);
    float* right = workBuffer (rightInputBuffer);
    float* looperOut = workBuffer (looperOutputBuffer);

    if (m <= 0 || inputs <= 0 || left == nullptr || right == nullptr || looperOut == nullptr)
    {
        processedBlocks = processedBlocks.load() + 1;
        blockProcessed = true;
        return;
    }

    applyLevels (buffer, inputs, n, inputLevel.load(), inputGainMultiplier.load());

    std::copy_n (buffer.getReadPointer (0), m, left);
    if (inputs == 2)
        std::copy_n (buffer.getReadPointer (1), m, right);
    else
        std::copy_n (left, m, right);

    // A mono input shows on both meters; only a channel the device delivers can clip.
    for (int c = 0; c < 2; ++c)
    {
        inputMeters[c] = std::abs ((c == 0 ? left : right)[0]);
        if (c < inputs && inputMeters[c] > clipLevel)
            inputClip = true;
    }

    double power = 0.0;
    for (int i = 0; i < m; ++i)
        power += (double) left[i] * left[i] + (double) right[i] * right[i];
    smoothedPower = juce::jmax (powerFloor, 0.9 * smoothedPower + 0.1 * (power / m));
    const auto levelDb = (float) (10.0 * std::log10 (smoothedPower));
    inputLevelDb = levelDb;

    const bool secondGeneration = DefaultProfile.load() == secondGenerationModel;
    if (! secondGeneration)
        engine_apply_modifiers (levelDb);

    if (globalBypass.load() != 0.0f)
    {
        // Mirroring a device with the mute on, the editor stays silent.
        if (hardwareMode.load() && outputMute.load() != 0.0f)
        {
            std::fill_n (left, m, 0.0f);
            std::fill_n (right, m, 0.0f);
        }
        // Samples past the model's block have no model output: they stay silent.
        for (int c = 0; c < juce::jmin (channels, 2); ++c)
        {
            std::copy_n (c == 0 ? left : right, m, buffer.getWritePointer (c));
            if (n > m)
                buffer.clear (c, m, n - m);
        }
    }

    if (secondGeneration)
    {
        // The modifiers and the looper, skipped while the message thread holds the model.
        engine2_audio_block (levelDb, left, right, looperOut, m);
    }
    else
    {
        for (int id : firstGenerationLooperIds)
            if (fx_block* delay = block_find_by_id (id))
                looper_process (delay, looperOut);
    }

    const auto count = processedBlocks.load() + 1;
    processedBlocks = count;

    applyLevels (buffer, channels, n, outputLevel.load(), outputGainMultiplier.load());

    if (midiArrived)
        midiActivity = true;
    const int clearEvery = guiUpdateRate.load();
    if (clearEvery > 0 && count % clearEvery == 0)
    {
        midiActivity = false;
        secondActivity = false;
        inputClip = false;
        outputClip = false;
    }

    for (int c = 0; c < juce::jmin (channels, 2); ++c)
    {
        outputMeters[c] = std::abs (buffer.getSample (c, 0));
        if (outputMeters[c] > clipLevel)
            outputClip = true;
    }

    averageBlockTime += 0.2 * ((clock() - blockStartTime) - averageBlockTime);
    blockProcessed = true;
}

template <class Records>
bool KestrixFilter::passModifierNotification (const Records* records)
{
    // At most one notification per guiUpdateRate milliseconds of callback time.
    if ((double) guiUpdateRate.load() + lastNotificationTime >= blockStartTime)
        return false;
    lastNotificationTime = blockStartTime;
    if (auto* callback = ModifierCallback::getInstanceWithoutCreating())
        callback->setModifier (records);
    return true;
}

bool KestrixFilter::notifyModifierCallback (const modifier_row* rows)          { return passModifierNotification (rows); }
bool KestrixFilter::notifyModifierCallback (const modifier2_record* records)   { return passModifierNotification (records); }
