#include "support/FileSizeLimit.h"
#include "support/WatchedPipe.h"
#include "SkinTestFolder.h"
#include "config/ModalRunner.h"
#include "config/BuiltInSkin.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "config/SvgDrawable.h"
#include "config/XmlReader.h"
#include "config/ImageDecoder.h"
#include "uiframe/iSkinableComponent.h"
#include "support/TestData.h"
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
    struct SkinManagerTest : ::testing::Test
    {
        SkinTestFolder folder;

        void SetUp() override
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            OMViewsPersistent = 0;
            defaultSkinFile.set ("OE.sorvy");
        }

        void TearDown() override
        {
            ModalRunner::setAnswerer ({});
            OMViewsPersistent = 0;
            BuiltInSkin::set ({}, {});
        }

        // Makes a small complete skin the one the program carries, held in memory as the
        // program holds its own.
        void carryBuiltInSkin()
        {
            const auto builtFile = built.addSkin ("Built", "Built.sorvy", "Built In");
            const char* const names[] = { "Built.sorvy", "res.zip", "OM.sorvy", "om.zip" };
            std::vector<BuiltInSkin::File> files;
            for (size_t i = 0; i < 4; ++i)
            {
                ASSERT_TRUE (builtFile.getSiblingFile (names[i]).loadFileAsData (held[i]));
                files.push_back ({ names[i], static_cast<const unsigned char*> (held[i].getData()), held[i].getSize() });
            }
            BuiltInSkin::set ("Built.sorvy", files);
        }

        SkinTestFolder built;
        juce::MemoryBlock held[4];
    };

    // The parts of a skin a file of some other kind can stand in for.
    enum class Kind { pipe, deviceLink, oversize, folder };

    const char* kindName (Kind kind)
    {
        switch (kind)
        {
            case Kind::pipe:       return "a pipe";
            case Kind::deviceLink: return "a link to /dev/zero";
            case Kind::oversize:   return "a 1.5 GB sparse file";
            case Kind::folder:     return "a folder";
        }
        return "";
    }

    /*  Puts a file of that kind at the place (removing what was there). The sparse file starts
        with a whole skin document, so that a reader that took it whole would list it; a pipe is
        watched, so a reader that opens it is let go and counted rather than left waiting.    */
    std::unique_ptr<WatchedPipe> makeKind (Kind kind, const juce::File& place)
    {
        place.deleteRecursively();
        place.getParentDirectory().createDirectory();
        switch (kind)
        {
            case Kind::pipe:
                return std::make_unique<WatchedPipe> (place);
            case Kind::deviceLink:
                EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (place, true));
                break;
            case Kind::oversize:
                place.replaceWithText ("<SKIN name=\"Big\" skin=\"res.zip\" skinEngineVersion=\"2\"/>");
                EXPECT_EQ (::truncate (place.getFullPathName().toRawUTF8(), (off_t) 1536 * 1024 * 1024), 0);
                break;
            case Kind::folder:
                EXPECT_TRUE (place.createDirectory().wasOk());
                break;
        }
        return {};
    }
}

TEST_F (SkinManagerTest, EngineVersionDecidesWhetherASkinLoads)
{
    struct Case { const char* attribute; const char* expectedError; };
    const Case cases[] = {
        { "skinEngineVersion=\"2.0\"", "" },
        { "skinEngineVersion=\"2\"",   "" },
        { "skinEngineVersion=\"2.5\"", "Wrong Skin Engine Version; 2.5 != 2" },
        { "skinEngineVersion=\"1\"",   "Wrong Skin Engine Version; 1 != 2" },
        { "",                          "Wrong Skin Engine Version; 0 != 2" },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.addSkin ("S", "S.sorvy", "S", c.attribute);
        SkinManager skins (folder.programFolder());
        EXPECT_EQ (skins.loadSkinDocument (file), juce::String (c.expectedError)) << c.attribute;
        EXPECT_EQ (skins.getEditorSkinRoot() != nullptr, juce::String (c.expectedError).isEmpty()) << c.attribute;
    }
}

TEST_F (SkinManagerTest, ScanListsOnlySkinRootsInSortedOrder)
{
    folder.addSkin ("Zeta", "Z.sorvy", "Zeta");
    folder.addSkin ("Alpha", "A.sorvy", "Alpha");
    SkinTestFolder::writeText (folder.skins().getChildFile ("Alpha/broken.sorvy"), "garbage, not a document");
    int n = 0;
    for (const auto& input : hostileXmlInputs())
        folder.skins().getChildFile ("Alpha/hostile" + juce::String (n++) + ".sorvy").replaceWithData (input.getData(), input.getSize());

    SkinManager skins (folder.programFolder());
    EXPECT_EQ (skins.getSkinNames(), juce::StringArray ({ "Alpha", "Zeta" }));
    EXPECT_EQ (skins.getSkinPaths(), juce::StringArray ({ "Alpha/A.sorvy", "Zeta/Z.sorvy" }));
    EXPECT_FALSE (skins.getSkinPaths().contains ("Alpha/OM.sorvy"));   // OMSKIN root
}

TEST_F (SkinManagerTest, StoredChoiceMustMatchExactlyElseTheFirstSkinIsTakenAndStored)
{
    folder.addSkin ("Alpha", "A.sorvy", "Alpha");
    folder.addSkin ("Beta", "B.sorvy", "Beta");

    {
        defaultSkinFile.set ("beta/b.sorvy");   // differs in case only
        SkinManager skins (folder.programFolder());
        EXPECT_TRUE (skins.loadDefaultSkin());
        EXPECT_EQ (defaultSkinFile.get(), "Alpha/A.sorvy");
        EXPECT_TRUE (skins.isSkinChanged());
    }
    {
        defaultSkinFile.set ("Beta/B.sorvy");
        SkinManager skins (folder.programFolder());
        EXPECT_TRUE (skins.loadDefaultSkin());
        EXPECT_EQ (defaultSkinFile.get(), "Beta/B.sorvy");
        EXPECT_EQ (skins.getDocumentTitle(), "B");
    }
}

TEST_F (SkinManagerTest, FailedStartUpLoadIsReportedAndStillCountsAsLoaded)
{
    defaultSkinFile.set ("Nowhere/none.sorvy");
    SkinManager skins (folder.programFolder());
    EXPECT_FALSE (skins.loadDefaultSkin());
    EXPECT_TRUE (skins.isSkinChanged());

    const auto asked = ModalRunner::takeAskedQuestions();
    ASSERT_EQ (asked.size(), 1);
    EXPECT_TRUE (asked[0].message.contains ("Not a valid Skin file"));
}

