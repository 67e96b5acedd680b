#include "library/AssetDB.h"
#include "library/LibraryFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetUtilities.h"
#include "library/SysexCodec.h"
#include "config/FileWriting.h"
#include "config/XmlReader.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/ReadRefusal.h"
#include <cstring>
#include <map>
#include <set>

namespace
{
    bool readWhole (const juce::File& file, juce::MemoryBlock& data)
    {
        return LibraryFiles::readAssetFile (file, data);
    }

    juce::String strayNameText (const AssetFolderListing::Entry& entry, const juce::File& folder)
    {
        return "The name of the file \"" + entry.filename + "\" in " + folder.getFullPathName()
                + " is not valid UTF-8, so the file cannot be opened here. Rename it in the system's file browser to use it.";
    }

    // What a file listed under an asset's extension is when the bounded read refused it: a pipe
    // or a device (never opened in a way that could wait) or a file longer than any such asset.
    // Empty when it was read, or could not be (gone, unreadable: said when it is used).
    juce::String refusedWords (const platform::BoundedRead& read, const juce::File& file, const juce::String& kind,
                               std::int64_t bound)
    {
        if (read.outcome == platform::BoundedRead::notRegular || read.outcome == platform::BoundedRead::tooLarge)
            return platform::refusedReadClause (read, file, kind, bound);
        return {};
    }

    // The same, in the few words a preset's name carries where the editor shows it.
    juce::String strayNameProblem()
    {
        return "its file's name is not valid UTF-8: rename the file to use it";
    }

    struct SortByNumber
    {
        static int compareElements (const AssetRecord* a, const AssetRecord* b) noexcept
        {
            return AssetDB::compareElements (a, b);
        }
    };
}

//==============================================================================
void AssetDB::buildSlotAssets (AssetFolderListing* listing, int bank)
{
    if (listing == nullptr)
        return;

    if (listing->isStillLoading())
    {
        startTimer (0, 1000);
        return;
    }

    stopTimer (0);

    const bool secondGen = AssetLibraryEnvironment::getModelIndex() == 3;
    const bool cabs = kind == DB_DEVICE_CABS;
    const int count = cabs ? (secondGen ? AssetLibraryEnvironment::getNumUserCabs() : 10)
                           : SysexSize::presetsPerBank;
    deviceModel = secondGen ? 3 : 1;

    assets.clear();

    const auto folder = listing->getDirectory();
    std::vector<std::unique_ptr<AssetRecord>> found;
    // Files of a preset bank that hold a dump naming no slot (the processor's edit buffer,
    // written over a slot's file by an earlier version): never a slot's preset.
    juce::StringArray slotless;

    for (int j = 0; j < listing->getNumFiles(); ++j)
    {
        AssetFolderListing::Entry entry;
        if (! listing->getFileInfo (j, entry))
            continue;

        const juce::File file = folder.getChildFile (entry.filename);

        if (entry.isDirectory || file.getFileExtension() != ".syx" || entry.filename.startsWithChar ('.'))
            continue;

        juce::MemoryBlock data;
        if (! readWhole (file, data))
            continue;

        const auto* bytes = static_cast<const uint8_t*> (data.getData());
        const int size = (int) data.getSize();
        const auto type = SysexCodec::getAssetType (bytes, size);
        const auto format = SysexCodec::getSysexFormat (bytes, size);

        if (! cabs && AssetUtilities::namesNoSlot (bytes, size))
        {
            slotless.add (entry.filename);
            continue;
        }

        if (type != (cabs ? ASSET_CAB : ASSET_PRESET))
            continue;

        auto record = std::make_unique<AssetRecord>();
        record->setData (bytes, size, true, false);
        record->type = type;
        record->format = format;
        record->createdTime = entry.creationTime;
        record->modifiedTime = entry.modificationTime;
        record->fileName = entry.filename;
        record->fileSize = entry.fileSize;
        record->fileTypeText = file.getFileExtension() + " File";
        record->path = file.getFullPathName();
        record->isFolder = entry.isDirectory;
        record->isBank = type == ASSET_BANK;
        record->uid = record->number;
        record->hasFile = false;

        if (cabs && format == SYX_CAB_GEN2)
            record->userAssetName = "(unknown)";

        found.push_back (std::move (record));
    }

    const int base = (cabs && ! secondGen) ? 1 : bank * SysexSize::presetsPerBank;
    const int format = cabs ? (secondGen ? SYX_CAB_GEN2 : SYX_CAB_GEN1)
                            : (secondGen ? SYX_PRESET_GEN2 : SYX_PRESET_GEN1);
    bool created = false;

    if (cabs)
    {
        std::set<int> taken;
        for (auto& record : found)
            // The first file of a number wins.
            if (taken.insert (record->uid).second)
                assets.add (record.release());

        for (int s = base; s < base + count; ++s)
            if (taken.count (s) == 0)
                created = writeBlankSlot (s, format, secondGen ? s : s - 1) || created;
    }
    else
    {
        created = takeBankSlotFiles (found, slotless, base, format);
    }

    // Files were written or removed: the records are built again from the folder as it is now.
    if (created)
    {
        listing->refresh();
        return;
    }

    // Records stand for numbered slots: slot order is number order.
    SortByNumber sorter;
    assets.sort (sorter, false);

    if (cabs && secondGen)
        followDeviceHost (true);

    if (undoIndex == -1)
        takeUndoSnapshot();
}

