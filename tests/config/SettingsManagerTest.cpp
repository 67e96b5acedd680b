#include "config/SettingsFile.h"
#include "config/SettingsManager.h"
#include "support/SettingsFixture.h"
#include "support/TestData.h"
#include "config/XmlReader.h"
#include "platform/ReadBounds.h"
#include "support/UnreadableFiles.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
// What an empty settings file loads as, written out independently of the program's own table.
const std::vector<std::pair<const char*, int>> expectedNumberDefaults = {
    { "DefaultProfile", 3 }, { "sysexID", 11593 }, { "USBConnect", 0 }, { "kestrixDeviceID", 1 },
    { "pedalDeviceID", 2 }, { "defaultMIDIChan", 1 }, { "defaultPedalMIDIChan", 1 },
    { "mergeOutputDevice", 1 }, { "mergeInputDevice", 1 }, { "listenForPCs", 1 }, { "listenForCCs", 0 },
    { "useTimerDevice", 1 }, { "useRealAudioDevice", 0 },
    { "ParamPolling", 0 }, { "ParamPollingUSB", 0 }, { "ParamPollingPlaceEffect", 1 },
    { "ParamPollingSelectEffect", 0 }, { "ParamPollingModelSelect", 1 }, { "ParamPollingParamChange", 1 },
    { "ParamPollingRate", 1 }, { "ParamPollingRateParams", 1 }, { "syncTempoInterval", 0 },
    { "syncTempoTime", 1 }, { "syncCPU", 1 }, { "pollUserCabNames", 1 },
    { "gridUndoLevels", 10 }, { "mouseAccel", 3 }, { "mouseOrientation", 0 }, { "mouseReverse", 0 },
    { "mouseCircularMode", 1 }, { "PSMMouseWheel", 0 }, { "mouseCircularModeWrap", 0 },
    { "guiUpdateRate", 50 }, { "showTooltips", 0 }, { "showWidgettooltips", 0 }, { "meterUpdfateRate", 15 },
    { "presetDisplayOffset", 0 }, { "tunerCC", 15 }, { "tempoCC", 14 },
    { "savePresetLocally", 1 }, { "savePresetRemotely", 1 }, { "autoAudition", 0 },
    { "commitChangesToPreset", 1 }, { "autoRecallPreset", 1 }, { "openAfterSaveToNewLocation", 0 },
    { "autoAuditionPreset", 1 }, { "autoAuditionPresetNumbered", 1 }, { "autoRefreshParams", 0 },
    { "bankEditAutoSaveToDB", 0 }, { "KestrixBankEditAutoSave", 0 }, { "bankEditSaveToDBOnly", 0 },
    { "editorUpdatesOMRealtime", 1 },
    { "MIDIBufferSize", 256 }, { "MIDILogEnabled", 0 }, { "MIDIBufferDelay", 90 }, { "MIDIBufferDelayTemp", 90 },
    { "MIDIResponseTimeout", 0 }, { "MIDIRequestTimeout", 0 }, { "MIDIParamRefreshRate", 60 },
    { "OMEditOptionDefault", 2 }, { "OMEditOptionCommand", 1 }, { "OMEditOptionShift", 3 },
    { "OMEditWarnOnSourceChange", 1 }, { "OMAutoAuditionOnClick", 0 }, { "OMAutoAuditionOnKeys", 0 },
    { "OMAutoAuditionOnReturn", 0 }, { "OMAutoAuditionCabs", 0 }, { "OMAutoAuditioninKestrixMode", 0 },
    { "OMEditWarnOnTranslation", 1 }, { "OMEditWarnOnAudition", 1 }, { "ShowAcutalPresetNumbersInBankFiles", 1 },
    { "ShowEffectIconsInOM", 0 }, { "OMWarnDnDFilesInViews", 0 }, { "OMWarnDnDFilesInTrees", 1 },
    { "OMTreatBanksAsVolumes", 1 }, { "OMDnDWithinBankDefualt", 1 }, { "OMViewsPersistent", 0 },
    { "OESmartStartup", 1 }, { "OESmartStartupMode", 0 }, { "OESmartStartupIndex", 0 },
    { "looper1rec", 24 }, { "looper1play", 25 }, { "looper1once", 26 }, { "looper1dub", 27 }, { "looper1rev", 28 },
    { "looper2rec", 29 }, { "looper2play", 30 }, { "looper2once", 31 }, { "looper2dub", 32 }, { "looper2rev", 33 },
    { "looperrec", 28 }, { "looperplay", 29 }, { "looperonce", 30 }, { "looperdub", 31 }, { "looperrev", 32 },
    { "defaultPresetFolderColumn", 0 }, { "defaultEffectFolderColumn", 0 }, { "defaultBankFileColumn", 0 },
};

