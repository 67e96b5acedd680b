// Dragging assets onto a list: the transfer the keys and the source choose, where the drop
// lands, and a drop of two presets from one bank's list onto another bank's list.
#include "library/LibraryTestSupport.h"
#include "manager/Wyn_ListViewComponent.h"
#include "config/SettingsGlobals.h"
#include "platform/Volumes.h"
#include "support/FileSizeLimit.h"
#include "support/HandTimers.h"
#include "support/ManualProtocolClock.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    const char* const dragFixture = R"(<OMSKIN><VIEWPORTS cellHeight="20">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="120"/>
        </VIEWPORT></VIEWPORTS></OMSKIN>)";

    struct ModifiersHeld
    {
        explicit ModifiersHeld (juce::ModifierKeys m)   { juce::ModifierKeys::currentModifiers = m; }
        ~ModifiersHeld()                                { juce::ModifierKeys::currentModifiers = {}; }
    };
}

TEST (ListDragDrop, TransferModeFromSourceKeysAndVolumes)
{
    using L = Wyn_ListViewComponent;
    struct Case { bool sameList, strip, sameVolume, banks; const char* keys; int withinBank; int expected; };
    const Case cases[] =
    {
        { true, false, true, true, "", 1, L::moveTransfer },     // within one bank: the setting
        { true, false, true, true, "", 3, L::swapTransfer },
        { true, false, true, true, "", 7, L::noTransfer },
        { true, false, true, true, "c", 3, L::copyTransfer },
        { true, false, true, true, "s", 3, L::moveTransfer },
        { true, false, true, true, "ca", 1, L::copyTransfer },   // Ctrl before Alt
        { false, false, true, false, "", 1, L::moveTransfer },   // folders of one volume
        { false, false, true, false, "a", 1, L::swapTransfer },
        { false, false, false, false, "", 1, L::copyTransfer },  // another volume
        { false, false, false, false, "s", 1, L::moveTransfer },
        { false, false, true, true, "", 1, L::copyTransfer },    // banks count as volumes
        { false, false, true, true, "sa", 1, L::moveTransfer },  // Shift before Alt
        { false, false, true, true, "a", 1, L::swapTransfer },
        { true, true, true, false, "", 1, L::copyTransfer },     // from the strip
    };
    for (auto& c : cases)
    {
        L::DragSituation s;
        s.sameList = c.sameList;
        s.fromControlStrip = c.strip;
        s.sameVolume = c.sameVolume;
        s.treatAsVolumes = c.banks;
        const juce::String keys (c.keys);
        s.ctrl = keys.contains ("c");
        s.alt = keys.contains ("a");
        s.shift = keys.contains ("s");
        EXPECT_EQ (L::chooseTransferMode (s, c.withinBank), c.expected) << c.sameList << c.sameVolume << c.banks << " " << c.keys;
    }

    EXPECT_EQ (L::cursorKindFor (L::dropNotAllowed, L::copyTransfer), 4);
    EXPECT_EQ (L::cursorKindFor (L::dropOnto, L::copyTransfer), 2);
    EXPECT_EQ (L::cursorKindFor (L::dropInsert, L::swapTransfer), 3);
    EXPECT_EQ (L::cursorKindFor (L::dropOnto, L::moveTransfer), 5);
    EXPECT_EQ (L::cursorKindFor (L::dropOnto, L::noTransfer), 5);
}

