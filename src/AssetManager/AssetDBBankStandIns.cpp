#include "AssetManager/AssetDBBankStandIns.h"
#include "AssetManager/AssetLibraryEnvironment.h"
#include "AssetManager/AssetUtilities.h"
#include "AssetManager/SysexCodec.h"

namespace AssetDBStandIn
{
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
}