bool AssetDB::takeBankSlotFiles (std::vector<std::unique_ptr<AssetRecord>>& found, const juce::StringArray& slotless,
                                 int base, int format)
{
    auto* utilities = AssetUtilities::getInstance();
    if (utilities == nullptr || ! juce::File::isAbsolutePath (locationPath))
        return false;

    const juce::File folder (locationPath);
    bool changed = false;

    // The files of each slot of the bank, in listing order; a number outside the bank is no row.
    // The first generation's processor numbers bank C's presets in 8 bits, as 256 less.
    const bool eightBitNumbers = format == SYX_PRESET_GEN1 && base >= 2 * SysexSize::presetsPerBank;
    std::map<int, std::vector<AssetRecord*>> bySlot;
    for (auto& record : found)
    {
        const int slot = eightBitNumbers && record->number < SysexSize::presetsPerBank ? record->number + base : record->number;
        if (slot >= base && slot < base + SysexSize::presetsPerBank)
            bySlot[slot].push_back (record.get());
    }

    std::set<const AssetRecord*> chosen;

    for (int s = base; s < base + SysexSize::presetsPerBank; ++s)
    {
        const auto ownName = utilities->getPresetNumberText (s, false, false, nullptr) + ".syx";
        const auto& files = bySlot[s];

        auto isPlaceholder = [&] (const AssetRecord* r)
        {
            return utilities->isUnknownPlaceholder (r->getRawData(), r->getDataSize(), s);
        };

        // Stand-ins the program wrote for the slot other than the one listed are strays. They
        // are the only files of the folder ever removed, and only byte for byte the program's
        // own: a preset under any other name is the user's, kept as it is and not listed,
        // whatever slot its header names.
        auto isOwnStandIn = [&] (const AssetRecord* r)
        {
            const auto blank = utilities->createSysexImage (r->format, s, "(unknown)");
            return ! blank.empty() && (int) blank.size() == r->getDataSize() && r->getRawData() != nullptr
                   && std::memcmp (blank.data(), r->getRawData(), blank.size()) == 0;
        };
        auto removeStrayStandIns = [&] (const AssetRecord* kept)
        {
            for (const auto* r : files)
                if (r != kept && isOwnStandIn (r) && juce::File (r->path).deleteFile())
                    changed = true;
        };

        // A slot file that held only the edit buffer was written by an earlier version; the
        // slot's preset was never received into it, so it becomes the stand-in.
        if (slotless.contains (ownName))
        {
            const auto image = utilities->createSysexImage (format, s, "(unknown)");
            changed = (! image.empty() && FileWriting::replaceWithBytes (folder.getChildFile (ownName), image.data(), image.size()))
                      || changed;
            removeStrayStandIns (nullptr);
            continue;
        }

        // The slot's row is its own file; where that name holds something the user keeps, the
        // stand-in the program wrote beside it.
        const AssetRecord* pick = nullptr;
        for (const auto* r : files)
            if (r->fileName == ownName)
                pick = r;
        for (const auto* r : files)
            if (pick == nullptr && isPlaceholder (r))
                pick = r;

        if (pick == nullptr)
        {
            changed = writeBlankSlot (s, format, s) || changed;
            continue;
        }

        chosen.insert (pick);
        removeStrayStandIns (pick);
    }

    for (auto& record : found)
        if (chosen.count (record.get()) != 0)
            assets.add (record.release());

    return changed;
}

