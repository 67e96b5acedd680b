#include "AssetTestSupport.h"
#include "library/AssetDB.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (NodeEntries, ANodeDatabaseListsTheNodesChildren)
{
    Workspace ws (3);
    auto node = juce::parseXML (R"(<NODE function=" ORVOEDIT_PRESETS ">
                                     <NODE function="UTILITIES_FAVORITES" name="Favs"/>
                                     <NODE path="/mnt/usb"/>
                                     <OTHER/>
                                   </NODE>)");
    ASSERT_NE (node, nullptr);

    AssetDB::Ptr db (new AssetDB());
    db->loadNodeEntries (node.get());

    EXPECT_EQ (db->getNodeElement(), node.get());
    EXPECT_EQ (db->getNodeCopy(), nullptr);
    EXPECT_EQ (db->getLocationPath(), ws.location (ORVOEDIT_PRESETS));
    ASSERT_EQ (db->getNumAssets(), 2);
    EXPECT_EQ (db->getAsset (0)->name, "Favs");
    EXPECT_EQ (db->getAsset (0)->path, ws.location (UTILITIES_FAVORITES));
    EXPECT_EQ (db->getAsset (1)->name, "usb");
    EXPECT_TRUE (db->getAsset (1)->isFolder);
}

TEST (NodeEntries, TheDrivesNodeKeepsACopyThatOutlivesTheTreesElement)
{
    Workspace ws (3);
    auto node = juce::parseXML (R"(<NODE function="COMPUTER_ROOT_DRIVES"><NODE path="/" name="System"/></NODE>)");
    AssetDB::Ptr db (new AssetDB());
    db->loadNodeEntries (node.get());

    EXPECT_EQ (db->getLocationPath(), "COMPUTER_ROOT_DRIVES");
    ASSERT_NE (db->getNodeCopy(), nullptr);
    EXPECT_NE (db->getNodeCopy(), node.get());
    EXPECT_TRUE (db->getNodeCopy()->isEquivalentTo (node.get(), false));
    ASSERT_EQ (db->getNumAssets(), 1);
    EXPECT_EQ (db->getAsset (0)->name, "System");

    db->stopScan();
    EXPECT_EQ (db->getNodeCopy(), nullptr);

    db->loadNodeEntries (nullptr);
    EXPECT_EQ (db->getNodeElement(), nullptr);
}

TEST (NodeEntries, NodeRowsCarryTheirLocationsFactsAndDrivesTheirVolumes)
{
    Workspace ws (3);
    const juce::File presets (ws.location (ORVOEDIT_PRESETS));
    const juce::File drive (ws.root());

    // A plain root node: each row is its location's folder, numbered from 0.
    auto node = juce::parseXML (R"(<NODE function="ORVOEDIT_ROOT"><NODE function="UTILITIES_FAVORITES" name="Favs"/><NODE function="ORVOEDIT_PRESETS" name="Presets"/></NODE>)");
    AssetDB::Ptr db (new AssetDB());
    db->loadNodeEntries (node.get());
    ASSERT_EQ (db->getNumAssets(), 2);
    const auto* row = db->getAsset (1);
    EXPECT_EQ (row->path, ws.location (ORVOEDIT_PRESETS));
    EXPECT_EQ (row->fileName, presets.getFileName());
    EXPECT_EQ (row->number, 1);
    EXPECT_EQ (db->getAsset (0)->number, 0);
    EXPECT_EQ (row->fileTypeText, "(Folder)");
    EXPECT_EQ (row->fileSize, presets.getSize());
    EXPECT_EQ (row->modifiedTime, presets.getLastModificationTime());
    EXPECT_EQ (row->createdTime, presets.getCreationTime());
    EXPECT_TRUE (row->hasFile);
    EXPECT_FALSE (row->isBank);
    EXPECT_EQ (row->volumeSize, 0) << "only drives show their volume";

    // A drives node: a row's path is the drive's root, with the volume's size and free bytes.
    auto drives = juce::parseXML ("<NODE function=\"COMPUTER_ROOT_DRIVES\"><NODE name=\"Disk [x]\" type=\"xmlNode\" function=\""
                                  + drive.getFullPathName() + "\"/><NODE name=\"Root\" function=\"/\"/></NODE>");
    AssetDB::Ptr drivesDb (new AssetDB());
    drivesDb->loadNodeEntries (drives.get());
    ASSERT_EQ (drivesDb->getNumAssets(), 2);
    const auto* disk = drivesDb->getAsset (0);
    EXPECT_EQ (disk->path, drive.getFullPathName());
    EXPECT_EQ (disk->name, "Disk [x]");
    EXPECT_EQ (disk->fileName, drive.getFileName());
    EXPECT_GT (disk->volumeSize, 0);
    EXPECT_EQ (disk->volumeSize, drive.getVolumeTotalSize());
    EXPECT_GT (disk->volumeFree, 0);
    EXPECT_LE (disk->volumeFree, disk->volumeSize);
    EXPECT_EQ (disk->fileTypeText, "(Folder)");
    const auto* root = drivesDb->getAsset (1);
    EXPECT_EQ (root->path, "/");
    EXPECT_EQ (root->fileName, "/");
    EXPECT_EQ (root->number, 1);
}
