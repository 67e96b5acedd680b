#pragma once

#include "config/iResourceManager.h"
#include <juce_audio_devices/juce_audio_devices.h>
#include <atomic>

/*  The internal clock: lets the processor document run without a sound card. Attached to a
    device manager, it becomes that manager's audio device and, on its own thread "Wyn Clock",
    pushes blocks of 2 in / 2 out channels of 512 samples at 48000 Hz through the manager's
    callbacks, waiting 10 ms between blocks.

    The framework keeps the device manager's own callback entry points private, so the clock
    reaches them the way a real device does: InternalClockDeviceType is registered with the
    manager, the manager opens its device and starts it with its callback, and the device hands
    that callback to this thread.                                                              */
class TimerThread : public juce::Thread,
                    public juce::AudioIODevice,
                    public iResourceManager
{
public:
    TimerThread();
    ~TimerThread() override;

    juce::String getResourceName() const override   { return "TimerThread"; }

    // Makes the clock the device manager's device and starts it.
    void startWithDeviceManager (juce::AudioDeviceManager* manager);

    // Whether the clock was asked to run (its device type offers its device only then, so a
    // device manager never picks the clock as its default device on its own).
    bool isArmed() const noexcept   { return armed.load(); }

    // Called by the clock's device when the device manager starts or stops it.
    void attachCallback (juce::AudioIODeviceCallback* callback);
    void detachCallback();

    // juce::AudioIODevice
    juce::StringArray getOutputChannelNames() override   { return channelNames; }
    juce::StringArray getInputChannelNames() override    { return channelNames; }
    juce::Array<double> getAvailableSampleRates() override   { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override      { return { bufferSize }; }
    int getDefaultBufferSize() override                      { return bufferSize; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override   { return {}; }
    void close() override;
    bool isOpen() override                                   { return isThreadRunning(); }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override                                { return isThreadRunning(); }
    juce::String getLastError() override                     { return {}; }
    int getCurrentBufferSizeSamples() override               { return bufferSize; }
    double getCurrentSampleRate() override                   { return sampleRate; }
    int getCurrentBitDepth() override                        { return bitDepth; }
    juce::BigInteger getActiveOutputChannels() const override   { return activeChannels(); }
    juce::BigInteger getActiveInputChannels() const override    { return activeChannels(); }
    int getOutputLatencyInSamples() override                 { return 0; }
    int getInputLatencyInSamples() override                  { return 0; }
    bool hasControlPanel() const override                    { return false; }

    static constexpr int bufferSize = 512;
    static constexpr int numChannels = 2;
    static constexpr int bitDepth = 24;
    static constexpr double sampleRate = 48000.0;
    static constexpr int waitBetweenBlocksMs = 10;

    static constexpr const char* deviceName = "Wyn Internal Clock";
    static constexpr const char* typeName = "Internal Clock";

    ORVO_DECLARE_SINGLETON (TimerThread)

private:
    void run() override;
    void stopThreadAndWait();

    // Both channels, 0 and 1.
    juce::BigInteger activeChannels() const;

    float inputData[numChannels][bufferSize] {};
    float outputData[numChannels][bufferSize] {};
    const float* inputs[numChannels];
    float* outputs[numChannels];
    const juce::StringArray channelNames { "clock left", "clock right" };

    juce::AudioDeviceManager* deviceManager = nullptr;
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<bool> armed { false };

    JUCE_DECLARE_NON_COPYABLE (TimerThread)
};
