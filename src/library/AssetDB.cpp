#include "library/AssetDB.h"
#include "library/UnsavedBankFiles.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetUtilities.h"
#include "library/LibraryFiles.h"
#include "library/OMXMLParserHelper.h"
#include "library/SysexCodec.h"
#include "config/FileWriting.h"
#include "config/SettingsGlobals.h"
#include "config/XmlReader.h"
#include "platform/ThreadStop.h"

namespace
{
    std::atomic<juce::ChangeBroadcaster*> currentDeviceHost { nullptr };

    // The databases that hear the device host: a new host is handed to each of them, and none
    // is left listening to a host that is about to be deleted.
    juce::CriticalSection followersLock;
    juce::Array<AssetDB*> deviceHostFollowers;

    bool isSameLocationAs (const juce::String& path, int locationId)
    {
        auto* helper = OMXMLParserHelper::getInstance();
        return helper != nullptr && OMXMLParserHelper::isSameLocation (path, helper->getLocationSubPath (locationId));
    }

    // Folders whose removal would take far more than a library folder with them.
    bool isUnsafeToEmpty (const juce::File& folder)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        return folder.getFullPathName().isEmpty() || folder.getParentDirectory() == folder
                || folder == home || home.isAChildOf (folder)
                || folder == AssetLibraryEnvironment::getWorkspaceFolder();
    }
}

namespace
{
    // Every database alive, so that the question before quitting finds the bank files with
    // unsaved rows wherever they are open.
    juce::CriticalSection& liveLock()              { static juce::CriticalSection lock; return lock; }
    std::vector<AssetDB*>& live()                  { static std::vector<AssetDB*> all; return all; }

    bool holdsUnsavedRows (const AssetDB& db, bool bankFilesOnly)
    {
        const int kind = db.getKind();
        if (kind != DB_BANK_FILE && (bankFilesOnly || kind != DB_DEVICE_BANK))
            return false;
        return db.countUnsavedRows() > 0;
    }

    juce::String bankFileName (const AssetDB& db)
    {
        return juce::File (db.getBankFilePath().isNotEmpty() ? db.getBankFilePath() : db.getLocationPath()).getFileName();
    }

    std::vector<AssetDB::Ptr> withUnsavedRows (bool bankFilesOnly = true)
    {
        std::vector<AssetDB::Ptr> found;
        const juce::ScopedLock sl (liveLock());
        for (auto* db : live())
            if (db->getReferenceCount() > 0 && holdsUnsavedRows (*db, bankFilesOnly))
                found.emplace_back (db);
        return found;
    }
}

juce::StringArray UnsavedBankFiles::names()
{
    juce::StringArray names;
    for (auto& db : withUnsavedRows())
        names.addIfNotAlreadyThere (bankFileName (*db));
    return names;
}

std::vector<UnsavedBankFiles::List> UnsavedBankFiles::lists()
{
    std::vector<List> found;
    for (auto& db : withUnsavedRows (false))
    {
        const auto place = db->describeRowsPlace();
        if (std::none_of (found.begin(), found.end(), [&place] (const List& l) { return l.place == place; }))
        {
            const bool bankFile = db->getKind() == DB_BANK_FILE;
            int placeholders = 0;
            // Only a changed row can be a pasted placeholder: the cheap test first, as the quit
            // question is asked at any moment of a transfer.
            if (! bankFile)
            {
                const int first = juce::jlimit (0, 2, db->getBankIndex()) * SysexSize::presetsPerBank;
                for (int i = 0; i < juce::jmin (db->getNumAssets(), SysexSize::presetsPerBank); ++i)
                    if (const auto* record = db->getAsset (i); record != nullptr && record->hasUnsavedChange()
                                                                && AssetDB::isNeverReceived (*record, first + i))
                        ++placeholders;
            }
            found.push_back ({ place, db->countUnsavedRows(), bankFile, placeholders });
        }
    }
    return found;
}

juce::StringArray UnsavedBankFiles::saveAll()
{
    juce::StringArray failed;
    for (auto& db : withUnsavedRows())
        if (! db->saveBankFile (false))
            failed.addIfNotAlreadyThere (bankFileName (*db));
    return failed;
}

int AssetDB::countUnsavedRows (const std::function<bool (const AssetRecord&)>& counted) const
{
    const juce::ScopedLock sl (assets.getLock());
    int count = 0;
    for (const auto* record : assets)
        if (record != nullptr && record->hasUnsavedChange() && (! counted || counted (*record)))
            ++count;
    return count;
}

