#include "library/AssetComparators.h"
#include "config/FailureList.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include <algorithm>
#include <map>

namespace
{
    AssetManager* installedLibrary = nullptr;

    juce::String describe (const AssetRecord& r)
    {
        return r.name.trimEnd().isNotEmpty() ? r.name.trimEnd() : r.fileName;
    }

    // A slot's former image as a new file of a folder database's folder, under a free name made
    // from its asset's name; read back before it counts.
    bool swapIntoFolder (const AssetRecord& slot, const std::vector<uint8_t>& image, const AssetDB& folderDB,
                         juce::StringArray& failures)
    {
        const juce::File folder (juce::File::isAbsolutePath (folderDB.getLocationPath()) ? folderDB.getLocationPath() : juce::String());
        const auto base = slot.name.trimEnd().isNotEmpty() ? slot.name.trimEnd()
                                                           : juce::File::createFileWithoutCheckingPath (slot.fileName).getFileNameWithoutExtension();
        if (folder != juce::File() && folder.isDirectory() && ! image.empty()
             && LibraryFiles::writeVerified (LibraryFiles::freeFile (folder, base, ".syx"), image.data(), image.size()))
            return true;

        failures.add ("\"" + describe (slot) + "\" could not be written to " + folder.getFullPathName()
                      + "; the swap of it was not made.");
        return false;
    }
}

AssetManager* AssetDB::getLibrary()
{
    return installedLibrary != nullptr ? installedLibrary : AssetManager::getInstance();
}

void AssetDB::setLibrary (AssetManager* manager)   { installedLibrary = manager; }

//==============================================================================
juce::Result AssetDB::copyAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order)
{
    return runTransfer (source, target, targetId, insert, true, false, order);
}

juce::Result AssetDB::moveAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order)
{
    return runTransfer (source, target, targetId, insert, false, false, order);
}

juce::Result AssetDB::swapAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order)
{
    return runTransfer (source, target, targetId, insert, false, true, order);
}

juce::Result AssetDB::runTransfer (iDBHost* source, iDBHost* target, int targetId, bool insert, bool copy, bool swap, int order)
{
    // Every file would make the removed folder anew, unseen by whoever removed it; a pending
    // cut stays pending for a paste elsewhere.
    if (isLocationGone())
        return juce::Result::fail (describeLocationGone());
    // A clipboard whose folder went with the workspace has nothing to give: that is said, not
    // taken for an empty paste.
    if (auto* from = resolveSource (source); from != nullptr && from->isLocationGone())
        return juce::Result::fail ("The folder " + juce::File (from->getLocationPath()).getFullPathName() + " that the paste takes its presets from is no longer there: nothing was pasted.");

    auto result = juce::Result::ok();

    if (hasFixedSlots())
        result = transferToSlots (source, target, targetId, insert, copy, swap, order);
    else if (kind == DB_FOLDER)
        result = transferToFolder (source, target, targetId, insert, copy, swap, order);

    // Any transfer ends a pending cut; the clipboard's copies go with it.
    if (auto* library = getLibrary())
    {
        if (library->getClipboardDBHost() != nullptr)
        {
            library->setClipboardSource (nullptr);
            if (auto clipboard = library->getClipboardDB (false))
                clipboard->emptyFolder();
        }
    }

    return result;
}

AssetDB* AssetDB::resolveSource (iDBHost* sourceHost)
{
    if (sourceHost != nullptr)
        return sourceHost->getDB();

    auto* library = getLibrary();
    auto clipboard = library != nullptr ? library->getClipboardDB (true) : nullptr;
    return clipboard.get();
}

