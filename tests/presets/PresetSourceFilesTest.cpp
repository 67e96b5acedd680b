// Files handed to the editor as its source that it cannot take: the bank remembered for the start
// (or chosen) that is a pipe, a device, a huge file or a bank cut short, and a folder preset whose
// file cannot be read. Each is refused in words that say what the file is; none stalls the start.
#include "presets/PresetStoreFixture.h"
#include "library/BankImage.h"
#include "library/LibraryTestSupport.h"
#include "support/UnreadableFiles.h"
#include <map>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace presetstoretest;

namespace
{
    // The start-up source and the default paths the start chooses, put back afterwards.
    struct StartupSettings
    {
        int saved[3] { OESmartStartup.load(), OESmartStartupMode.load(), OESmartStartupIndex.load() };
        juce::String paths[5] { OESmartStartupPath.get(), defaultPresetFolder.get(), defaultPresetFile.get(),
                                defaultBankFile.get(), defaultCacheFolder.get() };
        ~StartupSettings()
        {
            OESmartStartup = saved[0]; OESmartStartupMode = saved[1]; OESmartStartupIndex = saved[2];
            OESmartStartupPath.set (paths[0]); defaultPresetFolder.set (paths[1]); defaultPresetFile.set (paths[2]);
            defaultBankFile.set (paths[3]); defaultCacheFolder.set (paths[4]);
        }
    };

    // The start as the program makes it, with the file remembered as its bank source.
    void startWithRememberedBank (StoreFixture& f, const juce::File& bank)
    {
        auto& pm = *f.presets;
        pm.getServices().setEditorSource = [&pm] (const juce::String& path, int type, int number)
        {
            pm.setEditorSource (path, type, number);
        };
        OESmartStartup = 1;
        OESmartStartupMode = PresetManager::bankFileSource;
        OESmartStartupIndex = 0;
        OESmartStartupPath.set (bank.getFullPathName());
        pm.applyDefaultSourceFolders();
    }

    // The one "Error whilst loading" message since the last call.
    juce::String takeLoadError (StoreFixture& f)
    {
        juce::StringArray said;
        for (auto& q : f.answers.questions)
            said.add (q.title + ": " + q.message);
        f.answers.questions.clear();
        EXPECT_EQ (said.size(), 1) << said.joinIntoString ("\n");
        return said.isEmpty() ? juce::String() : said[0];
    }
}

// A pipe never opens (it would wait for a writer for ever), a device or a file larger than any
// bank is never read (the one runs on for ever, the other filled the memory), and a folder or a
// link that leads round in a loop is no bank: each is said not to be a bank file, at the start
// and when chosen, and is left as it was.
TEST (PresetSourceFiles, ABankSourceThatIsNoBankFileIsRefusedInWordsWithoutBeingRead)
{
    StartupSettings startup;
    StoreFixture f (3);
    auto& pm = *f.presets;
    const auto folder = f.ws.root().getChildFile ("Banks");
    ASSERT_TRUE (folder.createDirectory());

    constexpr juce::int64 hugeSize = 64 * 1024 * 1024;
    UnreadableFiles files (folder, " Bank.syx", hugeSize);
    ASSERT_TRUE (files.made);
    const auto loop = folder.getChildFile ("Loop Bank.syx");
    ASSERT_EQ (::symlink (loop.getFullPathName().toRawUTF8(), loop.getFullPathName().toRawUTF8()), 0);

    const std::map<juce::String, const char*> words {
        { "a pipe", "This is a pipe or a device, not a bank file" },
        { "a device", "This is a pipe or a device, not a bank file" },
        { "a link to a device", "This is a pipe or a device, not a bank file" },
        { "an oversize sparse file", "This file is too large to be a bank file (67108864 bytes" },
        { "a folder", "This is a folder, not a bank file" },
        { "a link in a loop", "This is a link that leads round in a loop, not a bank file" } };
    auto cases = files.cases (true);
    cases.push_back ({ "a link in a loop", loop });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto& expected = words.at (c.what);
        const int typeBefore = pm.getSourceType();

        startWithRememberedBank (f, c.file);
        auto said = takeLoadError (f);
        EXPECT_TRUE (said.startsWith ("Error whilst loading: " + c.file.getFullPathName() + "\n")) << said;
        EXPECT_TRUE (said.contains (expected)) << said;
        EXPECT_TRUE (said.contains ("It was not opened, and nothing was written to it.")) << said;
        EXPECT_EQ (pm.getSourceType(), typeBefore);

        f.answers.file = c.file;
        EXPECT_FALSE (pm.openSource (PresetManager::bankFileSource, true));
        said = takeLoadError (f);
        EXPECT_TRUE (said.contains (expected)) << said;
        EXPECT_EQ (pm.getSourceType(), typeBefore);
    }

    EXPECT_TRUE (files.untouched()) << "a chosen file was opened, replaced or removed";
    EXPECT_TRUE (loop.isSymbolicLink());
}

