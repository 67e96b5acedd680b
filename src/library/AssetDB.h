#pragma once

#include "library/AssetFolderListing.h"
#include "library/AssetRecord.h"
#include "library/AssetTypes.h"
#include "library/iDBHost.h"
#include <juce_events/juce_events.h>
#include <functional>
#include <memory>
#include <vector>

class AssetManager;

namespace juce { class Component; }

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

    // Writes the element as a new ".sorvy" file in this database's folder: the base name made
    // legal, or with " (2)", " (3)" ... added when taken; then the listing is refreshed. The
    // file written, or a missing file when nothing could be written.
    juce::File writeXmlAsNewFile (const juce::XmlElement& element, const juce::String& baseName);

    // Marks the first record of exactly that path selected; nothing else changes, nothing is sent.
    void selectAssetByPath (const juce::String& path);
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

    // The tree node a record stands for: its kind (0 a location, 1 a folder, 2 a favourite,
    // 3 any other or none) and its function ("UNKNOWN_FUNCTION" when it has none).
    int getAssetNodeType (int index) const;
    juce::String getAssetNodeFunction (int index) const;

    // Records. In a folder a type filter other than ANY counts only records of that type.
    AssetRecord* getAsset (int index, int typeFilter = ASSET_ANY) const;
    AssetRecord* getAssetUnchecked (int index, int typeFilter = ASSET_ANY) const;
    // The rows changed here (pasted, moved, edited) and not yet saved or sent, those the filter
    // takes when one is given: what a download or a quit would lose. Every question about
    // unsaved rows counts them here.
    int countUnsavedRows (const std::function<bool (const AssetRecord&)>& counted = {}) const;
    // Where those rows are, as those questions name it: "bank A" for a processor bank, the
    // quoted file name for a bank file.
    juce::String describeRowsPlace() const;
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

    // A folder database whose folder was removed or renamed from outside: it lists nothing of
    // it and takes no file until the folder is there again (a write would make it anew).
    bool isLocationGone() const;
    // The words a refused write says: the folder's path, and what to do.
    juce::String describeLocationGone() const;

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
    bool ignoresHiddenFiles() const noexcept   { return ignoreHidden; }
    // A new folder in a folder database under a legal name, numbered when taken; the folder
    // made, or a missing file when none could be.
    juce::File createFolder (const juce::String& name);
    // One asset's selected mark; nothing for an index without an asset.
    void setAssetSelected (int index, bool selected);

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

    //==============================================================================
    // Bank images and slot storage.

    // Reads a bank file whole and loads it as this database's bank image (kind 1). False, with
    // nothing changed, when the file cannot be read or holds no bank.
    bool loadBankFile (const juce::String& path);

    // Keeps the image as this bank's own (the one revert cuts again) and cuts it into slots. A
    // SYX_BANK_GEN2 image makes a second-generation bank; any other needs at least 262,156 bytes
    // of a first-generation bank. False, with nothing changed, for anything else.
    bool loadBankImage (const uint8_t* image, int length);

    // Replaces every record with the 128 preset dumps of a bank image of either form, then
    // renumbers them to their slots with an undo snapshot and a change message. Kind and kept
    // images stay as they are, so a received bank can be cut into any bank database. False,
    // with nothing changed, for an image that is not a whole bank.
    bool importBankSysEx (const uint8_t* image, int length);

    // Copies record from's image into record to (to -1: from itself) and writes it to to's slot
    // file, named by its preset number, in this database's folder. Returns to; -1 when from is
    // -1, a record is missing, or the slot file could not be written (the record has the image).
    int storeSlotAsset (int fromIndex, int toIndex, bool notify);
    int storeSlotAssetByUid (int fromUid, int toUid);

    // The kept bank image of this database's generation; null when none was loaded.
    const uint8_t* getBankImage() const noexcept;
    int getBankImageSize() const noexcept   { return deviceModel == 3 ? 830336 : 262156; }

    // 0: a bank file cuts its kept image again, undoably. 1: back to the first snapshot with the
    // history kept. 2: the same, then the history is dropped. False when nothing changed.
    bool revert (int mode);

    AssetRecord* getAssetByUid (int uid) const;
    // The same lookup under the name the preset recall knows it by.
    AssetRecord* findAssetByUid (int uid) const   { return getAssetByUid (uid); }

    // --- The editor's loaded preset (AssetDBRecall.cpp) ---------------------------------------
    // Reads the asset's file again into it (edits never saved are dropped) and refreshes. False,
    // keeping the asset as it was, when there is no such asset or its file cannot be read.
    bool reloadAssetFromFile (int uid);
    // At most one asset carries the loaded and edited marks: every other's are cleared, the one
    // at the index (when in range) takes the values; then an asynchronous change message.
    void setLoadedMarker (int index, bool loaded, bool edited);

    // The asset's position among the assets of the type (ASSET_ANY: among all); -1 when the
    // index is outside the list.
    int getTypedIndex (int index, int type) const;

    //==============================================================================
    // Transfers. The source host's selected records (null: every record of the clipboard) go
    // into this database, the target host's. Orders: 0 as selected, 1 by number, 2 by date
    // (clipboard only), 3 by number, each over the slot of its own number.
    // Nothing leaves its source before its copy is written and read back: a failure stops the
    // transfer, keeps what was not copied where it was, and says so in the result.
    juce::Result copyAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order);
    juce::Result moveAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order);
    juce::Result swapAssets (iDBHost* source, iDBHost* target, int targetId, bool insert, int order);

    juce::Result transferToSlots (iDBHost* source, iDBHost* target, int targetId, bool insert,
                                  bool copy, bool swap, int order);
    juce::Result transferToFolder (iDBHost* source, iDBHost* target, int targetId, bool insert,
                                   bool copy, bool swap, int order);

    // Deletes one asset by this database's kind: a folder's file goes to the trash, a slot is
    // blanked. False when nothing could be done.
    bool deleteAsset (int index);
    bool clearBankSlot (int index);
    bool clearCabSlot (int index);

    // Writes an image as a new file in this database's folder: a bare name gets ".syx", a path
    // keeps its own file name and extension; the name is made legal and free. The file is read
    // back before it counts. Returns the new file's index in the listing (0 while the listing
    // does not show it yet), -1 when nothing was written.
    int writeAssetFile (const void* image, int size, const juce::String& nameOrPath, bool bareName);
    const juce::File& getLastWrittenFile() const noexcept   { return lastWrittenFile; }

    //==============================================================================
    // Imports. importBank asks for a bank file ("Import Bank...") and copies its presets over
    // this bank's slots; importBankFile does so for a given file. importPresets puts one file's
    // image (or, with csv, a preset read from a CSV file) into the record at the index.
    bool importBank();
    bool importBankFile (const juce::File& file);
    bool importPresets (int index, bool csv);

    // Fills a zeroed preset buffer from a CSV file the reader asks for itself; true on success.
    using CsvPresetImporter = std::function<bool (uint8_t* buffer, int size, int model)>;
    static void setCsvPresetImporter (CsvPresetImporter importer);

    // Asks for a file to import: title, folder, pattern; a missing file when cancelled.
    using ImportFileChooser = std::function<juce::File (const juce::String& title, const juce::File& folder,
                                                        const juce::String& pattern)>;
    static void setImportFileChooser (ImportFileChooser chooser);

    // The registry the transfers use for Limbo, the clipboard and the pending cut: the
    // program's AssetManager unless one was installed (tests install their own).
    static AssetManager* getLibrary();
    static void setLibrary (AssetManager* manager);
    // --- Renaming (AssetDBRename.cpp) -------------------------------------------------------
    // Writes the name into a copy of the asset's image (the device's name field, cut to fit),
    // gives the copy to the record and, in a folder, saves it over the asset's file; then
    // refreshes. False when there is no such asset or the file could not be written.
    bool renameAsset (int index, const juce::String& newName);
    // Gives the asset's file a new name in its own folder: the name made legal, ".syx" added when
    // the old file is a .syx and the new name has no extension. Never replaces another file:
    // a taken name is refused. Device cabinet slots only take the name the list shows; a
    // processor bank's slot files and a bank file's presets keep their names. The database is
    // refreshed once the outcome is known; a failure says why, in a sentence.
    juce::Result renameFile (int index, const juce::String& newName);

    // --- Export, bank files (AssetExport.cpp, BankFile.cpp) -----------------------------------
    // Writes assets 0-127 as one bank file of the current model's form through a temporary file
    // renamed over path. False, writing nothing, unless there are 128 preset images of exactly
    // the model's preset form, or when the write failed (errorComponent: also says so).
    bool writeBankFile (const juce::String& path, int bankIndex, juce::Component* errorComponent = nullptr);
    // The bank image writeBankFile would write, slot numbers of bankIndex in each dump, built from
    // copies: no record, slot number or undo step changes. Empty when describeBankWriteRefusal
    // gives a reason.
    std::vector<uint8_t> buildBankImage (int bankIndex) const;
    // Writes buildBankImage through a temporary file renamed over path, leaving the database as it
    // is (backups and sends to the processor). False, writing nothing, when there is no image.
    bool writeBankImage (const juce::String& path, int bankIndex) const;
    // Why writeBankFile would refuse this database's slots as a bank of the current model;
    // empty when it would write them.
    juce::String describeBankWriteRefusal() const;
    // What a bank save to path that failed says: why the slots cannot be a bank, else that the
    // file could not be written, naming it.
    juce::String describeBankSaveFailure (const juce::String& path) const;
    static constexpr const char* saveErrorTitle = "Error whilst saving";

    // --- Slots never received (AssetDBBankImage.cpp) -------------------------------------------
    // A slot of a processor bank the program never received holds its own "(unknown)" stand-in:
    // sent, it would replace the processor's preset with an empty one, and backed up it keeps
    // nothing of the processor. Told apart by content (the slot's number and the checksum
    // aside), whether or not the row is marked changed; number is the processor's (bank x 128 +
    // slot).
    static bool isNeverReceived (const AssetRecord& record, int number);
    // The processor numbers of the rows of this bank that are such stand-ins, in row order.
    std::vector<int> findNeverReceivedSlots() const;
    // Why a whole bank's send (backup false) or backup (true) of these rows is refused, in the
    // words shown to the user, "what" naming the bank; empty when every row holds a preset. Every
    // road that sends or backs up a bank asks this first.
    juce::String describeNeverReceivedSlots (const juce::String& what, bool backup) const;
    // "000", "005-009", ... as the rows show the processor's numbers, joined as a sentence.
    static juce::String slotListText (const std::vector<int>& numbers);
    // Which bank a bank file takes, asked of the user centred on a component: 1, 2 or 3 for
    // A, B or C, 0 when none was chosen. The window that starts Save Bank As asks it.
    using BankQuestion = std::function<int (juce::Component* centreAround)>;
    // Asks for a file, then askBank for the bank letter, and writes the bank there; the path
    // written, else empty. Without askBank nothing is asked and nothing written.
    juce::String saveBankAs (juce::Component* centreAround, const juce::String& suggestedPath,
                             const BankQuestion& askBank);

    // One preset (or the given dump) as .syx or .csv; the path written, empty when cancelled or
    // failed. An empty destination asks for the file and takes the options from the chooser.
    juce::String exportPreset (int assetIndex, const juce::String& destinationFolder, bool asCSV,
                               bool stripNumbers, bool unlinkGlobals,
                               const uint8_t* dump = nullptr, int dumpLength = 0);
    // Every selected preset into one chosen folder, each under a free name.
    void exportSelectedPresets (bool asCSV);
    // Every slot of a bank as "number - name.syx" into a chosen folder.
    void savePresetsToFolder();
    bool writePresetsToFolder (const juce::String& folderPath, int bankIndexToUse);
    // The asset's bytes (or its file) under a name the user chooses.
    bool saveAssetFileAs (int index);
    const juce::String& getLastExportPath() const noexcept   { return lastExportPath; }

    // Takes a bank file's image (either generation) into this database, which becomes a bank
    // file of that image's model and bank. False, and nothing changed, for any other image.
    bool setBankImage (const uint8_t* image, int size);

    // Writes every slot to its file in the database's folder, then refreshes once. False when
    // a slot could not be written (the others are written all the same).
    bool storeAllSlots();
    // How many slots' files hold their records' images byte for byte: what the disk keeps of
    // the database, whatever its writes said (a preset stored as it arrived stays when a later
    // write of it fails).
    int countSlotsOnDisk() const;

    // --- Store, sync marks and bank saves (AssetDBStore.cpp) -----------------------------------
    // The asset is (or is not) in step with the processor: its synced flag takes the value, its
    // edited, moved and modified marks clear. Marking a device slot synced drops the undo
    // history; notify refreshes the database. Nothing happens for an index without an asset.
    void markAssetSynced (int index, bool synced, bool notify);
    // Writes the bank file at this database's bank path under the bank number its kept image
    // carries (the bank index without one), then, with reload, reads it back. False when the
    // file could not be written or read back. When the file changed on disk since it was read
    // (another program saved into it), the file as it is now is written with only this
    // database's own changes and ownSlot (the slot being saved) put in.
    bool saveBankFile (bool reload, int ownSlot = -1);
    // A bank file's slot as this database last knew the file to hold it (read, taken in from
    // the disk, or written); empty for a slot it has no such copy of.
    std::vector<uint8_t> getSlotAsLoaded (int slot) const;
    // Whether the bank file on disk now holds other bytes in the slot than known (another
    // program saved into it); now takes them. False, now empty, when the file holds known
    // there, known is empty, or the file cannot be read as a whole bank of this form.
    bool readSlotChangedOnDisk (int slot, const std::vector<uint8_t>& known, std::vector<uint8_t>& now) const;
    // The export chooser for one preset image under its own name; the path written, else empty.
    juce::String exportPresetImage (const uint8_t* image, int size);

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
    juce::String lastExportPath;
    juce::ChangeBroadcaster* lastChangeSource = nullptr;
    juce::ChangeBroadcaster* listenedHost = nullptr;
    int kind = DB_UNSET;
    juce::Array<int> selection;
    bool listingComplete = false;
    int builtListing = -1;   // the listing (AssetFolderListing::getFinishedListings) the records were built from
    bool ignoreHidden = true;
    platform::FolderStamp folderCheckStamp;   // the folder as it was when its records were last known right
    bool locationWasGone = false;             // the folder's check last found it missing
    juce::TimeSliceThread scanThread { "Wyn Database" };

    std::vector<uint8_t> firstGenBankImage;
    std::vector<uint8_t> secondGenBankImage;
    // The slots as the bank file was read: what a save compares its records with.
    std::vector<std::vector<uint8_t>> slotsAsLoaded;
    void takeSlotsChangedOnDisk (const juce::String& path, int ownSlot);
    // The 128 slots of the bank file at path as they are on disk; empty when it cannot be read
    // or is not a whole bank of the form this database holds.
    std::vector<std::vector<uint8_t>> readSlotsOnDisk (const juce::String& path) const;
    juce::File lastWrittenFile;

    std::vector<int> buildSelectionList (iDBHost* sourceHost, AssetDB& source, int order) const;
    int getContainerFormat() const;
    int getLastSlotIndex() const;
    bool writeToLimbo (const AssetRecord& record, juce::StringArray& failures);
    juce::Result runTransfer (iDBHost* source, iDBHost* target, int targetId, bool insert, bool copy, bool swap, int order);
    AssetDB* resolveSource (iDBHost* sourceHost);
    void finishTransfer (iDBHost* target, AssetDB& targetDB, AssetDB& sourceDB);
    bool blankSlot (int index, bool cab);

    void startListing();
    void restoreSnapshot (int index);
    void listenToHost (juce::ChangeBroadcaster* host);
    // Listens to the current device host from now on, and to each one set after it.
    void followDeviceHost (bool follow);
    bool writeBlankSlot (int slot, int format, int number);
    /*  The records of a preset bank's folder, one per slot of the bank: the slot's own file
        (named after it), or where that name holds something else the "(unknown)" stand-in
        the program wrote beside it. Puts the folder right on the way, touching only what the
        program wrote itself: a second stand-in for a slot is removed, and the slot's own file,
        where it held only the edit buffer (slotless), becomes the stand-in. Any other file,
        a preset under another name whatever slot it names included, stays as it is, unlisted.
        The chosen records move into the list; true when a file was written or removed (the
        folder is then read again).                                                         */
    bool takeBankSlotFiles (std::vector<std::unique_ptr<AssetRecord>>& found, const juce::StringArray& slotless,
                            int base, int format);
    bool renameCabFile (AssetRecord& record);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetDB)
};
