#include "AssetManager/AssetDBBankStandIns.h"
#include "AssetManager/AssetLibraryEnvironment.h"
#include "AssetManager/AssetUtilities.h"
#include "AssetManager/SysexCodec.h"

namespace AssetDBStandIn
{
    bool importBankSysEx (AssetDB& db, const uint8_t* image, int length)
    {
        if (image == nullptr)
            return false;

        const bool gen2 = length == SysexSize::bankGen2;
        if (! gen2 && (length < SysexSize::bankGen1 || SysexCodec::getSysexFormat (image, SysexSize::bankGen1) != SYX_BANK_GEN1))
            return false;

        // The slots take the numbers of the bank this database holds, whatever the image says.
        const int bankIndex = db.getBankIndex();

        auto& assets = db.getAssetList();
        const juce::ScopedLock sl (assets.getLock());

        for (int j = 0; j < SysexSize::presetsPerBank; ++j)
        {
            std::vector<uint8_t> preset;

            if (gen2)
            {
                preset.assign (image + j * SysexSize::presetGen2, image + (j + 1) * SysexSize::presetGen2);
            }
            else
            {
                // One first-generation preset message around the preset's 2,048 payload nibbles.
                preset.assign ((size_t) SysexSize::presetGen1, 0);
                std::copy (image, image + 6, preset.begin());
                preset[6] = 0;
                std::copy (image + 9 + j * 2048, image + 9 + (j + 1) * 2048, preset.begin() + 9);
                preset.back() = 0xF7;
            }

            SysexCodec::setDumpSlotNumber (bankIndex * SysexSize::presetsPerBank + j, preset.data(), (int) preset.size(), false);

            auto* record = assets[j];
            if (record == nullptr)
            {
                record = new AssetRecord();
                record->uid = j;
                assets.add (record);
            }
            record->setData (preset.data(), (int) preset.size(), true, false);
        }

        return true;
    }

    int storeSlotAsset (AssetDB& db, int from, int to, bool notify)
    {
        if (to < 0)
            to = from;

        auto* source = db.getAsset (from, ASSET_ANY);
        auto* target = db.getAsset (to, ASSET_ANY);
        if (source == nullptr || target == nullptr || source->getRawData() == nullptr)
            return -1;

        if (from != to)
            target->setData (source->getRawData(), source->getDataSize(), true, false);

        const juce::File folder (db.getLocationPath());
        if (! juce::File::isAbsolutePath (db.getLocationPath()) || ! folder.createDirectory())
            return -1;

        // The slot keeps the file it was read from; a slot without one gets its number's name.
        const auto number = db.getBankIndex() * SysexSize::presetsPerBank + to;
        auto file = juce::File::isAbsolutePath (target->path) ? juce::File (target->path) : juce::File();
        if (! file.isAChildOf (folder))
            file = folder.getChildFile (AssetUtilities::getInstance()->getPresetNumberText (number, false, false, nullptr) + ".syx");
        juce::TemporaryFile temp (file);

        const bool written = temp.getFile().replaceWithData (target->getRawData(), (size_t) target->getDataSize())
                             && temp.getFile().getSize() == (juce::int64) target->getDataSize()
                             && temp.overwriteTargetFileWithTemporary();
        if (! written)
            return -1;

        target->path = file.getFullPathName();
        target->fileName = file.getFileName();
        target->hasFile = true;

        if (notify)
            db.sendChangeMessage();
        return to;
    }

    std::vector<uint8_t> buildBankImage (const AssetDB& db, int bankIndex)
    {
        const bool gen2 = AssetLibraryEnvironment::getModelIndex() == 3;
        const int presetSize = gen2 ? SysexSize::presetGen2 : SysexSize::presetGen1;

        if (db.getNumAssets() < SysexSize::presetsPerBank)
            return {};

        std::vector<uint8_t> bank ((size_t) (gen2 ? SysexSize::bankGen2 : SysexSize::bankGen1), 0);

        for (int j = 0; j < SysexSize::presetsPerBank; ++j)
        {
            const auto* record = db.getAsset (j, ASSET_ANY);
            if (record == nullptr || record->getRawData() == nullptr || record->getDataSize() != presetSize)
                return {};

            std::vector<uint8_t> preset (record->getRawData(), record->getRawData() + presetSize);
            SysexCodec::setDumpSlotNumber (bankIndex * SysexSize::presetsPerBank + j, preset.data(), presetSize, false);

            if (gen2)
            {
                std::copy (preset.begin(), preset.end(), bank.begin() + j * presetSize);
            }
            else
            {
                if (j == 0)
                    std::copy (preset.begin(), preset.begin() + 5, bank.begin());
                std::copy (preset.begin() + 9, preset.begin() + 9 + 2048, bank.begin() + 9 + j * 2048);
            }
        }

        if (! gen2)
        {
            bank[5] = 0x04;
            bank[6] = (uint8_t) ((juce::jlimit (0, 2, bankIndex) + 2) & 0x7F);
            bank[7] = bank[8] = 0;
            bank.back() = 0xF7;
            SysexCodec::updateSysexChecksum (bank.data(), (int) bank.size());
        }

        return bank;
    }

    bool writeBankFile (AssetDB& db, const juce::String& path, int bankIndex)
    {
        const auto bank = buildBankImage (db, bankIndex);
        if (bank.empty() || ! juce::File::isAbsolutePath (path))
            return false;

        const juce::File target (path);
        if (! target.getParentDirectory().isDirectory())
            return false;

        juce::TemporaryFile temp (target);
        return temp.getFile().replaceWithData (bank.data(), bank.size())
               && temp.getFile().getSize() == (juce::int64) bank.size()
               && temp.overwriteTargetFileWithTemporary();
    }

    void markAssetSynced (AssetDB& db, int index, bool synced, bool notify)
    {
        auto* record = db.getAsset (index, ASSET_ANY);
        if (record == nullptr)
            return;

        record->stateFlags[presentFlag] = synced;
        record->isEdited = false;
        record->modified = false;

        if (synced && (db.getKind() == DB_DEVICE_BANK || db.getKind() == DB_DEVICE_CABS))
            db.clearUndoHistory();
        if (notify)
            db.sendChangeMessage();
    }
}
