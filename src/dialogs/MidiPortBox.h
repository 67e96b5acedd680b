#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WynAudioFilterStreamingDeviceManager;

/*  The port boxes of the MIDI and MERGE pages: one box lists the system's inputs or outputs and
    shows the port open under one device id. Ports are opened and closed only through the device
    manager's port registry, whose change message then refreshes every page.                  */
namespace MidiPortBox
{
    enum class Direction { input, output };

    constexpr int noneItemId = -1;
    inline const char* const noneText = "<< none >>";

    // Refills the box without notification: "<< none >>", a separator, every port of the system
    // (item id = position + 1). Selects the last port open under deviceId (else "<< none >>") and
    // disables the ports another device (a tag above 0) holds open.
    void refresh (juce::ComboBox& box, WynAudioFilterStreamingDeviceManager& manager, Direction direction, int deviceId);

    // Acts on the box's choice: opens the chosen port under deviceId and closes the one deviceId
    // held before, together with any port left open without a tag. "<< none >>" closes them all.
    // A box for untagged ports (deviceId 0) leaves exactly the chosen port open.
    void applyChoice (const juce::ComboBox& box, WynAudioFilterStreamingDeviceManager& manager, Direction direction, int deviceId);
}
