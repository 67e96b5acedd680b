#pragma once

#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/iKestrixMidiProtocol.h"

/*  Whether a protocol still belongs to one of the MIDI manager's hosts. A component that keeps
    the protocol it listens to must ask this before unregistering: the MIDI manager deletes a
    host with its protocol when the model changes and when the device link shuts down, which
    can happen before the component goes.                                                     */
inline bool isLiveProtocol (const iKestrixMidiProtocol* protocol)
{
    if (protocol == nullptr)
        return false;
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        for (int i = 0; i < midi->getHostCount(); ++i)
            if (auto* host = midi->getHostAt (i); host != nullptr && host->getProtocol() == protocol)
                return true;
    return false;
}

// Stops listener listening to protocol and forgets it. Only a live protocol is touched, or the one
// a test's own protocol source stands in with (standIn): a protocol that its host took away is
// already gone.
inline void releaseListenedProtocol (iKestrixMidiProtocol*& protocol, juce::ChangeListener& listener,
                                     const iKestrixMidiProtocol* standIn)
{
    if (protocol == nullptr)
        return;
    if (isLiveProtocol (protocol) || (standIn != nullptr && standIn == protocol))
        protocol->removeChangeListener (&listener);
    protocol = nullptr;
}
