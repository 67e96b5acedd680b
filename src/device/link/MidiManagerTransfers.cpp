#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "device/protocol/iKestrixMidiProtocol.h"

void MidiManager::cancelDeviceTransfers()
{
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* host = midi != nullptr ? midi->getCurrentHost() : nullptr;
    if (host == nullptr)
        return;

    // The program's hosts wait for the answer to a preset that has gone whole, so the words
    // count what the processor took.
    if (auto* batchHost = dynamic_cast<KestrixMidiProtocolHost*> (host))
        batchHost->stopTransfer();
    else
        host->finishTransfer();
    // A block no batch of the host owns (the editor's own store of a preset) stops as well.
    if (auto* protocol = host->getProtocol())
        if (protocol->isSendingSysEx())
            protocol->cancel();
}
