#include "device/ports/TimerThread.h"
#include "device/ports/InternalClockDeviceType.h"
#include "platform/ThreadStop.h"

ORVO_IMPLEMENT_SINGLETON (TimerThread)

TimerThread::TimerThread()
    : juce::Thread ("Wyn Clock"),
      juce::AudioIODevice (deviceName, typeName)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        inputs[ch] = inputData[ch];
        outputs[ch] = outputData[ch];
    }
}

TimerThread::~TimerThread()
{
    close();
    clearSingletonInstance();
}

juce::BigInteger TimerThread::activeChannels() const
{
    juce::BigInteger channels;
    channels.setRange (0, numChannels, true);
    return channels;
}

void TimerThread::startWithDeviceManager (juce::AudioDeviceManager* manager)
{
    deviceManager = manager;
    if (manager == nullptr)
        return;

    armed = true;

    if (! InternalClockDeviceType::isClockDevice (manager->getCurrentAudioDevice()))
    {
        // Choosing the clock closes any real audio device; the manager then opens the clock's
        // device and starts it with its own callback, which announces the 48000 Hz, 512-sample
        // device to everything the manager streams. Errors of the set-up are not reported.
        manager->setCurrentAudioDeviceType (typeName, true);

        if (! InternalClockDeviceType::isClockDevice (manager->getCurrentAudioDevice()))
        {
            auto setup = manager->getAudioDeviceSetup();
            setup.outputDeviceName = deviceName;
            setup.inputDeviceName = deviceName;
            setup.useDefaultInputChannels = true;
            setup.useDefaultOutputChannels = true;
            manager->setAudioDeviceSetup (setup, true);
        }
    }

    // The clock was stopped while the manager kept its device: announce it again and run.
    if (! isThreadRunning())
        start (callback.load());
}

void TimerThread::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback == nullptr || isThreadRunning())
        return;

    callback = newCallback;
    newCallback->audioDeviceAboutToStart (this);
    startThread (juce::Thread::Priority::low);
}

void TimerThread::attachCallback (juce::AudioIODeviceCallback* newCallback)
{
    start (newCallback);
}

void TimerThread::detachCallback()
{
    stop();
    callback = nullptr;
}

void TimerThread::stopThreadAndWait()
{
    platform::stopThread (*this);
}

void TimerThread::stop()
{
    const bool wasRunning = isThreadRunning();
    stopThreadAndWait();

    if (wasRunning)
        if (auto* cb = callback.load())
            cb->audioDeviceStopped();
}

void TimerThread::close()
{
    stop();
    stopThreadAndWait();
}

void TimerThread::run()
{
    while (! threadShouldExit())
    {
        if (auto* cb = callback.load())
            cb->audioDeviceIOCallbackWithContext (inputs, numChannels, outputs, numChannels, bufferSize, {});

        wait (waitBetweenBlocksMs);
    }
}
