#include "AssetTestSupport.h"
#include "library/LibraryFiles.h"
#include "library/OMXMLParserHelper.h"
#include "platform/SpecialFolders.h"
#include "platform/Volumes.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (LibraryLocations, KeysAndNumbers)
{
    Workspace ws;
    auto* h = OMXMLParserHelper::getInstance();
    const auto root = ws.root().getFullPathName();
    const auto sep = juce::File::getSeparatorString();

    EXPECT_EQ (h->getLocationSubPath (1), root + sep);
    EXPECT_EQ (h->getLocationSubPath (0), root + sep);
    EXPECT_EQ (h->getLocationSubPath (28), root + sep);
    EXPECT_EQ (h->getLocationSubPath (99), root + sep);
    EXPECT_EQ (h->getLocationSubPath (22), ws.root().getChildFile ("Kestrix").getChildFile ("BankA").getFullPathName() + sep);
    EXPECT_TRUE (h->getLocationSubPath (22).endsWith ("Kestrix/BankA/"));
    EXPECT_TRUE (h->getLocationSubPath (26).endsWith ("/Temp/"));
    EXPECT_TRUE (h->getLocationSubPath (18).endsWith ("OrvoChange/Keepers/Presets/"));
    EXPECT_FALSE (h->getLocationSubPath (22).containsChar ('\\'));

    EXPECT_EQ (h->getLocationSubPath (29), platform::userDesktopFolder().getFullPathName());
    EXPECT_TRUE (juce::File::isAbsolutePath (h->getLocationSubPath (29)));
    EXPECT_FALSE (h->getLocationSubPath (29).endsWith (sep));

    EXPECT_EQ (h->getLocationPath ("  KESTRIX_BANKA \t"), h->getLocationSubPath (22));
    EXPECT_EQ (h->getLocationPath ("kestrix_banka"), "");
    EXPECT_EQ (h->getLocationPath ("NOT_A_KEY"), "");
    EXPECT_EQ (h->getLocationPath ("COMPUTER_ROOT_DRIVES"), "COMPUTER_ROOT_DRIVES");
    EXPECT_EQ (h->getLocationPath ("COMPUTER_ROOT"), "COMPUTER_ROOT");
    EXPECT_EQ (h->getLocationPath ("COMPUTER_WORKSPACE"), root);

    // Every library folder exists after start-up.
    for (int id = 1; id <= 27; ++id)
        EXPECT_TRUE (juce::File (h->getLocationSubPath (id)).isDirectory()) << id;
}

TEST (LibraryLocations, AWorkspaceStoredWithATrailingSeparatorGivesTheSamePaths)
{
    TempFolder temp;
    const auto root = temp.get().getChildFile ("W");
    auto* h = OMXMLParserHelper::getInstance();

    AssetLibraryEnvironment::setWorkspaceFolderProvider ([root] { return root; });
    const auto plain = h->getLocationSubPath (22);
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([root] { return juce::File (root.getFullPathName() + "/"); });
    EXPECT_EQ (h->getLocationSubPath (22), plain);
    AssetLibraryEnvironment::resetProviders();
}

TEST (LibraryLocations, WorkspaceComesFromTheSetting)
{
    const auto saved = defaultWorkspaceFolder.get();
    TempFolder temp;

    defaultWorkspaceFolder.set (temp.get().getFullPathName());
    EXPECT_EQ (AssetLibraryEnvironment::getWorkspaceFolder(), temp.get());

    defaultWorkspaceFolder.set ("");
    EXPECT_EQ (AssetLibraryEnvironment::getWorkspaceFolder(),
               platform::userDocumentsFolder().getChildFile ("Corvane Audio").getChildFile ("Workspace"));
    defaultWorkspaceFolder.set (saved);
}

TEST (LibraryLocations, NormalisedPathsCompareAlike)
{
    TempFolder temp;
    const auto folder = temp.get().getFullPathName();

    EXPECT_EQ (OMXMLParserHelper::normaliseLocationPath (folder), folder + "/");
    EXPECT_EQ (OMXMLParserHelper::normaliseLocationPath (folder + "/"), folder + "/");
    EXPECT_EQ (OMXMLParserHelper::normaliseLocationPath (folder + "//"), folder + "/");
    EXPECT_TRUE (OMXMLParserHelper::isSameLocation (folder, folder + "/"));
    EXPECT_FALSE (OMXMLParserHelper::isSameLocation (folder + "/a", folder + "/A"));

    const auto file = temp.child ("f.syx");
    file.create();
    EXPECT_EQ (OMXMLParserHelper::normaliseLocationPath (file.getFullPathName()), file.getFullPathName());
}

