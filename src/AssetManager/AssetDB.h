#pragma once

#include "AssetManager/AssetFolderListing.h"
#include "AssetManager/AssetRecord.h"
#include "AssetManager/AssetTypes.h"
#include "AssetManager/iDBHost.h"
#include <juce_events/juce_events.h>
#include <memory>

/*  The librarian's in-memory container: one per library location (a folder of files, a bank
    file, a device bank cache, the device cabinet cache or a sharing-service package), holding
    an AssetRecord per asset found there.

    A database opened with a path lists its folder on its own "Wyn Database" thread; the
    listing's change messages, the timers and all building of records run on the message
    thread. Listeners hear of changed records through the change broadcaster. Slot containers
    (bank files, device banks, device cabinets) keep a bounded stack of undo snapshots.        */
class AssetDB : public juce::ChangeListener,
                public juce::ChangeBroadcaster,
                public juce::ReferenceCountedObject,
                public juce::FileFilter,
                public juce::MultiTimer,
                public iDBHost
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<AssetDB>;
    using RecordList = juce::OwnedArray<AssetRecord, juce::CriticalSection>;

    AssetDB();
    explicit AssetDB (const juce::String& path);
    ~AssetDB() override;

    // Decides the kind of the path and starts its listing or reads its file.
    void openPath (const juce::String& path);

    // Detaches and deletes the listing, the package document and the node copy.
    void stopScan();

    // Fills a database made without a path from a source-tree NODE element: the location of the
    // node's "function" key becomes the location path and each child NODE becomes a record.
    // The drives node stops any listing and keeps a copy of the element (the tree adds and
    // removes drives under it while the view shows them).
    void loadNodeEntries (juce::XmlElement* node);
    juce::XmlElement* getNodeElement() const noexcept   { return nodeElement; }
    juce::XmlElement* getNodeCopy() const noexcept      { return nodeCopy.get(); }

    // juce::ChangeListener: listing progress, or the device host's change.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Record builds from the finished listing.
    void buildSlotAssets (AssetFolderListing* listing, int bank);
    void buildFolderAssets (AssetFolderListing* listing);

    // Timers: 0 slot build retry, 1 folder check, 2 folder build retry.
    void timerCallback (int timerId) override;

    // juce::FileFilter
    bool isFileSuitable (const juce::File& file) const override;
    bool isDirectorySuitable (const juce::File& file) const override;

    // iDBHost
    AssetDB* getDB() override   { return this; }
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;
    void setAllSelected (bool selected);

    // Records. In a folder a type filter other than ANY counts only records of that type.
    AssetRecord* getAsset (int index, int typeFilter = ASSET_ANY) const;
    AssetRecord* getAssetUnchecked (int index, int typeFilter = ASSET_ANY) const;
    int getIndexOfNthAssetOfType (int type, int n) const;
    // Where the first record of that name stands, counted among the records of the type
    // (ASSET_ANY: among all of them), as a folder's getAsset counts with that filter; -1 when none.
    int indexOfNamedAsset (const juce::String& name, int type) const;
    int indexOfUid (int uid) const;
    int getNumAssets() const   { return assets.size(); }

    void moveAsset (int fromIndex, int toIndex);
    void insertAsset (AssetRecord* record, int index);   // takes ownership; negative appends
    void removeAsset (int index);

    // Rescans a folder; renumbers a slot container (with an undo snapshot when asked). False
    // when the renumbering could not write a file.
    bool refresh (bool recordUndo);

    // Deletes the database's folder with everything in it and creates it again, empty.
    bool emptyFolder();

    // Writes each slot's number into its image (slot containers). A device cabinet whose
    // fileName no longer matches its file moves to a new file of that name. False when a
    // cabinet's file could not be written or moved; that file is left as it was.
    bool applySlotNumbers (bool recordUndo, bool notify);

    // Undo history of slot containers. The stack holds at most undoLevels + 1 snapshots; a new
    // snapshot always cuts the redo tail, and the oldest is dropped when the stack is full.
    void takeUndoSnapshot();
    void clearUndoHistory();
    bool canUndo() const noexcept   { return undoIndex > 0; }
    bool canRedo() const noexcept   { return undoIndex >= 0 && undoIndex < undoStack.size() - 1; }
    bool undo();
    bool redo();
    int getUndoIndex() const noexcept          { return undoIndex; }
    int getNumUndoSnapshots() const noexcept   { return undoStack.size(); }
    int getLastSnapshotIndex() const noexcept  { return lastSnapshotIndex; }
    int getUndoLevels() const noexcept         { return undoLevels; }

    // The sort order of device cabinets: by number.
    static int compareElements (const AssetRecord* a, const AssetRecord* b) noexcept;

    // Sharing-service packages.
    void openPackage (std::unique_ptr<juce::XmlElement> root);
    void readPackageXml();

    // Hidden files in the listing (on by default).
    void setIgnoreHiddenFiles (bool ignore);

    // Accessors.
    int getKind() const noexcept                          { return kind; }
    const juce::String& getLocationPath() const noexcept  { return locationPath; }
    int getBankIndex() const noexcept                     { return bankIndex; }
    int getDeviceModel() const noexcept                   { return deviceModel; }
    RecordList& getAssetList() noexcept                   { return assets; }
    bool isBank() const noexcept                          { return kind == DB_BANK_FILE || kind == DB_DEVICE_BANK; }
    bool hasFixedSlots() const noexcept                   { return kind == DB_BANK_FILE || kind == DB_DEVICE_BANK || kind == DB_DEVICE_CABS; }
    bool isCabSlots() const noexcept                      { return kind == DB_DEVICE_CABS; }
    bool isListingComplete() const noexcept               { return listingComplete; }
    AssetFolderListing* getListing() const noexcept       { return directoryList.get(); }
    const juce::String& getPackagePath() const noexcept   { return packagePath; }
    const juce::String& getBankFilePath() const noexcept  { return bankFilePath; }
    juce::ChangeBroadcaster* getLastChangeSource() const noexcept   { return lastChangeSource; }
    void setLastChangeSource (juce::ChangeBroadcaster* s) noexcept  { lastChangeSource = s; }
    juce::TimeSliceThread& getScanThread() noexcept       { return scanThread; }

    // Reads a bank file into slot records (kind 1).
    bool loadBankFile (const juce::String& path);

    // The processor's protocol host, whose transfers the second-generation cabinet cache hears.
    // Every database hearing it moves to the new one; set null before a host is deleted.
    static void setCurrentDeviceHost (juce::ChangeBroadcaster* host);
    static juce::ChangeBroadcaster* getCurrentDeviceHost();

    // The name of the package document that marks a sharing-service package folder.
    static constexpr const char* packageFileName = "orvochange.orvoml";

