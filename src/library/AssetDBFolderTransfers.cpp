#include "library/AssetDB.h"
#include "library/LibraryFiles.h"

namespace
{
    // The folder a location stands for: a bank file's location is the folder that holds it.
    juce::File folderOf (const juce::String& location)
    {
        if (! juce::File::isAbsolutePath (location))
            return {};

        const juce::File f (location);
        return f.existsAsFile() ? f.getParentDirectory() : f;
    }

    juce::File fileOf (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    juce::String extensionOf (const AssetRecord& r)
    {
        return r.isFolder ? juce::String() : juce::File::createFileWithoutCheckingPath (r.fileName).getFileExtension();
    }

    juce::String baseNameOf (const AssetRecord& r)
    {
        return r.isFolder ? r.fileName : juce::File::createFileWithoutCheckingPath (r.fileName).getFileNameWithoutExtension();
    }

    // A file or folder copied under a free name of the destination folder, read back.
    bool copyInto (const AssetRecord& r, const juce::File& folder, juce::StringArray& failures)
    {
        const auto from = fileOf (r.path);
        const auto to = LibraryFiles::freeFile (folder, baseNameOf (r), extensionOf (r));

        if (from.exists() && LibraryFiles::copyVerified (from, to))
            return true;

        failures.add ("\"" + r.fileName + "\" could not be copied to " + folder.getFullPathName() + " and was kept.");
        return false;
    }
}

//==============================================================================
juce::Result AssetDB::transferToFolder (iDBHost* sourceHost, iDBHost* targetHost, int targetId, bool insert,
                                        bool copy, bool swap, int order)
{
    auto* targetPtr = targetHost != nullptr ? targetHost->getDB() : nullptr;
    auto* sourcePtr = resolveSource (sourceHost);
    if (targetPtr == nullptr || sourcePtr == nullptr)
        return juce::Result::ok();

    auto& target = *targetPtr;
    auto& source = *sourcePtr;
    // A slot container's records (a bank file's, the processor's caches') stand for slots, not
    // files of a folder: their images are written out, a swap gives the slot the folder's asset,
    // and nothing is ever copied into a bank's or the processor's cache folder.
    const bool sourceIsSlots = sourceHost != nullptr && source.hasFixedSlots();
    const bool move = ! copy && ! swap;
    const bool same = &source == &target;
    const auto ids = buildSelectionList (sourceHost, source, order);
    const int t = targetId < 0 ? -1 : target.indexOfUid (targetId);
    auto* targetRecord = target.getAsset (t, ASSET_ANY);
    const bool ontoSubFolder = targetRecord != nullptr && targetRecord->type == ASSET_FOLDER;
    juce::StringArray failures;

    // Within one folder only a move into a sub-folder's row, and no swap, moves anything.
    const bool proceed = ! (move && insert && same && ! (target.kind == DB_FOLDER && ontoSubFolder))
                          && ! (swap && same);

    if (proceed)
    {
        std::vector<int> swapTargets;
        for (size_t n = 0; n < ids.size(); ++n)
        {
            auto* record = t >= 0 ? target.getAsset (t + (int) n, ASSET_ANY) : nullptr;
            swapTargets.push_back (record != nullptr ? record->uid : -1);
        }

        const auto destination = (ontoSubFolder && ! swap && fileOf (targetRecord->path) != juce::File())
                                     ? fileOf (targetRecord->path) : folderOf (target.locationPath);
        const auto sourceFolder = folderOf (source.locationPath);

        for (size_t n = 0; n < ids.size(); ++n)
        {
            auto* r = source.getAssetByUid (ids[n]);
            if (r == nullptr || destination == juce::File())
                continue;

            const int swapId = swapTargets[n];
            auto* swapTarget = (swap && ! insert && swapId >= 0) ? target.getAssetByUid (swapId) : nullptr;

            // A slot takes only its container's form: an asset it cannot hold is not swapped.
            if (swapTarget != nullptr && sourceIsSlots && swapTarget->format != source.getContainerFormat())
            {
                failures.add ("\"" + swapTarget->fileName + "\" cannot go into a slot of " + source.getLocationPath()
                              + "; the swap of it was not made.");
                continue;
            }

            // A slot takes the swap target's image: one its file no longer holds is not swapped,
            // and nothing of the pair moves.
            if (swapTarget != nullptr && sourceIsSlots)
                if (const auto readable = swapTarget->readImage(); readable.failed())
                {
                    failures.add (readable.getErrorMessage() + " It was not swapped.");
                    continue;
                }

            // 1. A copy in the destination.
            bool placed = false;
            bool skipped = false;

            if (sourceIsSlots)
            {
                // The slot's image as the library holds it (its cache file may be older).
                const auto file = LibraryFiles::freeFile (destination, r->name.trimEnd(), ".syx");
                placed = r->getDataSize() > 0 && LibraryFiles::writeVerified (file, r->getRawData(), (size_t) r->getDataSize());
                if (! placed)
                    failures.add ("\"" + r->name.trimEnd() + "\" could not be written to " + destination.getFullPathName() + " and was kept.");
            }
            else if (fileOf (r->path) == destination)
            {
                skipped = true;   // already there
            }
            else if (r->isFolder && fileOf (r->path) != juce::File() && LibraryFiles::isSameOrInside (fileOf (r->path), destination))
            {
                skipped = true;
                failures.add ("The folder \"" + r->fileName + "\" cannot go into itself and was left in place.");
            }
            else
            {
                placed = copyInto (*r, destination, failures);
            }

            if (swapTarget != nullptr)
            {
                // 2. The swap target's copy in the source; each side goes only once the other
                //    side's copy holds it.
                bool swapCopied = false;

                if (sourceIsSlots)
                {
                    if (placed && swapTarget->getRawData() != nullptr)
                    {
                        const std::vector<uint8_t> image (swapTarget->getRawData(), swapTarget->getRawData() + swapTarget->getDataSize());
                        swapCopied = r->setData (image.data(), (int) image.size(), true, false);
                    }
                }
                else if (placed && sourceFolder != juce::File() && (source.kind == DB_FOLDER || source.kind == DB_PACKAGE))
                {
                    swapCopied = copyInto (*swapTarget, sourceFolder, failures);
                    if (swapCopied && ! source.deleteAsset (source.indexOfUid (ids[n])))
                        failures.add ("\"" + r->fileName + "\" could not be moved to the trash.");
                }

                // 3. The swap target leaves the target folder.
                if (swapCopied && ! target.deleteAsset (target.indexOfUid (swapId)))
                    failures.add ("\"" + swapTarget->fileName + "\" could not be moved to the trash.");
            }
            else if (move && placed && ! skipped)
            {
                if (! source.deleteAsset (source.indexOfUid (ids[n])))
                    failures.add ("\"" + r->fileName + "\" was copied but could not be removed from its place.");
            }
        }
    }

    finishTransfer (targetHost, target, source);
    return failures.isEmpty() ? juce::Result::ok() : juce::Result::fail (failures.joinIntoString ("\n"));
}

//==============================================================================
int AssetDB::writeAssetFile (const void* image, int size, const juce::String& nameOrPath, bool bareName)
{
    const auto folder = folderOf (locationPath);
    if (folder == juce::File() || image == nullptr || size < 1)
        return -1;

    juce::String base, extension;

    if (bareName)
    {
        base = nameOrPath.trimEnd();
        extension = ".syx";
    }
    else
    {
        const auto file = juce::File::createFileWithoutCheckingPath (nameOrPath);
        base = file.getFileNameWithoutExtension();
        extension = file.getFileExtension();
    }

    const auto file = LibraryFiles::freeFile (folder, base, extension);
    if (! LibraryFiles::writeVerified (file, image, (size_t) size))
        return -1;

    lastWrittenFile = file;
    refresh (true);

    const juce::ScopedLock sl (assets.getLock());
    for (int i = 0; i < assets.size(); ++i)
        if (juce::File (assets.getUnchecked (i)->path) == file)
            return i;

    return 0;
}
