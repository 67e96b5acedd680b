#include "library/AssetManager.h"
#include "library/SysexCodec.h"
#include "platform/StartupTimes.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/ClipboardFolder.h"
#include "library/OMXMLParserHelper.h"

ORVO_IMPLEMENT_SINGLETON (AssetManager)

AssetManager::AssetManager()
{
    // What a killed copy left beside the clipboard goes; the clipboard starts empty on every start.
    if (const auto clipboard = locationPath (CNP); juce::File::isAbsolutePath (clipboard))
        ClipboardFolder::recover (juce::File (clipboard));
    openFolderDatabase (locationPath (CNP));
    openLibraryDBs (false);
}

AssetManager::~AssetManager()
{
    cutSourceDB = nullptr;
    effectsDB = presetsDB = cabsDB = banksDB = bankADB = bankBDB = bankCDB = deviceCabDB = nullptr;
    clipboardDB = favoritesDB = tempDB = backupsDB = nullptr;
    openDBs.clear();
    clearSingletonInstance();
}

juce::String AssetManager::locationPath (int locationId) const
{
    auto* helper = OMXMLParserHelper::getInstance();
    return helper != nullptr ? helper->getLocationSubPath (locationId) : juce::String();
}

juce::String AssetManager::keyForPath (const juce::String& path)
{
    return OMXMLParserHelper::normaliseLocationPath (path);
}

AssetDB::Ptr AssetManager::openDB (const juce::String& path)
{
    const auto key = keyForPath (path);
    if (key.isEmpty())
        return nullptr;

    for (auto* db : openDBs)
    {
        if (db->getLocationPath() == key)
        {
            db->refresh (false);
            return db;
        }
    }

    if (! juce::File::isAbsolutePath (key) || ! juce::File (key).exists())
        return nullptr;

    AssetDB::Ptr db (new AssetDB (key));
    openDBs.add (db);
    return db;
}

AssetDB::Ptr AssetManager::findOpenDB (const juce::String& path) const
{
    // A folder's key ends in a separator only while the folder is there: one that went away
    // (the database is asked about it just then) is found without it.
    const auto bare = [] (const juce::String& key)
    {
        return key.endsWithChar (juce::File::getSeparatorChar()) && key.length() > 1 ? key.dropLastCharacters (1) : key;
    };
    const auto key = bare (keyForPath (path));
    if (key.isNotEmpty())
        for (auto* db : openDBs)
            if (bare (db->getLocationPath()) == key)
                return db;
    return nullptr;
}

AssetDB::Ptr AssetManager::openNodeDB (juce::XmlElement* node)
{
    if (node == nullptr)
        return nullptr;

    for (auto* db : openDBs)
        if (db->getNodeElement() == node)
        {
            db->refresh (false);
            return db;
        }

    AssetDB::Ptr db (new AssetDB());
    db->loadNodeEntries (node);
    openDBs.add (db);
    return db;
}

void AssetManager::openFolderDatabase (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path.trim()) || ! juce::File (path.trim()).isDirectory())
        return;

    if (auto db = openDB (path))
        db->emptyFolder();
}

void AssetManager::openLibraryDBs (bool clear)
{
    if (clear)
        openDBs.clear();

    using platform::startup::mark;
    // A temporary file that a program killed while it wrote left beside its target is removed by
    // the listing of its folder (AssetFolderListing), on the listing's thread.
    effectsDB   = openDB (locationPath (ORVOEDIT_EFFECTS));      mark ("library: effects");
    presetsDB   = openDB (locationPath (ORVOEDIT_PRESETS));      mark ("library: presets");
    cabsDB      = openDB (locationPath (ORVOEDIT_CABS));         mark ("library: cabinets");
    banksDB     = openDB (locationPath (ORVOEDIT_BANKS));        mark ("library: banks");
    bankADB     = openDB (locationPath (KESTRIX_BANKA));         mark ("library: device bank A");
    bankBDB     = openDB (locationPath (KESTRIX_BANKB));         mark ("library: device bank B");
    bankCDB     = openDB (locationPath (KESTRIX_BANKC));         mark ("library: device bank C");
    deviceCabDB = openDB (locationPath (KESTRIX_CABS));          mark ("library: device cabinets");
    favoritesDB = openDB (locationPath (UTILITIES_FAVORITES));   mark ("library: favourites");
    backupsDB   = openDB (locationPath (UTILITIES_BACKUPS));     mark ("library: backups");
    tempDB      = openDB (locationPath (TEMP));                  mark ("library: temp");
    clipboardDB = openDB (locationPath (CNP));                   mark ("library: clipboard");
    setClipboardSource (nullptr);
}