TEST (LibraryLocations, TypeNamesFlagsAndIcons)
{
    struct { int type; const char* name; } names[] = { { 1, "BANK" }, { 8, "CAB" }, { 1024, "ANY" }, { 512, "REMOVABLE" },
                                                     { 3, "" }, { 0, "" }, { 2048, "" } };
    for (const auto& n : names)
        EXPECT_EQ (OMXMLParserHelper::getTypeName (n.type), n.name) << n.type;

    EXPECT_EQ (OMXMLParserHelper::getAssetTypeFlag (" PRESET "), 2);
    EXPECT_EQ (OMXMLParserHelper::getAssetTypeFlag ("preset"), 0);
    EXPECT_EQ (OMXMLParserHelper::getAssetTypeFlag (""), 1024);
    EXPECT_EQ (OMXMLParserHelper::getAssetTypeFlag ("*.*"), 1024);

    auto skin = juce::parseXML (R"(<SKIN><FILETYPES>
        <TYPE name="PRESET" icon="p.png" iconEdited="pe.png" iconUnknown=""/>
        <TYPE name="EFFECT" icon="e.png"><TYPE id="106" icon="amp.png" iconUnknown="ampu.png"/><TYPE id="200" icon="shunt.png"/></TYPE>
      </FILETYPES></SKIN>)");
    auto* h = OMXMLParserHelper::getInstance();
    h->setSkinRoot (skin.get());
    EXPECT_EQ (h->getTypeIcon (2, 0, true, false), "pe.png");
    EXPECT_EQ (h->getTypeIcon (2, 0, false, true), "p.png") << "an empty unknown icon falls back";
    EXPECT_EQ (h->getTypeIcon (4, 106, false, true), "ampu.png");
    EXPECT_EQ (h->getTypeIcon (4, 230, false, false), "shunt.png");
    EXPECT_EQ (h->getTypeIcon (8, 0, false, false), "");
    h->setSkinRoot (nullptr);
}