// A shipped skin whose file or archive is empty, random or cut short: the skin the program carries
// takes its place, the message names the file that could not be read, and that file is left as
// it was. Before, the start said "Not a valid Skin file" and built an editor with no skin.
TEST_F (SkinManagerTest, ADamagedShippedSkinGivesWayToTheBuiltInOne)
{
    // The built-in skin: a small complete one, held in memory as the program holds its own.
    SkinTestFolder built;
    const auto builtFile = built.addSkin ("Built", "Built.sorvy", "Built In");
    const char* const names[] = { "Built.sorvy", "res.zip", "OM.sorvy", "om.zip" };
    std::vector<juce::MemoryBlock> held (4);
    std::vector<BuiltInSkin::File> files;
    for (size_t i = 0; i < held.size(); ++i)
    {
        ASSERT_TRUE (builtFile.getSiblingFile (names[i]).loadFileAsData (held[i]));
        files.push_back ({ names[i], static_cast<const unsigned char*> (held[i].getData()), held[i].getSize() });
    }
    BuiltInSkin::set ("Built.sorvy", files);

    enum class Damage { empty, random, cutShort };
    // A first start (no skin chosen yet) and a later one (the shipped skin chosen).
    for (const auto* stored : { "", "Obsidian/Obsidian.sorvy" })
    for (const auto* damaged : { "Obsidian.sorvy", "res.zip", "OM.sorvy" })
    {
        for (const auto damage : { Damage::empty, Damage::random, Damage::cutShort })
        {
            const auto what = juce::String (damaged) + (damage == Damage::empty ? " empty" : damage == Damage::random ? " random" : " cut short")
                              + (*stored != 0 ? ", chosen" : ", first start");
            const auto shipped = folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian");
            const auto file = shipped.getSiblingFile (damaged);
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes));
            if (damage == Damage::empty)
                bytes.setSize (0);
            else if (damage == Damage::cutShort)
                bytes.setSize (bytes.getSize() / 2);
            else
            {
                juce::Random random (7);
                for (size_t i = 0; i < bytes.getSize(); ++i)
                    bytes[i] = (char) random.nextInt (256);
            }
            // An empty file made as such: the framework deletes a file replaced with no bytes.
            ASSERT_TRUE (file.deleteFile() && file.create().wasOk());
            if (bytes.getSize() > 0)
                ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            ASSERT_EQ (file.getSize(), (juce::int64) bytes.getSize()) << what;
            defaultSkinFile.set (stored);
            ModalRunner::takeAskedQuestions();

            SkinManager skins (folder.programFolder());
            EXPECT_TRUE (skins.loadDefaultSkin()) << what;
            EXPECT_TRUE (skins.isUsingBuiltInSkin()) << what;
            ASSERT_NE (skins.getEditorSkinRoot(), nullptr) << what;
            EXPECT_EQ (skins.getEditorSkinRoot()->getStringAttribute ("name"), "Built In") << what;
            ASSERT_NE (skins.getSkinRoot(), nullptr) << what;
            EXPECT_TRUE (skins.findImage (juce::String ("splash.png").hashCode64()).isValid()) << what;

            const auto asked = ModalRunner::takeAskedQuestions();
            ASSERT_EQ (asked.size(), 1) << what;
            EXPECT_TRUE (asked[0].message.contains (file.getFullPathName())) << what << ": " << asked[0].message;
            EXPECT_TRUE (asked[0].message.contains ("built-in skin")) << what << ": " << asked[0].message;
            // Said as it is: the file stays where it was, not moved as an unreadable settings file is.
            EXPECT_TRUE (asked[0].message.contains ("The file is left where it is, unchanged and unused")) << what << ": " << asked[0].message;
            EXPECT_FALSE (asked[0].message.contains ("set aside")) << what << ": " << asked[0].message;

            // The damaged file is the user's to mend: neither it nor its folder is written.
            juce::MemoryBlock after;
            file.loadFileAsData (after);
            // (Two empty blocks are not compared: the framework hands memcmp a null pointer.)
            EXPECT_TRUE (after.getSize() == bytes.getSize() && (bytes.getSize() == 0 || after == bytes)) << what;
            EXPECT_FALSE (skins.saveSkinSettings (juce::XmlElement ("OMSKIN"), true)) << what;
            EXPECT_FALSE (shipped.getSiblingFile ("user.sorvy").exists()) << what;
        }
    }

    // Without a skin carried inside (a test program), the failure stands as it did.
    BuiltInSkin::set ({}, {});
    folder.skins().getChildFile ("Obsidian/res.zip").replaceWithText ("");
    SkinManager skins (folder.programFolder());
    EXPECT_FALSE (skins.loadDefaultSkin());
    EXPECT_FALSE (skins.isUsingBuiltInSkin());
    ModalRunner::takeAskedQuestions();
}

TEST_F (SkinManagerTest, ViewSettingsComeFromUserFileOnlyWhenPersistentAndPresent)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    SkinManager skins (folder.programFolder());

    OMViewsPersistent = 1;
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "OM");

    SkinTestFolder::writeText (file.getSiblingFile ("user.sorvy"), "<OMSKIN skin=\"om.zip\"><VIEWS from=\"user\"/></OMSKIN>");
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "user");

    OMViewsPersistent = 0;
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "OM");
}

TEST_F (SkinManagerTest, ADamagedUserLayoutGivesWayToTheSkinsOwnAndTheStartNamesItAndTheWayBack)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    const auto user = file.getSiblingFile ("user.sorvy");
    defaultSkinFile.set ("S/S.sorvy");
    OMViewsPersistent = 1;

    struct Case { const char* what; const char* bytes; };
    for (const Case c : { Case { "cut short", "<OMSKIN skin=\"om.zip\"><VIEWS fr" }, Case { "not a layout", "<SKIN/>" },
                          Case { "an archive that is not there", "<OMSKIN skin=\"gone.zip\"><VIEWS from=\"user\"/></OMSKIN>" } })
    {
        SkinTestFolder::writeText (user, c.bytes);
        ModalRunner::takeAskedQuestions();
        SkinManager skins (folder.programFolder());
        ASSERT_TRUE (skins.loadDefaultSkin()) << c.what;
        // The skin is the user's chosen one, with its own view settings.
        EXPECT_FALSE (skins.isUsingBuiltInSkin()) << c.what;
        EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "OM") << c.what;

        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_EQ (asked.size(), 1) << c.what;
        EXPECT_TRUE (asked[0].message.contains (user.getFullPathName())) << c.what << ": " << asked[0].message;
        EXPECT_TRUE (asked[0].message.contains ("To reset your view settings, delete this file")) << c.what;
        EXPECT_FALSE (asked[0].message.contains ("Installing the program again")) << c.what;
        EXPECT_EQ (user.loadFileAsString(), c.bytes) << c.what << ": the user's file was written";
    }
    OMViewsPersistent = 0;
}

TEST_F (SkinManagerTest, ReloadKeepingViewsPicksTheLayoutAndLeavesThePreferenceAlone)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    SkinTestFolder::writeText (file.getSiblingFile ("user.sorvy"), "<OMSKIN skin=\"om.zip\"><VIEWS from=\"user\"/></OMSKIN>");
    defaultSkinFile.set ("S/S.sorvy");
    SkinManager skins (folder.programFolder());

    struct Case { int stored; bool useUser; const char* expectedFrom; };
    for (const Case c : { Case { 0, true, "user" }, Case { 0, false, "OM" }, Case { 1, false, "OM" }, Case { 1, true, "user" } })
    {
        OMViewsPersistent = c.stored;
        ASSERT_TRUE (skins.reloadCurrentSkinKeepingViews (c.useUser));
        EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), c.expectedFrom);
        EXPECT_EQ (OMViewsPersistent.load(), c.stored);
        EXPECT_EQ (defaultSkinFile.get(), "S/S.sorvy");
    }

    // A current skin that has gone: the failure is reported, the preference still restored.
    file.deleteFile();
    OMViewsPersistent = 1;
    EXPECT_FALSE (skins.reloadCurrentSkinKeepingViews (false));
    EXPECT_EQ (OMViewsPersistent.load(), 1);
}

