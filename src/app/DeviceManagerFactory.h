#pragma once

#include "device/ports/WynAudioFilterStreamingDeviceManager.h"

/*  Makes the device manager the main window streams its processor document through: the device
    link's manager with its MIDI port registry, and the internal clock's device type on it.   */
std::unique_ptr<WynAudioFilterStreamingDeviceManager> createStreamingDeviceManager();

// The MIDI backend the next device managers are made with; null (the start) means the system's
// ports. Lets a check run the whole window against in-process ports.
void setStreamingMidiBackend (std::shared_ptr<iMidiBackend> backend);
