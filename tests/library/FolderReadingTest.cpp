// A folder's records as the list shows them, held to what each file holds read on its own: the
// order, every field the views show, sort and search, and whether the image waits on its file.
// Damaged files, folders, pipes, links and a name that is no UTF-8 are among them.
#include "LibraryTestSupport.h"
#include "library/AssetFolderListing.h"
#include "config/XmlReader.h"
#include "platform/FolderScan.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace assettest;

namespace
{
    template <typename T>
    juce::String listOf (const std::vector<T>& values)
    {
        juce::String s;
        for (const auto v : values)
            s << (int) v << ',';
        return s;
    }

    // Every field a view shows, sorts or searches by, and the file facts the folder check uses.
    juce::String describe (const AssetRecord& r)
    {
        juce::String s;
        s << "file=" << r.fileName << " path=" << r.path << " kind=" << r.fileTypeText << " type=" << r.type
          << " format=" << r.format << " uid=" << r.uid << " size=" << r.fileSize
          << " modified=" << r.modifiedTime.toMilliseconds() << " created=" << r.createdTime.toMilliseconds()
          << " folder=" << (int) r.isFolder << " bank=" << (int) r.isBank << " hasFile=" << (int) r.hasFile
          << " name=" << r.name << " number=" << r.number << " version=" << r.version << " model=" << r.model
          << " effect=" << r.effectId << " user=" << r.userAssetName << " effects=" << listOf (r.effectsUsed)
          << " amps=" << listOf (r.ampsUsed) << " inUse=" << listOf (r.ampsInUse) << " cabs=" << listOf (r.cabsUsed)
          << " global=" << listOf (r.globalAmps) << " selected=" << (int) r.isSelected << " modifiedFlag=" << (int) r.modified;
        return s;
    }

    // A second-generation preset; with blocks, an amp and a cabinet in the grid and their records.
    Bytes presetWithBlocks (int number, const juce::String& name, bool blocks)
    {
        auto words = presetWords (name);
        if (blocks)
        {
            words[34] = 106;
            words[36] = 108;
            int pos = 130;
            auto block = [&] (int tag, int count, std::map<int, int> values)
            {
                words[(size_t) pos] = tag;
                words[(size_t) pos + 1] = count;
                for (auto [k, v] : values) words[(size_t) (pos + 2 + k)] = v;
                pos += 2 + count;
            };
            block (106 | (number % 2) << 15, 134, { { 0, 3 + number % 7 }, { 31, 1 }, { 67, 9 } });
            block (108, 42, { { 0, 11 }, { 2, 22 }, { 12, number % 2 } });
        }
        return SysexCodec::buildPresetSysex (words.data(), number, false);
    }

    struct Facts { juce::int64 size = 0, modified = 0, changed = 0; bool directory = false, regular = false; };

    Facts factsOf (const std::string& path)
    {
        struct stat info {};
        Facts f;
        if (::stat (path.c_str(), &info) == 0)
            f = { (juce::int64) info.st_size, (juce::int64) info.st_mtime * 1000, (juce::int64) info.st_ctime * 1000,
                  S_ISDIR (info.st_mode), S_ISREG (info.st_mode) };
        return f;
    }

    // What the list shows for one file, worked out from the file alone.
    juce::String expectedFor (const juce::File& folder, const juce::String& listedName, const std::string& rawPath, int index)
    {
        const auto facts = factsOf (rawPath);
        const auto file = folder.getChildFile (listedName);
        const auto extension = file.getFileExtension();
        std::unique_ptr<AssetRecord> record;

        if (! facts.directory && extension == ".syx" && facts.regular && facts.size <= SysexSize::bankGen2)
        {
            Bytes bytes ((size_t) facts.size);
            if (FILE* f = std::fopen (rawPath.c_str(), "rb"))
            {
                bytes.resize (std::fread (bytes.data(), 1, bytes.size(), f));
                std::fclose (f);
            }
            record = AssetRecord::fromImage ({}, bytes.data(), (int) bytes.size());
        }

        if (record == nullptr)
        {
            record = std::make_unique<AssetRecord>();
            record->type = facts.directory ? ASSET_FOLDER : extension == ".sorvy" ? ASSET_FAVORITE : ASSET_FILE;
            if (record->type == ASSET_FAVORITE)
                if (auto xml = XmlReader::parse (file))
                    record->userAssetName = xml->getStringAttribute ("name");
        }

        record->fileName = listedName;
        record->path = file.getFullPathName();
        record->fileTypeText = record->type == ASSET_FOLDER ? juce::String ("(Folder)")
                             : record->type == ASSET_FAVORITE ? juce::String ("Favorite") : extension + " File";
        record->uid = index;
        record->fileSize = facts.size;
        record->modifiedTime = juce::Time (facts.modified);
        record->createdTime = juce::Time (facts.changed);
        record->isFolder = facts.directory;
        record->isBank = record->type == ASSET_BANK;
        record->hasFile = true;
        return describe (*record);
    }