private:
    RecordList assets;
    juce::OwnedArray<RecordList> undoStack;
    int lastSnapshotIndex = 0;
    int undoLevels = 1;
    int undoIndex = -1;
    int bankIndex = 0;
    int deviceModel = 3;
    std::unique_ptr<AssetFolderListing> directoryList;
    std::unique_ptr<juce::XmlElement> packageXml;
    juce::XmlElement* nodeElement = nullptr;     // not owned: the source tree's
    std::unique_ptr<juce::XmlElement> nodeCopy;
    juce::String bankFilePath;
    juce::String packagePath;
    juce::String locationPath;
    juce::ChangeBroadcaster* lastChangeSource = nullptr;
    juce::ChangeBroadcaster* listenedHost = nullptr;
    int kind = DB_UNSET;
    juce::Array<int> selection;
    bool listingComplete = false;
    bool ignoreHidden = true;
    juce::TimeSliceThread scanThread { "Wyn Database" };

    void startListing();
    void restoreSnapshot (int index);
    void listenToHost (juce::ChangeBroadcaster* host);
    // Listens to the current device host from now on, and to each one set after it.
    void followDeviceHost (bool follow);
    bool writeBlankSlot (int slot, int format, int number);
    bool renameCabFile (AssetRecord& record);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetDB)
};
