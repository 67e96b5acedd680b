#include "document/KestrixFilterTestSupport.h"
#include "app/DeviceManagerFactory.h"
#include "device/ports/TimerThread.h"
#include "document/ModifierCallback.h"
#include "engine/core/engine.h"
#include "engine/core/modifier.h"
#include <cmath>

namespace
{
    double fakeNow = 0.0;
    double fakeClock()   { return fakeNow; }

    // A prepared document at 48000 Hz with 512-sample blocks, first generation unless asked.
    struct Prepared
    {
        explicit Prepared (int model = 1, int inputs = 2)
        {
            DefaultProfile = model;
            document.setPlayConfigDetails (inputs, 2, 48000.0, 512);
            document.prepareToPlay (48000.0, 512);
        }

        // Runs one block of n samples whose channels all hold `value`, and returns it.
        juce::AudioBuffer<float> run (int n, float value, int channels = 2)
        {
            juce::AudioBuffer<float> buffer (channels, n);
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, n);
            juce::MidiBuffer midi;
            document.processBlock (buffer, midi);
            return buffer;
        }

        DocumentGlobalsScope globals;
        KestrixFilter document;
    };

    float* inputBuffer (int which)   { return engine_state.filter_buffers.block_buffers[which]; }
}

TEST (KestrixFilterAudio, OutputRoutingFollowsBypassMuteAndLevels)
{
    struct Case
    {
        const char* name;
        int samples;
        float inputLevel, outputLevel, bypass, mute;
        bool hardware;
        float expected;   // every output sample, for an input of 0.8
    };
    const Case cases[] = {
        { "the constructed document is silent", 512, 0.5f, 0.5f, 1.0f, 1.0f, true, 0.0f },
        { "bypass off: the level-scaled input", 512, 0.5f, 0.5f, 0.0f, 1.0f, true, 0.8f * 0.5f * 0.5f },
        { "unmuted: the model's input buffers", 512, 1.0f, 0.25f, 1.0f, 0.0f, true, 0.8f * 0.25f },
        { "not mirroring a device: never muted", 512, 1.0f, 1.0f, 1.0f, 1.0f, false, 0.8f },
        { "a short block", 100, 0.5f, 1.0f, 0.0f, 1.0f, true, 0.4f },
        { "a single sample", 1, 1.0f, 1.0f, 0.0f, 0.0f, true, 0.8f },
        { "input level 0 clears the input", 512, 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Prepared p;
        p.document.setHardwareMode (c.hardware);
        p.document.setParameter (1000, c.inputLevel);
        p.document.setParameter (1001, c.outputLevel);
        p.document.setParameter (1003, c.bypass);
        p.document.setParameter (1004, c.mute);

        const auto out = p.run (c.samples, 0.8f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.samples; ++i)
                ASSERT_FLOAT_EQ (out.getSample (ch, i), c.expected) << "channel " << ch << " sample " << i;
        EXPECT_EQ (p.document.getProcessedBlockCount(), 1);
        EXPECT_TRUE (p.document.hasProcessedBlock());
    }
}

TEST (KestrixFilterAudio, BlocksLongerThanPreparedStayWithinTheModelsBuffers)
{
    Prepared p;
    p.document.setParameter (1000, 0.5f);
    p.document.setParameter (1001, 1.0f);
    p.document.setParameter (1003, 0.0f);
    auto out = p.run (600, 0.5f);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.25f);
    EXPECT_FLOAT_EQ (out.getSample (1, 599), 0.25f);   // the level reaches every delivered sample

    p.document.setParameter (1003, 1.0f);              // muted: nothing past the block leaks through
    out = p.run (600, 0.5f);
    EXPECT_FLOAT_EQ (out.getSample (0, 511), 0.0f);
    EXPECT_FLOAT_EQ (out.getSample (1, 599), 0.0f);
}