TEST_F (SkinManagerTest, ArchiveEntriesAreTakenByContentAndSuffix)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S", "skinEngineVersion=\"2\"",
                                      { { "fonts/Sub/FACE.STF", SkinTestFolder::stf ("Face") },
                                        { "fonts/face.ttf", SkinTestFolder::text ("not a font we read") },
                                        { "art/picture.dat", SkinTestFolder::png (3, 5, juce::Colours::green) },
                                        { "art/unnamed.dat", SkinTestFolder::png (3, 5, juce::Colours::green) },
                                        { "art/icon.svg", SkinTestFolder::text ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>") } },
                                      { { "view/one.png", SkinTestFolder::png (2, 2, juce::Colours::blue) },
                                        { "view/two.png", SkinTestFolder::png (2, 2, juce::Colours::blue) },
                                        { "view/three.png", SkinTestFolder::png (6, 7, juce::Colours::blue) },
                                        { "view/skipped.svg", SkinTestFolder::text ("<svg/>") } });

    // A picture whose name has no picture's suffix is taken by its content when a skin document
    // names it; an entry nothing names is never read, a picture's suffix notwithstanding.
    SkinTestFolder::writeText (file, "<SKIN name=\"S\" skin=\"res.zip\" version=\"1.5\" skinEngineVersion=\"2\">"
                                     "<Art image=\"art/picture.dat\" view=\"view/three.png\"/></SKIN>");
    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");

    EXPECT_EQ (skins.getFontNames(), juce::StringArray ({ "_missing_font.stf", "fonts/Sub/FACE.STF" }));
    EXPECT_NE (skins.findTypeface ("fonts/Sub/FACE.STF"), nullptr);
    EXPECT_EQ (skins.findTypeface ("fonts/face.ttf"), nullptr);
    EXPECT_EQ (skins.getDrawableNames(), juce::StringArray ({ "art/icon.svg" }));

    const auto picture = skins.findImage (juce::String ("art/picture.dat").hashCode64());
    EXPECT_EQ (picture.getWidth(), 3);
    EXPECT_EQ (picture.getHeight(), 5);
    EXPECT_FALSE (skins.findImage (juce::String ("art/unnamed.dat").hashCode64()).isValid());

    // The view settings' archive is read to its end, however many more entries it has.
    EXPECT_EQ (skins.findImage (juce::String ("view/three.png").hashCode64()).getHeight(), 7);
    EXPECT_FALSE (skins.findImage (juce::String ("view/two.png").hashCode64()).isValid());
    EXPECT_FALSE (skins.findImage (juce::String ("view/skipped.svg").hashCode64()).isValid());
}

TEST_F (SkinManagerTest, SvgEntriesAreReadThroughTheXmlReaderAndNoLoopReachesTheDrawableReader)
{
    // A picture to link to from outside the document.
    const auto outsidePicture = folder.programFolder().getChildFile ("outside.png");
    const auto picture = SkinTestFolder::png (3, 3, juce::Colours::red);
    outsidePicture.replaceWithData (picture.getData(), picture.getSize());

    const juce::String svgOpen ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\" height=\"4\">");
    struct Case { const char* name; juce::String text; bool drawable; };
    const std::vector<Case> cases {
        // The 17-byte entry that stopped the program from ever opening.
        { "hang.svg", "<A><?x?>t</A>\n\n\n\n", false },
        { "pi-in-svg.svg", svgOpen + "<g><?x?>t</g></svg>", false },
        { "use-itself.svg", svgOpen + "<use id=\"a\" xlink:href=\"#a\"/></svg>", false },
        { "use-pair.svg", svgOpen + "<use id=\"a\" xlink:href=\"#b\"/><use id=\"b\" xlink:href=\" #a\"/></svg>", false },
        { "clip-loop.svg", svgOpen + "<clipPath id=\"c\"><g><rect width=\"2\" height=\"2\" clip-path=\"url(#c)\"/></g></clipPath>"
                                     "<rect width=\"4\" height=\"4\" clip-path=\"url(#c)\"/></svg>", false },
        { "class-loop.svg", svgOpen + "<style>.k { clip-path: url(#c) }</style><clipPath id=\"c\"><g><rect class=\"k\" width=\"2\"/></g></clipPath>"
                                      "<rect class=\"k\" width=\"4\" height=\"4\"/></svg>", false },
        { "use-rect.svg", svgOpen + "<defs><rect id=\"r\" width=\"4\" height=\"4\"/></defs><use xlink:href=\"#r\"/>"
                                    "<rect width=\"1\" height=\"1\" clip-path=\"url(#c)\"/><clipPath id=\"c\"><rect width=\"1\" height=\"1\"/></clipPath></svg>", true },
        { "linked-picture.svg", svgOpen + "<image width=\"3\" height=\"3\" xlink:href=\"" + outsidePicture.getFullPathName() + "\"/></svg>", true },
        { "inline-picture.svg", svgOpen + "<image width=\"3\" height=\"3\" xlink:href=\"data:image/png;base64,"
                                    + juce::Base64::toBase64 (picture.getData(), picture.getSize()) + "\"/></svg>", true },
    };

    SkinTestFolder::Entries entries;
    for (const auto& c : cases)
        entries.push_back ({ c.name, SkinTestFolder::text (c.text) });
    const auto file = folder.addSkin ("S", "S.sorvy", "S", "skinEngineVersion=\"2\"", entries);

    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (skins.getDrawableNames().contains (c.name));
        auto* drawable = skins.findDrawable (c.name);
        EXPECT_EQ (drawable != nullptr, c.drawable);
    }

    // No picture is read in, from outside the document or from inside it: the image element
    // draws nothing.
    for (auto* name : { "linked-picture.svg", "inline-picture.svg" })
    {
        auto* linked = skins.findDrawable (name);
        if (linked == nullptr)
            continue;
        std::function<bool (juce::Component&)> holdsImage = [&] (juce::Component& c)
        {
            if (auto* image = dynamic_cast<juce::DrawableImage*> (&c); image != nullptr && image->getImage().isValid())
                return true;
            for (auto* child : c.getChildren())
                if (holdsImage (*child))
                    return true;
            return false;
        };
        EXPECT_FALSE (holdsImage (*linked));
    }
}