TEST (ListDragDrop, FoldersOnTwoDevicesCopyEvenWithEqualVolumeLabels)
{
    // Volume labels are empty here for every drive: compared by label, a folder in memory and
    // one on the disk were one volume and a drag between them a move. By device they are two.
    juce::ScopedJuceInitialiser_GUI gui;
    TempFolder disk;
    const juce::File memoryRoot ("/dev/shm");
    if (! memoryRoot.isDirectory() || platform::onSameVolume (disk.get(), memoryRoot))
        GTEST_SKIP() << "no second device to compare with";
    const auto memory = memoryRoot.getNonexistentChildFile ("orvo-list-drag", {}, false);
    ASSERT_TRUE (memory.createDirectory());
    ASSERT_EQ (disk.get().getVolumeLabel(), memory.getVolumeLabel());

    auto document = juce::parseXML (dragFixture);
    auto folderDB = [] (const juce::File& folder)
    {
        AssetDB::Ptr db (new AssetDB (folder.getFullPathName()));
        // The records below stand for files that are not there: the folder's check (every
        // second) would rightly replace them by what the disk holds, so it is not the clock's.
        hand_timers::hold (*db, 1);
        EXPECT_TRUE (waitFor ([&] { return db->isListingComplete(); }));
        auto* r = new AssetRecord();
        r->name = "Clean";
        r->type = ASSET_PRESET;
        r->path = folder.getChildFile ("Clean.syx").getFullPathName();
        r->isSelected = true;
        db->insertAsset (r, -1);
        return db;
    };
    auto target = folderDB (disk.get()), source = folderDB (memory), beside = folderDB (disk.get().getChildFile ("beside"));

    Wyn_ListViewComponent targetList, sourceList, besideList;
    for (auto* list : { &targetList, &sourceList, &besideList })
    {
        list->setSettingsDocument (document.get());
        list->setSize (300, 200);
    }
    targetList.loadRows (target, nullptr, true);
    sourceList.loadRows (source, nullptr, true);
    besideList.loadRows (beside, nullptr, true);

    targetList.evaluateDrag (&sourceList.getTable(), 40, 150, {});
    EXPECT_EQ (targetList.getTransferMode(), Wyn_ListViewComponent::copyTransfer);
    targetList.evaluateDrag (&besideList.getTable(), 40, 150, {});
    EXPECT_EQ (targetList.getTransferMode(), Wyn_ListViewComponent::moveTransfer);

    // Within one folder a copy inserts but a move onto a preset is refused: a drag checked with
    // Ctrl and dropped without it is checked again as the move it has become, and runs nothing.
    auto* lead = new AssetRecord();
    lead->name = "Lead";
    lead->uid = 7;
    lead->type = ASSET_PRESET;
    lead->path = disk.get().getChildFile ("Lead.syx").getFullPathName();
    target->insertAsset (lead, -1);
    targetList.refreshRows (true);
    const auto files = filesUnder (disk.get());
    const juce::DragAndDropTarget::SourceDetails own ("0", &targetList.getTable(), { 40, 30 });
    targetList.evaluateDrag (&targetList.getTable(), 40, 30, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (targetList.getTransferMode(), Wyn_ListViewComponent::copyTransfer);
    EXPECT_NE (targetList.getDropMode(), Wyn_ListViewComponent::dropNotAllowed);
    targetList.itemDropped (own);
    EXPECT_EQ (targetList.getTransferMode(), Wyn_ListViewComponent::moveTransfer);
    EXPECT_EQ (targetList.getDropMode(), Wyn_ListViewComponent::dropNotAllowed);
    EXPECT_EQ (target->getNumAssets(), 2);
    EXPECT_EQ (filesUnder (disk.get()), files);
    memory.deleteRecursively();
}

TEST (ListDragDrop, TwoPresetsDraggedOntoAnotherBanksSlotsMoveAndUndo)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    auto bankA = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto bankB = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    auto document = juce::parseXML (dragFixture);

    Wyn_ListViewComponent listA, listB;
    for (auto* list : { &listA, &listB })
    {
        list->setSettingsDocument (document.get());
        list->setSize (300, 400);
    }
    listA.loadRows (bankA, nullptr, true);
    listB.loadRows (bankB, nullptr, true);
    select (*bankB, { 20, 21 });

    const int header = listA.getTable().getHeaderHeight();
    const juce::Point<int> overSlot5 { 40, header + 5 * 20 + 10 }, topOfSlot5 { 40, header + 5 * 20 + 2 };
    const juce::DragAndDropTarget::SourceDetails fromB ("20 21", &listB.getTable(), overSlot5);

    // Between two banks the default is a copy; lower in the row it goes over the slots.
    listA.evaluateDrag (&listB.getTable(), overSlot5.x, overSlot5.y, {});
    EXPECT_EQ (listA.getDropRow(), 5);
    EXPECT_EQ (listA.getDropMode(), Wyn_ListViewComponent::dropOnto);
    EXPECT_EQ (listA.getTransferMode(), Wyn_ListViewComponent::copyTransfer);
    listA.evaluateDrag (&listB.getTable(), topOfSlot5.x, topOfSlot5.y, {});
    EXPECT_EQ (listA.getDropMode(), Wyn_ListViewComponent::dropInsert);
    listA.evaluateDrag (&listB.getTable(), topOfSlot5.x, topOfSlot5.y, juce::ModifierKeys::altModifier);
    EXPECT_EQ (listA.getDropMode(), Wyn_ListViewComponent::dropOnto) << "Alt never inserts";

    // Checked as a copy while moving, dropped with Shift: the drop is a move, checked as one.
    listA.itemDragMove (fromB);
    EXPECT_EQ (listA.getTransferMode(), Wyn_ListViewComponent::copyTransfer);
    {
        ModifiersHeld shift (juce::ModifierKeys::shiftModifier);
        listA.itemDropped (fromB);
    }
    ASSERT_TRUE (listA.getLastDropResult().wasOk()) << listA.getLastDropResult().getErrorMessage();
    EXPECT_EQ (listA.getTransferMode(), Wyn_ListViewComponent::moveTransfer);
    EXPECT_EQ (namesOf (*bankA, 4, 4), juce::StringArray ({ "A4", "B20", "B21", "A7" }));
    EXPECT_EQ (nameAt (*bankB, 20), "(EMPTY)");
    EXPECT_EQ (nameAt (*bankB, 21), "(EMPTY)");
    EXPECT_FALSE (listA.isDragOver());

    // Both lists show it once the banks' change messages arrive, and each bank takes its part back.
    EXPECT_TRUE (waitFor ([&] { return listA.getRow (5)[ASSET_NAME].trimEnd() == "B20"; }));
    EXPECT_TRUE (waitFor ([&] { return listB.getRow (20)[ASSET_NAME].trimEnd() == "(EMPTY)"; }));
    ASSERT_TRUE (bankA->undo());
    ASSERT_TRUE (bankB->undo());
    EXPECT_EQ (namesOf (*bankA, 4, 4), juce::StringArray ({ "A4", "A5", "A6", "A7" }));
    EXPECT_EQ (namesOf (*bankB, 20, 2), juce::StringArray ({ "B20", "B21" }));

    // Onto the first dragged asset within its own list: refused.
    select (*bankA, { 5 });
    listA.evaluateDrag (&listA.getTable(), overSlot5.x, overSlot5.y, {});
    EXPECT_EQ (listA.getDropMode(), Wyn_ListViewComponent::dropNotAllowed);

    // Leaving the list ends the drag's marks.
    listA.itemDragExit (fromB);
    EXPECT_FALSE (listA.isDragOver());
}

