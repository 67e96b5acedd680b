#include "device/link/ProcessorSlotKeeper.h"
#include "device/link/iPresetManager.h"
#include "library/AssetManager.h"
#include "library/SysexCodec.h"
#include <juce_events/juce_events.h>
#include <vector>

bool ProcessorSlotKeeper::slotNowHolds (int slot, const uint8_t* dump, int size, Road road, bool notifyRow)
{
    if (dump == nullptr || size <= 0 || ! juce::isPositiveAndBelow (slot, 384))
        return false;

    auto* message = juce::MessageManager::getInstanceWithoutCreating();
    if (message == nullptr || ! message->isThisTheMessageThread())
    {
        std::vector<uint8_t> copy (dump, dump + size);
        juce::MessageManager::callAsync ([slot, copy, road, notifyRow]
        {
            slotNowHolds (slot, copy.data(), (int) copy.size(), road, notifyRow);
        });
        return true;
    }

    bool kept = false;
    auto* assets = AssetManager::getInstanceWithoutCreating();
    if (auto bank = assets != nullptr ? assets->getBankDB (slot / 128) : AssetDB::Ptr())
    {
        const int index = slot % 128;
        if (auto* record = bank->getAsset (index, ASSET_ANY))
        {
            // The row carries its own slot's number, whichever slot the bytes came from.
            std::vector<uint8_t> image (dump, dump + size);
            SysexCodec::setDumpSlotNumber (slot, image.data(), size, false);
            record->setData (image.data(), size, true, false);
            record->number = slot;
            kept = bank->storeSlotAsset (index, index, false) >= 0;
            bank->markAssetSynced (index, true, notifyRow);
        }
    }

    if (auto* presets = iPresetManager::getProgramInstance())
        presets->processorSlotChanged (slot, road == Road::editorStore || road == Road::editorFetch);
    return kept;
}
