#pragma once

#include "device/link/WynAudioFilterStreamingDeviceManager.h"

/*  Makes the device manager the main window streams its processor document through: the device
    link's manager with its MIDI port registry, and the internal clock's device type on it.   */
std::unique_ptr<WynAudioFilterStreamingDeviceManager> createStreamingDeviceManager();
