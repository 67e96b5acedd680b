// The preset display against the asset library: the menus of a bank file and a folder, presets
// dragged out as files and files dropped in from the desktop.
#include "PresetDisplayFixture.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "library/AssetTestSupport.h"
#include "manager/DBHostComponent.h"
#include "library/ExportTestSupport.h"
#include "controlstrip/PresetSourceMenu.h"
#include "presets/PresetManager.h"
#include <gtest/gtest.h>

using namespace assettest;
using namespace exporttest;

namespace
{
    juce::Array<int> itemIds (const juce::PopupMenu& menu)
    {
        juce::Array<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                ids.add (it.getItem().itemID);
        return ids;
    }

    // Records the drag it is handed.
    struct DropTarget : juce::Component, juce::DragAndDropTarget
    {
        juce::StringArray calls;
        juce::String description;
        juce::Component* source = nullptr;

        bool isInterestedInDragSource (const SourceDetails& d) override   { calls.add ("interested"); take (d); return true; }
        void itemDragEnter (const SourceDetails& d) override              { calls.add ("enter"); take (d); }
        void itemDragMove (const SourceDetails& d) override               { calls.add ("move"); take (d); }
        void itemDragExit (const SourceDetails& d) override               { calls.add ("exit"); take (d); }
        void itemDropped (const SourceDetails& d) override                { calls.add ("dropped"); take (d); }
        void take (const SourceDetails& d)   { description = d.description.toString(); source = d.sourceComponent.get(); }
    };

    juce::File folderOfPresets (const juce::File& folder, int count)
    {
        for (int i = 0; i < count; ++i)
            writeFile (folder.getChildFile ("p" + juce::String (i + 1) + ".syx"), preset (SYX_PRESET_GEN2, i, "Folder " + juce::String (i + 1)));
        return folder;
    }
}

TEST (PresetSourceMenu, BankFileMenuEndsAtTheContainersCount)
{
    AssetDB bank;
    for (int k = 0; k < 3; ++k)
        addRecord (bank, preset (SYX_PRESET_GEN2, k, "Slot " + juce::String (k)));
    const auto menu = PresetSourceMenu::build (PresetManager::bankFileSource, &bank, {});
    EXPECT_EQ (itemIds (menu), juce::Array<int> ({ 1, 2, 3 }));

    AssetDB full;
    fillBank (full, SYX_PRESET_GEN2);
    addRecord (full, preset (SYX_PRESET_GEN2, 0, "Beyond"));
    EXPECT_EQ (itemIds (PresetSourceMenu::build (PresetManager::bankFileSource, &full, {})).size(), 128);

    EXPECT_EQ (PresetSourceMenu::build (PresetManager::bankFileSource, nullptr, {}).getNumItems(), 0);
    EXPECT_EQ (PresetSourceMenu::build (PresetManager::singleFileSource, &full, {}).getNumItems(), 0);
}

TEST (PresetSourceMenu, FolderMenuCountsEveryPresetButListsTheModelsOwn)
{
    Workspace ws (3);
    AssetDB folder;
    auto* other = addRecord (folder, preset (SYX_PRESET_GEN1, 0, "Old"));
    addRecord (folder, Bytes (frame (40, 0x7a, 3)));
    addRecord (folder, preset (SYX_PRESET_GEN2, 0, "New"));
    ASSERT_EQ (other->type, ASSET_PRESET);

    PresetSourceMenu::Options bankMenu;
    bankMenu.onlyCurrentModelInFolder = true;
    EXPECT_EQ (itemIds (PresetSourceMenu::build (PresetManager::presetFolderSource, &folder, bankMenu)), juce::Array<int> ({ 2 }));
    EXPECT_EQ (itemIds (PresetSourceMenu::build (PresetManager::presetFolderSource, &folder, {})), juce::Array<int> ({ 1, 2 }));
}

// A listed folder's menu names every preset without reading one image from its file.
TEST (PresetSourceMenu, AListedFolderMenuReadsNoPresetFile)
{
    Workspace ws (3);
    const auto files = folderOfPresets (ws.root().getChildFile ("Listed"), 3);
    AssetDB::Ptr folder (new AssetDB (files.getFullPathName()));
    ASSERT_TRUE (waitFor ([&] { return folder->isListingComplete() && folder->getNumAssets() == 3; }));

    const auto menu = PresetSourceMenu::build (PresetManager::presetFolderSource, folder.get(), {});
    EXPECT_EQ (itemIds (menu), juce::Array<int> ({ 1, 2, 3 }));
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        EXPECT_EQ (it.getItem().colour, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::textColourId));
    for (auto* record : folder->getAssetList())
        EXPECT_FALSE (record->isImageHeld()) << record->fileName;
}