    bool writeRaw (const std::string& path, const Bytes& bytes)
    {
        FILE* f = std::fopen (path.c_str(), "wb");
        if (f == nullptr)
            return false;
        const bool ok = std::fwrite (bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose (f) == 0 && ok;
    }
}

TEST (FolderReading, ListedRecordsAreWhatEachFileHolds)
{
    AmpCabBlockTables installed;
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_PRESETS));
    const auto root = folder.getFullPathName().toStdString() + "/";

    // Plain presets, half of them with an amp and a cabinet, named so that the natural order
    // differs from the bytes' order (Preset 9 before Preset 10).
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE (writeFile (folder.getChildFile ("Preset " + juce::String (i) + ".syx"),
                                presetWithBlocks (i % 384, "Lead " + juce::String (i * 7 % 1000), i % 2 == 0)));

    const auto preset = gen2Preset (5, "Five");
    const Bytes truncated (preset.begin(), preset.begin() + (long) preset.size() / 2);
    Bytes oversize = preset;
    oversize.resize ((size_t) SysexSize::bankGen2 + 1, 0);

    ASSERT_TRUE (writeFile (folder.getChildFile ("bank.syx"), gen2Bank (0, "B")));
    ASSERT_TRUE (writeFile (folder.getChildFile ("old.syx"), gen1PresetImage (std::vector<int32_t> (1024, 1))));
    ASSERT_TRUE (writeFile (folder.getChildFile ("cab.syx"), AssetUtilities::getInstance()->createSysexImage (SYX_CAB_GEN2, 4, "Cab")));
    ASSERT_TRUE (writeFile (folder.getChildFile ("broken.syx"), { 0xF0, 0xF7 }));
    ASSERT_TRUE (writeRaw (root + "empty.syx", {}));
    ASSERT_TRUE (writeFile (folder.getChildFile ("truncated.syx"), truncated));
    ASSERT_TRUE (writeFile (folder.getChildFile ("oversize.syx"), oversize));
    ASSERT_TRUE (writeFile (folder.getChildFile ("q.SYX"), preset));
    ASSERT_TRUE (writeFile (folder.getChildFile ("notes.txt"), { 'h', 'i' }));
    ASSERT_TRUE (writeFile (folder.getChildFile (".hidden.syx"), preset));
    ASSERT_TRUE (folder.getChildFile ("fav.sorvy").replaceWithText ("<FAVORITE name=\"My Rig\"/>"));
    ASSERT_TRUE (folder.getChildFile ("bad.sorvy").replaceWithText ("<not xml"));
    ASSERT_TRUE (folder.getChildFile ("Sub").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("dir.syx").createDirectory());
    ASSERT_EQ (::mkfifo ((root + "pipe.syx").c_str(), 0600), 0);
    ASSERT_EQ (::symlink ((root + "Preset 3.syx").c_str(), (root + "link.syx").c_str()), 0);
    ASSERT_EQ (::symlink ((root + "gone.syx").c_str(), (root + "dangling.syx").c_str()), 0);
    const std::string strayBytes = "\xff\xfe.syx";
    ASSERT_TRUE (writeRaw (root + strayBytes, preset));

    // What the list should show, one file at a time: the listed names in natural order (hidden
    // files left out), each with the path its bytes are reached by.
    std::vector<std::pair<juce::String, std::string>> names;
    if (DIR* dir = ::opendir (root.c_str()))
    {
        while (auto* e = ::readdir (dir))
            if (e->d_name[0] != '.')
                names.emplace_back (platform::FolderReader::readableName (e->d_name), root + e->d_name);
        ::closedir (dir);
    }
    std::sort (names.begin(), names.end(), [] (const auto& a, const auto& b) { return AssetFolderListing::compareNames (a.first, b.first) < 0; });
    ASSERT_EQ (names.size(), 700u + 17u);

    juce::StringArray expected;
    for (size_t i = 0; i < names.size(); ++i)
        expected.add (expectedFor (folder, names[i].first, names[i].second, (int) i));

    // A folder whose time lies well before the listing keeps the records the listing made; one
    // just written has each file looked at again before its record stands. The files are read
    // by one thread, then by several that share them.
    struct ReadingThreads { ~ReadingThreads() { AssetFolderListing::setReadingThreads (0); } } restore;
    for (const int threads : { 1, 3 })
    for (const bool settled : { true, false })
    {
        AssetFolderListing::setReadingThreads (threads);
        struct timespec times[2] {};
        times[0].tv_nsec = times[1].tv_nsec = settled ? 0 : UTIME_NOW;
        times[0].tv_sec = times[1].tv_sec = std::time (nullptr) - 60;
        ASSERT_EQ (::utimensat (AT_FDCWD, root.c_str(), times, 0), 0);
        const auto what = juce::String (settled ? "settled folder" : "folder just changed") + ", threads " + juce::String (threads);

        AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_PRESETS)));
        ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); })) << what;
        ASSERT_EQ (db->getNumAssets(), (int) names.size()) << what;

        for (int i = 0; i < db->getNumAssets(); ++i)
        {
            const auto& record = *db->getAsset (i);
            ASSERT_EQ (describe (record), expected[i]) << what << ", row " << i;

            // An asset's image waits on its file; the stray name's is refused, with the reason, as
            // are the pipe's and the too long file's, which are said to be no preset.
            const bool stray = names[(size_t) i].second == root + strayBytes;
            const bool noAsset = record.fileName == "pipe.syx" || record.fileName == "oversize.syx";
            EXPECT_EQ (record.isImageRefused(), stray || noAsset) << what << ", " << record.fileName;
            EXPECT_EQ (record.isImageHeld(), stray || record.type >= ASSET_FILE) << what << ", " << record.fileName;
        }

        // The images read from their files are the files' bytes.
        for (int i = 0; i < db->getNumAssets(); i += 7)
        {
            auto* record = db->getAsset (i);
            if (! record->fileName.startsWith ("Preset "))
                continue;
            juce::MemoryBlock bytes;
            ASSERT_TRUE (juce::File (record->path).loadFileAsData (bytes)) << what;
            EXPECT_EQ (bytesOf (record), Bytes (static_cast<const uint8_t*> (bytes.getData()),
                                                static_cast<const uint8_t*> (bytes.getData()) + bytes.getSize())) << what << ", " << record->fileName;
        }
    }
}