juce::String AssetDB::describeRowsPlace() const
{
    if (kind == DB_DEVICE_BANK)
        return juce::String ("bank ") + (bankIndex == 0 ? "A" : bankIndex == 1 ? "B" : "C");
    return "\"" + bankFileName (*this) + "\"";
}

AssetDB::AssetDB() : juce::FileFilter ({})
{
    const juce::ScopedLock sl (liveLock());
    live().push_back (this);
}

AssetDB::AssetDB (const juce::String& path)
    : juce::FileFilter (path), locationPath (path)
{
    {
        const juce::ScopedLock sl (liveLock());
        live().push_back (this);
    }
    openPath (path);
}

AssetDB::~AssetDB()
{
    {
        const juce::ScopedLock sl (liveLock());
        auto& all = live();
        all.erase (std::remove (all.begin(), all.end(), this), all.end());
    }
    for (int id = 0; id < 3; ++id)
        stopTimer (id);

    followDeviceHost (false);
    listenToHost (nullptr);
    platform::stopThread (scanThread);
    stopScan();
    clearUndoHistory();
    assets.clear();
}

void AssetDB::setCurrentDeviceHost (juce::ChangeBroadcaster* host)
{
    currentDeviceHost = host;

    const juce::ScopedLock sl (followersLock);
    for (auto* db : deviceHostFollowers)
        db->listenToHost (host);
}

void AssetDB::followDeviceHost (bool follow)
{
    {
        const juce::ScopedLock sl (followersLock);
        if (follow)
            deviceHostFollowers.addIfNotAlreadyThere (this);
        else
            deviceHostFollowers.removeAllInstancesOf (this);
    }

    if (follow)
        listenToHost (getCurrentDeviceHost());
}

juce::ChangeBroadcaster* AssetDB::getCurrentDeviceHost()             { return currentDeviceHost.load(); }

void AssetDB::listenToHost (juce::ChangeBroadcaster* host)
{
    if (host == listenedHost)
        return;

    if (listenedHost != nullptr)
        listenedHost->removeChangeListener (this);

    listenedHost = host;

    if (listenedHost != nullptr)
        listenedHost->addChangeListener (this);
}

//==============================================================================
void AssetDB::openPath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File f (path);

    if (! f.existsAsFile() && ! f.isDirectory())
        f.createDirectory();

    if (f.isDirectory())
    {
        const auto package = f.getChildFile (packageFileName);

        if (package.existsAsFile())
        {
            kind = DB_PACKAGE;
            stopScan();
            packagePath = package.getFullPathName();
            openPackage (XmlReader::parse (package));
        }
        else if (isSameLocationAs (path, KESTRIX_BANKA) || isSameLocationAs (path, KESTRIX_BANKB)
                  || isSameLocationAs (path, KESTRIX_BANKC) || isSameLocationAs (path, KESTRIX_CABS))
        {
            const bool cabs = isSameLocationAs (path, KESTRIX_CABS);
            kind = cabs ? DB_DEVICE_CABS : DB_DEVICE_BANK;
            bankIndex = cabs ? 0 : isSameLocationAs (path, KESTRIX_BANKA) ? 0 : isSameLocationAs (path, KESTRIX_BANKB) ? 1 : 2;
            undoLevels = juce::jmax (0, gridUndoLevels.load());
            stopScan();
            startListing();
            changeListenerCallback (directoryList.get());
        }
        else
        {
            kind = DB_FOLDER;
            stopScan();
            startListing();
            startTimer (1, 1000);
        }
    }
    else if (f.existsAsFile())
    {
        if (f.getFileName() == packageFileName)
        {
            kind = DB_PACKAGE;
            stopScan();
            packagePath = f.getFullPathName();
            openPackage (XmlReader::parse (f));
        }
        else
        {
            // A pipe or a device given as a bank is never opened; no file longer than a bank is read.
            juce::MemoryBlock data;
            if (LibraryFiles::readAssetFile (f, data)
                 && SysexCodec::getAssetType (static_cast<const uint8_t*> (data.getData()), (int) data.getSize()) == ASSET_BANK)
            {
                kind = DB_BANK_FILE;
                undoLevels = juce::jmax (0, gridUndoLevels.load());
                bankFilePath = f.getFullPathName();
                loadBankFile (bankFilePath);
            }
        }
    }

    // Above normal, as the listing feeds what the user is looking at.
    if (! scanThread.isThreadRunning())
        scanThread.startThread (juce::Thread::Priority::high);
}

