#include "manager/AssetAudition.h"
#include "library/AssetDB.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"

void AssetAudition::play (iDBHost* host, bool altHeld)
{
    juce::ignoreUnused (altHeld);
    if (host == nullptr || host->getDB() == nullptr)
        return;
    const auto index = host->getFirstSelectedIndex();
    auto* record = index >= 0 ? host->getDB()->getAsset (index, ASSET_ANY) : nullptr;
    if (record == nullptr)
        return;

    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* current = midi != nullptr ? midi->getCurrentHost() : nullptr;
    if (current == nullptr || ! record->readImageOrWarn ("Audition") || record->getRawData() == nullptr)
        return;

    if (record->type == ASSET_PRESET)
        current->sendPresetToEditBuffer (record->getRawData(), record->getDataSize());
    else if (record->type == ASSET_CAB)
        current->auditionCab (record->getRawData(), record->getDataSize(), index, false, -1);
}