TEST (SvgDrawable, ChainsOfReferencesAreBounded)
{
    // A long chain of uses, and references that fan out into more elements than any icon holds.
    juce::String chain ("<svg>");
    for (int i = 0; i < 40; ++i)
        chain << "<use id=\"u" << i << "\" xlink:href=\"#u" << (i + 1) << "\"/>";
    chain << "<rect id=\"u40\" width=\"1\" height=\"1\"/></svg>";
    EXPECT_EQ (SvgDrawable::create (chain.toRawUTF8(), chain.getNumBytesAsUTF8()), nullptr);

    juce::String fan ("<svg>");
    for (int level = 0; level < 12; ++level)
    {
        fan << "<clipPath id=\"c" << level << "\"><g>";
        for (int i = 0; i < 8; ++i)
            fan << "<rect width=\"1\" height=\"1\" clip-path=\"url(#c" << (level + 1) << ")\"/>";
        fan << "</g></clipPath>";
    }
    fan << "<clipPath id=\"c12\"><rect width=\"1\" height=\"1\"/></clipPath><rect width=\"1\" height=\"1\" clip-path=\"url(#c0)\"/></svg>";
    EXPECT_EQ (SvgDrawable::create (fan.toRawUTF8(), fan.getNumBytesAsUTF8()), nullptr);

    const juce::String plain ("<svg><rect width=\"1\" height=\"1\"/></svg>");
    EXPECT_NE (SvgDrawable::create (plain.toRawUTF8(), plain.getNumBytesAsUTF8()), nullptr);
}

// Path data that the framework's reader cannot take safely never reaches it: an H or V command
// without its number at the end of the text made it read past its buffer, and a coordinate near
// the integer range made its bounds a cast out of range. Both were found fuzzing the skin archive.
TEST (SvgDrawable, PathDataIsCheckedBeforeTheFrameworkReadsIt)
{
    juce::String manySteps ("<svg><path d=\"M0 0");
    for (int i = 0; i < 40; ++i)
        manySteps << " m 5000 0";
    manySteps << "\"/></svg>";

    struct Case { const char* what; juce::String svg; bool drawn; };
    const Case cases[] = {
        { "h without a number",             R"svg(<svg><path d="h"/></svg>)svg",                              false },
        { "V, separators, then the end",    R"svg(<svg><path d="M1 1 V ,"/></svg>)svg",                       false },
        { "h after a skipped character",    R"svg(<svg><path d="M0 0 h1x ,"/></svg>)svg",                     false },
        { "a coordinate past the bound",    R"svg(<svg><path d="M0 3333333331"/></svg>)svg",                  false },
        { "relative steps past the bound",  manySteps,                                                  false },
        { "an exponent past the bound",     R"svg(<svg><path d="M0 0 L1e9 1"/></svg>)svg",                    false },
        { "a rectangle past the bound",     R"svg(<svg><rect width="3e9" height="1"/></svg>)svg",             false },
        { "a scale past the bound",         R"svg(<svg><g transform="scale(4000000000)"><rect width="1" height="1"/></g></svg>)svg", false },
        { "a path a clip draws with",       R"svg(<svg><clipPath id="c"><path d="v"/></clipPath><rect width="1" height="1" clip-path="url(#c)"/></svg>)svg", false },
        { "every command, well formed",     R"svg(<svg><path d="M1 1 h2 v2 H1 V1 l1,1 L2 2 c1 1 2 2 3 3 s1 1 2 2 q1 1 2 2 t1 1 a2 2 0 0 1 3 3 Z m1 1 z"/></svg>)svg", true },
        { "h, then more commands",          R"svg(<svg><path d="M0 0 h 4 v4 h-4z"/></svg>)svg",                true },
        { "colours and ids with digits",    R"svg(<svg><rect id="r1e99" fill="#1e9999" width="10" height="10"/></svg>)svg", true },
        { "a stray character skipped", R"svg(<svg><path d="M0 0 L4 4 @ h"/></svg>)svg",                   true },
    };
    for (const auto& c : cases)
    {
        const auto drawable = SvgDrawable::create (c.svg.toRawUTF8(), c.svg.getNumBytesAsUTF8());
        EXPECT_EQ (drawable != nullptr, c.drawn) << c.what;
    }
}

namespace
{
    double readerWorkOf (const juce::String& svg)
    {
        const auto xml = XmlReader::parse (svg);
        return xml != nullptr ? SvgDrawable::readerWork (*xml) : -2.0;
    }

    bool drawn (const juce::String& svg)
    {
        return SvgDrawable::create (svg.toRawUTF8(), svg.getNumBytesAsUTF8()) != nullptr;
    }
}

// The framework's reader searches the whole style sheet for every element with a class, and
// again for each element below it, so the work grows with the sheet times the elements: a
// start-up with five 800 KB ones took 11 s more. What it would cost is counted before it reads
// a document, linearly, and the count follows the product.
TEST (SvgDrawable, TheReadersWorkGrowsWithTheStyleSheetTimesTheElementsThatSearchIt)
{
    const auto base = readerWorkOf (SkinTestFolder::classedSvg (4000, 100));
    ASSERT_GT (base, 0.0);
    struct Case { int styleBytes, classed; double factor; };
    const Case cases[] = { { 8000, 100, 2.0 }, { 4000, 200, 2.0 }, { 8000, 200, 4.0 }, { 16000, 400, 16.0 } };
    for (const auto& c : cases)
    {
        const auto work = readerWorkOf (SkinTestFolder::classedSvg (c.styleBytes, c.classed));
        EXPECT_GT (work, base * c.factor * 0.9) << c.styleBytes << " x " << c.classed;
        EXPECT_LT (work, base * c.factor * 1.1) << c.styleBytes << " x " << c.classed;
    }
}

// Just within the bound the drawable is made; one classed element more and it is refused.
// Each other road to the same stall is refused as well, every number of it within the
// reader's other bounds.
TEST (SvgDrawable, ADocumentThatWouldCostTheReaderMoreThanItsBoundIsRefused)
{
    constexpr int styleBytes = 30000;
    int under = 1, over = 2;
    while (readerWorkOf (SkinTestFolder::classedSvg (styleBytes, over)) <= SvgDrawable::maxWork)
        over *= 2;
    while (over - under > 1)
    {
        const auto middle = (under + over) / 2;
        (readerWorkOf (SkinTestFolder::classedSvg (styleBytes, middle)) <= SvgDrawable::maxWork ? under : over) = middle;
    }
    EXPECT_TRUE (drawn (SkinTestFolder::classedSvg (styleBytes, under))) << under;
    EXPECT_FALSE (drawn (SkinTestFolder::classedSvg (styleBytes, over))) << over;

    auto repeat = [] (const char* piece, int times) { juce::String s; for (int i = 0; i < times; ++i) s << piece; return s; };
    struct Case { const char* what; juce::String svg; };
    const juce::String sheet = SkinTestFolder::classedSvg (30000, 0).upToFirstOccurrenceOf ("</style>", true, false);
    const Case cases[] = {
        { "one classed group around plain elements", sheet + "<g class=\"k\">" + repeat ("<rect width=\"1\" height=\"1\"/>", 800) + "</g></svg>" },
        { "a style list of words that hold a property's name", "<svg><rect width=\"1\" height=\"1\" style=\"" + repeat ("afill ", 8000) + "\"/></svg>" },
        { "a group of many children", "<svg>" + repeat ("<g/>", 5000) + "</svg>" },
        { "links to the last of many elements", "<svg>" + repeat ("<g><a/><a/><a/><a/><a/><a/><a/></g>", 1500) + repeat ("<use xlink:href=\"#z\"/>", 400)
                                                 + "<rect id=\"z\" width=\"1\" height=\"1\"/></svg>" },
        { "a class of its own for every element", sheet + [&] { juce::String r; for (int i = 0; i < 800; ++i) r << "<rect class=\"k" << i << "\"/>"; return r; }() + "</svg>" },
        { "a style sheet drawn again in every clip", "<svg><clipPath id=\"c\"><style>" + repeat (".a { fill: red }\n", 600) + "</style><rect width=\"1\" height=\"1\"/></clipPath>"
                                                     + repeat ("<rect class=\"a\" width=\"1\" height=\"1\" clip-path=\"url(#c)\"/>", 300) + "</svg>" },
    };
    for (const auto& c : cases)
    {
        EXPECT_GT (readerWorkOf (c.svg), SvgDrawable::maxWork) << c.what;
        EXPECT_FALSE (drawn (c.svg)) << c.what;
    }
}

// A skin whose archive holds such a document keeps every other drawable, image and font.
TEST_F (SkinManagerTest, AnSvgOverTheReadersBoundIsRefusedAndTheArchivesOtherEntriesKept)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S", "skinEngineVersion=\"2\"",
                                      { { "heavy.svg", SkinTestFolder::text (SkinTestFolder::classedSvg (30000, 2000)) },
                                        { "icon.svg", SkinTestFolder::text (SkinTestFolder::classedSvg (2000, 20)) } });
    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_TRUE (skins.getDrawableNames().contains ("heavy.svg"));
    EXPECT_EQ (skins.findDrawable ("heavy.svg"), nullptr);
    EXPECT_NE (skins.findDrawable ("icon.svg"), nullptr);
    EXPECT_TRUE (skins.findImage (juce::String ("splash.png").hashCode64()).isValid());
}

TEST_F (SkinManagerTest, ArchiveOutsideTheSkinFolderIsRefused)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    SkinTestFolder::writeZip (folder.skins().getChildFile ("outside.zip"), { { "splash.png", SkinTestFolder::png (1, 1, juce::Colours::red) } });

    for (auto name : { "../outside.zip", "/etc/passwd", "" })
    {
        SkinTestFolder::writeText (file, juce::String ("<SKIN name=\"S\" skin=\"") + name + "\" skinEngineVersion=\"2\"/>");
        SkinManager skins (folder.programFolder());
        EXPECT_EQ (skins.loadSkinDocument (file), "Not a valid Skin file") << name;
    }

    SkinTestFolder::writeText (file, "<SKIN name=\"S\" skin=\"res.zip\" skinEngineVersion=\"2\"/>");
    SkinTestFolder::writeText (file.getSiblingFile ("OM.sorvy"), "<OMSKIN skin=\"../outside.zip\"/>");
    SkinManager skins (folder.programFolder());
    EXPECT_EQ (skins.loadSkinDocument (file), "Not a valid Skin file");
}

