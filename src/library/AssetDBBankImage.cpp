#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "library/BankImage.h"
#include "library/SysexCodec.h"
#include "config/FileWriting.h"
#include "platform/FolderScan.h"

//==============================================================================
bool AssetDB::loadBankImage (const uint8_t* image, int length)
{
    const int form = BankImage::formOf (image, length);
    if (form == SYX_UNKNOWN)
        return false;

    kind = DB_BANK_FILE;

    if (form == SYX_BANK_GEN2)
    {
        deviceModel = 3;
        secondGenBankImage.assign (image, image + SysexSize::bankGen2);
        bankIndex = juce::jlimit (0, 2, SysexCodec::getSysexNumber (image, SysexSize::bankGen2));
        return importBankSysEx (secondGenBankImage.data(), (int) secondGenBankImage.size());
    }

    deviceModel = 1;
    firstGenBankImage.assign (image, image + SysexSize::bankGen1);
    bankIndex = juce::jlimit (0, 2, SysexCodec::getSysexNumber (image, SysexSize::bankGen1));
    return importBankSysEx (firstGenBankImage.data(), (int) firstGenBankImage.size());
}

bool AssetDB::importBankSysEx (const uint8_t* image, int length)
{
    const auto dumps = BankImage::cut (image, length);
    if (dumps.empty())
        return false;

    const juce::File bankFile (juce::File::isAbsolutePath (bankFilePath) ? bankFilePath : juce::String());
    const bool haveFile = bankFile.existsAsFile();

    // Every record is built before the list changes, so the list is never seen half cut.
    std::vector<std::unique_ptr<AssetRecord>> cut;
    cut.reserve (dumps.size());

    for (int i = 0; i < (int) dumps.size(); ++i)
    {
        const auto& dump = dumps[(size_t) i];
        auto record = std::make_unique<AssetRecord>();
        record->type = ASSET_PRESET;

        if (haveFile)
        {
            record->createdTime = bankFile.getCreationTime();
            record->modifiedTime = bankFile.getLastModificationTime();
            record->fileName = bankFile.getFileName();
            record->path = bankFile.getFullPathName();
            record->fileTypeText = bankFile.getFileExtension() + " File";
        }

        record->isFolder = false;
        record->isBank = false;
        // The id the bank's slot has, so that reading a bank of B or C marks no slot as moved.
        record->uid = (kind == DB_DEVICE_CABS ? 0 : bankIndex * SysexSize::presetsPerBank) + i;
        record->hasFile = true;
        record->setData (dump.data(), (int) dump.size(), true, false);
        record->fileSize = (juce::int64) dump.size();
        cut.push_back (std::move (record));
    }

    {
        const juce::ScopedLock sl (assets.getLock());
        assets.clear();
        for (auto& record : cut)
            assets.add (record.release());
    }

    applySlotNumbers (true, true);
    return true;
}

const uint8_t* AssetDB::getBankImage() const noexcept
{
    const auto& kept = deviceModel == 3 ? secondGenBankImage : firstGenBankImage;
    return kept.empty() ? nullptr : kept.data();
}

//==============================================================================
int AssetDB::storeSlotAsset (int fromIndex, int toIndex, bool notify)
{
    if (toIndex == -1)
        toIndex = fromIndex;

    if (fromIndex == -1)
        return -1;

    auto* src = getAsset (fromIndex, ASSET_ANY);
    auto* dst = getAsset (toIndex, ASSET_ANY);
    auto* utilities = AssetUtilities::getInstance();

    if (src == nullptr || dst == nullptr || utilities == nullptr || src->getDataSize() == 0)
        return -1;

    // Held apart from src: when dst is src, setData must not read what it is replacing.
    const std::vector<uint8_t> image (src->getRawData(), src->getRawData() + src->getDataSize());

    // A processor bank's slot holds the preset stored in it: the edit buffer, which names no
    // slot, is never written over one.
    if (kind == DB_DEVICE_BANK && AssetUtilities::namesNoSlot (image.data(), (int) image.size()))
        return -1;

    if (dst != src)
        dst->setData (image.data(), (int) image.size(), true, false);

    const auto fileName = utilities->getPresetNumberText (toIndex + bankIndex * SysexSize::presetsPerBank,
                                                          false, false, nullptr) + ".syx";
    dst->fileName = fileName;

    bool written = false;

    if (juce::File::isAbsolutePath (locationPath))
    {
        const auto target = juce::File (locationPath).getChildFile (fileName);
        dst->path = target.getFullPathName();
        written = FileWriting::replaceWithBytes (target, image.data(), image.size());
    }

    if (notify)
        refresh (true);

    return written ? toIndex : -1;
}

int AssetDB::storeSlotAssetByUid (int fromUid, int toUid)
{
    const int from = indexOfUid (fromUid);
    const int to = indexOfUid (toUid);

    if (from < 0 || to < 0)
        return -1;

    return storeSlotAsset (from, to, true);
}

