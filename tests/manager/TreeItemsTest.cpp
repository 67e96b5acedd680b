// The tree panel and its location items on a workspace of the test's own: nodes from a tree
// configuration, drives, favourites, the filter words, a pipe among the files, the lookups the
// tree uses, and items rebuilt or databases dropped while the tree still shows them.
#include "library/AssetTestSupport.h"
#include "library/LibraryTestSupport.h"
#include "ManagerTestSupport.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/TreeViewCustomItem.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "library/AssetFolderListing.h"
#include "support/HeldStep.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace assettest;

namespace
{
    using TreeRig = ManagerRig;

    void writePreset (const juce::File& file, int number, const juce::String& name)
    {
        const auto bytes = gen2Preset (number, name);
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }
}

TEST (TreePanel, BuildsTheTopLevelAndOpensWhatTheNodesSay)
{
    TreeRig rig;
    Wyn_TreePanelComponent panel;
    panel.setSize (200, 400);
    panel.setTreeRoot (rig.treeview());

    auto* root = panel.getSourceTree()->getRootItem();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (TreeRig::names (root), juce::StringArray ({ "Orvo-Edit", "Utilities", "COMPUTER", "Plain" }));

    auto* edit = TreeRig::child (root, "Orvo-Edit");
    EXPECT_TRUE (edit->isOpen());
    EXPECT_EQ (TreeRig::names (edit), juce::StringArray ({ "Banks", "Presets" }));
    EXPECT_EQ (edit->getSubItem (1)->getFile()->getFullPathName() + "/", rig.ws.location (ORVOEDIT_PRESETS));

    EXPECT_FALSE (TreeRig::child (root, "Utilities")->isOpen());
    EXPECT_TRUE (TreeRig::child (root, "COMPUTER")->mightContainSubItems());
    EXPECT_FALSE (TreeRig::child (root, "Plain")->mightContainSubItems());   // no filter, no nodes: no expander
    EXPECT_EQ (panel.getSourceTree()->getIndentSize(), 16);
    EXPECT_EQ (root->getSubItem (0)->getItemHeight(), 20);
}

TEST (TreePanel, DrivesGetTheirNodesWhateverTheirLabelsHold)
{
    TreeRig rig;
    platform::VolumeInfo disk;
    disk.root = rig.ws.root();
    disk.label = "Bob's \"Disk\" <1>";
    disk.kind = platform::VolumeInfo::fixed;
    rig.volumes = { disk };

    Wyn_TreePanelComponent panel;
    panel.setTreeRoot (rig.treeview());
    auto* computer = TreeRig::child (panel.getSourceTree()->getRootItem(), "COMPUTER");
    computer->setOpen (true);
    auto* drives = TreeRig::child (computer, "Drives");
    drives->setOpen (true);

    ASSERT_EQ (drives->getNumSubItems(), 1);
    auto* node = drives->getSubItem (0)->getNodeElement();
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node->getStringAttribute ("name"), rig.ws.root().getFullPathName() + " [Bob's \"Disk\" <1>]");
    EXPECT_EQ (node->getStringAttribute ("function"), rig.ws.root().getFullPathName());
    EXPECT_EQ (node->getStringAttribute ("icon"), "t-drive.png");
    EXPECT_EQ (node->getStringAttribute ("assetContextMenu"), "A");
    EXPECT_EQ (drives->getSubItem (0)->getAssetType(), (int) ASSET_DRIVE);

    // Opening the drives again adds none twice; the node database lists the same drive.
    drives->setOpen (false);
    drives->setOpen (true);
    EXPECT_EQ (drives->getNumSubItems(), 1);
    auto db = AssetManager::getInstance()->openNodeDB (drives->getNodeElement());
    ASSERT_NE (db, nullptr);
    ASSERT_EQ (db->getNumAssets(), 1);
    EXPECT_EQ (db->getAsset (0)->name, node->getStringAttribute ("name"));
    // The drive's row is its root folder, with the volume's sizes.
    EXPECT_EQ (db->getAsset (0)->path, rig.ws.root().getFullPathName());
    EXPECT_GT (db->getAsset (0)->volumeSize, 0);
    EXPECT_GT (db->getAsset (0)->volumeFree, 0);
    EXPECT_EQ (AssetManager::getInstance()->openNodeDB (drives->getNodeElement()), db);
}