void AssetDB::startListing()
{
    directoryList = std::make_unique<AssetFolderListing> (scanThread);
    directoryList->addChangeListener (this);
    directoryList->setIgnoresHiddenFiles (ignoreHidden);
    // The slot builds read their own files, keeping only the slots' kind.
    directoryList->setPreparesRecords (kind != DB_DEVICE_BANK && kind != DB_DEVICE_CABS);
    directoryList->setDirectory (juce::File (locationPath));
}

void AssetDB::stopScan()
{
    if (directoryList != nullptr)
    {
        directoryList->removeChangeListener (this);
        directoryList.reset();
    }

    packageXml.reset();
    nodeCopy.reset();
}

void AssetDB::loadNodeEntries (juce::XmlElement* node)
{
    nodeElement = node;
    if (node == nullptr)
        return;

    auto* helper = OMXMLParserHelper::getInstance();
    const auto function = node->getStringAttribute ("function").trim();
    const auto resolved = helper != nullptr ? helper->getLocationPath (function) : juce::String();
    locationPath = juce::File::isAbsolutePath (resolved) ? OMXMLParserHelper::normaliseLocationPath (resolved) : resolved;

    juce::XmlElement* source = node;

    if (function == "COMPUTER_ROOT_DRIVES")
    {
        stopScan();
        nodeCopy = std::make_unique<juce::XmlElement> (*node);
        // A drives node as the tree configuration gives it has no children: one per drive.
        if (nodeCopy->getChildByName ("NODE") == nullptr && helper != nullptr)
            helper->addDriveNodes (*nodeCopy);
        source = nodeCopy.get();
    }

    const juce::ScopedLock sl (assets.getLock());
    assets.clear();

    const bool drives = function == "COMPUTER_ROOT_DRIVES";
    int index = 0;
    for (auto* child : source->getChildWithTagNameIterator ("NODE"))
    {
        auto record = std::make_unique<AssetRecord>();
        const auto childFunction = child->getStringAttribute ("function").trim();
        // A drive's function is its root folder itself; other nodes name a library location.
        auto childPath = drives ? juce::String() : helper != nullptr ? helper->getLocationPath (childFunction) : juce::String();
        if (childPath.isEmpty())
            childPath = juce::File::isAbsolutePath (childFunction) ? childFunction : child->getStringAttribute ("path");

        const bool onDisk = juce::File::isAbsolutePath (childPath);
        const juce::File location (onDisk ? juce::File (childPath) : juce::File());
        record->path = childPath;
        record->name = child->getStringAttribute ("name", onDisk ? location.getFileName() : childFunction);
        // A root folder has no last component of its own: it is named by its whole path.
        record->fileName = onDisk ? (location.getFileName().isNotEmpty() ? location.getFileName() : location.getFullPathName())
                                  : record->name;
        if (onDisk)
        {
            record->fileSize = location.getSize();
            record->modifiedTime = location.getLastModificationTime();
            record->createdTime = location.getCreationTime();
        }
        if (drives && onDisk)
        {
            // Zero, as the volume functions answer, for a drive that cannot be queried.
            record->volumeSize = location.getVolumeTotalSize();
            record->volumeFree = location.getBytesFreeOnVolume();
        }
        record->fileTypeText = "(Folder)";
        record->isFolder = true;
        record->isBank = false;
        record->hasFile = true;
        record->type = ASSET_FOLDER;
        // The row stands for its node: opening it opens the node's location, not the list's node again.
        record->nodeXml = child;
        record->number = index;
        record->uid = index++;
        assets.add (record.release());
    }

    sendChangeMessage();
}

