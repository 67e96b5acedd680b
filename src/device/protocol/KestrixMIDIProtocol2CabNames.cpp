#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"

void KestrixMIDIProtocol2::queryCabName (int index)
{
    if (index < 0 || index > 127)
        return;

    currentFunction = SYSEX_CABNAME;
    const juce::uint8 payload[] = { (juce::uint8) index };
    const auto message = KestrixSysexFrame2::buildSysExMessage (SYSEX_CABNAME, payload, 1);
    logOut (getFunctionName (SYSEX_CABNAME), "Cab = " + juce::String (index));
    sendMidiMessage (message);
}