TEST_F (SkinManagerTest, DamagedInputIsRefusedWithoutHarm)
{
    const auto file = folder.addSkin ("S", "S.sorvy", "S");

    // A typeface whose glyph count claims far more than its data holds.
    juce::MemoryOutputStream hostile;
    {
        juce::GZIPCompressorOutputStream zip (hostile);
        zip.writeString ("Evil");
        zip.writeBool (false);
        zip.writeBool (false);
        zip.writeFloat (0.8f);
        zip.writeShort (32);
        zip.writeInt (0x7fffffff);
    }
    const auto damagedPicture = SkinTestFolder::damagedPng (6, 6);

    SkinTestFolder::Entries entries { { "splash.png", SkinTestFolder::png (1, 1, juce::Colours::red) },
                                      { "damaged.png", damagedPicture },
                                      { "huge.stf", hostile.getMemoryBlock() },
                                      { "bad.stf", SkinTestFolder::text ("this is no typeface") } };
    SkinTestFolder::writeZip (file.getSiblingFile ("res.zip"), entries);

    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_EQ (skins.findTypeface ("huge.stf"), nullptr);
    EXPECT_FALSE (skins.findImage (juce::String ("damaged.png").hashCode64()).isValid());
    EXPECT_TRUE (skins.findImage (juce::String ("splash.png").hashCode64()).isValid());
    EXPECT_EQ (skins.findTypeface ("bad.stf"), nullptr);
    EXPECT_TRUE (skins.getFontNames().contains ("huge.stf"));

    SkinTestFolder::writeText (file, "<OMSKIN/>");
    EXPECT_EQ (skins.loadSkinDocument (file), "Not a valid Skin file");
    SkinTestFolder::writeText (file, "not xml at all");
    EXPECT_EQ (skins.loadSkinDocument (file), "Not a valid Skin file");
    for (const auto& input : hostileXmlInputs())
    {
        file.replaceWithData (input.getData(), input.getSize());
        EXPECT_EQ (skins.loadSkinDocument (file), "Not a valid Skin file");
    }
    EXPECT_FALSE (skins.saveDocument (file).wasOk());
    EXPECT_EQ (skins.saveDocument (file).getErrorMessage(), "Couldn't write Skin");
}

TEST_F (SkinManagerTest, ViewSettingsAreSavedBesideTheCurrentSkin)
{
    folder.addSkin ("Deep/Er", "S.sorvy", "S");
    SkinManager skins (folder.programFolder());
    defaultSkinFile.set ("Deep/Er/S.sorvy");
    const auto om = folder.skins().getChildFile ("Deep/Er/OM.sorvy");
    const auto omBefore = om.loadFileAsString();

    juce::XmlElement settings ("OMSKIN");
    settings.setAttribute ("skin", "om.zip");
    settings.createNewChildElement ("VIEWS")->setAttribute ("from", "saved");
    EXPECT_TRUE (skins.saveSkinSettings (settings, true));

    const auto user = folder.skins().getChildFile ("Deep/Er/user.sorvy");
    ASSERT_TRUE (user.existsAsFile());
    EXPECT_EQ (om.loadFileAsString(), omBefore);

    // A disk that takes no more than a few bytes: the write says so and the old file stays.
    const auto userBefore = user.loadFileAsString();
    settings.getChildByName ("VIEWS")->setAttribute ("from", "lost");
    {
        FileSizeLimit limit (16);
        EXPECT_FALSE (skins.saveSkinSettings (settings, true));
    }
    EXPECT_EQ (user.loadFileAsString(), userBefore);

    OMViewsPersistent = 1;
    ASSERT_EQ (skins.loadSkinDocument (folder.skins().getChildFile ("Deep/Er/S.sorvy")), "");
    EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "saved");
}