//==============================================================================
bool AssetDB::revert (int mode)
{
    if (mode == 0)
    {
        const auto* image = getBankImage();
        if (kind != DB_BANK_FILE || image == nullptr)
            return false;

        takeUndoSnapshot();
        return importBankSysEx (image, getBankImageSize());
    }

    if (mode != 1 && mode != 2)
        return false;

    if (undoStack.isEmpty())
        return false;

    undoIndex = 1;
    const bool changed = undo();

    if (mode == 2)
        clearUndoHistory();

    return changed;
}

AssetRecord* AssetDB::getAssetByUid (int uid) const
{
    return getAssetUnchecked (indexOfUid (uid), ASSET_ANY);
}

int AssetDB::getTypedIndex (int index, int type) const
{
    const juce::ScopedLock sl (assets.getLock());

    if (index < 0 || index >= assets.size())
        return -1;

    int count = -1;
    for (int i = 0; i <= index; ++i)
        if (type == ASSET_ANY || assets.getUnchecked (i)->type == type)
            ++count;

    return count;
}

//==============================================================================
// The device link's names for the same operations: a bank received or read whole becomes this
// database's image, and every slot is written back to its file.
bool AssetDB::setBankImage (const uint8_t* image, int size)
{
    return loadBankImage (image, size);
}

bool AssetDB::storeAllSlots()
{
    bool allWritten = true;
    for (int slot = 0; slot < getNumAssets(); ++slot)
        if (storeSlotAsset (slot, slot, false) < 0)
            allWritten = false;

    refresh (true);
    return allWritten;
}

int AssetDB::countSlotsOnDisk() const
{
    const juce::ScopedLock sl (assets.getLock());
    int count = 0;
    for (auto* record : assets)
    {
        if (record == nullptr || record->getDataSize() <= 0 || ! juce::File::isAbsolutePath (record->path))
            continue;
        const juce::File file (record->path);
        juce::MemoryBlock bytes;
        if (platform::readRegularFile (file, record->getDataSize(), bytes).wasRead()
            && bytes.matches (record->getRawData(), (size_t) record->getDataSize()))
            ++count;
    }
    return count;
}

//==============================================================================
bool AssetDB::isNeverReceived (const AssetRecord& record, int number)
{
    // By what the row holds alone: a stand-in copied or dragged over another row is marked
    // changed, and sent it would still empty the processor's slot. A preset of the user's that
    // is only named "(unknown)" holds other bytes and goes.
    auto* utilities = AssetUtilities::getInstance();
    return utilities != nullptr && utilities->isUnknownPlaceholder (record.getRawData(), record.getDataSize(), number);
}

std::vector<int> AssetDB::findNeverReceivedSlots() const
{
    std::vector<int> numbers;
    const int bank = juce::jlimit (0, 2, bankIndex);
    const juce::ScopedLock sl (assets.getLock());
    for (int i = 0; i < juce::jmin (assets.size(), SysexSize::presetsPerBank); ++i)
        if (const auto* record = assets.getUnchecked (i); record != nullptr && isNeverReceived (*record, bank * SysexSize::presetsPerBank + i))
            numbers.push_back (bank * SysexSize::presetsPerBank + i);
    return numbers;
}

juce::String AssetDB::describeNeverReceivedSlots (const juce::String& what, bool backup) const
{
    const auto numbers = findNeverReceivedSlots();
    if (numbers.empty())
        return {};
    const bool one = numbers.size() == 1;
    const bool cache = kind == DB_DEVICE_BANK;
    juce::String words = what + " holds " + juce::String ((int) numbers.size()) + (one ? " preset" : " presets")
                         + " never received from the processor (" + slotListText (numbers) + "): "
                         + (one ? "it is a placeholder" : "they are placeholders") + ", not "
                         + (one ? "a preset.\n" : "presets.\n");
    if (backup)
        words << "A backup of it would keep " << (one ? "that placeholder" : "those placeholders")
              << " instead of the processor's presets.\n"
              << (cache ? "Download the bank first, then save it to Backups." : "Download the bank first, or fill those slots with presets.")
              << "\nNothing was saved.";
    else
        words << "Sent, " << (one ? "it" : "they") << " would replace the processor's presets with empty ones.\n"
              << (cache ? "Download the bank first, then send it." : "Download the bank first, or fill those slots with presets.")
              << "\nNothing was sent.";
    return words;
}

juce::String AssetDB::slotListText (const std::vector<int>& numbers)
{
    auto* utilities = AssetUtilities::getInstance();
    auto text = [utilities] (int n) { return utilities != nullptr ? utilities->getPresetNumberText (n, false, true, nullptr)
                                                                  : juce::String (n); };
    juce::StringArray runs;
    for (size_t i = 0; i < numbers.size();)
    {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        runs.add (j == i ? text (numbers[i]) : text (numbers[i]) + "-" + text (numbers[j]));
        i = j + 1;
    }
    if (runs.size() < 2)
        return runs.joinIntoString ({});
    const auto last = runs[runs.size() - 1];
    runs.remove (runs.size() - 1);
    return runs.joinIntoString (", ") + " and " + last;
}