const std::vector<const char*> expectedTextKeys = {
    "userName", "userPass", "orvochangeURL", "defaultPresetFolder", "defaultBankFile", "defaultPresetFile",
    "defaultCacheFolder", "defaultEffectFolder", "defaultWorkspaceFolder", "defaultSkinFile", "OESmartStartupPath",
};

// Reads a settings global by key, through the same table the manager uses.
juce::String globalValue (const juce::String& key)
{
   #define ORVO_T_INT(k, d, s)   if (key == #k) return juce::String (k.load());
   #define ORVO_T_TEXT(k, size)  if (key == #k) return k.get();
    ORVO_SAVED_INT_SETTINGS (ORVO_T_INT)
    ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_T_INT)
    ORVO_SAVED_TEXT_SETTINGS (ORVO_T_TEXT)
    ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_T_TEXT)
   #undef ORVO_T_INT
   #undef ORVO_T_TEXT
    ADD_FAILURE() << "no settings global named " << key;
    return {};
}

struct SettingsManagerTest : public ::testing::Test
{
    TestSettingsStore store;

    void SetUp() override   { SettingsFile::setUp (store.properties, store.options()); }

    std::unique_ptr<SettingsManager> loadedManager()
    {
        auto manager = std::make_unique<SettingsManager> (store.properties);
        manager->loadSettings();
        return manager;
    }

    void reopen()
    {
        store.properties.closeFiles();
        store.properties.getUserSettings();
    }
};
} // namespace

TEST_F (SettingsManagerTest, EmptyFileLoadsEveryDefault)
{
    store.file().getParentDirectory().createDirectory();
    store.file().replaceWithText ("");
    reopen();

    auto manager = loadedManager();

    EXPECT_EQ (expectedNumberDefaults.size() + expectedTextKeys.size(), 109u);
    EXPECT_EQ (SettingsManager::keyDefaults().size(), expectedNumberDefaults.size() + expectedTextKeys.size());

    for (auto& [key, value] : expectedNumberDefaults)
        EXPECT_EQ (globalValue (key), juce::String (value)) << key;

    for (auto* key : expectedTextKeys)
    {
        if (juce::String (key) == "orvochangeURL")
            EXPECT_EQ (globalValue (key), juce::String (orvochangeDefaultURL));
        else
            EXPECT_EQ (globalValue (key), juce::String()) << key;   // so the skin choice falls back
    }

    EXPECT_TRUE (manager->getRecentBankFiles().isEmpty());
}

TEST_F (SettingsManagerTest, StartValuesBeforeLoadingDifferWhereTheStoreSaysSo)
{
    SettingsManager manager (store.properties);

    EXPECT_EQ (ParamPollingUSB.load(), 1);
    EXPECT_EQ (OMEditWarnOnTranslation.load(), 0);
    EXPECT_EQ (OMEditWarnOnAudition.load(), 0);
    EXPECT_EQ (defaultSkinFile.get(), "OE.sorvy");
    EXPECT_EQ (firmwareMajor.load(), 7);
    EXPECT_EQ (firmwareMinor.load(), 10);
    EXPECT_DOUBLE_EQ (tempoBeatIntervalMs.load(), 500.0);
}