// The build's retry timer and the listing's last change message can both come for one finished
// listing: the second build leaves the records the first made, and a file only the listing could
// read (its name is no UTF-8) keeps what it holds.
TEST (FolderReading, AFinishedListingIsBuiltOnce)
{
    Workspace ws (3);
    const juce::File folder (ws.location (ORVOEDIT_PRESETS));
    const auto root = folder.getFullPathName().toStdString() + "/";
    const auto preset = gen2Preset (5, "Five");
    ASSERT_TRUE (writeFile (folder.getChildFile ("plain.syx"), preset));
    ASSERT_TRUE (writeRaw (root + "\xff\xfe.syx", preset));

    AssetDB::Ptr db (new AssetDB (ws.location (ORVOEDIT_PRESETS)));
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
    ASSERT_EQ (db->getNumAssets(), 2);
    const auto first = db->getAsset (0), second = db->getAsset (1);

    db->buildFolderAssets (db->getListing());

    ASSERT_EQ (db->getNumAssets(), 2);
    EXPECT_EQ (db->getAsset (0), first);
    EXPECT_EQ (db->getAsset (1), second);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (db->getAsset (i)->type, (int) ASSET_PRESET) << db->getAsset (i)->fileName;
        EXPECT_EQ (db->getAsset (i)->name, "Five") << db->getAsset (i)->fileName;
    }
}
