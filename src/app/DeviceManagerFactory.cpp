#include "app/DeviceManagerFactory.h"
#include "app/InternalClockDeviceType.h"
#include "app/TimerThread.h"

std::unique_ptr<WynAudioFilterStreamingDeviceManager> createStreamingDeviceManager()
{
    auto manager = std::make_unique<WynAudioFilterStreamingDeviceManager>();

    if (auto* clock = TimerThread::getInstance())
        manager->addAudioDeviceType (std::make_unique<InternalClockDeviceType> (*clock));

    return manager;
}