juce::File AssetDB::writeXmlAsNewFile (const juce::XmlElement& element, const juce::String& baseName)
{
    const juce::File folder (locationPath);
    if (! juce::File::isAbsolutePath (locationPath) || ! folder.isDirectory())
        return {};

    auto legal = juce::File::createLegalFileName (baseName);
    if (legal.isEmpty())
        legal = "View";
    auto target = folder.getChildFile (legal + ".sorvy");
    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile (legal + " (" + juce::String (n) + ").sorvy");
    if (target.getParentDirectory() != folder)
        return {};

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.lineWrapLength = 60;
    const auto text = element.toString (format);
    if (! FileWriting::replaceWithBytes (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return {};

    refresh (false);
    return target;
}

void AssetDB::selectAssetByPath (const juce::String& path)
{
    const juce::ScopedLock sl (assets.getLock());
    for (auto* record : assets)
        if (record->path == path)
        {
            record->isSelected = true;
            return;
        }
}

void AssetDB::setIgnoreHiddenFiles (bool ignore)
{
    ignoreHidden = ignore;

    if (directoryList != nullptr)
        directoryList->setIgnoresHiddenFiles (ignore);

    refresh (false);
}

//==============================================================================
void AssetDB::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    lastChangeSource = source;

    if (source != nullptr && source == directoryList.get())
    {
        if (kind == DB_DEVICE_BANK || kind == DB_DEVICE_CABS)
            buildSlotAssets (directoryList.get(), bankIndex);
        else
            buildFolderAssets (directoryList.get());
    }
    else if (source != nullptr && source == listenedHost)
    {
        for (int i = 0; i < assets.size(); ++i)
        {
            auto* record = assets[i];
            const auto reported = AssetLibraryEnvironment::getModelIndex() == 3
                                      ? AssetLibraryEnvironment::getUserCabName (i) : juce::String();
            record->userAssetName = reported.isNotEmpty() ? reported : juce::String ("(empty)");
        }

        refresh (false);
    }
}

void AssetDB::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 0:
            if (directoryList != nullptr)
                buildSlotAssets (directoryList.get(), bankIndex);
            break;

        case 2:
            if (directoryList != nullptr)
                buildFolderAssets (directoryList.get());
            break;

        case 1:
            // Only once the records stand for the finished listing: counting a large folder takes
            // a while, and a listing whose records are still to be built would be thrown away.
            if (directoryList != nullptr && ! directoryList->isStillLoading() && listingComplete)
            {
                // The folder on disk, not the listing, tells whether files came or went; while its
                // time shows no change since the records were last known right, nothing did.
                const juce::File folder (locationPath);
                // A folder that went (or came back) changes what its views say and allow, even
                // when it held as many entries as were listed (none, while it was being read).
                if (const bool gone = isLocationGone(); gone != locationWasGone)
                {
                    locationWasGone = gone;
                    if (gone && assets.isEmpty())
                    {
                        sendChangeMessage();
                        break;
                    }
                }
                const auto now = platform::FolderStamp::take (folder);
                if (folderCheckStamp.showsUnchanged (now))
                    break;

                if (platform::countFolderEntries (folder, directoryList->ignoresHiddenFiles()) != assets.size())
                {
                    listingComplete = false;
                    directoryList->refresh();
                }
                else
                {
                    folderCheckStamp = now;
                }
            }
            break;

        default:
            break;
    }
}

bool AssetDB::isFileSuitable (const juce::File& file) const
{
    return kind == DB_FOLDER || file.hasFileExtension ("syx");
}

bool AssetDB::isDirectorySuitable (const juce::File&) const
{
    return true;
}

//==============================================================================
juce::Array<int>& AssetDB::getSelectedIndexes()
{
    selection.clearQuick();
    const juce::ScopedLock sl (assets.getLock());

    for (int i = 0; i < assets.size(); ++i)
        if (assets.getUnchecked (i)->isSelected)
            selection.add (i);

    return selection;
}

int AssetDB::getFirstSelectedIndex()
{
    const auto& selected = getSelectedIndexes();
    return selected.isEmpty() ? -1 : selected.getFirst();
}

void AssetDB::setAllSelected (bool selected)
{
    const juce::ScopedLock sl (assets.getLock());
    for (auto* record : assets)
        record->isSelected = selected;
}

int AssetDB::getIndexOfNthAssetOfType (int type, int n) const
{
    const juce::ScopedLock sl (assets.getLock());
    int counter = -1;

    for (int i = 0; i < assets.size(); ++i)
        if (assets.getUnchecked (i)->type == type && ++counter == n)
            return i;

    return -1;   // fewer than n + 1 records of the type: no record
}

int AssetDB::indexOfNamedAsset (const juce::String& name, int type) const
{
    const juce::ScopedLock sl (assets.getLock());
    int position = -1;

    for (auto* record : assets)
    {
        if (type != ASSET_ANY && record->type != type)
            continue;

        ++position;
        if (record->name == name)
            return position;
    }

    return -1;
}

