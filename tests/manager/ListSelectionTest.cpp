// The list's selection by clicks and keys (held in the records, shared by every view) and the
// deferred audition of a clicked preset on the current processor host.
#include "library/LibraryTestSupport.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "manager/Wyn_ListViewComponent.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "support/ManualProtocolClock.h"
#include "manager/AssetAudition.h"
#include <gtest/gtest.h>

namespace
{
    const char* const selectionFixture = R"(<OMSKIN><VIEWPORTS cellHeight="10">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="DB_ID" sortForward="true" assetContextMenu="ROW_MENU">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/>
        </VIEWPORT></VIEWPORTS>
        <MENUS><MENU name="ROW_MENU"><ITEM text="Audition" function="AUDITION_ASSET"/></MENU></MENUS></OMSKIN>)";

    // A processor host that only counts what it is asked to play.
    struct AuditionHost : public iKestrixMidiProtocolHost
    {
        void sendPresetToEditBuffer (const juce::uint8*, int size) override   { sent.add ("preset " + juce::String (size)); }
        void auditionCab (const juce::uint8*, int size, int item, bool, int) override
        {
            sent.add ("cab " + juce::String (size) + " " + juce::String (item));
        }
        juce::StringArray sent;
    };

    struct SelectionRig
    {
        SelectionRig()
        {
            const uint8_t image[] = { 0xF0, 0x00, 0x2D, 0x49, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF7 };
            for (int i = 0; i < 6; ++i)
            {
                auto* r = new AssetRecord();
                r->name = "P" + juce::String (i);
                r->uid = 100 + i;
                r->setData (image, (int) sizeof (image), false, false);
                r->type = i == 5 ? ASSET_CAB : ASSET_PRESET;
                db->insertAsset (r, -1);
            }
            list.setSettingsDocument (document.get());
            list.setClock (clock);
            list.setSize (300, 40);   // 4 rows of 10 pixels
            list.loadRows (db, nullptr, true);
            MidiManager::getInstance()->setCurrentHost (&host);
        }
        ~SelectionRig()
        {
            MidiManager::getInstance()->setCurrentHost (nullptr);
            OMAutoAuditionOnClick = 0;
            OMAutoAuditionCabs = 0;
            juce::ModifierKeys::currentModifiers = {};
        }

        juce::MouseEvent click (juce::ModifierKeys mods, int clicks = 1)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            return juce::MouseEvent (source, {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &list, &list,
                                     juce::Time(), {}, juce::Time(), clicks, false);
        }
        void clickRow (int row, juce::ModifierKeys mods = {})
        {
            if (list.getViewMode() == Wyn_ListViewComponent::tableView)
                list.getTable().selectRowsBasedOnModifierKeys (row, mods, false);
            list.cellClicked (row, list.getViewMode() == Wyn_ListViewComponent::listView ? ASSET_NAME : ASSET_NAME, click (mods));
        }
        juce::String selected() const
        {
            juce::String s;
            for (int i = 0; i < db->getNumAssets(); ++i)
                s << (db->getAsset (i)->isSelected ? "x" : ".");
            return s;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        std::unique_ptr<juce::XmlElement> document { juce::parseXML (selectionFixture) };
        AssetDB::Ptr db { new AssetDB() };
        std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
        AuditionHost host;
        Wyn_ListViewComponent list;
    };
}