void AssetManager::removeFromRegistry (const AssetDB::Ptr& db)
{
    if (db != nullptr)
        openDBs.removeObject (db);
}

void AssetManager::reopenDeviceDBs (bool clearCaches)
{
    if (clearCaches)
    {
        for (auto* db : { &bankADB, &bankBDB, &bankCDB, &deviceCabDB })
        {
            removeFromRegistry (*db);
            *db = nullptr;
        }

        for (int id : { KESTRIX_BANKA, KESTRIX_BANKB, KESTRIX_BANKC, KESTRIX_CABS })
            openFolderDatabase (locationPath (id));
    }

    bankADB     = openDB (locationPath (KESTRIX_BANKA));
    bankBDB     = openDB (locationPath (KESTRIX_BANKB));
    bankCDB     = openDB (locationPath (KESTRIX_BANKC));
    deviceCabDB = openDB (locationPath (KESTRIX_CABS));
}

bool AssetManager::isDeviceCacheComplete (int expectedUserCabs) const
{
    for (auto* bank : { &bankADB, &bankBDB, &bankCDB })
        if (*bank != nullptr && (*bank)->getNumAssets() != SysexSize::presetsPerBank)
            return false;

    return deviceCabDB == nullptr || deviceCabDB->getNumAssets() == expectedUserCabs;
}

AssetDB::Ptr AssetManager::openEffectLibraryDB()   { return openDB (locationPath (ORVOEDIT_EFFECTS)); }
AssetDB::Ptr AssetManager::openPresetLibraryDB()   { return openDB (locationPath (ORVOEDIT_PRESETS)); }
AssetDB::Ptr AssetManager::openCabLibraryDB()      { return openDB (locationPath (ORVOEDIT_CABS)); }
AssetDB::Ptr AssetManager::openBankLibraryDB()     { return openDB (locationPath (ORVOEDIT_BANKS)); }
AssetDB::Ptr AssetManager::getLimboDB()            { return openDB (locationPath (UTILITIES_LIMBO)); }

AssetDB::Ptr AssetManager::getClipboardDB (bool selectAll)
{
    if (selectAll && clipboardDB != nullptr)
        clipboardDB->setAllSelected (true);
    return clipboardDB;
}

AssetDB::Ptr AssetManager::getBankDB (int bank)
{
    if (bank == 0) return bankADB;
    if (bank == 1) return bankBDB;
    return bankCDB;
}

AssetDB::Ptr AssetManager::getTempFolderDB (bool selectAll)
{
    if (selectAll && tempDB != nullptr)
        tempDB->setAllSelected (true);
    return tempDB;
}

AssetRecord* AssetManager::getDevicePresetAsset (int index)
{
    if (! juce::isPositiveAndBelow (index, 3 * SysexSize::presetsPerBank))
        return nullptr;
    auto bank = getBankDB (index / SysexSize::presetsPerBank);
    return bank != nullptr ? bank->getAsset (index % SysexSize::presetsPerBank, ASSET_ANY) : nullptr;
}

AssetDB::Ptr AssetManager::openSnapshotsDB()
{
    const auto path = locationPath (UTILITIES_SNAPSHOTS);
    return path.isNotEmpty() ? openDB (path) : AssetDB::Ptr();
}