TEST (ListDragDrop, FoldersListedAgainWhileTheDropAsksStillMoveTheDraggedFileIntoItsTarget)
{
    // The confirmation runs a message loop: both folders are listed again there, so every
    // record, uid and row the drop knew is gone. The drop finds its file and its target again
    // by what they are and moves the file into the sub-folder it was dropped on.
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    const auto presets = lib.folder (ORVOEDIT_PRESETS);
    const auto there = presets.getChildFile ("There"), from = presets.getChildFile ("From");
    ASSERT_TRUE (there.getChildFile ("Sub").createDirectory());
    writeFile (there.getChildFile ("Lead.syx"), gen2Preset (0, "Lead"));
    writeFile (from.getChildFile ("Crunch.syx"), gen2Preset (0, "Crunch"));
    writeFile (from.getChildFile ("Clean.syx"), gen2Preset (0, "Clean"));
    auto target = lib.listedFolder (there, 2), source = lib.listedFolder (from, 2);
    ASSERT_NE (target, nullptr);
    ASSERT_NE (source, nullptr);

    auto document = juce::parseXML (dragFixture);
    Wyn_ListViewComponent targetList, sourceList;
    for (auto* list : { &targetList, &sourceList })
    {
        list->setSettingsDocument (document.get());
        list->setSize (300, 200);
    }
    targetList.loadRows (target, nullptr, true);
    sourceList.loadRows (source, nullptr, true);
    auto rowOf = [] (Wyn_ListViewComponent& list, const juce::String& file)
    {
        for (int row = 0; row < list.getNumAssetRows(); ++row)
            if (auto* r = list.getAssetForRow (row); r != nullptr && r->fileName == file)
                return row;
        return -1;
    };
    const int subRow = rowOf (targetList, "Sub");
    ASSERT_GE (subRow, 0);
    source->setAllSelected (false);
    source->getAsset (sourceList.getAssetIndexForRow (rowOf (sourceList, "Crunch.syx")))->isSelected = true;

    const int header = targetList.getTable().getHeaderHeight();
    const juce::Point<int> overSub { 40, header + subRow * 20 + 10 };
    targetList.evaluateDrag (&sourceList.getTable(), overSub.x, overSub.y, {});
    ASSERT_EQ (targetList.getTransferMode(), Wyn_ListViewComponent::moveTransfer);
    ASSERT_EQ (targetList.getDropMode(), Wyn_ListViewComponent::dropOnto);

    const auto savedWarning = OMWarnDnDFilesInViews.load();
    OMWarnDnDFilesInViews = 1;
    int asked = 0;
    lib.answer = [&] (const ModalRunner::Question& q)
    {
        ++asked;
        EXPECT_EQ (q.message, "Are you sure you want to move the selected file(s)?");
        writeFile (there.getChildFile ("Aa.syx"), gen2Preset (0, "Aa"));
        writeFile (from.getChildFile ("Bb.syx"), gen2Preset (0, "Bb"));
        target->refresh (false);
        source->refresh (false);
        EXPECT_TRUE (waitFor ([&] { return target->isListingComplete() && source->isListingComplete()
                                           && targetList.getNumAssetRows() == 3 && sourceList.getNumAssetRows() == 3; }));
        return 1;
    };
    targetList.itemDropped ({ "0", &sourceList.getTable(), overSub });
    OMWarnDnDFilesInViews = savedWarning;

    EXPECT_EQ (asked, 1);
    ASSERT_TRUE (targetList.getLastDropResult().wasOk()) << targetList.getLastDropResult().getErrorMessage();
    EXPECT_TRUE (there.getChildFile ("Sub").getChildFile ("Crunch.syx").existsAsFile());
    EXPECT_FALSE (from.getChildFile ("Crunch.syx").exists());
    EXPECT_TRUE (from.getChildFile ("Clean.syx").existsAsFile()) << "only the dragged file moves";
    EXPECT_TRUE (from.getChildFile ("Bb.syx").existsAsFile());
    EXPECT_FALSE (there.getChildFile ("Crunch.syx").exists()) << "into the sub-folder, not beside it";
}

