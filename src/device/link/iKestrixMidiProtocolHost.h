#pragma once

#include <juce_core/juce_core.h>

class iKestrixMidiProtocol;

/*  The owner of a protocol object: it constructs its protocol, opens it with itself, listens to
    its change messages, closes and deletes it. The protocol keeps the pointer and nothing more;
    the hosts' batch transfers and their registry are built on this base.                      */
class iKestrixMidiProtocolHost
{
public:
    virtual ~iKestrixMidiProtocolHost() = default;

    // The protocol object this host owns; none by default.
    virtual iKestrixMidiProtocol* getProtocol()   { return nullptr; }

    // The processor's own cabinet names. Only the second generation has any: by default a host
    // asks for nothing and knows no name.
    virtual void requestCabNames (int cabinet)         { juce::ignoreUnused (cabinet); }   // -1: all of them
    virtual juce::String getCabName (int cabinet)      { juce::ignoreUnused (cabinet); return {}; }
};