std::vector<int> AssetDB::buildSelectionList (iDBHost* sourceHost, AssetDB& source, int order) const
{
    std::vector<int> ids;

    if (sourceHost != nullptr)
    {
        const auto indexes = sourceHost->getSelectedIndexes();
        for (int index : indexes)
            if (auto* record = source.getAsset (index, ASSET_ANY))
                ids.push_back (record->uid);
    }
    else
    {
        // The clipboard folder's records carry their place in its listing as their id.
        for (int i = 0; i < source.getNumAssets(); ++i)
            ids.push_back (i);
    }

    auto* library = getLibrary();
    const auto clipboard = library != nullptr ? library->getClipboardDB (false) : nullptr;

    if (order == 1 || order == 3)
    {
        AssetSlotComparator byNumber { source };
        std::stable_sort (ids.begin(), ids.end(), [&] (int a, int b) { return byNumber.compareElements (a, b) < 0; });
    }
    else if (order == 2 && clipboard != nullptr && clipboard.get() == &source)
    {
        // By date, and within one date by the order the Copy kept: the files' times are whole
        // seconds, and one second holds many files. A file it does not name (put there by hand)
        // comes after the others of its date.
        const auto copied = LibraryFiles::readCopyOrder (juce::File (source.getLocationPath()));
        std::map<juce::String, int> placeOfName;
        for (int i = copied.size(); --i >= 0;)
            placeOfName[copied[i]] = i;
        std::map<int, int> places;
        for (int id : ids)
        {
            const auto* r = source.getAssetByUid (id);
            const auto found = r != nullptr ? placeOfName.find (r->fileName) : placeOfName.end();
            places[id] = found != placeOfName.end() ? found->second : copied.size();
        }
        auto placeOf = [&places] (int id)   { return places[id]; };
        AssetDateComparator byDate { source };
        std::stable_sort (ids.begin(), ids.end(), [&] (int a, int b)
        {
            const int dates = byDate.compareElements (a, b);
            return dates != 0 ? dates < 0 : placeOf (a) < placeOf (b);
        });
    }

    return ids;
}

int AssetDB::getContainerFormat() const
{
    if (kind == DB_DEVICE_CABS)
        return deviceModel == 3 ? SYX_CAB_GEN2 : SYX_CAB_GEN1;

    return deviceModel == 3 ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1;
}

int AssetDB::getLastSlotIndex() const
{
    if (kind == DB_DEVICE_CABS)
        return AssetLibraryEnvironment::getModelIndex() == 3 ? AssetLibraryEnvironment::getNumUserCabs() - 1 : 9;

    return SysexSize::presetsPerBank - 1;
}

bool AssetDB::writeToLimbo (const AssetRecord& record, juce::StringArray& failures)
{
    auto* library = getLibrary();
    auto limbo = library != nullptr ? library->getLimboDB() : nullptr;

    if (limbo != nullptr && limbo->writeAssetFile (record.getRawData(), (int) record.getDataSize(), record.name.trimEnd(), true) >= 0)
        return true;

    failures.add ("\"" + describe (record) + "\" could not be written to the Limbo folder and was kept.");
    return false;
}

void AssetDB::finishTransfer (iDBHost* target, AssetDB& targetDB, AssetDB& sourceDB)
{
    targetDB.setLastChangeSource (dynamic_cast<juce::ChangeBroadcaster*> (target));
    targetDB.refresh (true);

    if (&sourceDB != &targetDB)
        sourceDB.refresh (true);
}