// A bank cut short, of either generation, at any point: named damaged, with how many of its
// presets are whole (none, when it was cut before its first preset ended), at the start.
TEST (PresetSourceFiles, EveryCutBankIsSaidToBeDamaged)
{
    struct Case { int model; int cutTo; int whole; };
    const int gen1 = SysexSize::bankGen1, gen2 = SysexSize::bankGen2, preset2 = SysexSize::presetGen2;
    for (const auto& c : { Case { 1, 100, 0 }, Case { 1, 9 + 2048 + 100, 1 }, Case { 1, gen1 - 56, 127 },
                           Case { 3, 3000, 0 }, Case { 3, preset2 - 1, 0 }, Case { 3, preset2 * 3 + 100, 3 },
                           Case { 3, gen2 - 56, 127 } })
    {
        SCOPED_TRACE (juce::String (c.model) + " cut to " + juce::String (c.cutTo));
        StartupSettings startup;
        StoreFixture f (c.model);
        auto& pm = *f.presets;
        auto bytes = c.model == 3 ? bankOfPresets (0) : assettest::gen1Bank (0);
        bytes.resize ((size_t) c.cutTo);
        EXPECT_EQ (BankImage::readablePresetsOfDamagedBank (bytes.data(), (int) bytes.size()), c.whole);
        const auto bank = f.ws.root().getChildFile ("Banks/Cut.syx");
        ASSERT_TRUE (writeFile (bank, bytes));
        const int typeBefore = pm.getSourceType();

        startWithRememberedBank (f, bank);
        const auto said = takeLoadError (f);
        EXPECT_TRUE (said.startsWith ("Error whilst loading: " + bank.getFullPathName() + "\n")) << said;
        EXPECT_TRUE (said.contains ("This bank file is damaged (" + juce::String (c.cutTo) + " bytes): "
                                    + (c.whole == 0 ? juce::String ("none") : "only " + juce::String (c.whole))
                                    + " of its 128 presets could be read.")) << said;
        EXPECT_EQ (pm.getSourceType(), typeBefore);
        EXPECT_TRUE (readAll (bank) == bytes);
    }
}

// A folder preset that cannot be taken says why in its name where the strip shows it: a file
// name that is no UTF-8, a file gone, a file changed since the folder was listed.
TEST (PresetSourceFiles, AFolderPresetThatCannotBeReadSaysWhy)
{
    StoreFixture f (3);
    auto& pm = *f.presets;
    const auto folder = f.ws.root().getChildFile ("Odd Names");
    ASSERT_TRUE (folder.createDirectory());

    // The name's byte FF is no UTF-8: the file is written by its own bytes.
    const auto image = preset (SYX_PRESET_GEN2, 0, "Stray");
    const std::string stray = folder.getFullPathName().toStdString() + "/bad \xff end.syx";
    FILE* out = std::fopen (stray.c_str(), "wb");
    ASSERT_NE (out, nullptr);
    ASSERT_EQ (std::fwrite (image.data(), 1, image.size(), out), image.size());
    std::fclose (out);
    const auto gone = folder.getChildFile ("gone.syx");
    const auto changed = folder.getChildFile ("changed.syx");
    writeFile (gone, preset (SYX_PRESET_GEN2, 1, "Gone"));
    writeFile (changed, preset (SYX_PRESET_GEN2, 2, "Before"));

    auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 3; }));
    f.useSource (db, PresetManager::presetFolderSource);
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 3; }));

    const auto numberOf = [&] (const juce::String& fileName)
    {
        for (int i = 0; i < db->getNumAssets(); ++i)
            if (db->getAsset (i, ASSET_PRESET)->fileName == fileName)
                return i + 1;
        return -1;
    };
    const auto strayShown = juce::String::fromUTF8 ("bad \xef\xbf\xbd end.syx");
    struct Case { juce::String fileName; juce::String why; };
    const Case cases[] = { { strayShown, "(its file's name is not valid UTF-8" },
                           { "gone.syx", "(its file is no longer there)" },
                           { "changed.syx", "(its file has changed since the list was read)" } };
    for (auto& c : cases)
        ASSERT_GT (numberOf (c.fileName), 0) << c.fileName;

    ASSERT_TRUE (gone.deleteFile());
    writeFile (changed, preset (SYX_PRESET_GEN2, 2, "After"));

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        pm.recallPreset (numberOf (c.fileName), PresetManager::recallNormal);
        EXPECT_TRUE (pm.isCurrentPresetRefused());
        EXPECT_TRUE (pm.getCurrentPresetName().contains (c.why)) << pm.getCurrentPresetName();
    }
    FILE* back = std::fopen (stray.c_str(), "rb");
    EXPECT_NE (back, nullptr) << "the file itself is left as it was";
    if (back != nullptr)
        std::fclose (back);
}