TEST_F (SkinManagerTest, StoredChoiceCannotReachOutsideTheSkinsFolder)
{
    // A complete skin, but beside the "Skins" folder rather than in it.
    const auto file = folder.addSkin ("S", "S.sorvy", "S");
    const auto moved = folder.programFolder().getChildFile ("Elsewhere");
    ASSERT_TRUE (file.getParentDirectory().moveFileTo (moved));

    defaultSkinFile.set ("../Elsewhere/S.sorvy");
    SkinManager skins (folder.programFolder());
    EXPECT_TRUE (skins.getSkinPaths().isEmpty());
    EXPECT_FALSE (skins.loadDefaultSkin());
    EXPECT_EQ (skins.getEditorSkinRoot(), nullptr);
}

TEST (ImageDecoder, DamagedPicturesAreRefusedWithoutHarmAndSoundOnesMatchTheFramework)
{
    juce::Image source (juce::Image::ARGB, 5, 3, true);
    source.setPixelAt (1, 1, juce::Colour (0x80ff0000));
    source.setPixelAt (4, 2, juce::Colour (0xff00ff00));
    juce::MemoryOutputStream pngOut, jpegOut, gifless;
    juce::PNGImageFormat().writeImageToStream (source, pngOut);
    juce::JPEGImageFormat().writeImageToStream (source, jpegOut);
    const auto png = pngOut.getMemoryBlock();
    const auto jpeg = jpegOut.getMemoryBlock();

    // Sound pictures come out as the framework's own readers give them.
    const auto decoded = ImageDecoder::decode (png.getData(), png.getSize());
    ASSERT_TRUE (decoded.isValid());
    const auto framework = juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (decoded.getPixelAt (x, y).getARGB(), framework.getPixelAt (x, y).getARGB()) << x << "," << y;
    const auto photo = ImageDecoder::decode (jpeg.getData(), jpeg.getSize());
    EXPECT_EQ (photo.getWidth(), 5);
    EXPECT_EQ (photo.getHeight(), 3);

    // The picture data of a PNG damaged inside its compressed stream (a libpng error, which the
    // framework's reader turns into a crash), cut short, or with a header claiming a huge image;
    // a JPEG cut inside its header.
    const auto damaged = SkinTestFolder::damagedPng (5, 3);
    juce::MemoryBlock cut (png.getData(), png.getSize() / 2);
    auto huge = png;
    huge[16] = 0x7f;   // width's high byte
    juce::MemoryBlock jpegHead (jpeg.getData(), 20);
    for (const juce::MemoryBlock* block : std::initializer_list<const juce::MemoryBlock*> { &damaged, &cut, &huge, &jpegHead })
    {
        EXPECT_NE (ImageDecoder::kindOf (block->getData(), block->getSize()), ImageDecoder::Kind::none);
        EXPECT_FALSE (ImageDecoder::decode (block->getData(), block->getSize()).isValid());
    }

    // A GIF is a picture, but the framework's reader of it is not safe to run: none is made.
    const uint8_t gif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0,
                            0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b };
    EXPECT_EQ (ImageDecoder::kindOf (gif, sizeof (gif)), ImageDecoder::Kind::gif);
    EXPECT_FALSE (ImageDecoder::decode (gif, sizeof (gif)).isValid());

    // A JPEG cut inside its tables or its data (the framework's reader can die of a division by
    // zero on such a cut): refused, or the picture as far as it goes.
    for (const auto cut : { (size_t) 200, jpeg.getSize() / 2, jpeg.getSize() - 3 })
    {
        const auto partial = ImageDecoder::decode (jpeg.getData(), juce::jmin (cut, jpeg.getSize()));
        EXPECT_TRUE (! partial.isValid() || (partial.getWidth() == 5 && partial.getHeight() == 3)) << cut;
    }

    const juce::String text ("not a picture");
    EXPECT_EQ (ImageDecoder::kindOf (text.toRawUTF8(), text.getNumBytesAsUTF8()), ImageDecoder::Kind::none);
    EXPECT_FALSE (ImageDecoder::decode (nullptr, 0).isValid());
}

TEST_F (SkinManagerTest, ASwitchOfSkinsReachesEverySkinnableObjectThroughTheRegistry)
{
    // Nothing but the registry the objects register with stands between them and the manager.
    struct Skinnable : iSkinableComponent
    {
        const SkinManager* skins = nullptr;
        int applied = 0, appliedWhileReloading = 0;
        void applySkin() override
        {
            ++applied;
            appliedWhileReloading += skins->isReloading() ? 1 : 0;
        }
    };

    folder.addSkin ("Blue", "Blue.sorvy", "Blue");
    SkinManager skins (folder.programFolder());
    Skinnable a, b;
    a.skins = b.skins = &skins;

    ASSERT_TRUE (skins.loadSkin ("Blue/Blue.sorvy"));
    EXPECT_EQ (a.applied, 1);
    EXPECT_EQ (b.applied, 1);
    EXPECT_EQ (a.appliedWhileReloading + b.appliedWhileReloading, 2);
    EXPECT_FALSE (skins.isReloading());
}

// An archive that holds more than a skin could use, by its count of entries or by their size
// together, is refused as a damaged skin is, whatever its skin file names; the skin the
// program carries takes its place. Before, such an archive was read whole, entry by entry.
TEST_F (SkinManagerTest, AnArchiveBeyondItsBoundsIsADamagedSkinAndTheBuiltInOneStandsIn)
{
    carryBuiltInSkin();

    // Zeros, which the archive holds in a few kilobytes.
    juce::MemoryBlock zeros ((size_t) (SkinManager::maxArchiveBytes / 2 + 1), true);
    SkinTestFolder::Entries manyEntries, largeEntries { { "a.png", zeros }, { "b.png", zeros } };
    for (int i = 0; i < SkinManager::maxArchiveEntries; ++i)
        manyEntries.push_back ({ "e/" + juce::String (i) + ".png", SkinTestFolder::text ("x") });

    struct Case { const char* what; const SkinTestFolder::Entries& entries; };
    for (const auto& c : { Case { "too many entries", manyEntries }, Case { "too many bytes", largeEntries } })
    {
        SCOPED_TRACE (c.what);
        const auto shipped = folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian", "skinEngineVersion=\"2\"", c.entries);
        ModalRunner::takeAskedQuestions();

        SkinManager skins (folder.programFolder());
        EXPECT_TRUE (skins.loadDefaultSkin());
        EXPECT_TRUE (skins.isUsingBuiltInSkin());
        const auto asked = ModalRunner::takeAskedQuestions();
        ASSERT_EQ (asked.size(), 1);
        EXPECT_TRUE (asked[0].message.contains (shipped.getSiblingFile ("res.zip").getFullPathName())) << asked[0].message;
        EXPECT_TRUE (asked[0].message.contains ("built-in skin")) << asked[0].message;
    }

    // At the bounds, the skin is its own.
    manyEntries.resize ((size_t) SkinManager::maxArchiveEntries - 3);
    folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian", "skinEngineVersion=\"2\"", manyEntries);
    SkinManager skins (folder.programFolder());
    EXPECT_TRUE (skins.loadDefaultSkin());
    EXPECT_FALSE (skins.isUsingBuiltInSkin());
    EXPECT_TRUE (ModalRunner::takeAskedQuestions().isEmpty());
}

