#include "app/DeviceManagerFactory.h"
#include "device/ports/InternalClockDeviceType.h"
#include "device/ports/TimerThread.h"

namespace
{
    std::shared_ptr<iMidiBackend>& streamingMidiBackend()
    {
        static std::shared_ptr<iMidiBackend> backend;
        return backend;
    }
}

void setStreamingMidiBackend (std::shared_ptr<iMidiBackend> backend)
{
    streamingMidiBackend() = std::move (backend);
}

std::unique_ptr<WynAudioFilterStreamingDeviceManager> createStreamingDeviceManager()
{
    auto manager = std::make_unique<WynAudioFilterStreamingDeviceManager> (streamingMidiBackend());

    if (auto* clock = TimerThread::getInstance())
        manager->addAudioDeviceType (std::make_unique<InternalClockDeviceType> (*clock));

    return manager;
}