TEST (ListDragDrop, ADragNearTheEdgesScrollsTheListOnTheClock)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    auto bank = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    // One column twice as wide as the list: there is somewhere to scroll sideways too.
    auto document = juce::parseXML (juce::String (dragFixture).replace ("defaultWidth=\"120\"", "defaultWidth=\"600\""));
    auto clock = std::make_shared<ManualProtocolClock>();
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setClock (clock);
    list.setSize (300, 200);
    list.loadRows (bank, nullptr, true);
    select (*bank, { 3 });
    auto& view = *list.getTable().getViewport();
    const int header = list.getTable().getHeaderHeight();
    const juce::DragAndDropTarget::SourceDetails drag ("3", &list.getTable(), {});
    list.itemDragEnter (drag);

    // Near the bottom: the list scrolls down a row every 100 ms while the drag stays there.
    list.evaluateDrag (&list.getTable(), 150, 195, {});
    EXPECT_TRUE (list.isListTimerRunning (Wyn_ListViewComponent::verticalScrollTimer));
    const int top = view.getViewPositionY();
    clock->advance (1000);
    const int scrolledDown = view.getViewPositionY();
    EXPECT_GE (scrolledDown, top + 5 * 20) << "about ten rows in a second";

    // In the middle it stops; near the top it scrolls back up.
    list.evaluateDrag (&list.getTable(), 150, header + 80, {});
    EXPECT_FALSE (list.isListTimerRunning (Wyn_ListViewComponent::verticalScrollTimer));
    clock->advance (500);
    EXPECT_EQ (view.getViewPositionY(), scrolledDown);
    list.evaluateDrag (&list.getTable(), 150, header + 5, {});
    clock->advance (500);
    EXPECT_LT (view.getViewPositionY(), scrolledDown);

    // Near the right edge the list scrolls sideways until the end, near the left back again.
    list.evaluateDrag (&list.getTable(), 290, header + 80, {});
    EXPECT_TRUE (list.isListTimerRunning (Wyn_ListViewComponent::horizontalScrollTimer));
    clock->advance (3000);
    const int right = view.getViewPositionX();
    EXPECT_GT (right, 0);
    EXPECT_FALSE (list.isListTimerRunning (Wyn_ListViewComponent::horizontalScrollTimer)) << "stops at the end";
    list.evaluateDrag (&list.getTable(), 5, header + 80, {});
    clock->advance (3000);
    EXPECT_EQ (view.getViewPositionX(), 0);

    // Leaving the list stops both.
    list.evaluateDrag (&list.getTable(), 150, 195, {});
    list.itemDragExit (drag);
    EXPECT_FALSE (list.isListTimerRunning (Wyn_ListViewComponent::verticalScrollTimer));
    EXPECT_FALSE (list.isListTimerRunning (Wyn_ListViewComponent::horizontalScrollTimer));
}