TEST_F (SettingsManagerTest, RoundTripKeepsValuesListsAndCutsTextOnCharacterBoundary)
{
    {
        auto manager = loadedManager();
        KestrixBankEditAutoSave = 1;
        looper2rec = 101; looper2play = 102; looper2once = 103; looper2dub = 104; looper2rev = 105;
        MIDIBufferSize = 512;
        defaultBankFile.set ("/home/player/Banks/Bank A.syx");
        userName.set (juce::String::fromUTF8 ("Zo\xc3\xab"));
        manager->getRecentEffectFolders().addArray ({ "/fx/one", "/fx/two" });
        manager->getRecentBankFiles().add ("/banks/a.syx");
        manager->getSourcePaths().add ("/src/0");
        // The smart start-up keys belong to the preset manager: the store must not overwrite them.
        store.properties.getUserSettings()->setValue ("OESmartStartupMode", 2);
        store.properties.getUserSettings()->setValue ("OESmartStartupPath", "/presets/bank.syx");
        OESmartStartupMode = 0;
    }
    reopen();

    // A skin file name of 300 bytes with a two-byte character straddling the 255-byte limit.
    auto longName = juce::String::repeatedString ("a", 254) + juce::String::fromUTF8 ("\xc3\xa9") + juce::String::repeatedString ("b", 44);
    store.properties.getUserSettings()->setValue ("defaultSkinFile", longName);

    KestrixBankEditAutoSave = 0; looper2rec = 0; MIDIBufferSize = 0;
    auto manager = loadedManager();

    EXPECT_EQ (KestrixBankEditAutoSave.load(), 1);
    EXPECT_EQ (juce::Array<int> ({ looper2rec.load(), looper2play.load(), looper2once.load(), looper2dub.load(), looper2rev.load() }),
               juce::Array<int> ({ 101, 102, 103, 104, 105 }));
    EXPECT_EQ (MIDIBufferSize.load(), 512);
    EXPECT_EQ (defaultBankFile.get(), "/home/player/Banks/Bank A.syx");
    EXPECT_EQ (userName.get(), juce::String::fromUTF8 ("Zo\xc3\xab"));
    EXPECT_EQ (manager->getRecentEffectFolders(), juce::StringArray ({ "/fx/one", "/fx/two" }));
    EXPECT_EQ (manager->getRecentBankFiles(), juce::StringArray ({ "/banks/a.syx" }));
    EXPECT_EQ (manager->getSourcePaths(), juce::StringArray ({ "/src/0" }));
    EXPECT_EQ (OESmartStartupMode.load(), 2);
    EXPECT_EQ (OESmartStartupPath.get(), "/presets/bank.syx");

    // 254 'a's fit; the two-byte character would end at byte 256, past the 255 allowed.
    EXPECT_EQ (defaultSkinFile.get(), juce::String::repeatedString ("a", 254));
    EXPECT_LE (strlen (defaultSkinFile.get().toRawUTF8()), 255u);
}

TEST_F (SettingsManagerTest, NumberedListStopsAtTheFirstGapAndShrunkListsLeaveNothingBehind)
{
    auto* file = store.properties.getUserSettings();
    file->setValue ("MRUBankFiles0", "/a.syx");
    file->setValue ("MRUBankFiles1", "/b.syx");
    file->setValue ("MRUBankFiles3", "/d.syx");
    file->setValue ("MRUPresetFolders0", "/p0");
    file->setValue ("MRUPresetFolders1", "/p1");
    file->setValue ("MRUPresetFolders2", "/p2");

    {
        auto manager = loadedManager();
        EXPECT_EQ (manager->getRecentBankFiles(), juce::StringArray ({ "/a.syx", "/b.syx" }));
        manager->getRecentPresetFolders().remove (0);
    }

    auto manager = loadedManager();
    EXPECT_EQ (manager->getRecentPresetFolders(), juce::StringArray ({ "/p1", "/p2" }));
}

TEST_F (SettingsManagerTest, PasswordIsNeverWrittenToTheFile)
{
    store.properties.getUserSettings()->setValue ("userPass", "legacy-secret");
    {
        auto manager = loadedManager();
        EXPECT_EQ (userPass.get(), "legacy-secret");    // an older file's value is still usable
        userPass.set ("hunter2");
    }

    const auto text = store.file().loadFileAsString();
    EXPECT_FALSE (text.contains ("hunter2"));
    EXPECT_FALSE (text.contains ("legacy-secret"));
    EXPECT_FALSE (text.contains ("userPass"));
}

