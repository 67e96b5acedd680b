#include "library/AssetDB.h"
#include "library/AssetExportFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsManager.h"

namespace
{
    // The XOR over the payload's byte pairs of (first) | (second << 4): the first generation's sum.
    int nibblePairChecksum (const uint8_t* payload, int length) noexcept
    {
        int sum = 0;
        for (int i = 0; i + 1 < length; i += 2)
            sum ^= payload[i] | (payload[i + 1] << 4);
        return sum;
    }

}

juce::String AssetDB::describeBankSaveFailure (const juce::String& path) const
{
    const auto refusal = describeBankWriteRefusal();
    if (refusal.isNotEmpty())
        return refusal;
    return "Couldn't write to the specified file!\n" + path;
}

juce::String AssetDB::describeBankWriteRefusal() const
{
    const bool secondGeneration = DefaultProfile.load() == 3;
    const int presetSize = secondGeneration ? SysexSize::presetGen2 : SysexSize::presetGen1;
    const int presetFormat = secondGeneration ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
    const auto model = AssetUtilities::getModelName (DefaultProfile.load());

    // Only whole banks of this model's presets: a cabinet, an effect or the other generation's
    // preset would be cut or padded into a bank the processor refuses.
    const juce::ScopedLock sl (assets.getLock());
    if (assets.size() < SysexSize::presetsPerBank)
        return "The bank holds " + juce::String (assets.size()) + " presets, not 128.";
    for (int k = 0; k < SysexSize::presetsPerBank; ++k)
    {
        const auto* r = assets.getUnchecked (k);
        if (r->getDataSize() != presetSize
            || SysexCodec::getSysexFormat (r->getRawData(), r->getDataSize()) != presetFormat)
            return "Slot " + juce::String (k + 1) + " does not hold a " + model + " preset, so the bank cannot be written as a "
                   + model + " bank.";
    }
    return {};
}

std::vector<uint8_t> AssetDB::buildBankImage (int bank) const
{
    if (describeBankWriteRefusal().isNotEmpty())
        return {};

    const bool secondGeneration = DefaultProfile.load() == 3;
    const int presetSize = secondGeneration ? SysexSize::presetGen2 : SysexSize::presetGen1;
    bank = juce::jlimit (0, 2, bank);

    std::vector<uint8_t> buffer;
    const juce::ScopedLock sl (assets.getLock());
    if (secondGeneration)
    {
        buffer.assign ((size_t) SysexSize::bankGen2, 0);
        for (int k = 0; k < SysexSize::presetsPerBank; ++k)
        {
            const auto* r = assets.getUnchecked (k);
            auto* dump = buffer.data() + (size_t) k * (size_t) presetSize;
            std::copy (r->getRawData(), r->getRawData() + presetSize, dump);
            SysexCodec::setDumpSlotNumber (bank * SysexSize::presetsPerBank + k, dump, presetSize, false);
        }
        return buffer;
    }

    buffer.assign ((size_t) SysexSize::bankGen1, 0);
    const int id = sysexID.load();
    buffer[0] = 0xF0;
    buffer[1] = (uint8_t) ((id >> 16) & 0x7F);
    buffer[2] = (uint8_t) ((id >> 8) & 0x7F);
    buffer[3] = (uint8_t) (id & 0x7F);
    // A first-generation bank keeps its own model: a Basalt bank saved while Granite is
    // the model stays a Basalt bank.
    const bool ownModel = firstGenBankImage.size() > 4 && firstGenBankImage[4] < 2;
    buffer[4] = ownModel ? firstGenBankImage[4] : (uint8_t) DefaultProfile.load();
    buffer[5] = 0x04;
    buffer[6] = (uint8_t) (bank + 2);
    for (int k = 0; k < SysexSize::presetsPerBank; ++k)
    {
        const auto* src = assets.getUnchecked (k)->getRawData() + SysexSize::headerLength;
        std::copy (src, src + SysexSize::gen1PresetPayload,
                   buffer.begin() + SysexSize::headerLength + (size_t) k * SysexSize::gen1PresetPayload);
    }
    const int payloadLength = SysexSize::presetsPerBank * SysexSize::gen1PresetPayload;
    const int sum = nibblePairChecksum (buffer.data() + SysexSize::headerLength, payloadLength);
    const size_t end = (size_t) SysexSize::headerLength + (size_t) payloadLength;
    buffer[end] = (uint8_t) (sum & 0x0F);
    buffer[end + 1] = (uint8_t) ((sum >> 4) & 0x0F);
    buffer[end + 2] = 0xF7;
    return buffer;
}

