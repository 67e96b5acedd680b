#pragma once

#include "library/AssetDB.h"
#include "library/iDBHost.h"
#include "config/iResourceManager.h"
#include "config/Singleton.h"
#include <functional>

/*  The registry of every open asset database. A location opened twice, by the source tree, a
    view, the control strip or a transfer, yields the same database with its records, selection
    and undo history. It keeps fixed references to the library's own databases and stands, as a
    host, for the pending cut.

    The pending cut remembers what was cut by identity (a folder record's path; a slot's record
    and its preset, apart from the slot number), not by row or uid: a rescan or a renumbering
    between cut and paste cannot make it move the wrong assets. A slot whose preset was changed
    or blanked meanwhile is no longer part of the cut.                                          */
class AssetManager : public iResourceManager,
                     public iDBHost
{
public:
    AssetManager();
    ~AssetManager() override;

    juce::String getResourceName() const override   { return "AssetManager"; }

    // The lookup key of a path: normalised, with a separator after an existing folder.
    static juce::String keyForPath (const juce::String& path);

    // The database of a path, found or opened; null when none is open and the path does not exist.
    AssetDB::Ptr openDB (const juce::String& path);

    // The database of a path when one is open; never opens, lists again or refreshes one.
    AssetDB::Ptr findOpenDB (const juce::String& path) const;

    // The database listing a tree NODE's child nodes, made on first use and kept in the open
    // list; asking again for the same element refreshes it.
    AssetDB::Ptr openNodeDB (juce::XmlElement* node);

    // Opens (or finds) an existing folder's database and empties the folder.
    void openFolderDatabase (const juce::String& path);

    // Opens the library's own databases; with clear, forgets every open database first.
    void openLibraryDBs (bool clear);

    // Drops the device databases (with the flag, emptying their caches) and opens them again.
    void reopenDeviceDBs (bool clearCaches);

    // True once banks A, B and C hold 128 assets each and the device cabinet database holds
    // expectedUserCabs, tested in that order. A database that is not open (its folder is
    // missing) will never fill, so there is nothing to wait for: it does not hold the answer up.
    bool isDeviceCacheComplete (int expectedUserCabs) const;

    AssetDB::Ptr openEffectLibraryDB();
    AssetDB::Ptr openPresetLibraryDB();
    AssetDB::Ptr openCabLibraryDB();
    AssetDB::Ptr openBankLibraryDB();

    AssetDB::Ptr getClipboardDB (bool selectAll);
    AssetDB::Ptr getLimboDB();
    AssetDB::Ptr getFavoritesDB()   { return favoritesDB; }
    AssetDB::Ptr getTempDB()        { return tempDB; }
    AssetDB::Ptr getBackupsDB()     { return backupsDB; }

    // Bank A for 0, B for 1, C for anything else.
    AssetDB::Ptr getBankDB (int bank);

    // The Temp folder's database; with selectAll every record of it is selected first.
    AssetDB::Ptr getTempFolderDB (bool selectAll);
    // The record of the processor's preset index 0-383 (bank A below 128, C from 256, else B);
    // null outside that range or where the bank holds none.
    AssetRecord* getDevicePresetAsset (int index);
    // The Snapshots location's database, null when it has no folder.
    AssetDB::Ptr openSnapshotsDB();

    // The device cabinet cache, rebuilt first when its slot count is not the model's. The
    // rebuild may write blank slot files, which the listing then rescans: the call waits for
    // that rescan in steps of cabRebuildWaitStepMs (at most maxCabRebuildWaitSteps of them) and
    // builds the records from the finished listing.
    AssetDB::Ptr getDeviceCabDB();

    static constexpr int cabRebuildWaitStepMs = 333;
    static constexpr int maxCabRebuildWaitSteps = 30;

    // How getDeviceCabDB waits one step; a real sleep unless a test installs its own.
    using WaitFunction = std::function<void (int milliseconds)>;
    static void setWaitFunction (WaitFunction wait);

    AssetRecord* getDeviceCabAsset (int slot);

    // The pending cut: the host's database and its selected records; null ends it.
    void setClipboardSource (iDBHost* host);
    iDBHost* getClipboardDBHost()   { return cutSourceDB != nullptr ? this : nullptr; }

    // iDBHost: the pending cut, its records resolved to their current rows.
    AssetDB* getDB() override   { return cutSourceDB.get(); }
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;

    int getNumOpenDBs() const noexcept   { return openDBs.size(); }

private:
    struct CutIdentity
    {
        juce::String path;              // folders and packages: the file
        juce::int64 record = 0;         // slot containers: the record (AssetRecord::getIdentity)
        std::vector<uint8_t> image;     // and its image, numbered for slot 0
    };

    static std::vector<uint8_t> imageForCut (const AssetRecord& record);

    juce::ReferenceCountedArray<AssetDB> openDBs;
    AssetDB::Ptr effectsDB, presetsDB, cabsDB, banksDB, bankADB, bankBDB, bankCDB, deviceCabDB,
                 clipboardDB, favoritesDB, tempDB, backupsDB, cutSourceDB;
    std::vector<CutIdentity> cutIdentities;
    juce::Array<int> cutIndexes;

    juce::String locationPath (int locationId) const;
    void removeFromRegistry (const AssetDB::Ptr& db);
    static void waitStep (int milliseconds);

    ORVO_DECLARE_SINGLETON (AssetManager)
};