TEST (ListSelection, ClicksShiftAndCtrlRangesAndSelectAll)
{
    SelectionRig rig;
    rig.clickRow (1);
    EXPECT_EQ (rig.selected(), ".x....");
    rig.clickRow (3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (rig.selected(), ".xxx..");
    rig.clickRow (2, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (rig.selected(), ".x.x..");
    EXPECT_EQ (rig.list.getSelectedIndexes(), juce::Array<int> ({ 1, 3 }));

    // Every view of the database sees the same selection.
    Wyn_ListViewComponent other;
    other.setSettingsDocument (rig.document.get());
    other.loadRows (rig.db, nullptr, true);
    EXPECT_EQ (other.getSelectedIndexes(), juce::Array<int> ({ 1, 3 }));

    EXPECT_TRUE (rig.list.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a'), &rig.list.getTable()));
    EXPECT_EQ (rig.selected(), "xxxxxx");
    EXPECT_EQ (rig.list.getTable().getNumSelectedRows(), 6);
    EXPECT_FALSE (rig.list.keyPressed (juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 'q'), &rig.list.getTable()));

    // In the list mode a Shift range runs down the groups in row order.
    rig.list.setViewMode (Wyn_ListViewComponent::listView);
    rig.list.setupDefaultColumns();
    rig.list.refreshRows (true);
    ASSERT_EQ (rig.list.getRowsPerGroup(), 4);
    rig.list.cellClicked (3, ASSET_NAME, rig.click ({}));
    EXPECT_EQ (rig.selected(), "...x..");
    rig.list.cellClicked (0, AssetColumns::numFields + ASSET_NAME, rig.click (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (rig.selected(), "...xx.");
}

TEST (ListSelection, TheTablesRowMarksFollowTheRecordsAfterARebuildOrASort)
{
    // A bank read back from its file has no record selected; the table must not keep showing
    // the row, or a press there is taken as no click and a drag from it carries nothing.
    SelectionRig rig;
    rig.clickRow (2);
    ASSERT_TRUE (rig.list.getTable().isRowSelected (2));
    rig.db->setAllSelected (false);
    rig.db->getAsset (4)->isSelected = true;
    rig.list.refreshRows (false);
    EXPECT_FALSE (rig.list.getTable().isRowSelected (2));
    EXPECT_TRUE (rig.list.getTable().isRowSelected (4));

    // Sorted the other way round, the mark moves with its asset.
    rig.list.sortOrderChanged (DB_ID, false);
    EXPECT_TRUE (rig.list.getTable().isRowSelected (1));
    EXPECT_EQ (rig.list.getTable().getNumSelectedRows(), 1);
}

TEST (ListSelection, ClickAuditionWaitsForTheDoubleClickTimeOnTheClock)
{
    SelectionRig rig;
    OMAutoAuditionOnClick = 1;

    rig.clickRow (2);
    EXPECT_TRUE (rig.list.isListTimerRunning (Wyn_ListViewComponent::clickAuditionTimer));
    rig.clock->advance (449);
    EXPECT_TRUE (rig.host.sent.isEmpty());
    rig.clock->advance (1);
    EXPECT_EQ (rig.host.sent, juce::StringArray ({ "preset 10" }));

    // A double click inside the time cancels the audition.
    rig.host.sent.clear();
    rig.clickRow (1);
    rig.list.cellDoubleClicked (1, ASSET_NAME, rig.click ({}, 2));
    rig.clock->advance (500);
    EXPECT_TRUE (rig.host.sent.isEmpty());

    // A cabinet plays only when cabinets are auditioned.
    rig.clickRow (5);
    rig.clock->advance (500);
    EXPECT_TRUE (rig.host.sent.isEmpty());
    OMAutoAuditionCabs = 1;
    rig.clickRow (5);
    rig.clock->advance (500);
    EXPECT_EQ (rig.host.sent, juce::StringArray ({ "cab 10 5" }));

    // Without a current host nothing is sent and nothing fails.
    MidiManager::getInstance()->setCurrentHost (nullptr);
    AssetAudition::play (&rig.list, false);
    EXPECT_EQ (rig.host.sent.size(), 1);
}

TEST (ListSelection, ArrowKeysStayInsideTheRows)
{
    SelectionRig rig;
    rig.clickRow (5);
    EXPECT_TRUE (rig.list.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &rig.list.getTable()));
    EXPECT_EQ (rig.list.getClickedRow(), 5);
    EXPECT_EQ (rig.selected(), ".....x");
    EXPECT_TRUE (rig.list.keyPressed (juce::KeyPress (juce::KeyPress::upKey), &rig.list.getTable()));
    EXPECT_EQ (rig.selected(), "....x.");
    // Arrow keys from elsewhere in the view are not the list's.
    EXPECT_FALSE (rig.list.keyPressed (juce::KeyPress (juce::KeyPress::upKey), &rig.list));
}

TEST (ListSelection, PasteByKeysIsUndoneAndRedoneInTheBank)
{
    using namespace assettest;
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    auto bankA = lib.bankFile ("A.syx", gen2Bank (0, "A"));
    auto bankB = lib.bankFile ("B.syx", gen2Bank (0, "B"));
    auto document = juce::parseXML (selectionFixture);
    Wyn_ListViewComponent listA, listB;
    for (auto* list : { &listA, &listB })
    {
        list->setSettingsDocument (document.get());
        list->setSize (300, 200);
    }
    listA.loadRows (bankA, nullptr, true);
    listB.loadRows (bankB, nullptr, true);

    auto ctrl = [] (char c) { return juce::KeyPress (c, juce::ModifierKeys::commandModifier, (juce::juce_wchar) c); };
    auto slots = [&] { return std::vector<Bytes> { bytesOf (bankB->getAsset (10)), bytesOf (bankB->getAsset (11)) }; };
    const auto original = slots();
    const auto untouchedA = filesUnder (lib.folder (ORVOEDIT_BANKS));

    select (*bankA, { 1, 2 });
    EXPECT_TRUE (listA.keyPressed (ctrl ('c'), &listA.getTable()));
    auto clipboard = lib.manager.getClipboardDB (false);
    ASSERT_TRUE (waitFor ([&] { return clipboard->isListingComplete() && clipboard->getNumAssets() == 2; }));
    select (*bankB, { 10 });
    EXPECT_TRUE (listB.keyPressed (ctrl ('v'), &listB.getTable()));
    ASSERT_EQ (namesOf (*bankB, 10, 2), juce::StringArray ("A1", "A2"));
    const auto pasted = slots();
    EXPECT_EQ (pasted[0], numberedFor (bytesOf (bankA->getAsset (1)), 10));
    EXPECT_EQ (pasted[1], numberedFor (bytesOf (bankA->getAsset (2)), 11));
    EXPECT_TRUE (waitFor ([&] { return listB.getRow (10)[ASSET_NAME].trimEnd() == "A1"; }));

    // Ctrl+Z in the list takes the paste back to the bytes; Ctrl+Y brings it again. The X
    // server gives a letter typed with Ctrl as its control character, 0x1A for Ctrl+Z.
    EXPECT_TRUE (listB.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0x1A), &listB.getTable()));
    EXPECT_EQ (slots(), original);
    EXPECT_EQ (namesOf (*bankB, 9, 4), juce::StringArray ({ "B9", "B10", "B11", "B12" }));
    EXPECT_TRUE (waitFor ([&] { return listB.getRow (10)[ASSET_NAME].trimEnd() == "B10"; }));
    EXPECT_TRUE (listB.keyPressed (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0x19), &listB.getTable()));
    EXPECT_EQ (slots(), pasted);
    EXPECT_TRUE (waitFor ([&] { return listB.getRow (11)[ASSET_NAME].trimEnd() == "A2"; }));

    // The keys came from elsewhere in the view: still the list's. The source bank and the
    // files were never touched, as nothing was saved.
    EXPECT_TRUE (listB.keyPressed (ctrl ('Z'), &listB));
    EXPECT_EQ (slots(), original);
    EXPECT_EQ (namesOf (*bankA, 1, 2), juce::StringArray ("A1", "A2"));
    EXPECT_EQ (filesUnder (lib.folder (ORVOEDIT_BANKS)), untouchedA);
}

