#pragma once

#include <juce_events/juce_events.h>
#include <atomic>

class iKestrixMidiProtocol;

/*  The owner of one protocol object for one device and model: it constructs its protocol, opens
    it with itself, listens to its change messages, closes and deletes it. Everyone else reaches
    the processor through the current host's protocol. Each operation has a do-nothing default,
    so that a test can stand a small host of its own in front of a protocol.                    */
class iKestrixMidiProtocolHost : public juce::ChangeBroadcaster
{
public:
    ~iKestrixMidiProtocolHost() override = default;

    virtual int getDeviceId()                        { return -1; }
    virtual void setDeviceId (int id)                { juce::ignoreUnused (id); }
    virtual int getModel()                           { return -1; }
    virtual void setModel (int m)                    { juce::ignoreUnused (m); }
    virtual int getProtocolVersion()                 { return 0; }

    // The processor's own cabinet names. Only the second generation has any: by default a host
    // asks for nothing and knows no name.
    virtual void requestCabNames (int cabinet)       { juce::ignoreUnused (cabinet); }   // -1: all of them
    virtual juce::String getCabName (int cabinet)    { juce::ignoreUnused (cabinet); return {}; }
    virtual void detachProtocol()                    {}
    virtual void finishTransfer()                    {}
    // The protocol object this host owns; none by default.
    virtual iKestrixMidiProtocol* getProtocol()      { return nullptr; }

    // True while the host's cabinet-name requests are under way (the preset manager waits on it).
    virtual bool isRequestingCabNames()              { return false; }

    /*  While a hold is taken (bank sync's worker runs on the current host and its protocol from
        its own thread), the MIDI manager keeps the current host and does not replace it.       */
    static bool isReplacementHeld() noexcept         { return replacementHolds().load() > 0; }

    struct ScopedReplacementHold
    {
        ScopedReplacementHold()   { ++replacementHolds(); }
        ~ScopedReplacementHold()  { --replacementHolds(); }
        JUCE_DECLARE_NON_COPYABLE (ScopedReplacementHold)
    };

private:
    static std::atomic<int>& replacementHolds() noexcept
    {
        static std::atomic<int> holds { 0 };
        return holds;
    }
};