TEST (TreePanel, FavouritesAndSubfoldersAreListedFromTheFavouritesFolder)
{
    TreeRig rig;
    const juce::File favorites (rig.ws.location (UTILITIES_FAVORITES));
    const juce::File presets (rig.ws.location (ORVOEDIT_PRESETS));
    favorites.getChildFile ("Sub").createDirectory();
    juce::XmlElement view ("OMSKIN");
    view.setAttribute ("name", presets.getFullPathName());
    view.setAttribute ("author", "USER_CUSTOM");
    ASSERT_TRUE (view.writeTo (favorites.getChildFile ("ORVOEDIT_PRESETS_Presets.sorvy")));
    favorites.getChildFile ("broken.sorvy").replaceWithText ("not <xml");

    Wyn_TreePanelComponent panel;
    panel.setTreeRoot (rig.treeview());
    auto* utilities = TreeRig::child (panel.getSourceTree()->getRootItem(), "Utilities");
    utilities->setOpen (true);
    auto* favs = TreeRig::child (utilities, "Favorites");
    favs->setOpen (true);
    ASSERT_TRUE (waitFor ([&] { return favs->getNumSubItems() == 3; })) << TreeRig::names (favs).joinIntoString ("|");

    EXPECT_EQ (favs->getSubItem (0)->getAssetType(), (int) ASSET_FOLDER);
    auto* favourite = TreeRig::child (favs, "Presets");
    ASSERT_NE (favourite, nullptr);
    EXPECT_EQ (favourite->getAssetType(), (int) ASSET_FAVORITE);
    EXPECT_EQ (favourite->getNodeElement()->getStringAttribute ("favoriteFilePath"),
               favorites.getChildFile ("ORVOEDIT_PRESETS_Presets.sorvy").getFullPathName());
    EXPECT_EQ (*favourite->getFile(), presets);
    EXPECT_EQ (favourite->getEntryKind(), 0);
}

TEST (TreePanel, FilterWordsDecideWhichEntriesAFolderShows)
{
    using R = TreeViewCustomItem::FilterResult;
    struct Case { const char* filter; const char* name; bool folder; int type; R expected; };
    const Case cases[] = {
        { "*.*", "a.txt", false, 0, R::accepted },
        { "ANY", "b.sorvy", false, 0, R::accepted },            // everything, favourites as plain files
        { "FOLDER", "Sub", true, 0, R::folder },
        { "DRIVE", "Sub", true, 0, R::folder },
        { "FOLDER", "a.txt", false, 0, R::rejected },
        { "BANK", "v.sorvy", false, 0, R::favorite },
        { "BANK", "b.syx", false, ASSET_BANK, R::accepted },
        { "BANK", "p.syx", false, ASSET_PRESET, R::rejected },
        { "PRESET", "p.syx", false, ASSET_PRESET, R::accepted },
        { "EFFECT", "e.syx", false, ASSET_EFFECT, R::accepted },
        { "CAB", "c.syx", false, ASSET_CAB, R::accepted },
        { "CAB", "x.syx", false, 0, R::rejected },              // no asset in it
        { "BANK", "Sub", true, 0, R::rejected },
        { "*.syx,*.csv", "a.csv", false, 0, R::accepted },
        { "*.syx,*.csv", "b.syx", false, 0, R::accepted },
        { "*.syx,*.csv", "c.txt", false, 0, R::rejected },
        { "", "a.syx", false, ASSET_PRESET, R::rejected },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TreeViewCustomItem::applyFilter (c.filter, c.name, c.folder, c.type), c.expected) << c.filter << " / " << c.name;
}