TEST (PresetSourceMenu, ProcessorMenuHasThreeBanksAndTheSyncEntries)
{
    Workspace ws (3);
    PresetSourceMenu::Options bankMenu;
    bankMenu.withSyncItems = true;
    const auto menu = PresetSourceMenu::build (PresetManager::processorSource, nullptr, bankMenu);
    const auto ids = itemIds (menu);
    EXPECT_EQ (ids.size(), 384 + 4);
    EXPECT_TRUE (ids.contains (10000) && ids.contains (10001) && ids.contains (10003));
    EXPECT_EQ (ids[1], 1);
    EXPECT_EQ (ids.getLast(), 10000);

    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        texts.add (it.getItem().text);
    presetDisplayOffset = 1;
    EXPECT_TRUE (texts.contains ("BANK B"));
    EXPECT_TRUE (texts.contains ("Sync This Bank From Hardware..."));
}

TEST (PresetDisplay, DroppedFilesSelectExactlyThoseRecords)
{
    Workspace ws (3);
    const auto folder = folderOfPresets (ws.root().getChildFile ("Dropped"), 3);
    auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 3; }));

    PresetDisplaySkin skin (PresetDisplaySkin::widget ("fontSize=\"15\""));
    DropTarget container;
    TestStrip strip;
    PresetDisplayComponent display (skin.skins.get());
    container.addAndMakeVisible (strip);
    strip.addAndMakeVisible (display);

    const juce::StringArray files { folder.getChildFile ("p1.syx").getFullPathName(), folder.getChildFile ("p3.syx").getFullPathName() };
    EXPECT_TRUE (display.isInterestedInFileDrag (files));
    display.fileDragEnter (files, 5, 6);
    display.filesDropped (files, 5, 6);
    EXPECT_EQ (container.calls, juce::StringArray ({ "interested", "enter", "dropped" }));
    EXPECT_EQ (container.description, "files " + files[0] + "," + files[1]);
    EXPECT_EQ (container.source, DBHostComponent::getInstance());

    auto* host = DBHostComponent::getInstance();
    ASSERT_EQ (host->getDB(), db.get());
    EXPECT_EQ (host->getSelectedIndexes().size(), 2);
    for (int i = 0; i < db->getNumAssets(); ++i)
        EXPECT_EQ (db->getAsset (i)->isSelected, files.contains (db->getAsset (i)->path)) << i;

    display.fileDragExit (files);
    EXPECT_EQ (host->getDB(), nullptr);
    EXPECT_EQ (PresetDisplayComponent::describeFileDrag ({}), "files ");
}

TEST (PresetDisplay, DragsSelectedPresetsOutOnlyWithAltAndShiftOrCtrl)
{
    Workspace ws (3);
    const auto folder = folderOfPresets (ws.root().getChildFile ("Out"), 2);
    auto db = AssetManager::getInstance()->openDB (folder.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return db->isListingComplete() && db->getNumAssets() == 2; }));
    db->setAllSelected (false);
    db->getAsset (1)->isSelected = true;

    PresetDisplaySkin skin (PresetDisplaySkin::widget ("fontSize=\"15\""));
    TestStrip strip;
    strip.db = db.get();
    PresetDisplayComponent display (skin.skins.get());
    strip.addAndMakeVisible (display);

    auto offer = [&] (juce::ModifierKeys mods, juce::StringArray& files, bool& move)
    {
        PresetDisplayComponent::setModifierSource ([mods] { return mods; });
        return display.shouldDropFilesWhenDraggedExternally ({ juce::var(), &display, {} }, files, move);
    };
    juce::StringArray files;
    bool move = false;
    EXPECT_FALSE (offer (juce::ModifierKeys::altModifier, files, move));
    EXPECT_TRUE (files.isEmpty());
    EXPECT_TRUE (offer (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), files, move));
    EXPECT_EQ (files, juce::StringArray ({ db->getAsset (1)->path }));
    EXPECT_TRUE (move) << "a folder's presets may be moved";

    // With nothing selected the drag carries the preset the editor holds; without one, nothing.
    db->setAllSelected (false);
    files.clear();
    EXPECT_FALSE (offer (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), files, move));
    strip.current = db->getAsset (0);
    EXPECT_TRUE (offer (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), files, move));
    EXPECT_EQ (files, juce::StringArray ({ db->getAsset (0)->path }));
    // A record of another database is not the source's.
    AssetDB elsewhere;
    strip.current = addRecord (elsewhere, preset (SYX_PRESET_GEN2, 0, "Elsewhere"));
    files.clear();
    EXPECT_FALSE (offer (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), files, move));
    strip.current = nullptr;

    // A database of no folder (a bank file's, an unset one) offers nothing.
    AssetDB unset;
    fillBank (unset, SYX_PRESET_GEN2);
    unset.setAllSelected (true);
    strip.db = &unset;
    files.clear();
    EXPECT_FALSE (offer (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::ctrlModifier), files, move));
    PresetDisplayComponent::setModifierSource ({});
}
