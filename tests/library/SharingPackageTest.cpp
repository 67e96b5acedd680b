#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetUtilities.h"
#include "support/TestData.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (SharingPackage, RecordsFollowTheDocument)
{
    TempFolder temp;
    const auto pkg = temp.child ("pkg");
    pkg.createDirectory();
    writeFile (pkg.getChildFile ("lead.syx"), AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, 130, "Lead Tone"));
    writeFile (pkg.getChildFile ("caps.SYX"), AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, 1, "Caps"));
    pkg.getChildFile ("sub").createDirectory();

    pkg.getChildFile ("orvochange.orvoml").replaceWithText (R"(<ORVOCHANGE>
        <ASSET file_name="lead.syx" uid="41" keeper="1" asset_name="Uploaded Lead" date_uploaded="1300000000000"
               rating="4" user_name="kim" user_uploads="12" user_cabs="3,7,12" gain="6" mix="50" clip_url="c" user_url="u"
               genre="rock" artist="a" song="s" guitarist="g" guitar_used="LP" user_setup="amp" description="d" asset_url="x"/>
        <ASSET file_name="lead.syx" user_cabs=""/>
        <ASSET file_name="caps.SYX"/>
        <ASSET file_name="sub"/>
        <ASSET file_name="../../outside.syx" asset_name="Hostile"/>
        <ASSET file_name="/etc/passwd.syx"/>
        <ASSET file_name=".."/>
        <ASSET file_name="missing.syx"/>
      </ORVOCHANGE>)");
    writeFile (temp.child ("outside.syx"), AssetUtilities::getInstance()->createSysexImage (SYX_PRESET_GEN2, 0, "Outside"));

    AssetDB::Ptr db (new AssetDB (pkg.getFullPathName()));
    ASSERT_EQ (db->getKind(), DB_PACKAGE);
    ASSERT_EQ (db->getNumAssets(), 8);

    auto* lead = db->getAsset (0);
    EXPECT_EQ (lead->type, ASSET_PRESET);
    EXPECT_EQ (lead->format, SYX_PRESET_GEN2);
    EXPECT_EQ (lead->name, "Lead Tone");
    EXPECT_EQ (lead->number, 130);
    EXPECT_EQ (lead->userAssetName, "Uploaded Lead");
    EXPECT_EQ (lead->uid, 41);
    EXPECT_TRUE (lead->keeper);
    EXPECT_EQ (lead->dateUploaded.toMilliseconds(), 1300000000000);
    EXPECT_EQ (lead->userCabs, (std::vector<int> { 3, 7, 12 }));
    EXPECT_EQ (lead->rating, 4);
    EXPECT_EQ (lead->downloads, 4);
    EXPECT_EQ (lead->userName, "kim");
    EXPECT_EQ (lead->clipUrl(), "c");
    EXPECT_EQ (lead->userUrl(), "u");
    EXPECT_EQ (lead->fileSize, 6487);
    EXPECT_EQ (lead->fileTypeText, ".syx File");

    EXPECT_EQ (db->getAsset (1)->uid, 0) << "no uid attribute";
    EXPECT_TRUE (db->getAsset (1)->userCabs.empty());
    EXPECT_EQ (db->getAsset (1)->type, ASSET_PRESET) << "two children may name one file";
    EXPECT_EQ (db->getAsset (2)->type, ASSET_FILE) << "a capitalised extension is not loaded";
    EXPECT_EQ (db->getAsset (2)->fileSize, 0);
    EXPECT_EQ (db->getAsset (3)->type, ASSET_FOLDER);
    EXPECT_EQ (db->getAsset (3)->fileTypeText, "(Folder)");

    // Names that reach outside the package point nowhere and load nothing.
    for (int i : { 4, 5, 6 })
    {
        auto* hostile = db->getAsset (i);
        EXPECT_TRUE (hostile->path.isEmpty()) << i;
        EXPECT_FALSE (hostile->hasFile) << i;
        EXPECT_EQ (hostile->type, ASSET_FILE) << i;
        EXPECT_EQ (hostile->getDataSize(), 0) << i;
    }
    EXPECT_EQ (db->getAsset (4)->userAssetName, "Hostile");

    EXPECT_EQ (db->getAsset (7)->type, ASSET_FILE);
    EXPECT_EQ (db->getAsset (7)->fileSize, 0);
}

TEST (SharingPackage, OpeningTheDocumentItselfOrABrokenOne)
{
    TempFolder temp;
    const auto doc = temp.child ("orvochange.orvoml");
    doc.replaceWithText ("<P><A file_name=\"x.syx\"/></P>");
    AssetDB::Ptr db (new AssetDB (doc.getFullPathName()));
    EXPECT_EQ (db->getKind(), DB_PACKAGE);
    EXPECT_EQ (db->getNumAssets(), 1);

    std::vector<juce::MemoryBlock> unreadable { juce::MemoryBlock ("<P><unclosed", 12) };
    for (const auto& input : hostileXmlInputs())
        unreadable.push_back (input);
    for (const auto& input : unreadable)
    {
        doc.replaceWithData (input.getData(), input.getSize());
        AssetDB::Ptr broken (new AssetDB (temp.get().getFullPathName()));
        EXPECT_EQ (broken->getKind(), DB_PACKAGE);
        EXPECT_EQ (broken->getNumAssets(), 0);
    }
}
