#include "app/DeviceManagerFactory.h"
#include "app/InternalClockDeviceType.h"
#include "app/TimerThread.h"

std::unique_ptr<juce::AudioDeviceManager> createStreamingDeviceManager()
{
    auto manager = std::make_unique<juce::AudioDeviceManager>();

    if (auto* clock = TimerThread::getInstance())
        manager->addAudioDeviceType (std::make_unique<InternalClockDeviceType> (*clock));

    return manager;
}