//==============================================================================
juce::Result AssetDB::transferToSlots (iDBHost* sourceHost, iDBHost* targetHost, int targetId, bool insert,
                                       bool copy, bool swap, int order)
{
    auto* targetPtr = targetHost != nullptr ? targetHost->getDB() : nullptr;
    auto* sourcePtr = resolveSource (sourceHost);
    if (targetPtr == nullptr || sourcePtr == nullptr)
        return juce::Result::ok();

    auto& target = *targetPtr;
    auto& source = *sourcePtr;
    const bool move = ! copy && ! swap;
    const bool same = &source == &target;
    auto ids = buildSelectionList (sourceHost, source, order);
    const int format = target.getContainerFormat();
    const int lastSlot = target.getLastSlotIndex();
    juce::StringArray failures;

    auto targetIndex = [&] { return targetId < 0 ? -1 : target.indexOfUid (targetId); };

    // A slot takes a copy of the image: an asset whose file no longer holds what the list shows
    // stays where it is, and the result says so.
    ids.erase (std::remove_if (ids.begin(), ids.end(), [&] (int id)
    {
        const auto* r = source.getAssetByUid (id);
        const auto readable = r != nullptr ? r->readImage() : juce::Result::ok();
        if (readable.failed())
            failures.add (readable.getErrorMessage() + " It was kept where it is.");
        return readable.failed();
    }), ids.end());

    if (insert && move && same)
    {
        // Reorder: the selection gathers, in order, just before the target record.
        for (int id : ids)
        {
            const int from = target.indexOfUid (id);
            const int t = targetIndex();
            const int p = t < 0 ? target.getNumAssets() : t;

            if (from < 0)
                continue;

            target.moveAsset (from, from < p ? p - 1 : juce::jmin (p, target.getNumAssets() - 1));
        }
    }
    else if (insert && (copy || (move && ! same)))
    {
        for (int id : ids)
        {
            auto* r = source.getAssetByUid (id);
            auto* last = target.getAsset (lastSlot, ASSET_ANY);
            if (r == nullptr || r->format != format || last == nullptr)
                continue;

            auto* n = new AssetRecord (*r);
            n->takeNewIdentity();   // a copy beside its original is another asset
            n->uid = last->uid;
            n->modified = true;
            n->isSelected = false;

            if (target.kind == DB_DEVICE_CABS)
            {
                n->fileName = move ? r->fileName
                                   : LibraryFiles::freeFile (juce::File (target.locationPath),
                                                             juce::File::createFileWithoutCheckingPath (r->fileName).getFileNameWithoutExtension(),
                                                             ".syx").getFileName();
            }

            target.insertAsset (n, targetIndex());

            // The record pushed past the last slot leaves only once it is safe in Limbo; if it
            // cannot be written the insert is taken back and the transfer stops here.
            if (auto* pushed = target.getAsset (lastSlot + 1, ASSET_ANY))
            {
                if (! writeToLimbo (*pushed, failures))
                {
                    target.getAssetList().removeObject (n, true);
                    break;
                }

                target.removeAsset (lastSlot + 1);
            }

            if (move)
                source.deleteAsset (source.indexOfUid (id));
        }
    }
    else if (! insert)
    {
        const int t = targetIndex();
        std::vector<int> targetIds;

        for (size_t n = 0; n < ids.size(); ++n)
        {
            if (order == 3)
            {
                auto* r = source.getAssetByUid (ids[n]);
                const int slot = r != nullptr ? ((r->number % 128) + 128) % 128 : -1;
                targetIds.push_back (slot < 0 ? -1 : slot + (target.kind == DB_DEVICE_BANK ? target.bankIndex * 128 : 0));
            }
            else
            {
                // Without a target record the list starts one place before the first slot.
                const int index = t + (int) n;
                auto* record = index >= 0 ? target.getAsset (index, ASSET_ANY) : nullptr;
                targetIds.push_back (record != nullptr ? record->uid : -1);
            }
        }

        if (copy)
        {
            for (size_t n = 0; n < ids.size(); ++n)
            {
                auto* r = source.getAssetByUid (ids[n]);
                auto* dst = targetIds[n] < 0 ? nullptr : target.getAssetByUid (targetIds[n]);
                if (r == nullptr || dst == nullptr || r->format != format || r == dst)
                    continue;

                if (target.kind == DB_DEVICE_CABS)
                    dst->fileName = r->fileName;

                const std::vector<uint8_t> image (r->getRawData(), r->getRawData() + r->getDataSize());
                dst->setData (image.data(), (int) image.size(), true, false);
            }
        }
        else
        {
            std::vector<int> qt, qs;
            std::vector<bool> done (ids.size(), false);

            for (size_t n = 0; n < ids.size(); ++n)
            {
                qt.push_back (targetIds[n] < 0 ? -1 : target.indexOfUid (targetIds[n]));
                qs.push_back (source.indexOfUid (ids[n]));
            }

            for (size_t n = 0; n < ids.size(); ++n)
            {
                auto* r = source.getAssetByUid (ids[n]);
                if (r == nullptr)
                    continue;

                if (targetIds[n] < 0)
                {
                    // No slot left for it: it is kept in Limbo, and stays where it is.
                    done[n] = writeToLimbo (*r, failures);
                }
                else if (same)
                {
                    auto& list = target.getAssetList();
                    const juce::ScopedLock sl (list.getLock());

                    if (std::find (qs.begin(), qs.end(), qt[n]) != qs.end() && qs[n] > qt[n])
                        list.swap (qs[n], qt[n]);
                    else
                        list.swap (target.indexOfUid (targetIds[n]), target.indexOfUid (ids[n]));

                    done[n] = true;
                }
                else if (auto* dst = target.getAssetByUid (targetIds[n]); dst != nullptr && r->format == format)
                {
                    const std::vector<uint8_t> former (dst->getRawData(), dst->getRawData() + dst->getDataSize());
                    const std::vector<uint8_t> incoming (r->getRawData(), r->getRawData() + r->getDataSize());

                    if (swap && ! source.hasFixedSlots())
                    {
                        // A folder's record stands for its file: the slot's former asset must be a
                        // file of that folder before the slot lets it go, and the folder's file
                        // leaves (to the trash) only once the slot holds its copy. A source that
                        // is neither a folder nor slots has no place to keep it: no swap.
                        if (source.kind != DB_FOLDER)
                        {
                            failures.add ("\"" + describe (*dst) + "\" has no place in " + source.getLocationPath()
                                          + "; the swap of it was not made.");
                            continue;
                        }
                        if (! swapIntoFolder (*dst, former, source, failures))
                            continue;

                        dst->setData (incoming.data(), (int) incoming.size(), true, false);
                        if (target.kind == DB_DEVICE_CABS)
                            dst->fileName = r->fileName;
                        if (! source.deleteAsset (source.indexOfUid (ids[n])))
                            failures.add ("\"" + r->fileName + "\" was swapped but could not be moved to the trash.");
                        done[n] = true;
                        continue;
                    }

                    dst->setData (incoming.data(), (int) incoming.size(), true, false);
                    r->setData (former.data(), (int) former.size(), true, false);

                    if (target.kind == DB_DEVICE_CABS)
                        std::swap (dst->fileName, r->fileName);

                    done[n] = true;
                }
            }

            if (move)
            {
                for (size_t n = 0; n < ids.size(); ++n)
                {
                    if (! done[n])
                        continue;   // not copied anywhere: the source keeps it

                    if (same)
                    {
                        if (targetIds[n] < 0)
                            continue;

                        const int displaced = target.indexOfUid (targetIds[n]);
                        if (displaced >= 0 && std::find (qt.begin(), qt.end(), displaced) == qt.end())
                            target.deleteAsset (displaced);
                    }
                    else
                    {
                        source.deleteAsset (source.indexOfUid (ids[n]));
                    }
                }
            }
        }
    }

    finishTransfer (targetHost, target, source);
    return resultOfFailures (failures);
}