// An entry that no skin document names and that is neither picture, drawable nor typeface by its
// name is never read, however large: the load takes only what it uses, and what it read tells so.
TEST_F (SkinManagerTest, EntriesTheSkinCannotUseAreNeverRead)
{
    juce::MemoryBlock pad ((size_t) SkinManager::maxArchiveBytes / 3, true);
    const auto file = folder.addSkin ("S", "S.sorvy", "S", "skinEngineVersion=\"2\"",
                                      { { "pad/000.bin", pad },
                                        { "pad/picture.bin", SkinTestFolder::png (3, 3, juce::Colours::green) },
                                        { "fonts/face.ttf", pad } },
                                      { { "view/icon.svg", pad } });
    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_TRUE (skins.findImage (juce::String ("splash.png").hashCode64()).isValid());
    EXPECT_FALSE (skins.findImage (juce::String ("pad/picture.bin").hashCode64()).isValid());
    EXPECT_LT (skins.getEntryBytesRead(), 64 * 1024);
}

namespace
{
    // The most memory the process has held at once, in bytes.
    juce::int64 peakResidentBytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (juce::int64) usage.ru_maxrss * 1024;
    }
}

/*  Forty pictures of 4096 x 4096 pixels of one colour, a few kilobytes each in the archive and
    64 MB each decoded (2.5 GB together, well within the archive's bounds on bytes and entries):
    named by no skin document they are never read; named, they are refused together as a damaged
    skin before any is decoded, and the skin the program carries takes the shipped one's place.
    Before, all were decoded at the start, each within its own bound: 48 s and 2.6 GB before the
    first paint.                                                                               */
TEST_F (SkinManagerTest, PicturesShareTheArchivesOneBudgetOfDecodedBytes)
{
    carryBuiltInSkin();
    constexpr int side = 4096;
    const auto large = SkinTestFolder::oneColourPng (side);
    ASSERT_LT (large.getSize(), (size_t) 16 * 1024);
    ASSERT_EQ (ImageDecoder::sizeOf (large.getData(), large.getSize()).decodedBytes(), (juce::int64) side * side * 4);

    SkinTestFolder::Entries pads;
    juce::String names;
    for (int i = 0; i < 40; ++i)
    {
        pads.push_back ({ "pad/" + juce::String (i).paddedLeft ('0', 3) + ".png", large });
        names << pads.back().first << ",";
    }
    ASSERT_GT ((juce::int64) pads.size() * side * side * 4, 10 * SkinManager::maxArchivePictureBytes);

    for (const bool named : { false, true })
    {
        SCOPED_TRACE (named ? "named by the skin file" : "named by no document");
        const auto shipped = folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian", "skinEngineVersion=\"2\"", pads);
        if (named)
            SkinTestFolder::writeText (shipped, "<SKIN name=\"Obsidian\" skin=\"res.zip\" version=\"1.5\" skinEngineVersion=\"2\">"
                                                "<Pads images=\"" + names + "\"/></SKIN>");
        ModalRunner::takeAskedQuestions();
        const auto peakBefore = peakResidentBytes();

        SkinManager skins (folder.programFolder());
        EXPECT_TRUE (skins.loadDefaultSkin());
        EXPECT_LT (peakResidentBytes() - peakBefore, 2 * SkinManager::maxArchivePictureBytes);
        EXPECT_EQ (skins.isUsingBuiltInSkin(), named);
        EXPECT_FALSE (skins.findImage (juce::String ("pad/000.png").hashCode64()).isValid());
        EXPECT_TRUE (skins.findImage (juce::String ("splash.png").hashCode64()).isValid());

        const auto asked = ModalRunner::takeAskedQuestions();
        if (named)
        {
            ASSERT_EQ (asked.size(), 1);
            EXPECT_TRUE (asked[0].message.contains (shipped.getSiblingFile ("res.zip").getFullPathName())) << asked[0].message;
            EXPECT_TRUE (asked[0].message.contains ("built-in skin")) << asked[0].message;
        }
        else
        {
            EXPECT_TRUE (asked.isEmpty());
            EXPECT_LT (skins.getEntryBytesRead(), 64 * 1024);
            EXPECT_LT (skins.getPictureBytesCharged(), 1024 * 1024);
        }
    }
}

/*  Progressive JPEGs within every bound of bytes are decoded again in each of their scans: one
    of hundreds of scans, named by the skin file, is refused with its archive as a damaged skin
    before any picture is decoded (the decoder alone also ends at the first scan past the bound),
    and so are pictures each within that bound whose work together is more than the archive's;
    a picture at the bound is decoded. Before, two such pictures of 4096 x 4096 pixels held every
    start for a minute and more.                                                              */
TEST_F (SkinManagerTest, PicturesShareTheArchivesOneBudgetOfDecoderWork)
{
    carryBuiltInSkin();
    const auto atBound = SkinTestFolder::progressiveJpeg (64, 48, 1, 0);
    const auto beyond = SkinTestFolder::progressiveJpeg (64, 48, 1, 1);
    const auto colour = SkinTestFolder::progressiveJpeg (64, 48, 3, 10);
    ASSERT_EQ (SkinTestFolder::progressiveScans (1, 0), ImageDecoder::maxScans);
    ASSERT_EQ (ImageDecoder::sizeOf (atBound.getData(), atBound.getSize()).scans, ImageDecoder::maxScans);
    for (const auto* picture : { &beyond, &colour })
    {
        EXPECT_GT (ImageDecoder::sizeOf (picture->getData(), picture->getSize()).scans, ImageDecoder::maxScans);
        EXPECT_EQ (ImageDecoder::sizeOf (picture->getData(), picture->getSize()).decodedBytes(), 0);
        EXPECT_FALSE (ImageDecoder::decode (picture->getData(), picture->getSize()).isValid());
    }
    const auto decoded = ImageDecoder::decode (atBound.getData(), atBound.getSize());
    EXPECT_EQ (decoded.getWidth(), 64);
    EXPECT_EQ (decoded.getHeight(), 48);

    // Two of one grey at the bound of scans, 17 MB each decoded: the two overdraw the work.
    constexpr int side = 2100;
    const auto large = SkinTestFolder::progressiveJpeg (side, side, 1, 0, false);
    const auto largeSize = ImageDecoder::sizeOf (large.getData(), large.getSize());
    ASSERT_EQ (largeSize.width, side);
    ASSERT_LE (largeSize.decodeWork(), SkinManager::maxArchiveDecodeWork);
    ASSERT_GT (2 * largeSize.decodeWork(), SkinManager::maxArchiveDecodeWork);
    ASSERT_LT (2 * largeSize.decodedBytes(), SkinManager::maxArchivePictureBytes);

    struct Case { const char* what; SkinTestFolder::Entries pictures; bool refused; };
    const Case cases[] = {
        { "one grey of 128 scans",         { { "photo.jpg", beyond } },                        true },
        { "one colour of 2,090 scans",     { { "photo.jpg", colour } },                        true },
        { "two within the scans, heavy",   { { "photo.jpg", large }, { "b.jpg", large } },     true },
        { "one at the bound of scans",     { { "photo.jpg", atBound } },                       false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto shipped = folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian", "skinEngineVersion=\"2\"", c.pictures);
        SkinTestFolder::writeText (shipped, "<SKIN name=\"Obsidian\" skin=\"res.zip\" version=\"1.5\" skinEngineVersion=\"2\">"
                                            "<Pictures images=\"photo.jpg,b.jpg\"/></SKIN>");
        ModalRunner::takeAskedQuestions();

        SkinManager skins (folder.programFolder());
        EXPECT_TRUE (skins.loadDefaultSkin());
        EXPECT_EQ (skins.isUsingBuiltInSkin(), c.refused);
        EXPECT_EQ (skins.findImage (juce::String ("photo.jpg").hashCode64()).isValid(), ! c.refused);
        const auto asked = ModalRunner::takeAskedQuestions();
        if (c.refused)
        {
            ASSERT_EQ (asked.size(), 1);
            EXPECT_TRUE (asked[0].message.contains (shipped.getSiblingFile ("res.zip").getFullPathName())) << asked[0].message;
            EXPECT_TRUE (asked[0].message.contains ("built-in skin")) << asked[0].message;
        }
        else
        {
            EXPECT_TRUE (asked.isEmpty());
        }
    }
}