TEST (KestrixFilterAudio, AMonoInputFeedsBothModelInputs)
{
    Prepared p (1, 1);
    EXPECT_EQ (p.document.getNumDocumentInputChannels(), 1);
    p.document.setParameter (1000, 1.0f);
    p.document.setParameter (1004, 0.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    buffer.setSample (0, 0, 0.3f);
    buffer.setSample (1, 0, 0.9f);   // not an input: ignored
    juce::MidiBuffer midi;
    p.document.processBlock (buffer, midi);

    EXPECT_FLOAT_EQ (inputBuffer (0)[0], 0.3f);
    EXPECT_FLOAT_EQ (inputBuffer (1)[0], 0.3f);
    ControlStripStatus status;
    p.document.getStatus (status);
    EXPECT_DOUBLE_EQ (status.inputLevels[0], 0.3f);
    EXPECT_DOUBLE_EQ (status.inputLevels[1], 0.3f);
}

TEST (KestrixFilterAudio, ClipFlagsHoldUntilThePeriodicClear)
{
    Prepared p;
    guiUpdateRate = 4;
    p.document.setParameter (1000, 1.0f);
    p.document.setParameter (1001, 1.0f);
    p.document.setParameter (1003, 0.0f);
    p.document.setHardwareMode (false);   // the status shows the document's own flags

    ControlStripStatus status;
    p.run (512, 0.995f);                  // block 1
    p.document.getStatus (status);
    EXPECT_TRUE (status.inputClip);
    EXPECT_TRUE (status.outputClip);

    p.run (512, 0.1f);                    // blocks 2, 3: still set
    p.run (512, 0.1f);
    p.document.getStatus (status);
    EXPECT_TRUE (status.inputClip);

    p.run (512, 0.1f);                    // block 4 clears
    p.document.getStatus (status);
    EXPECT_FALSE (status.inputClip);
    EXPECT_FALSE (status.outputClip);
    EXPECT_FALSE (status.globalBypass);
    EXPECT_EQ (status.lastController, -1);
}

TEST (KestrixFilterAudio, SilenceDrivesTheInputLevelToItsFloor)
{
    Prepared p;
    for (int i = 0; i < 400; ++i)
        p.run (512, 0.0f);
    EXPECT_FLOAT_EQ (p.document.getInputLevelDb(), -140.0f);

    p.document.setParameter (1000, 1.0f);
    p.run (512, 1.0f);
    EXPECT_GT (p.document.getInputLevelDb(), -140.0f);
}

TEST (KestrixFilterAudio, TheSampleRateChoosesTheOversampling)
{
    for (const auto& [rate, factor] : std::vector<std::pair<double, int>> { { 48000.0, 6 }, { 96000.0, 3 }, { 44100.0, 6 } })
    {
        Prepared p;
        p.document.prepareToPlay (rate, 256);
        EXPECT_EQ (oversampling_factor, factor) << rate;
        EXPECT_EQ (block_length, 256);
        EXPECT_FLOAT_EQ (sample_rate, (float) rate);
        p.run (256, 0.1f);
    }
}

TEST (KestrixFilterAudio, ModifierNotificationsAreRateLimited)
{
    DocumentGlobalsScope globals;
    guiUpdateRate = 50;
    KestrixFilter document;
    document.setClock (fakeClock);
    document.prepareToPlay (48000.0, 512);

    int passed = 0;
    for (fakeNow = 1000.0; fakeNow < 1500.0; fakeNow += 10.0)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        document.processBlock (buffer, midi);   // takes the block start time from the clock
        passed += document.notifyModifierCallback (modifier_rows()) ? 1 : 0;
        passed += document.notifyModifierCallback (modifier_rows()) ? 1 : 0;
    }
    // 500 ms of callbacks, one notification per 60 ms at most (more than 50 ms apart).
    EXPECT_EQ (passed, 9);
    EXPECT_EQ (ModifierCallback::getInstanceWithoutCreating()->getFirstGenerationModifier(), modifier_rows());
}

TEST (KestrixFilterAudio, TheInternalClockDrivesTheCallbackAndTheModifiers)
{
    DocumentGlobalsScope globals;
    DefaultProfile = 1;
    KestrixFilter document;
    document.setPlayConfigDetails (2, 2, 44100.0, 512);

    auto deviceManager = createStreamingDeviceManager();
    deviceManager->setFilter (&document);
    document.setDeviceManager (deviceManager.get());
    deviceManager->initialise (2, 2, nullptr, false);

    const int row = modifier_assign (140, 201);
    ASSERT_GE (row, 0);
    modifier_set_param (row, 0, MODE_SET, 1.0f);   // LFO 1A

    auto* clock = TimerThread::getInstance();
    clock->startWithDeviceManager (deviceManager.get());

    auto waitForBlocks = [&] (juce::int64 count)
    {
        // Bounded far above any real delay (an instrumented build on two loaded cores).
        const auto due = juce::Time::getMillisecondCounter() + 120000;
        while (document.getProcessedBlockCount() < count && juce::Time::getMillisecondCounter() < due)
            juce::Thread::sleep (10);
        return document.getProcessedBlockCount() >= count;
    };
    ASSERT_TRUE (waitForBlocks (5));
    EXPECT_FLOAT_EQ (sample_rate, 48000.0f);   // the clock's device prepared the model
    EXPECT_EQ (block_length, 512);
    const float early = modifier_rows()[row].smoothed;
    ASSERT_TRUE (waitForBlocks (document.getProcessedBlockCount() + 20));
    EXPECT_NE (modifier_rows()[row].smoothed, early);

    clock->stop();
    deviceManager->setFilter (nullptr);
    modifier_set_param (row, 0, MODE_SET, 0.0f);
    deviceManager.reset();
}
