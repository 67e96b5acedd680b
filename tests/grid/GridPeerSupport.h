#pragma once

#include "document/KestrixFilterTestSupport.h"
#include "support/ProtocolTestSupport.h"

/*  What the grid's device tests put between the program and a device peer: the protocol host
    the MIDI manager asks for the current protocol, and the second generation's settings.    */
namespace grid_test
{
    struct PeerHost : iKestrixMidiProtocolHost
    {
        iKestrixMidiProtocol* protocol = nullptr;
        iKestrixMidiProtocol* getProtocol() override   { return protocol; }
    };

    struct QuartzSettings : ProtocolSettingsScope
    {
        QuartzSettings()   { DefaultProfile = 3; }
    };
}