//==============================================================================
bool AssetDB::deleteAsset (int index)
{
    switch (kind)
    {
        case DB_FOLDER:
        {
            auto* r = getAsset (index, ASSET_ANY);
            return r != nullptr && juce::File::isAbsolutePath (r->path)
                    && LibraryFiles::moveToTrash (juce::File (r->path)).wasOk();
        }

        case DB_BANK_FILE:
        case DB_DEVICE_BANK:  return clearBankSlot (index);
        case DB_DEVICE_CABS:  return clearCabSlot (index);
        default:              return false;
    }
}

bool AssetDB::blankSlot (int index, bool cab)
{
    auto* r = getAsset (index, ASSET_ANY);
    auto* utilities = AssetUtilities::getInstance();
    if (r == nullptr || utilities == nullptr)
        return false;

    // Only a form the library knows can be blanked; anything else keeps what it holds.
    const auto blank = utilities->createSysexImage (r->format, cab ? r->uid : index, "(EMPTY)");
    if (blank.empty())
        return false;

    r->setData (blank.data(), (int) blank.size(), true, false);
    return true;
}

bool AssetDB::clearBankSlot (int index)
{
    if (! blankSlot (index, false))
        return false;

    if (kind == DB_BANK_FILE)
    {
        auto* r = getAsset (index, ASSET_ANY);
        const juce::File bankFile (juce::File::isAbsolutePath (bankFilePath) ? bankFilePath : juce::String());

        r->type = ASSET_PRESET;
        r->createdTime = bankFile.getCreationTime();
        r->modifiedTime = bankFile.getLastModificationTime();
        r->fileName = bankFile.getFileName();
        r->fileSize = deviceModel == 3 ? SysexSize::presetGen2 : SysexSize::presetGen1;
        r->fileTypeText = bankFile.getFileExtension() + " File";
        r->path = bankFile.getFullPathName();
        r->isFolder = bankFile.isDirectory();
        r->isBank = false;
        r->hasFile = true;
    }

    return true;
}

bool AssetDB::clearCabSlot (int index)
{
    if (! blankSlot (index, true))
        return false;

    getAsset (index, ASSET_ANY)->fileName = "(EMPTY).syx";
    return true;
}