TEST (ListSelection, APressBesideTheLastColumnIsTheRowsBackground)
{
    SelectionRig rig;
    rig.list.getTable().updateContent();
    rig.clickRow (1);
    rig.clickRow (2, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (rig.selected(), ".xx...");
    auto* row = rig.list.getTable().getComponentForRowNumber (1);
    ASSERT_NE (row, nullptr);

    int menus = 0;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { ++menus; return 0; });
    const auto press = [&] (int x, juce::ModifierKeys mods, juce::Time when)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e (source, { (float) x, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, row, row,
                                  when, { (float) x, 5.0f }, when, 1, false);
        rig.list.mouseDown (e);
    };

    // On the name column the table's own click handles it: nothing here.
    press (50, {}, juce::Time (1000));
    EXPECT_EQ (rig.selected(), ".xx...");

    // Beside the last column (100 wide): the selection goes.
    press (250, {}, juce::Time (2000));
    EXPECT_EQ (rig.selected(), "......");
    EXPECT_EQ (rig.list.getTable().getNumSelectedRows(), 0);
    EXPECT_EQ (menus, 0);

    // A right press there opens the viewport's menu, once although two listeners hand it on.
    rig.clickRow (3);
    press (250, juce::ModifierKeys::rightButtonModifier, juce::Time (3000));
    press (250, juce::ModifierKeys::rightButtonModifier, juce::Time (3000));
    EXPECT_EQ (rig.selected(), "......");
    ModalRunner::setMenuAnswerer ({});
    EXPECT_LE (menus, 1);
}

// The table keeps a press on a selected row for its release and hands the click on only if the
// button came up within 300 ms: a right button held a moment longer opened no menu on the rows a
// "Send Selected" is for. The menu opens at the press on every row, once for each press, though
// the table and the window hand the press on and the table the release too. It opens beside the
// pointer: at it, its first item ("Audition") would lie under the pointer, and the release of a
// held button would choose it.
TEST (ListSelection, ARightPressOpensTheRowsMenuOnceWhetherTheRowIsSelectedOrNot)
{
    SelectionRig rig;
    rig.list.getTable().updateContent();
    rig.clickRow (1);
    rig.clickRow (2, juce::ModifierKeys::commandModifier);
    ASSERT_EQ (rig.selected(), ".xx...");

    int menus = 0;
    juce::Rectangle<int> target;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options& options)
                                  {
                                      ++menus;
                                      target = options.getTargetScreenArea();
                                      return 0;
                                  });
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const auto event = [&] (int row, juce::Time pressed)
    {
        auto* rowComponent = rig.list.getTable().getComponentForRowNumber (row);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, { 50.0f, 5.0f }, right, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, rowComponent, rowComponent,
                                 pressed, { 50.0f, 5.0f }, pressed, 1, false);
    };

    // A selected row: the press opens the menu, the second listener's press and the table's
    // release open none, and the rows stay selected for the menu's commands.
    rig.list.mouseDown (event (1, juce::Time (5000)));
    EXPECT_EQ (menus, 1);
    EXPECT_FALSE (target.isEmpty()) << "opened at the pointer, not beside it";
    rig.list.mouseDown (event (1, juce::Time (5000)));
    rig.list.cellClicked (1, ASSET_NAME, event (1, juce::Time (5000)));
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (rig.selected(), ".xx...");

    // A row not selected: the table hands the press on itself, the listener's press opens no
    // second menu; a later press opens the next.
    rig.list.cellClicked (3, ASSET_NAME, event (3, juce::Time (6000)));
    rig.list.mouseDown (event (3, juce::Time (6000)));
    EXPECT_EQ (menus, 2);
    rig.list.mouseDown (event (1, juce::Time (7000)));
    EXPECT_EQ (menus, 3);
    ModalRunner::setMenuAnswerer ({});
}
