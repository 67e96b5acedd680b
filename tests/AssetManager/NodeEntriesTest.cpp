#include "AssetTestSupport.h"
#include "AssetManager/AssetDB.h"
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