bool AssetDB::writeBankImage (const juce::String& path, int bank) const
{
    if (! juce::File::isAbsolutePath (path))
        return false;
    const auto image = buildBankImage (bank);
    return ! image.empty() && AssetExportFiles::writeWhole (juce::File (path), image.data(), image.size());
}

bool AssetDB::writeBankFile (const juce::String& path, int bank, juce::Component* errorComponent)
{
    const bool secondGeneration = DefaultProfile.load() == 3;
    const int presetSize = secondGeneration ? SysexSize::presetGen2 : SysexSize::presetGen1;
    bank = juce::jlimit (0, 2, bank);

    auto fail = [this, errorComponent, &path]
    {
        if (errorComponent != nullptr)
            ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, saveErrorTitle, describeBankSaveFailure (path));
        return false;
    };

    if (! juce::File::isAbsolutePath (path) || describeBankWriteRefusal().isNotEmpty())
        return fail();

    // Saving the bank makes it this bank: the slots take the numbers the file gives them.
    applySlotNumbers (true, false);
    if (secondGeneration)
    {
        const juce::ScopedLock sl (assets.getLock());
        for (int k = 0; k < SysexSize::presetsPerBank; ++k)
        {
            auto* r = assets.getUnchecked (k);
            std::vector<uint8_t> image (r->getRawData(), r->getRawData() + presetSize);
            SysexCodec::setDumpSlotNumber (bank * SysexSize::presetsPerBank + k, image.data(), presetSize, false);
            r->setData (image.data(), presetSize, true, false);
        }
    }

    if (! writeBankImage (path, bank))
        return fail();
    return true;
}

juce::String AssetDB::saveBankAs (juce::Component* centreAround, const juce::String& suggestedPath,
                                  const BankQuestion& askBank)
{
    // The bank letter is part of the file: with no one to ask it, no file is asked for either.
    if (! askBank)
        return {};

    auto suggestion = suggestedPath;
    if (suggestion.isEmpty())
        suggestion = bankFilePath;
    if (suggestion.isEmpty())
    {
        const auto letterAndNumber = AssetUtilities::getInstance()->getPresetNumberText (-1, true, false, nullptr);
        suggestion = juce::File (OMXMLParserHelper::getInstance()->getLocationSubPath (ORVOEDIT_BANKS))
                         .getChildFile ("KESTRIX_BANK_" + letterAndNumber + ".syx").getFullPathName();
    }

    // Never suggest a file that exists, the bank's own file included.
    const juce::File suggested (suggestion);
    const auto initial = LibraryFiles::freeFile (suggested.getParentDirectory(),
                                                 suggested.getFileNameWithoutExtension(),
                                                 suggested.getFileExtension());

    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::saveFile;
    request.title = "Save Bank As Bank File...";
    request.initial = initial;
    request.pattern = "*.syx";
    request.recentFolders = SettingsManager::getInstance()->getRecentBankFiles();
    request.workspacePath = AssetLibraryEnvironment::getWorkspaceFolder().getFullPathName();
    const auto answer = ModalRunner::chooseFile (request);
    if (! answer.chosen || answer.file == juce::File())
        return {};

    applySlotNumbers (true, false);

    const int result = askBank (centreAround);

    // Once a file is chosen the bank is written whatever the letter question answered.
    const int bank = result >= 1 && result <= 3 ? result - 1 : bankIndex;
    if (! writeBankFile (answer.file.getFullPathName(), bank, nullptr))
    {
        // The slots stay unsaved; the user learns which file did not take them.
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, saveErrorTitle,
                                  describeBankSaveFailure (answer.file.getFullPathName()));
        return {};
    }
    return answer.file.getFullPathName();
}