TEST_F (SettingsManagerTest, WrongKindsOfValuesFallBackToTheirDefaults)
{
    auto* file = store.properties.getUserSettings();
    file->setValue ("MIDIBufferSize", "lots");
    file->setValue ("tunerCC", "12abc");
    file->setValue ("gridUndoLevels", "99999999999999");
    file->setValue ("mouseAccel", " 7 ");

    loadedManager();

    EXPECT_EQ (MIDIBufferSize.load(), 256);
    EXPECT_EQ (tunerCC.load(), 15);
    EXPECT_EQ (gridUndoLevels.load(), 10);
    EXPECT_EQ (mouseAccel.load(), 7);
}

TEST (SettingsFileTest, UnreadableFileGivesDefaultsAndIsKeptAside)
{
    const juce::String cutShort = "<PROPERTIES><VALUE name=\"MIDIBufferSize\" val=\"512\"";
    // Well-formed, but a value the properties file would hand to the framework's parser at its
    // next save, where it loops for ever.
    const juce::String hangsAtSave = "<PROPERTIES><VALUE name=\"userName\" val=\"&lt;A&gt;&lt;?x?&gt;t&lt;/A&gt;\"/></PROPERTIES>";
    std::vector<juce::MemoryBlock> unreadable { juce::MemoryBlock (cutShort.toRawUTF8(), cutShort.getNumBytesAsUTF8()),
                                                juce::MemoryBlock (hangsAtSave.toRawUTF8(), hangsAtSave.getNumBytesAsUTF8()) };
    for (const auto& input : hostileXmlInputs())
        unreadable.push_back (input);

    for (const auto& garbage : unreadable)
    {
        TestSettingsStore store;
        const auto settingsFile = store.file();
        settingsFile.getParentDirectory().createDirectory();
        settingsFile.replaceWithData (garbage.getData(), garbage.getSize());

        const auto kept = SettingsFile::setUp (store.properties, store.options());

        ASSERT_TRUE (kept.existsAsFile());
        EXPECT_EQ (kept.getFileName(), "Orvo-Edit.settings.unreadable");
        EXPECT_EQ (kept.getParentDirectory(), settingsFile.getParentDirectory());
        juce::MemoryBlock keptData;
        kept.loadFileAsData (keptData);
        EXPECT_EQ (keptData, garbage);

        {
            SettingsManager manager (store.properties);
            manager.loadSettings();
            EXPECT_EQ (MIDIBufferSize.load(), 256);
        }

        // The file has been written anew and reads back; what was kept aside is untouched.
        EXPECT_NE (XmlReader::parse (settingsFile), nullptr);
        keptData.reset();
        kept.loadFileAsData (keptData);
        EXPECT_EQ (keptData, garbage);
    }
}

TEST (SettingsTextTest, CutsOnlyOnCharacterBoundaries)
{
    struct Case { const char* utf8; size_t maxBytes; const char* expected; };
    const Case cases[] = {
        { "abc", 3, "abc" },
        { "abcd", 3, "abc" },
        { "a\xc3\xa9", 2, "a" },                    // é needs two bytes
        { "a\xc3\xa9", 3, "a\xc3\xa9" },
        { "\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac" },  // € is three bytes
        { "\xf0\x9f\x8e\xb8x", 3, "" },             // a four-byte guitar
        { "", 0, "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (SettingsText::cutToUtf8Bytes (juce::String::fromUTF8 (c.utf8), c.maxBytes),
                   juce::String::fromUTF8 (c.expected)) << c.utf8 << " / " << c.maxBytes;

    SettingsText buffer (4);
    buffer.set (juce::String::fromUTF8 ("ab\xc3\xa9"));
    EXPECT_EQ (buffer.get(), "ab");
}

TEST (SettingsFileTest, WritabilityIsCheckedWhereThePropertiesFileSaves)
{
    TempFolder temp;
    const auto folder = temp.child ("Corvane Audio").getChildFile ("Program");
    const auto file = folder.getChildFile ("Orvo-Edit.settings");

    // A folder not made yet is made.
    EXPECT_TRUE (SettingsFile::checkWritable (file).wasOk());
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);   // the probe is gone

    // The settings file's own name taken by a folder.
    file.createDirectory();
    const auto taken = SettingsFile::checkWritable (file);
    EXPECT_TRUE (taken.failed());
    EXPECT_TRUE (taken.getErrorMessage().contains (file.getFullPathName()));
    file.deleteRecursively();

    // A file where a folder on the way should be: nothing can be made.
    const auto blocked = temp.child ("Blocked");
    blocked.replaceWithText ("in the way");
    const auto refused = SettingsFile::checkWritable (blocked.getChildFile ("Program").getChildFile ("Orvo-Edit.settings"));
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().startsWith ("the folder \"" + blocked.getChildFile ("Program").getFullPathName() + "\" cannot be created"))
        << refused.getErrorMessage();
}