AssetRecord* AssetDB::getAsset (int index, int typeFilter) const
{
    const juce::ScopedLock sl (assets.getLock());

    if (kind == DB_FOLDER && typeFilter != ASSET_ANY && index >= 0)
        index = getIndexOfNthAssetOfType (typeFilter, index);

    if (assets.isEmpty() || index < 0 || index >= assets.size())
        return nullptr;

    return assets.getUnchecked (index);
}

AssetRecord* AssetDB::getAssetUnchecked (int index, int typeFilter) const
{
    return getAsset (index, typeFilter);
}

int AssetDB::indexOfUid (int uid) const
{
    const juce::ScopedLock sl (assets.getLock());

    for (int i = 0; i < assets.size(); ++i)
        if (assets.getUnchecked (i)->uid == uid)
            return i;

    return -1;
}

void AssetDB::moveAsset (int fromIndex, int toIndex)   { assets.move (fromIndex, toIndex); }

void AssetDB::insertAsset (AssetRecord* record, int index)
{
    if (index < 0)
        assets.add (record);
    else
        assets.insert (index, record);
}

void AssetDB::removeAsset (int index)   { assets.remove (index, true); }

int AssetDB::compareElements (const AssetRecord* a, const AssetRecord* b) noexcept
{
    return a->number < b->number ? -1 : (a->number > b->number ? 1 : 0);
}

//==============================================================================
bool AssetDB::refresh (bool recordUndo)
{
    if (kind == DB_FOLDER)
    {
        listingComplete = false;
        if (directoryList != nullptr)
            directoryList->refresh();
        sendChangeMessage();
        return true;
    }

    if (kind == DB_RESERVED || kind == DB_UNSET)
        return true;

    return applySlotNumbers (recordUndo, true);
}

bool AssetDB::isLocationGone() const
{
    return kind == DB_FOLDER && juce::File::isAbsolutePath (locationPath) && ! juce::File (locationPath).isDirectory();
}

juce::String AssetDB::describeLocationGone() const
{
    return "The folder " + juce::File (locationPath).getFullPathName() + " is no longer there (removed or renamed): nothing was written into it.\n"
           "Choose a folder in the tree.";
}

bool AssetDB::emptyFolder()
{
    if (! juce::File::isAbsolutePath (locationPath))
        return false;

    const juce::File folder (locationPath);
    if (isUnsafeToEmpty (folder))
        return false;

    bool ok = ! folder.exists() || folder.deleteRecursively();
    ok = folder.createDirectory().wasOk() && ok;
    return ok;
}

bool AssetDB::applySlotNumbers (bool recordUndo, bool notify)
{
    bool written = true;

    if (hasFixedSlots())
    {
        for (int i = 0; i < assets.size(); ++i)
        {
            auto* record = assets[i];
            if (record == nullptr)
                continue;

            const int slot = kind == DB_DEVICE_CABS ? i : bankIndex * SysexSize::presetsPerBank + i;

            // A slot whose asset came from elsewhere (or changed) no longer holds what the
            // processor's slot holds: a device bank then stops counting it as synced.
            const int expectedUid = kind == DB_DEVICE_CABS && AssetLibraryEnvironment::getModelIndex() != 3 ? i + 1 : slot;
            const bool moved = record->uid != expectedUid || record->modified;
            record->stateFlags[AssetRecord::movedFlag] = moved;
            if (moved && kind == DB_DEVICE_BANK)
                record->stateFlags[AssetRecord::syncedFlag] = false;

            if (record->getDataSize() == 0)
                continue;
            std::vector<uint8_t> image (record->getRawData(), record->getRawData() + record->getDataSize());
            SysexCodec::setDumpSlotNumber (slot, image.data(), (int) image.size(), false);

            const juce::File current (record->path);

            if (kind == DB_DEVICE_CABS && record->fileName.isNotEmpty() && record->path.isNotEmpty()
                 && record->fileName != current.getFileName())
            {
                record->setData (image.data(), (int) image.size(), true, false);
                written = renameCabFile (*record) && written;
            }
            else
            {
                // A cabinet whose file cannot be written keeps its old file and stays marked as
                // changed, so a later save tries again.
                const bool writeFile = kind == DB_DEVICE_CABS && recordUndo;
                written = record->setData (image.data(), (int) image.size(), true, writeFile) && written;
            }

            record->uid = record->number;
        }
    }

    if (recordUndo)
        takeUndoSnapshot();

    if (notify)
        sendChangeMessage();

    return written;
}