TEST (ListDragDrop, RowsLeaveAsFilesOnlyWithAltAndShiftOrCtrlAndNeverFromABankFile)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    auto document = juce::parseXML (dragFixture);
    const auto presets = lib.folder (ORVOEDIT_PRESETS);
    writeFile (presets.getChildFile ("One.syx"), gen2Preset (1, "One"));
    writeFile (presets.getChildFile ("Two.syx"), gen2Preset (2, "Two"));
    auto folder = lib.manager.openDB (presets.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return folder->isListingComplete() && folder->getNumAssets() >= 2; }));
    for (int i = 0; i < folder->getNumAssets(); ++i)
        folder->getAsset (i, ASSET_ANY)->isSelected = true;
    auto bank = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    select (*bank, { 1 });

    Wyn_ListViewComponent folderList, bankList;
    for (auto* list : { &folderList, &bankList })
        list->setSettingsDocument (document.get());
    folderList.loadRows (folder, nullptr, true);
    bankList.loadRows (bank, nullptr, true);

    using M = juce::ModifierKeys;
    const juce::DragAndDropTarget::SourceDetails noDetails ({}, nullptr, {});
    struct Case { const char* what; int keys; bool leaves; };
    const Case cases[] { { "no keys", 0, false }, { "Alt", M::altModifier, false }, { "Alt+Shift", M::altModifier | M::shiftModifier, true },
                         { "Alt+Ctrl", M::altModifier | M::ctrlModifier, true }, { "Ctrl+Shift", M::ctrlModifier | M::shiftModifier, false } };
    for (auto& c : cases)
    {
        ModifiersHeld held ((M (c.keys)));
        juce::StringArray files;
        bool canMove = false;
        EXPECT_EQ (folderList.shouldDropFilesWhenDraggedExternally (noDetails, files, canMove), c.leaves) << c.what;
        if (c.leaves)
        {
            EXPECT_EQ (files.size(), folder->getNumAssets()) << c.what;
            EXPECT_TRUE (files.contains (presets.getChildFile ("One.syx").getFullPathName())) << c.what;
            EXPECT_TRUE (canMove) << c.what;
        }
        files.clear();
        EXPECT_FALSE (bankList.shouldDropFilesWhenDraggedExternally (noDetails, files, canMove)) << c.what << ": a bank file";
        EXPECT_TRUE (files.isEmpty());
    }
}