bool AssetDB::writeBlankSlot (int slot, int format, int number)
{
    auto* utilities = AssetUtilities::getInstance();
    if (utilities == nullptr || ! juce::File::isAbsolutePath (locationPath))
        return false;

    const juce::File folder (locationPath);
    const auto name = utilities->getPresetNumberText (slot, false, false, nullptr);

    // A file of that name that holds something else is the user's: it is never overwritten.
    auto target = folder.getChildFile (name + ".syx");
    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile (name + "(" + juce::String (n) + ").syx");

    const auto image = utilities->createSysexImage (format, number, "(unknown)");
    if (image.empty())
        return false;

    return FileWriting::replaceWithBytes (target, image.data(), image.size());
}

//==============================================================================
void AssetDB::buildFolderAssets (AssetFolderListing* listing)
{
    if (listing == nullptr)
        return;

    if (listing->isStillLoading())
    {
        startTimer (2, 500);
        return;
    }

    stopTimer (2);

    // The retry timer and the listing's last change message can both come for one finished
    // listing: its records have been taken by the first build, and a second would read every
    // file again (and lose what only the listing could read, such as a name that is no UTF-8).
    if (listingComplete && builtListing == listing->getFinishedListings())
        return;

    const auto folder = listing->getDirectory();
    const int numFiles = listing->getNumFiles();

    // The listing read the files and made their records. When the folder has changed since it
    // began, a file may have gone or changed since it was read: each one is looked at again, and
    // one that is not as listed is read again here.
    const auto now = platform::FolderStamp::take (folder);
    const bool folderUnchanged = listing->getStartStamp().showsUnchanged (now);

    std::vector<std::unique_ptr<AssetRecord>> built;
    built.reserve ((size_t) numFiles);
    juce::MemoryBlock data;

    for (int j = 0; j < numFiles; ++j)
    {
        AssetFolderListing::Entry entry;
        if (! listing->getFileInfo (j, entry))
            continue;

        auto prepared = listing->takePreparedRecord (j);

        // The listing made the record whole from the file it read: in a folder unchanged since,
        // it stands as made (a name that is no UTF-8 cannot be looked at again by its path).
        if (prepared != nullptr && (folderUnchanged || entry.strayName))
        {
            prepared->uid = j;
            if (entry.strayName)
                prepared->refuseImage (strayNameText (entry, folder), strayNameProblem());
            built.push_back (std::move (prepared));
            continue;
        }

        const juce::File file = folder.getChildFile (entry.filename);
        const auto extension = file.getFileExtension();
        bool listedAsRead = prepared != nullptr || entry.noSysexAsset;

        // A name that is no UTF-8 cannot be looked at again by its path: the listing's reading stands.
        if (listedAsRead && ! folderUnchanged && ! entry.strayName)
        {
            const auto facts = platform::statFile (file);
            listedAsRead = facts.exists && facts.size == entry.fileSize
                            && facts.modifiedSeconds * 1000 == entry.modificationTime.toMilliseconds()
                            && facts.changedSeconds * 1000 == entry.creationTime.toMilliseconds();
        }

        if (! listedAsRead)
            prepared.reset();

        built.push_back (prepared != nullptr ? std::move (prepared) : std::make_unique<AssetRecord>());
        auto* record = built.back().get();
        int type = ASSET_FILE;
        int format = SYX_UNKNOWN;
        juce::String favouriteName;
        bool haveData = false;
        juce::String refused;   // what the file is instead of an asset of its kind

        if (entry.isDirectory)
        {
            type = ASSET_FOLDER;
        }
        else if (extension == ".syx")
        {
            if (listedAsRead)
            {
                type = record->type;
                format = record->format;
                // The listing found no asset in it: a pipe, a device or a long file is said so.
                if (entry.noSysexAsset && ! entry.strayName)
                {
                    const auto facts = platform::statFile (file);
                    platform::BoundedRead seen;
                    seen.size = facts.size;
                    seen.outcome = ! facts.exists ? platform::BoundedRead::missing
                                 : ! facts.isRegularFile ? platform::BoundedRead::notRegular
                                 : facts.size > SysexSize::bankGen2 ? platform::BoundedRead::tooLarge
                                                                    : platform::BoundedRead::read;
                    refused = refusedWords (seen, file, "preset or bank", SysexSize::bankGen2);
                }
            }
            else
            {
                const auto read = platform::readRegularFile (file, SysexSize::bankGen2, data);
                haveData = read.wasRead();
                refused = refusedWords (read, file, "preset or bank", SysexSize::bankGen2);
                if (haveData)
                {
                    type = SysexCodec::getAssetType (static_cast<const uint8_t*> (data.getData()), (int) data.getSize());
                    format = SysexCodec::getSysexFormat (static_cast<const uint8_t*> (data.getData()), (int) data.getSize());
                }
            }
        }
        else if (extension == ".sorvy")
        {
            type = ASSET_FAVORITE;
            juce::MemoryBlock document;
            const auto read = platform::readRegularFile (file, platform::ReadBound::xmlDocument, document);
            refused = refusedWords (read, file, "favourite", platform::ReadBound::xmlDocument);
            if (read.wasRead())
                if (auto xml = XmlReader::parse (document.getData(), document.getSize()))
                    favouriteName = xml->getStringAttribute ("name");
        }

        // A file read again here leaves its image in the file too, as the listing's records do.
        if (type < ASSET_FILE && haveData)
            if (auto fresh = AssetRecord::fromListedFile (file.getFullPathName(), static_cast<const uint8_t*> (data.getData()), (int) data.getSize()))
            {
                built.back() = std::move (fresh);
                record = built.back().get();
            }

        record->type = type;
        record->format = format;
        record->createdTime = entry.creationTime;
        record->modifiedTime = entry.modificationTime;
        if (type == ASSET_FAVORITE)
            record->userAssetName = favouriteName;
        record->fileName = entry.filename;
        record->fileSize = entry.fileSize;
        record->fileTypeText = type == ASSET_FOLDER ? juce::String ("(Folder)")
                             : type == ASSET_FAVORITE ? juce::String ("Favorite")
                             : extension + " File";
        record->path = file.getFullPathName();
        record->isFolder = type == ASSET_FOLDER;
        record->isBank = type == ASSET_BANK;
        record->uid = j;
        record->hasFile = true;

        // Listed under a readable form of its name, which no file has: every use says why it fails.
        if (entry.strayName)
            record->refuseImage (strayNameText (entry, folder), strayNameProblem());
        else if (refused.isNotEmpty())
            record->refuseImage ("The file \"" + file.getFullPathName() + "\" " + refused + ": it is never opened here.",
                                 "its file " + refused);
    }

    {
        const juce::ScopedLock sl (assets.getLock());
        assets.clear();
        assets.ensureStorageAllocated ((int) built.size());
        for (auto& record : built)
            assets.add (record.release());
    }

    // The folder check counts the folder again only once it has changed since this listing.
    folderCheckStamp = listing->getStartStamp();
    builtListing = listing->getFinishedListings();
    listingComplete = true;
    sendChangeMessage();
}

//==============================================================================
bool AssetDB::loadBankFile (const juce::String& path)
{
    juce::MemoryBlock data;
    if (! juce::File::isAbsolutePath (path) || ! readWhole (juce::File (path), data))
        return false;

    // The records take their file facts from the bank file, so it is named before the cut.
    const auto formerPath = bankFilePath;
    bankFilePath = juce::File (path).getFullPathName();

    if (loadBankImage (static_cast<const uint8_t*> (data.getData()), (int) data.getSize()))
    {
        const juce::ScopedLock sl (assets.getLock());
        slotsAsLoaded.clear();
        for (auto* record : assets)
            slotsAsLoaded.emplace_back (record->getRawData(), record->getRawData() + record->getDataSize());
        return true;
    }

    bankFilePath = formerPath;
    return false;
}
