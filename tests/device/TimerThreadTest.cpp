#include "device/ports/InternalClockDeviceType.h"
#include "device/ports/TimerThread.h"
#include "support/HeldStep.h"
#include <gtest/gtest.h>

namespace
{
    struct CountingCallback : juce::AudioIODeviceCallback
    {
        std::atomic<int> blocks { 0 }, badBlocks { 0 };
        std::atomic<double> preparedRate { 0.0 };
        std::atomic<int> preparedSize { 0 }, stopped { 0 };
        juce::WaitableEvent threeBlocks;

        void audioDeviceIOCallbackWithContext (const float* const* ins, int numIns, float* const* outs, int numOuts,
                                               int numSamples, const juce::AudioIODeviceCallbackContext&) override
        {
            if (numIns != 2 || numOuts != 2 || numSamples != 512 || ins[1] == nullptr || outs[1] == nullptr)
                ++badBlocks;
            else
                juce::FloatVectorOperations::fill (outs[0], 0.5f, numSamples);

            if (++blocks == 3)
                threeBlocks.signal();
        }

        void audioDeviceAboutToStart (juce::AudioIODevice* device) override
        {
            preparedRate = device->getCurrentSampleRate();
            preparedSize = device->getCurrentBufferSizeSamples();
        }

        void audioDeviceStopped() override   { ++stopped; }
    };

    // Waits for an event, not for time: the clock's own pace decides how soon it comes.
    constexpr int generousTimeoutMs = 20000;
}

TEST (TimerThread, ReportsOneFormatWhateverIsAsked)
{
    TimerThread clock;
    EXPECT_EQ (clock.getName(), "Wyn Internal Clock");
    EXPECT_EQ (clock.getTypeName(), "Internal Clock");
    EXPECT_EQ (clock.getThreadName(), "Wyn Clock");
    EXPECT_EQ (clock.getAvailableSampleRates(), juce::Array<double> { 48000.0 });
    EXPECT_EQ (clock.getAvailableBufferSizes(), juce::Array<int> { 512 });
    EXPECT_EQ (clock.getCurrentBitDepth(), 24);
    EXPECT_EQ (clock.getOutputChannelNames(), juce::StringArray ({ "clock left", "clock right" }));
    // Both channels are active: bits 0 and 1.
    EXPECT_EQ (clock.getActiveOutputChannels().toInteger(), 3);
    EXPECT_EQ (clock.getActiveInputChannels().toInteger(), 3);
    EXPECT_FALSE (clock.isPlaying());
}

TEST (TimerThread, DrivesTheDeviceManagersCallbacksUntilStopped)
{
    TimerThread clock;
    CountingCallback callback;

    {
        juce::AudioDeviceManager manager;
        manager.addAudioDeviceType (std::make_unique<InternalClockDeviceType> (clock));
        manager.initialise (2, 2, nullptr, true);

        // Until asked to run, the clock is no device a manager could pick by itself.
        EXPECT_FALSE (InternalClockDeviceType::isClockDevice (manager.getCurrentAudioDevice()));

        manager.addAudioCallback (&callback);
        clock.startWithDeviceManager (&manager);

        EXPECT_TRUE (InternalClockDeviceType::isClockDevice (manager.getCurrentAudioDevice()));
        ASSERT_TRUE (callback.threeBlocks.wait (generousTimeoutMs));
        EXPECT_EQ (callback.badBlocks.load(), 0);
        EXPECT_EQ (callback.preparedRate.load(), 48000.0);
        EXPECT_EQ (callback.preparedSize.load(), 512);
        EXPECT_TRUE (clock.isPlaying());

        clock.stop();
        EXPECT_FALSE (clock.isPlaying());
        EXPECT_EQ (callback.stopped.load(), 1);
        const int afterStop = callback.blocks.load();

        // Started again on the same manager, it announces itself again and runs on.
        callback.threeBlocks.reset();
        callback.blocks = 0;
        clock.startWithDeviceManager (&manager);
        EXPECT_TRUE (clock.isPlaying());
        ASSERT_TRUE (callback.threeBlocks.wait (generousTimeoutMs));
        EXPECT_GE (afterStop, 3);

        manager.removeAudioCallback (&callback);
    }

    // The manager closed its device: the clock stopped with it.
    EXPECT_FALSE (clock.isPlaying());
}

// A block that takes its time when the clock is stopped (a busy machine, a slow callback): the
// stop waits for it, and no block starts after it. A stop with a bound killed the clock's thread
// in the callback and ended the program.
TEST (TimerThread, AStopWaitsForTheBlockUnderWayAndStartsNoOther)
{
    struct HeldCallback : CountingCallback
    {
        HeldStep held { 1500 };   // past the second the clock's stop once gave a block
        void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                               const juce::AudioIODeviceCallbackContext&) override
        {
            held.hold();
        }
    };

    TimerThread clock;
    HeldCallback callback;
    clock.start (&callback);
    ASSERT_TRUE (callback.held.waitUntilReached());

    clock.stop();
    EXPECT_FALSE (clock.isPlaying());
    EXPECT_TRUE (callback.held.sawStop.load());
    EXPECT_EQ (callback.held.steps(), 1);
    EXPECT_EQ (callback.stopped.load(), 1);
}
