#include "AssetManager/AssetManager.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"

void AssetManager::cancelDeviceTransfers()
{
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        if (auto* host = midi->getCurrentHost())
            host->finishTransfer();
}
