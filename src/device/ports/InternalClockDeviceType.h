#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class TimerThread;

/*  The device type through which a device manager opens the internal clock. Its one device,
    "Wyn Internal Clock", is offered only while the clock has been asked to run.              */
class InternalClockDeviceType : public juce::AudioIODeviceType
{
public:
    // The clock the type's devices drive; the program's is the TimerThread singleton.
    explicit InternalClockDeviceType (TimerThread& clockToUse);

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override   { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    // Whether the device manager's current device is one of this type's (i.e. the clock).
    static bool isClockDevice (juce::AudioIODevice* device);

private:
    TimerThread& clock;
};
