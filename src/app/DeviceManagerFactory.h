#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/*  Makes the device manager the main window streams its processor document through, with the
    internal clock's device type registered on it. The streaming device manager of the device
    link (with its MIDI port extensions and its processor player) is made here once it is in
    the program: WynAudioFilterStreamingDeviceManager in place of the plain manager.          */
std::unique_ptr<juce::AudioDeviceManager> createStreamingDeviceManager();
