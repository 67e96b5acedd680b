#pragma once

#include "device/link/WynAudioFilterStreamingDeviceManager.h"

/*  Which ports a protocol binds: the first input and the first output, in the system's order,
    that the device manager has enabled for the protocol's device id ("" when none).         */
namespace ProtocolPortBinding
{
    inline juce::String firstInputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId)
    {
        for (auto& name : manager.getMidiInputNames())
            if (manager.isMidiInputEnabled (name) && manager.getMidiInputDeviceId (name) == deviceId)
                return name;
        return {};
    }

    inline juce::String firstOutputFor (WynAudioFilterStreamingDeviceManager& manager, int deviceId)
    {
        for (auto& name : manager.getMidiOutputNames())
            if (manager.isMidiOutputEnabled (name) && manager.getMidiOutputDeviceId (name) == deviceId)
                return name;
        return {};
    }
}
