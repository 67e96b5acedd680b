#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"

/*  The one factory of protocol hosts: the first-generation host for Basalt and Granite, the
    second-generation host for every other model (MidiManager::generationForModel).           */

#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/KestrixMidiProtocol2Host.h"

std::unique_ptr<iKestrixMidiProtocolHost> MidiManager::createDefaultHost (int generation)
{
    if (generation == 1)
        return std::make_unique<KestrixMidiProtocolHost>();
    return std::make_unique<KestrixMidiProtocol2Host>();
}