// Sixty drawables each within the reader's bound share the archive's one budget: the start pays
// for no more than that, and the drawables past it are looked up as absent. Before, each was
// paid for on its own, and sixty such added seconds to every start.
TEST_F (SkinManagerTest, TheArchivesDrawablesShareOneBudgetOfWork)
{
    const auto heavy = SkinTestFolder::classedSvg (10000, 1100);
    const auto xml = XmlReader::parse (heavy);
    ASSERT_NE (xml, nullptr);
    const auto work = SvgDrawable::readerWork (*xml);
    ASSERT_LE (work, SvgDrawable::maxWork);
    ASSERT_GT (work * 60, 2 * SvgDrawable::maxArchiveWork);
    ASSERT_NE (SvgDrawable::create (heavy.toRawUTF8(), heavy.getNumBytesAsUTF8()), nullptr);

    SkinTestFolder::Entries entries;
    for (int i = 0; i < 60; ++i)
        entries.push_back ({ "icons/" + juce::String (i) + ".svg", SkinTestFolder::text (heavy) });
    const auto file = folder.addSkin ("S", "S.sorvy", "S", "skinEngineVersion=\"2\"", entries);

    SkinManager skins (folder.programFolder());
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    ASSERT_EQ (skins.getDrawableNames().size(), 60);
    int drawn = 0;
    for (const auto& name : skins.getDrawableNames())
        drawn += skins.findDrawable (name) != nullptr ? 1 : 0;
    EXPECT_GE (drawn, 1);
    EXPECT_LE (drawn * work, SvgDrawable::maxArchiveWork);

    // The budget is the archive's: a load of it again pays again.
    ASSERT_EQ (skins.loadSkinDocument (file), "");
    EXPECT_NE (skins.findDrawable ("icons/0.svg"), nullptr);
}

/*  A pipe, a link to a device, a sparse file far beyond any skin document and a folder, as a skin
    file beside the shipped skin, as the view settings a user kept, and as an archive: none is
    opened in a way that waits or read beyond its bound; a skin file of that kind is not listed,
    the user's layout gives way to the skin's own with words, and an archive of that kind fails
    the load as a damaged one does. Before, the pipe was opened (waiting for a writer for ever
    at a start), the device read without end and the sparse file read whole and listed.      */
TEST_F (SkinManagerTest, SkinFilesThatAreNoRegularFilesWithinTheirBoundAreRefusedWithoutWaiting)
{
    for (const auto kind : { Kind::pipe, Kind::deviceLink, Kind::oversize, Kind::folder })
    {
        SCOPED_TRACE (kindName (kind));
        const auto shipped = folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian");
        const auto big = folder.skins().getChildFile ("Big/Big.sorvy");

        {
            const auto pipe = makeKind (kind, big);
            defaultSkinFile.set ("Big/Big.sorvy");
            SkinManager skins (folder.programFolder());
            EXPECT_EQ (skins.getSkinPaths(), juce::StringArray ({ "Obsidian/Obsidian.sorvy" }));
            EXPECT_TRUE (skins.loadDefaultSkin());
            EXPECT_EQ (skins.getEditorSkinRoot()->getStringAttribute ("name"), "Obsidian");
            EXPECT_EQ (skins.loadSkinDocument (big), SkinManager::invalidSkinText);
            EXPECT_EQ (pipe != nullptr ? pipe->timesOpened() : 0, 0);
            big.getParentDirectory().deleteRecursively();
        }

        {
            const auto userViews = shipped.getSiblingFile ("user.sorvy");
            const auto pipe = makeKind (kind, userViews);
            OMViewsPersistent = 1;
            ModalRunner::takeAskedQuestions();
            SkinManager skins (folder.programFolder());
            defaultSkinFile.set ("Obsidian/Obsidian.sorvy");
            EXPECT_TRUE (skins.loadDefaultSkin());
            // A folder is no file the user kept: the skin's own layout, without a word.
            const auto asked = ModalRunner::takeAskedQuestions();
            if (kind == Kind::folder)
                EXPECT_TRUE (asked.isEmpty());
            else
            {
                ASSERT_EQ (asked.size(), 1);
                EXPECT_TRUE (asked[0].message.contains (userViews.getFullPathName())) << asked[0].message;
            }
            ASSERT_NE (skins.getSkinRoot(), nullptr);
            EXPECT_EQ (skins.getSkinRoot()->getChildByName ("VIEWS")->getStringAttribute ("from"), "OM");
            EXPECT_EQ (pipe != nullptr ? pipe->timesOpened() : 0, 0);
            OMViewsPersistent = 0;
            userViews.deleteRecursively();
        }

        {
            const auto archive = shipped.getSiblingFile ("res.zip");
            const auto pipe = makeKind (kind, archive);
            SkinManager skins (folder.programFolder());
            EXPECT_EQ (skins.loadSkinDocument (shipped), SkinManager::invalidSkinText);
            EXPECT_EQ (pipe != nullptr ? pipe->timesOpened() : 0, 0);
            archive.deleteRecursively();
        }
    }
}

// A link among the skins that leads back to a folder above it is followed once: the skin is
// listed once and read once. Before, it was listed and read again at every level of the loop
// until the system gave up (41 times).
TEST_F (SkinManagerTest, ALinkThatLoopsAmongTheSkinsListsEachSkinOnce)
{
    folder.addSkin ("Obsidian", "Obsidian.sorvy", "Obsidian");
    ASSERT_TRUE (folder.skins().createSymbolicLink (folder.skins().getChildFile ("Obsidian/Loop"), true));
    SkinManager skins (folder.programFolder());
    EXPECT_EQ (skins.getSkinPaths(), juce::StringArray ({ "Obsidian/Obsidian.sorvy" }));
}