TEST (LibraryLocations, IconLookupReadsTheRootsFileTypesAndEveryEffectList)
{
    // Only the root's own FILETYPES counts; a skin may spread effect icons over several EFFECT
    // lists, a later match standing over an earlier one; an entry without an id is effect 0.
    auto skin = juce::parseXML (R"(<SKIN>
        <FILETYPES>
          <TYPE name="PRESET" icon="p.png" iconEdited="pe.png" iconUnknown="pu.png"/>
          <TYPE name="PRESET" icon="p2.png"/>
          <TYPE name="CAB" icon="c.png" iconEdited=""/>
          <TYPE name="EFFECT" icon="e.png">
            <TYPE id="106" icon="amp.png" iconUnknown="ampu.png"/><TYPE id="200" icon="shunt.png"/>
            <TYPE icon="noid.png"/><TYPE id="0" icon="zero.png"/>
          </TYPE>
          <TYPE name="EFFECT"><TYPE id="108" icon="cabfx.png"/><TYPE id="106" icon="amp2.png"/></TYPE>
          <TYPE name="EFFECT"><TYPE id="110" icon="x.png"/></TYPE>
          <TYPE name="effect"><TYPE id="112" icon="lower.png"/></TYPE>
        </FILETYPES></SKIN>)");
    auto* h = OMXMLParserHelper::getInstance();
    h->setSkinRoot (skin.get());

    struct Case { const char* type; int id; bool edited, unknown; const char* icon; };
    const Case cases[] = {
        { "PRESET", 0,   false, false, "p.png" },      // the first TYPE of a name
        { "PRESET", 0,   true,  true,  "pe.png" },     // edited before unknown
        { "PRESET", 0,   false, true,  "pu.png" },
        { "CAB",    0,   true,  false, "c.png" },      // an empty edited icon falls back
        { "EFFECT", 106, false, false, "amp2.png" },   // the later list's match
        { "EFFECT", 106, false, true,  "amp2.png" },   // ... whole: its icon, not the earlier unknown one
        { "EFFECT", 108, false, false, "cabfx.png" },  // only in the second list
        { "EFFECT", 110, false, false, "x.png" },
        { "EFFECT", 231, false, false, "shunt.png" },  // 200 serves every id from 200 on
        { "EFFECT", 0,   false, false, "noid.png" },   // no id reads 0; the first of that id
        { "EFFECT", 112, false, false, "" },           // names compare case and all
        { "EFFECT", 107, false, false, "" },
        { "DRIVE",  0,   false, false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (h->getIconForAssetType (c.type, c.id, c.edited, c.unknown), c.icon)
            << c.type << " " << c.id << " edited " << c.edited << " unknown " << c.unknown;

    // A FILETYPES deeper down is not the skin's; none at the root: no icon.
    auto nested = juce::parseXML (R"(<SKIN><VIEWS><FILETYPES><TYPE name="FOLDER" icon="deep.png"/></FILETYPES></VIEWS>
        <FILETYPES><TYPE name="PRESET" icon="p.png"/></FILETYPES></SKIN>)");
    h->setSkinRoot (nested.get());
    EXPECT_EQ (h->getIconForAssetType ("FOLDER", 0, false, false), "");
    EXPECT_EQ (h->getIconForAssetType ("PRESET", 0, false, false), "p.png");
    auto bare = juce::parseXML ("<SKIN><VIEWS><FILETYPES><TYPE name=\"PRESET\" icon=\"p.png\"/></FILETYPES></VIEWS></SKIN>");
    h->setSkinRoot (bare.get());
    EXPECT_EQ (h->getIconForAssetType ("PRESET", 0, false, false), "");
    h->setSkinRoot (nullptr);
}

TEST (LibraryLocations, MountTableAndVolumes)
{
    const auto volumes = platform::parseMountTable (
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/user/My\\040Stick vfat rw 0 0\n"
        "/dev/sda2 / ext4 rw 0 0\n"
        "/dev/loop3 /snap/core squashfs ro 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n");

    ASSERT_EQ (volumes.size(), 3u);
    EXPECT_EQ (volumes[0].root.getFullPathName(), "/");
    EXPECT_EQ (volumes[1].root.getFullPathName(), "/media/cdrom");
    EXPECT_EQ (volumes[2].root.getFullPathName(), "/media/user/My Stick");
    EXPECT_EQ (volumes[2].device, "/dev/sdb1");

    // This machine: the root is listed, with its size; every entry has a name, a path and a kind.
    juce::StringArray names, paths;
    juce::Array<int> kinds;
    OMXMLParserHelper::getInstance()->getDriveDisplayName (names, paths, kinds);
    EXPECT_EQ (names.size(), paths.size());
    EXPECT_EQ (kinds.size(), paths.size());
    EXPECT_TRUE (paths.contains ("/"));

    TempFolder temp;
    temp.child ("a").create();
    temp.child ("b").create();
    EXPECT_TRUE (platform::onSameVolume (temp.child ("a"), temp.child ("b")));
    EXPECT_FALSE (platform::onSameVolume (temp.child ("a"), temp.child ("missing")));
}

TEST (LibraryFiles, LegalNamesAreNeitherHiddenNorOutside)
{
    EXPECT_EQ (LibraryFiles::makeLegalName (".hidden"), "hidden");
    EXPECT_EQ (LibraryFiles::makeLegalName ("..."), "Untitled");
    EXPECT_EQ (LibraryFiles::makeLegalName ("a/b"), "ab");

    TempFolder temp;
    const auto first = LibraryFiles::freeFile (temp.get(), "Lead", ".syx");
    EXPECT_EQ (first.getFileName(), "Lead.syx");
    first.create();
    EXPECT_EQ (LibraryFiles::freeFile (temp.get(), "Lead", "syx").getFileName(), "Lead(2).syx");
    EXPECT_EQ (LibraryFiles::freeFile (temp.get(), "../../x", ".syx").getParentDirectory(), temp.get());
}

TEST (LibraryFiles, TrashIsCreatedWhenMissingAndFailuresAreReported)
{
    TempFolder temp;
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto dataHome = temp.child ("data");
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

    const auto victim = temp.child ("old preset.syx");
    victim.replaceWithText ("x");
    EXPECT_TRUE (LibraryFiles::moveToTrash (victim).wasOk());
    EXPECT_FALSE (victim.exists());
    EXPECT_TRUE (dataHome.getChildFile ("Trash/files/old preset.syx").existsAsFile());
    const auto info = dataHome.getChildFile ("Trash/info/old preset.syx.trashinfo").loadFileAsString();
    EXPECT_TRUE (info.contains ("Path=")) << info;
    EXPECT_TRUE (info.contains ("old%20preset.syx")) << info;

    // A second file of the same name does not replace the first in the trash.
    victim.replaceWithText ("y");
    EXPECT_TRUE (LibraryFiles::moveToTrash (victim).wasOk());
    EXPECT_EQ (dataHome.getChildFile ("Trash/files").getNumberOfChildFiles (juce::File::findFiles), 2);

    // A trash that cannot be made: the move is refused and the file stays.
    const auto blocked = temp.child ("blocked");
    blocked.replaceWithText ("a file where the folder should be");
    setenv ("XDG_DATA_HOME", blocked.getFullPathName().toRawUTF8(), 1);
    victim.replaceWithText ("z");
    EXPECT_TRUE (LibraryFiles::moveToTrash (victim).failed());
    EXPECT_TRUE (victim.existsAsFile());

    if (saved.isEmpty()) unsetenv ("XDG_DATA_HOME");
    else setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
}
