#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/iKestrixMidiProtocol.h"

void MidiManager::cancelDeviceTransfers()
{
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* host = midi != nullptr ? midi->getCurrentHost() : nullptr;
    if (host == nullptr)
        return;

    host->finishTransfer();
    // A block no batch of the host owns (the editor's own store of a preset) stops as well.
    if (auto* protocol = host->getProtocol())
        if (protocol->isSendingSysEx())
            protocol->cancel();
}