// A program killed while it saved its settings (killed during its quit) leaves the framework's
// temporary file beside them; the next start removes it, but not the temporary of a save that may
// still be running, nor a file of another name.
TEST (SettingsFileTest, AStartRemovesTheTemporaryOfASaveKilledHalfWay)
{
    TestSettingsStore store;
    const auto file = store.file();
    const auto folder = file.getParentDirectory();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"userName\" val=\"kept\"/></PROPERTIES>"));

    // The name the properties file's save writes through, from the framework itself.
    juce::String framework;
    {
        const juce::TemporaryFile save (file);
        framework = save.getFile().getFileName();
    }

    struct Case { juce::String name; bool lastWrittenLongAgo; bool removed; };
    const Case cases[] = {
        { framework,                               true,  true },
        { "Orvo-Edit_tempffffff9c_2.settings",     true,  true },    // a second save's free name
        { "Orvo-Edit_temp5e6f0a1b.settings",       false, false },   // a save that may be running now
        { "Orvo-Edit_tempNotes.settings",          true,  false },   // not the framework's name
        { "Other_temp1a2b.settings",               true,  false },
        { "Orvo-Edit_temp1a2b.settings.unreadable", true, false },
        { "Orvo-Edit.settings.unreadable",         true,  false },
    };
    const auto longAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (10);
    for (const auto& c : cases)
    {
        const auto left = folder.getChildFile (c.name);
        ASSERT_TRUE (left.replaceWithText ("<PROPERTIES><VALUE name=\"userN")) << c.name;
        if (c.lastWrittenLongAgo)
            ASSERT_TRUE (left.setLastModificationTime (longAgo)) << c.name;
    }

    SettingsFile::setUp (store.properties, store.options());
    SettingsFile::takeNotices();

    for (const auto& c : cases)
        EXPECT_EQ (folder.getChildFile (c.name).existsAsFile(), ! c.removed) << c.name;
    EXPECT_EQ (store.properties.getUserSettings()->getValue ("userName"), "kept");
}