TEST (ListDragDrop, TheListModesDragImageIsMadeOfTheSelectedCells)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    auto bank = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto document = juce::parseXML (dragFixture);
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setSize (400, 200);
    list.loadRows (bank, nullptr, true);
    EXPECT_EQ (list.isCellDragMode(), 0);
    juce::Rectangle<int> area;
    EXPECT_EQ (list.getCellDragImageArea (0, ASSET_NAME, area), nullptr) << "the table drags whole rows";

    list.setViewMode (Wyn_ListViewComponent::listView);
    list.setupDefaultColumns();
    list.refreshRows (true);
    EXPECT_NE (list.isCellDragMode(), 0);
    // The rows' order is the sort's: the asset on row 2 is the one selected.
    select (*bank, { list.getAssetIndexForRow (2) });
    ASSERT_NE (list.getCellDragImageArea (2, ASSET_NAME, area), nullptr);
    EXPECT_EQ (area, list.getTable().getCellPosition (ASSET_NAME, 2, true));
    EXPECT_EQ (list.getCellDragImageArea (3, ASSET_NAME, area), nullptr) << "not selected";

    // The image covers the selected cell only.
    int x = -1, y = -1;
    const auto image = list.getTable().createSnapshotOfRows (juce::SparseSet<int>(), x, y);
    const auto cell = list.getTable().getCellPosition (ASSET_NAME, 2, true);
    EXPECT_EQ (juce::Point<int> (x, y), cell.getPosition());
    EXPECT_EQ (image.getImage().getBounds().getWidth(), cell.getWidth());
    EXPECT_EQ (image.getImage().getBounds().getHeight(), cell.getHeight());
}

TEST (ListDragDrop, ADropIntoAFolderThatCannotBeWrittenSaysWhichPresetAndWhere)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    juce::Array<ModalRunner::Question> asked;
    lib.answer = [&] (const ModalRunner::Question& q) { asked.add (q); return 1; };
    auto bank = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    const auto folder = lib.folder (ORVOEDIT_PRESETS).getChildFile ("Full");
    ASSERT_TRUE (folder.createDirectory());
    auto target = lib.listedFolder (folder, 0);
    auto document = juce::parseXML (dragFixture);

    Wyn_ListViewComponent bankList, folderList;
    for (auto* list : { &bankList, &folderList })
    {
        list->setSettingsDocument (document.get());
        list->setSize (300, 400);
    }
    bankList.loadRows (bank, nullptr, true);
    folderList.loadRows (target, nullptr, true);
    select (*bank, { 20 });

    const auto savedWarning = OMWarnDnDFilesInViews.load();
    OMWarnDnDFilesInViews = 0;
    const juce::DragAndDropTarget::SourceDetails fromBank ("20", &bankList.getTable(), { 40, 60 });
    folderList.itemDragMove (fromBank);
    {
        FileSizeLimit full (1000);
        folderList.itemDropped (fromBank);
    }
    OMWarnDnDFilesInViews = savedWarning;

    EXPECT_TRUE (folderList.getLastDropResult().failed());
    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Error whilst saving");
    EXPECT_EQ (asked[0].message, folderList.getLastDropResult().getErrorMessage());
    EXPECT_TRUE (asked[0].message.contains ("B20")) << asked[0].message;
    EXPECT_TRUE (asked[0].message.contains (folder.getFullPathName())) << asked[0].message;
    EXPECT_TRUE (filesIn (folder).isEmpty());
    EXPECT_EQ (nameAt (*bank, 20), "B20");
}
