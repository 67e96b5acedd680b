#pragma once

#include "support/GraniteDevicePeer.h"
#include "support/ProtocolTestSupport.h"
#include "device/protocol/KestrixMIDIProtocol.h"

using GraniteLink = ProtocolLink<KestrixMIDIProtocol, GraniteDevicePeer>;

// The first-generation settings for fast tests, on top of the shared ones.
struct GraniteSettingsScope : ProtocolSettingsScope
{
    GraniteSettingsScope()
    {
        DefaultProfile = 1;
        MIDIParamRefreshRate = 60;
        MIDIResponseTimeout = 0;
    }
    ~GraniteSettingsScope()   { MIDIParamRefreshRate = savedRate; MIDIResponseTimeout = savedTimeout; }

    int savedRate = MIDIParamRefreshRate, savedTimeout = MIDIResponseTimeout;
};