TEST (TreePanel, APipeNamedLikeAPresetDoesNotHoldTheListingUp)
{
    TreeRig rig;
    const juce::File presets (rig.ws.location (ORVOEDIT_PRESETS));
    writePreset (presets.getChildFile ("one.syx"), 0, "One");
    ASSERT_EQ (mkfifo (presets.getChildFile ("x.syx").getFullPathName().toRawUTF8(), 0600), 0);

    Wyn_TreePanelComponent panel;
    panel.setTreeRoot (rig.treeview());
    auto* presetsItem = TreeRig::child (TreeRig::child (panel.getSourceTree()->getRootItem(), "Orvo-Edit"), "Presets");
    presetsItem->setOpen (true);
    ASSERT_TRUE (waitFor ([&] { return presetsItem->getNumSubItems() == 1; }));
    auto* one = static_cast<TreeViewCustomItem*> (presetsItem->getSubItem (0));
    EXPECT_EQ (one->getFile()->getFileName(), "one.syx");
    EXPECT_EQ (one->getAssetType(), (int) ASSET_PRESET);
    EXPECT_EQ (one->getSysexFormat(), (int) SYX_PRESET_GEN2);
}

TEST (TreeLookups, LocationKeysNodeSearchesAndOverlays)
{
    TreeRig rig;
    auto* helper = OMXMLParserHelper::getInstance();
    EXPECT_EQ (OMXMLParserHelper::getLocationNodeKey (KESTRIX_BANKA), "KESTRIX_BANKA");
    EXPECT_EQ (OMXMLParserHelper::getLocationNodeKey (UTILITIES_FAVORITES), "");
    EXPECT_EQ (helper->getNodeKeyForPath (rig.ws.location (KESTRIX_BANKA)), "KESTRIX_BANKA");
    EXPECT_EQ (helper->getNodeKeyForPath (rig.ws.location (KESTRIX_BANKA).dropLastCharacters (1)), "");

    // A path inside the Banks folder finds the Banks leaf; the grouping node is not the answer.
    auto* tree = rig.treeview();
    auto* banks = helper->findNodeForFunction (tree, rig.ws.location (ORVOEDIT_BANKS) + "Live/");
    ASSERT_NE (banks, nullptr);
    EXPECT_EQ (banks->getStringAttribute ("name"), "Banks");
    EXPECT_EQ (helper->findNodeByFunction (tree, {}, rig.ws.location (ORVOEDIT_PRESETS)),
               OMXMLParserHelper::findElementWithAttribute (tree, "NODE", "name", "Presets"));
    EXPECT_EQ (helper->findNodeByFunction (tree, {}, "/nowhere"), tree);

    // The icon by its five arguments: edited picks iconEdited; the overlay goes on a copy.
    juce::Image cab (juce::Image::ARGB, 4, 4, true), edited (juce::Image::ARGB, 4, 4, true), noop (juce::Image::ARGB, 4, 4, true);
    cab.clear (cab.getBounds(), juce::Colours::red);
    edited.clear (edited.getBounds(), juce::Colours::blue);
    noop.setPixelAt (0, 0, juce::Colours::lime);
    juce::ImageCache::addImageToCache (cab, juce::String ("t-cab.png").hashCode64());
    juce::ImageCache::addImageToCache (edited, juce::String ("t-cab-e.png").hashCode64());
    juce::ImageCache::addImageToCache (noop, juce::String ("t-noop.png").hashCode64());

    EXPECT_EQ (helper->getIconOverlayImage (ASSET_CAB, 0, false, false, false).getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (helper->getIconOverlayImage (ASSET_CAB, 0, true, false, false).getPixelAt (1, 1), juce::Colours::blue);
    const auto marked = helper->getIconOverlayImage (ASSET_CAB, 0, false, false, true);
    EXPECT_EQ (marked.getPixelAt (0, 0), juce::Colours::lime);
    EXPECT_EQ (marked.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (juce::ImageCache::getFromHashCode (juce::String ("t-cab.png").hashCode64()).getPixelAt (0, 0), juce::Colours::red);
}

TEST (TreePanel, AFolderRescannedUnderTheSelectionAndTheKeptRowLeavesNothingDangling)
{
    TreeRig rig;
    const juce::File presets (rig.ws.location (ORVOEDIT_PRESETS));
    for (int i = 0; i < 3; ++i)
        writePreset (presets.getChildFile ("p" + juce::String (i) + ".syx"), i, "P" + juce::String (i));

    Wyn_TreePanelComponent panel;
    panel.setSize (200, 300);
    panel.setTreeRoot (rig.treeview());
    auto* tree = panel.getSourceTree();
    auto* presetsItem = static_cast<TreeViewCustomItem*> (TreeRig::child (TreeRig::child (tree->getRootItem(), "Orvo-Edit"), "Presets"));
    presetsItem->setOpen (true);
    ASSERT_TRUE (waitFor ([&] { return presetsItem->getNumSubItems() == 3; })) << TreeRig::names (presetsItem).joinIntoString ("|");

    presetsItem->getSubItem (0)->setSelected (true, true);
    presetsItem->getSubItem (1)->setSelected (true, true);
    ASSERT_NE (tree->getLastSelectedItem(), nullptr);

    // A new file: the listing's change message rebuilds every child.
    writePreset (presets.getChildFile ("p3.syx"), 3, "P3");
    presetsItem->getContentsList()->refresh();
    ASSERT_TRUE (waitFor ([&] { return presetsItem->getNumSubItems() == 4; })) << TreeRig::names (presetsItem).joinIntoString ("|")
        << " listing " << presetsItem->getContentsList()->getNumFiles() << " loading " << (int) presetsItem->getContentsList()->isStillLoading()
        << " open " << (int) presetsItem->isOpen();
    tree->recalculateIfNeeded();
    EXPECT_EQ (tree->getLastSelectedItem(), nullptr);
    EXPECT_EQ (tree->getKeepVisibleItem(), nullptr);
    EXPECT_TRUE (tree->createComponentSnapshot (tree->getLocalBounds()).isValid());
}

TEST (TreePanel, TheTreeKeepsItsDatabasesThroughAWorkspaceChange)
{
    TreeRig rig;
    const juce::File presets (rig.ws.location (ORVOEDIT_PRESETS));
    writePreset (presets.getChildFile ("p0.syx"), 0, "P0");

    Wyn_TreePanelComponent panel;
    panel.setTreeRoot (rig.treeview());
    auto* tree = panel.getSourceTree();
    auto* edit = TreeRig::child (tree->getRootItem(), "Orvo-Edit");
    auto* presetsItem = TreeRig::child (edit, "Presets");
    presetsItem->setOpen (true);
    ASSERT_TRUE (waitFor ([&] { return presetsItem->getNumSubItems() == 1; }));
    // As a click on the row does: the row is remembered, so a rebuild of the folder's rows
    // selects it again.
    panel.setLastLocationPath (presets.getChildFile ("p0.syx").getFullPathName());
    panel.setLastLocationFunction ("ORVOEDIT_ROOT");
    presetsItem->getSubItem (0)->setSelected (true, true);

    ASSERT_TRUE (waitFor ([&] { return tree->getFirstSelectedIndex() == 0; }));
    auto* db = tree->getDB();
    ASSERT_NE (db, nullptr);

    // The workspace changes: the registry forgets every database, the tree's stay alive.
    AssetManager::getInstance()->openLibraryDBs (true);
    EXPECT_EQ (db->getLocationPath(), rig.ws.location (ORVOEDIT_PRESETS));
    EXPECT_NE (static_cast<TreeViewCustomItem*> (presetsItem)->getAssetDB(), nullptr);
    EXPECT_TRUE (waitFor ([&] { return tree->getFirstSelectedIndex() == 0; }));
}

TEST (TreePanel, ANodeMenusCommandLaysTheTreeOutAndKeepsOrRestoresTheLocation)
{
    TreeRig rig;
    rig.document->addChildElement (juce::parseXML (R"(<MENUS><MENU name="N">
        <ITEM text="Refresh" function="REFRESH_VIEW"/><ITEM text="Open" function="OPEN_NODE"/>
        <ITEM text="Keep" function="ADD_VIEW_TO_FAVORITES"/>
      </MENU></MENUS>)").release());
    for (auto* node : rig.treeview()->getChildByName ("NODE")->getChildWithTagNameIterator ("NODE"))
        node->setAttribute ("nodeContextMenu", "N");

    AssetManagerComponent view ("View : 0");
    view.setSize (900, 600);
    view.applyViewConfig (rig.document.get(), true);
    view.openViewPath (rig.presets(), &view, nullptr);
    auto* panel = view.getTreePanel();
    ASSERT_NE (panel, nullptr);
    auto* tree = panel->getSourceTree();
    auto* edit = TreeRig::child (tree->getRootItem(), "Orvo-Edit");
    auto* presets = TreeRig::child (edit, "Presets");
    auto* banks = TreeRig::child (edit, "Banks");
    ASSERT_NE (presets, nullptr);
    ASSERT_NE (banks, nullptr);

    const auto rightClickOnBanks = [&] (const juce::String& choice)
    {
        // The location selected and recorded, then a right-click that only selects the row.
        banks->setSelected (true, true);
        presets->setSelected (true, true);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
        banks->setSelected (true, true);
        juce::ModifierKeys::currentModifiers = {};
        juce::String offered;
        ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
        {
            int chosen = 0;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                offered << it.getItem().text << ";";
                if (it.getItem().text == choice)
                    chosen = it.getItem().itemID;
            }
            return chosen;
        });
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e (source, {}, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, tree, tree, juce::Time(), {}, juce::Time(), 1, false);
        panel->fileClicked (*banks->getFile(), e);
        ModalRunner::setMenuAnswerer ({});
        return offered;
    };

    // Any other command: the location selected before is selected again.
    EXPECT_EQ (rightClickOnBanks ("Refresh"), "Refresh;Open;Keep;") << "the clicked node's own menu";
    EXPECT_TRUE (presets->isSelected());
    EXPECT_FALSE (banks->isSelected());
    EXPECT_EQ (panel->getLastLocationPath(), SourceTreeView::getItemPath (presets));

    // Keeping the view as a favourite selects nothing itself: the clicked node stays selected
    // and becomes the remembered location, rather than the row selected before coming back.
    rightClickOnBanks ("Keep");
    EXPECT_TRUE (banks->isSelected());
    EXPECT_FALSE (presets->isSelected());
    EXPECT_EQ (view.getTreeConfig()->getStringAttribute ("defaultTreeNode"), "ORVOEDIT_BANKS");
    EXPECT_EQ (view.getTreeConfig()->getStringAttribute ("defaultViewPath"), SourceTreeView::getItemPath (banks));

    // Opening the node: the clicked node stays selected and becomes the remembered location.
    rightClickOnBanks ("Open");
    EXPECT_TRUE (banks->isSelected());
    EXPECT_FALSE (presets->isSelected());
    EXPECT_EQ (view.getTreeConfig()->getStringAttribute ("defaultTreeNode"), "ORVOEDIT_BANKS");
    EXPECT_EQ (view.getTreeConfig()->getStringAttribute ("defaultViewPath"), SourceTreeView::getItemPath (banks));
}

// A folder the view shows goes away from outside (renamed, removed, or a folder above it
// renamed): once its database finds it gone, as the view's notice does, the tree lists the
// nearest folder above that is still there again: the new name is a row to click, the old is
// none.
TEST (TreePanel, AFolderTheViewShowsThatGoesAwayIsListedAnewInTheTree)
{
    struct Case { const char* what; const char* shown; const char* from; const char* to; juce::StringArray rows; };
    const Case cases[] = {
        { "renamed",                "Big",         "Big",   "Big Renamed",   { "Big Renamed", "Outer", "Stay" } },
        { "removed",                "Big",         "Big",   nullptr,         { "Outer", "Stay" } },
        { "a folder above renamed", "Outer/Inner", "Outer", "Outer Renamed", { "Big", "Outer Renamed", "Stay" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TreeRig rig;
        const juce::File presets (rig.presets());
        for (auto* folder : { "Big", "Outer/Inner", "Stay" })
        {
            ASSERT_TRUE (presets.getChildFile (folder).createDirectory().wasOk());
            writePreset (presets.getChildFile (folder).getChildFile ("p.syx"), 0, "P");
        }

        Wyn_TreePanelComponent panel;
        panel.setSize (200, 400);
        panel.setTreeRoot (rig.treeview());
        auto* presetsItem = TreeRig::child (TreeRig::child (panel.getSourceTree()->getRootItem(), "Orvo-Edit"), "Presets");
        presetsItem->setOpen (true);
        ASSERT_TRUE (waitFor ([&] { return presetsItem->getNumSubItems() == 3; })) << TreeRig::names (presetsItem).joinIntoString ("|");

        // A click on the row: the view opens the folder's database, the row is selected and
        // remembered (a rebuild of the rows selects it again). Rows are found afresh after every
        // wait: a listing may rebuild them meanwhile.
        const auto shown = presets.getChildFile (c.shown);
        auto db = AssetManager::getInstance()->openDB (shown.getFullPathName());
        ASSERT_NE (db, nullptr);
        ASSERT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
        const auto rowOf = [&]
        {
            auto* row = TreeRig::child (presetsItem, c.shown);
            if (auto* outer = TreeRig::child (presetsItem, "Outer"); row == nullptr && outer != nullptr)
            {
                if (! outer->isOpen())
                    outer->setOpen (true);
                row = TreeRig::child (outer, "Inner");
            }
            return row;
        };
        ASSERT_TRUE (waitFor ([&] { return rowOf() != nullptr; }));
        panel.setLastLocationPath (shown.getFullPathName());
        panel.setLastLocationFunction ("ORVOEDIT_ROOT");
        rowOf()->setSelected (true, true);

        const auto from = presets.getChildFile (c.from);
        ASSERT_TRUE (c.to != nullptr ? from.moveFileTo (presets.getChildFile (c.to)) : from.deleteRecursively());
        // The database's check of its folder, which runs every second, now.
        db->timerCallback (1);
        ASSERT_TRUE (db->isLocationGone());

        EXPECT_TRUE (waitFor ([&] { return TreeRig::names (presetsItem) == c.rows; }))
            << TreeRig::names (presetsItem).joinIntoString ("|");
    }
}

// The remembered location "Big Renamed" does not lie inside "Big": the walk that finds it again
// as the rows are made selects it, and neither selects nor opens "Big" on the way.
TEST (TreePanel, TheWalkToARememberedFolderPassesAFolderWhoseNameBeginsItsOwn)
{
    TreeRig rig;
    const juce::File presets (rig.presets());
    for (auto* folder : { "Big", "Big Renamed" })
    {
        ASSERT_TRUE (presets.getChildFile (folder).createDirectory().wasOk());
        writePreset (presets.getChildFile (folder).getChildFile ("p.syx"), 0, "P");
    }

    Wyn_TreePanelComponent panel;
    panel.setSize (200, 400);
    panel.setTreeRoot (rig.treeview());
    panel.setLastLocationPath (presets.getChildFile ("Big Renamed").getFullPathName());
    panel.setLastLocationFunction ("ORVOEDIT_ROOT");
    auto* presetsItem = TreeRig::child (TreeRig::child (panel.getSourceTree()->getRootItem(), "Orvo-Edit"), "Presets");
    presetsItem->setOpen (true);
    ASSERT_TRUE (waitFor ([&] { auto* r = TreeRig::child (presetsItem, "Big Renamed"); return r != nullptr && r->isSelected(); }))
        << TreeRig::names (presetsItem).joinIntoString ("|");
    auto* big = TreeRig::child (presetsItem, "Big");
    ASSERT_NE (big, nullptr);
    EXPECT_FALSE (big->isSelected());
    EXPECT_FALSE (big->isOpen());
}

// The tree closed while its listing of the workspace is held on an entry (a slow disk): the
// close waits for the entry, and the listing reads no other after it. A stop with a bound killed
// the listing's thread there and ended the program.
TEST (TreePanel, ATreeClosedWhileItsListingIsHeldWaitsForItAndReadsNoFurther)
{
    TreeRig rig;
    const auto workspace = AssetLibraryEnvironment::getWorkspaceFolder();
    HeldStep held (1500);   // past the second the tree's stop once gave its listing
    AssetFolderListing::setEntryHook ([&] (juce::TimeSliceThread& thread, const juce::File& folder)
    {
        if (thread.getThreadName() == "Wyn TreeView" && folder == workspace)
            held.hold();
    });
    struct Unhook { ~Unhook() { AssetFolderListing::setEntryHook ({}); } } unhook;

    auto panel = std::make_unique<Wyn_TreePanelComponent>();
    ASSERT_TRUE (held.waitUntilReached());
    panel.reset();
    EXPECT_TRUE (held.sawStop.load());
    EXPECT_EQ (held.steps(), 1);
}