namespace
{
    AssetManager::WaitFunction& waitFunction()
    {
        static AssetManager::WaitFunction wait;
        return wait;
    }
}

void AssetManager::setWaitFunction (WaitFunction wait)   { waitFunction() = std::move (wait); }

void AssetManager::waitStep (int milliseconds)
{
    if (auto& wait = waitFunction())
        wait (milliseconds);
    else
        juce::Thread::sleep (milliseconds);
}

AssetDB::Ptr AssetManager::getDeviceCabDB()
{
    if (deviceCabDB == nullptr)
        return deviceCabDB;

    const int expected = AssetLibraryEnvironment::getModelIndex() == 3 ? AssetLibraryEnvironment::getNumUserCabs() : 10;
    auto* listing = deviceCabDB->getListing();

    if (deviceCabDB->getNumAssets() == expected || listing == nullptr)
        return deviceCabDB;

    deviceCabDB->buildSlotAssets (listing, deviceCabDB->getBankIndex());

    // A rebuild that wrote blank slots rescans the folder on the database's own thread. The
    // caller wants the records now, so wait for the rescan and build from it here rather than
    // on the listing's change message. The wait is bounded: a folder that never settles (a
    // stalled network drive) must not hang the program; the change message builds it later.
    for (int step = 0; step < maxCabRebuildWaitSteps && listing->isStillLoading(); ++step)
        waitStep (cabRebuildWaitStepMs);

    if (! listing->isStillLoading() && deviceCabDB->getNumAssets() != expected)
        deviceCabDB->buildSlotAssets (listing, deviceCabDB->getBankIndex());

    return deviceCabDB;
}

AssetRecord* AssetManager::getDeviceCabAsset (int slot)
{
    auto db = getDeviceCabDB();
    return db != nullptr ? db->getAsset (slot, ASSET_ANY) : nullptr;
}

//==============================================================================
std::vector<uint8_t> AssetManager::imageForCut (const AssetRecord& record)
{
    if (record.getRawData() == nullptr)
        return {};
    // Renumbering rewrites the slot number (and the checksums) in the image: compare without it.
    std::vector<uint8_t> image (record.getRawData(), record.getRawData() + record.getDataSize());
    SysexCodec::setDumpSlotNumber (0, image.data(), (int) image.size(), false);
    return image;
}

void AssetManager::setClipboardSource (iDBHost* host)
{
    cutIdentities.clear();
    cutIndexes.clear();
    cutSourceDB = host != nullptr ? host->getDB() : nullptr;

    if (cutSourceDB == nullptr)
        return;

    const bool byPath = ! cutSourceDB->hasFixedSlots();

    for (int index : host->getSelectedIndexes())
    {
        if (auto* record = cutSourceDB->getAsset (index, ASSET_ANY))
        {
            CutIdentity identity;
            if (byPath)
            {
                identity.path = record->path;
            }
            else
            {
                identity.record = record->getIdentity();
                identity.image = imageForCut (*record);
            }
            cutIdentities.push_back (std::move (identity));
        }
    }
}

juce::Array<int>& AssetManager::getSelectedIndexes()
{
    cutIndexes.clearQuick();

    if (cutSourceDB == nullptr)
        return cutIndexes;

    auto& list = cutSourceDB->getAssetList();
    const juce::ScopedLock sl (list.getLock());

    for (const auto& identity : cutIdentities)
    {
        int found = -1;

        for (int i = 0; i < list.size() && found < 0; ++i)
        {
            const auto* record = list.getUnchecked (i);
            if (identity.path.isNotEmpty() ? record->path == identity.path
                                           : record->getIdentity() == identity.record && imageForCut (*record) == identity.image)
                found = i;
        }

        // A record that is gone, or now holds another preset, is no longer part of the cut.
        if (found >= 0 && ! cutIndexes.contains (found))
            cutIndexes.add (found);
    }

    return cutIndexes;
}

int AssetManager::getFirstSelectedIndex()
{
    const auto& indexes = getSelectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.getFirst();
}