// A settings file that is a pipe, a link to a device or a file longer than any settings file is
// never opened by the properties file (the pipe held the start for good, the others filled the
// memory): it is moved aside unread, said as an unreadable settings file is, and the program starts
// with its defaults and saves anew. A folder of that name stays, and is said to stop the saves.
TEST (SettingsFileTest, ASettingsFileThatIsNoFileIsSetAsideUnread)
{
    TempFolder temp;
    UnreadableFiles files ([&] (const char* kind) { return temp.get().getChildFile (kind).getChildFile ("Orvo-Edit.settings"); },
                           platform::ReadBound::settingsFile + 1);
    ASSERT_TRUE (files.made);

    for (const auto& c : files.cases (false))
    {
        SCOPED_TRACE (c.what);
        SettingsFile::takeNotices();
        TestSettingsStore store;
        auto options = store.options();
        options.folderName = c.file.getParentDirectory().getFullPathName();
        ASSERT_EQ (options.getDefaultFile(), c.file);
        struct stat was {};
        ASSERT_EQ (lstat (c.file.getFullPathName().toRawUTF8(), &was), 0);
        const bool folder = c.file.isDirectory();

        const auto before = bytesReadSoFar();
        const auto kept = SettingsFile::setUp (store.properties, options);
        auto* settings = store.properties.getUserSettings();
        EXPECT_LT (bytesReadSoFar() - before, 1024 * 1024) << "read more than a look at it takes";
        // (Looked at before the save below puts a file of that name back.)
        if (c.file == files.pipe.file)
            EXPECT_EQ (files.pipe.timesOpened(), 0);
        ASSERT_NE (settings, nullptr);
        const auto notices = SettingsFile::takeNotices();
        ASSERT_EQ (notices.size(), 1u);

        if (folder)
        {
            EXPECT_EQ (kept, juce::File());
            EXPECT_EQ (notices[0].kind, SettingsFile::Notice::Kind::cannotSave);
            EXPECT_TRUE (notices[0].message.contains ("\"" + c.file.getFullPathName() + "\" is a folder")) << notices[0].message;
            EXPECT_TRUE (c.file.isDirectory());
            continue;
        }

        // The same file, moved aside whole: nothing of it is lost.
        EXPECT_EQ (kept, c.file.getSiblingFile ("Orvo-Edit.settings.unreadable"));
        struct stat now {};
        ASSERT_EQ (lstat (kept.getFullPathName().toRawUTF8(), &now), 0);
        EXPECT_EQ (now.st_ino, was.st_ino);
        EXPECT_EQ (now.st_mode, was.st_mode);
        EXPECT_EQ (now.st_size, was.st_size);
        EXPECT_EQ (notices[0].kind, SettingsFile::Notice::Kind::setAside);
        EXPECT_EQ (notices[0].message, "The settings file could not be read. It was kept as \"" + kept.getFullPathName()
                                         + "\", and Orvo-Edit starts with its default settings.");

        // The program saves its settings anew where the file was.
        settings->setValue ("userName", "anew");
        EXPECT_TRUE (settings->saveIfNeeded());
        EXPECT_TRUE (c.file.loadFileAsString().contains ("anew"));
    }
}

TEST (SettingsFileTest, TheNoticesAreTakenOnce)
{
    SettingsFile::takeNotices();
    TestSettingsStore store;
    store.file().getParentDirectory().createDirectory();
    store.file().replaceWithText ("<PROPERTIES><?x?>t</PROPERTIES>");
    const auto kept = SettingsFile::setUp (store.properties, store.options());

    auto notices = SettingsFile::takeNotices();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].kind, SettingsFile::Notice::Kind::setAside);
    EXPECT_EQ (notices[0].title, "Orvo-Edit Settings");
    EXPECT_TRUE (notices[0].message.contains (kept.getFullPathName()));
    EXPECT_TRUE (SettingsFile::canBeSaved());
    EXPECT_TRUE (SettingsFile::takeNotices().empty());

    // Set up again with the same storage: nothing new to say.
    SettingsFile::setUp (store.properties, store.options());
    EXPECT_TRUE (SettingsFile::takeNotices().empty());
}

TEST (SettingsFileTest, ATextTheFileCannotHoldLastsForTheRunOnlyAndTheSaveEnds)
{
    TestSettingsStore store;
    SettingsFile::setUp (store.properties, store.options());
    SettingsFile::takeNotices();
    const auto savedName = userName.get();
    {
        SettingsManager manager (store.properties);
        manager.loadSettings();
        userName.set ("<A><?x?>t</A>");
        manager.getRecentBankFiles().add ("<A><?x?>t</A>");
        manager.saveSettings();
        EXPECT_EQ (userName.get(), "<A><?x?>t</A>");    // kept for this run
    }
    store.properties.closeFiles();

    const auto saved = store.file().loadFileAsString();
    EXPECT_TRUE (saved.contains ("name=\"MIDIBufferSize\""));
    EXPECT_FALSE (saved.contains ("name=\"userName\""));
    EXPECT_FALSE (saved.contains ("MRUBankFiles0"));
    userName.set (savedName);
}