bool AssetDB::renameCabFile (AssetRecord& record)
{
    if (! juce::File::isAbsolutePath (locationPath) || record.getDataSize() == 0)
        return false;

    // The record was renamed: its image moves to a file of the new name. The name comes from the
    // user, so it is made legal and never replaces another file; the old file goes only once the
    // new one holds the image.
    auto base = record.fileName;
    if (base.containsChar ('.'))
        base = base.upToLastOccurrenceOf (".", false, false);

    const auto target = LibraryFiles::freeFile (juce::File (locationPath), base, ".syx");
    if (! FileWriting::replaceWithBytes (target, record.getRawData(), (size_t) record.getDataSize()))
        return false;

    const juce::File former (record.path);
    if (former != target && former.existsAsFile())
        former.deleteFile();

    record.path = target.getFullPathName();
    record.fileName = target.getFileName();
    record.name = target.getFileNameWithoutExtension();
    record.modified = false;
    return true;
}

//==============================================================================
void AssetDB::takeUndoSnapshot()
{
    auto snapshot = std::make_unique<RecordList>();
    {
        const juce::ScopedLock sl (assets.getLock());
        for (auto* record : assets)
            snapshot->add (new AssetRecord (*record));
    }

    // A new state always cuts the redo tail, so nothing redone can overwrite it later.
    while (undoStack.size() > undoIndex + 1)
        undoStack.removeLast();

    undoStack.add (snapshot.release());

    // A full stack forgets its oldest state rather than the newest edit.
    while (undoStack.size() > undoLevels + 1)
        undoStack.remove (0);

    undoIndex = undoStack.size() - 1;
    lastSnapshotIndex = undoStack.size() - 1;
}

void AssetDB::clearUndoHistory()
{
    undoStack.clear();
    undoIndex = -1;
    lastSnapshotIndex = 0;
}

void AssetDB::restoreSnapshot (int index)
{
    auto* snapshot = undoStack[index];
    if (snapshot == nullptr)
        return;

    const juce::ScopedLock sl (assets.getLock());
    assets.clear();
    for (auto* record : *snapshot)
        assets.add (new AssetRecord (*record));
}

namespace
{
    /*  The loaded and edited marks say which row holds the editor's preset now: they are not part
        of an edit, so an undo step neither brings back the marks a snapshot was taken with nor
        moves them. A slot container keeps them at the slot (the editor's preset number), a
        folder at the file.                                                                     */
    struct LoadedMark
    {
        int index = -1;
        juce::String path;
        bool edited = false;
    };

    LoadedMark takeLoadedMark (AssetDB& db)
    {
        LoadedMark mark;
        auto& list = db.getAssetList();
        const juce::ScopedLock sl (list.getLock());
        for (int i = 0; i < list.size(); ++i)
            if (const auto* record = list.getUnchecked (i); record->highlight[0])
            {
                mark = { i, record->path, record->highlight[1] };
                break;
            }
        return mark;
    }

    void putLoadedMark (AssetDB& db, const LoadedMark& mark)
    {
        auto& list = db.getAssetList();
        const juce::ScopedLock sl (list.getLock());
        AssetRecord* marked = nullptr;
        if (mark.index >= 0)
        {
            if (db.hasFixedSlots())
                marked = list[mark.index];
            else
                for (auto* record : list)
                    if (record->path == mark.path && mark.path.isNotEmpty())
                        marked = record;
        }
        for (auto* record : list)
        {
            record->highlight[0] = record == marked;
            record->highlight[1] = record == marked && mark.edited;
        }
    }
}

bool AssetDB::undo()
{
    if (! canUndo())
        return false;

    const auto mark = takeLoadedMark (*this);
    restoreSnapshot (--undoIndex);
    putLoadedMark (*this, mark);
    sendChangeMessage();
    return true;
}

bool AssetDB::redo()
{
    if (! canRedo())
        return false;

    const auto mark = takeLoadedMark (*this);
    restoreSnapshot (++undoIndex);
    putLoadedMark (*this, mark);
    sendChangeMessage();
    return true;
}
