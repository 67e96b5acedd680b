// Assets dropped on a row of the source tree: copy or move by the keys and the volumes, the
// refusals, the confirmation that can be switched off, and a file landing in the row's folder;
// the targets laid over a view's tree rows, and the tree's clicks passing through them.
#include "library/LibraryTestSupport.h"
#include "ManagerTestSupport.h"
#include "manager/AssetManagerComponent.h"
#include "manager/TreeViewCustomItem.h"
#include "manager/TreeViewCustomItemDnDTargetComponent.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "support/FileSizeLimit.h"
#include <gtest/gtest.h>

using namespace assettest;

TEST (TreeDropTarget, ModeTableAndRefusals)
{
    using T = TreeViewCustomItemDnDTargetComponent;
    const juce::ModifierKeys none, ctrl (juce::ModifierKeys::ctrlModifier), alt (juce::ModifierKeys::altModifier),
                             shift (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (T::chooseTransfer (true, ctrl), T::copyTransfer);
    EXPECT_EQ (T::chooseTransfer (true, none), T::moveTransfer);
    EXPECT_EQ (T::chooseTransfer (true, shift), T::moveTransfer);
    EXPECT_EQ (T::chooseTransfer (true, alt), T::swapTransfer);
    EXPECT_EQ (T::chooseTransfer (false, none), T::copyTransfer);
    EXPECT_EQ (T::chooseTransfer (false, shift), T::moveTransfer);
    EXPECT_EQ (T::chooseTransfer (false, alt), T::swapTransfer);
    EXPECT_EQ (T::chooseTransfer (false, ctrl), T::copyTransfer);

    const juce::String root = "/work/lib", sub = "/work/lib/a/b", file = "/work/lib/a/b/p.syx", other = "/work/other";
    struct Case { int transfer; juce::String dragged, target; bool folder, top, same; int expected; };
    const Case cases[] =
    {
        { T::copyTransfer, file, other, true, false, false, T::copyDrop },
        { T::moveTransfer, file, other, true, false, false, T::moveDrop },
        { T::copyTransfer, file, root, true, false, false, T::copyDrop },     // a copy may go where it lies deeper
        { T::moveTransfer, file, root, true, false, false, T::refused },      // a move may not
        { T::copyTransfer, root, sub, true, false, false, T::refused },       // a folder into itself
        { T::moveTransfer, root, sub, true, false, false, T::refused },
        { T::swapTransfer, file, other, true, false, false, T::refused },     // never a swap
        { T::copyTransfer, file, other, false, false, false, T::refused },    // not a folder
        { T::copyTransfer, file, other, true, true, false, T::refused },      // a top-level row
        { T::copyTransfer, file, other, true, false, true, T::refused },      // its own folder
        { T::copyTransfer, other, other, true, false, false, T::refused },
    };
    for (auto& c : cases)
        EXPECT_EQ (T::decideDrop (c.transfer, c.dragged, c.target, c.folder, c.top, c.same), c.expected)
            << c.transfer << " " << c.dragged << " -> " << c.target;
}

namespace
{
    // A view of the manager fixture with the Presets row open on two folders: "Src" with two
    // presets, "Target" empty. The list shows "Src".
    struct TreeDropView
    {
        TreeDropView()
        {
            writeFile (src.getChildFile ("Clean.syx"), clean);
            writeFile (src.getChildFile ("Keep.syx"), keep);
            target.createDirectory();
            view.setSize (900, 600);
            view.applyViewConfig (rig.document.get(), true);
            presetsRow = static_cast<TreeViewCustomItem*> (ManagerRig::child (ManagerRig::child (tree().getRootItem(), "Orvo-Edit"), "Presets"));
            presetsRow->setOpen (true);
            waitFor ([this] { return row ("Src") != nullptr && row ("Target") != nullptr; });
            tree().recalculateIfNeeded();
            savedWarning = OMWarnDnDFilesInTrees.load();
            OMWarnDnDFilesInTrees = 0;
        }
        ~TreeDropView()
        {
            TreeViewCustomItemDnDTargetComponent::setModifierSource ({});
            OMWarnDnDFilesInTrees = savedWarning;
        }

        SourceTreeView& tree()   { return *view.getTreePanel()->getSourceTree(); }
        TreeViewCustomItem* row (const juce::String& name)   { return static_cast<TreeViewCustomItem*> (ManagerRig::child (presetsRow, name)); }

        // The list shows "Src" once its database holds that many assets; the one selected asset
        // is the file of that name.
        bool showSource (int count)
        {
            source = AssetManager::getInstance()->openDB (src.getFullPathName());
            if (! waitFor ([&] { return source->isListingComplete() && source->getNumAssets() == count; }))
                return false;
            sourceList.setSettingsDocument (listDocument.get());
            sourceList.loadRows (source, nullptr, true);
            return sourceList.getNumAssetRows() == count;
        }
        void selectInList (const juce::String& name)
        {
            source->setAllSelected (false);
            source->selectAssetByPath (src.getChildFile (name).getFullPathName());
        }
        Wyn_ListViewComponent& list()   { return sourceList; }
        // The target over the "Target" row as the tree lays it out now (a rescan makes new rows).
        // The row's drop target once the row is laid out. A listing of Presets that is still
        // settling (the folders were written just before the view opened) rebuilds its rows, and a
        // fresh row has no drop target until the tree lays it out again.
        TreeViewCustomItemDnDTargetComponent* targetRowDrop()
        {
            TreeViewCustomItemDnDTargetComponent* drop = nullptr;
            waitFor ([&]
            {
                tree().recalculateIfNeeded();
                auto* r = row ("Target");
                drop = r != nullptr ? r->getDropTarget() : nullptr;
                return drop != nullptr;
            });
            return drop;
        }

        ManagerRig rig;
        juce::File src { juce::File (rig.presets()).getChildFile ("Src") }, target { juce::File (rig.presets()).getChildFile ("Target") };
        Bytes clean { gen2Preset (1, "Clean") }, keep { gen2Preset (2, "Keep") };
        AssetManagerComponent view { "View : 0" };
        TreeViewCustomItem* presetsRow = nullptr;
        std::unique_ptr<juce::XmlElement> listDocument { juce::parseXML (R"(<OMSKIN><VIEWPORTS cellHeight="20"><VIEWPORT name="DEFAULT"
            fileFilter="ANY" defaultSort="DB_ID" sortForward="true"><COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/></VIEWPORT></VIEWPORTS></OMSKIN>)") };
        AssetDB::Ptr source;
        Wyn_ListViewComponent sourceList;
        int savedWarning = 0;
    };

    juce::MouseEvent eventOnTreeRow (juce::Component& row, juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &row, &row, now, at, now, clicks, false);
    }

    struct TreeClickWatch : juce::FileBrowserListener
    {
        void selectionChanged() override {}
        void fileClicked (const juce::File& f, const juce::MouseEvent& e) override   { clicked.add (f.getFullPathName()); lastMods = e.mods; }
        void fileDoubleClicked (const juce::File& f) override                        { doubleClicked.add (f.getFullPathName()); }
        void browserRootChanged (const juce::File&) override {}
        juce::StringArray clicked, doubleClicked;
        juce::ModifierKeys lastMods;
    };
}

TEST (TreeDropTarget, AViewsTreeRowsTakeListRowsAndFilesIntoTheirFolders)
{
    TreeDropView t;
    auto* targetRow = t.row ("Target");
    ASSERT_NE (targetRow, nullptr);
    auto* drop = targetRow->getDropTarget();
    ASSERT_NE (drop, nullptr);
    auto* content = t.tree().getContentComponent();
    EXPECT_EQ (drop->getParentComponent(), content);
    EXPECT_TRUE (drop->isVisible());
    EXPECT_EQ (drop->getBounds(), juce::Rectangle<int> (0, targetRow->getItemPosition (false).getY(), content->getWidth(), targetRow->itemHeight));

    // Listing "Src" runs the message loop, in which the tree may list its folders again and
    // make new rows: the target is looked up afresh after every wait.
    ASSERT_TRUE (t.showSource (2));
    const juce::DragAndDropTarget::SourceDetails fromList ("0", &t.list().getTable(), { 30, 5 });
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    ASSERT_TRUE (drop->isInterestedInDragSource (fromList));

    // No key, one device: the list's preset moves into the row's folder.
    t.selectInList ("Clean.syx");
    drop->itemDropped (fromList);
    EXPECT_TRUE (waitFor ([&] { return filesUnder (t.target) == std::map<juce::String, Bytes> { { "Clean.syx", t.clean } }; }));
    EXPECT_FALSE (t.src.getChildFile ("Clean.syx").exists());

    // Ctrl copies: both folders hold the preset, byte for byte.
    ASSERT_TRUE (t.showSource (1));
    t.selectInList ("Keep.syx");
    TreeViewCustomItemDnDTargetComponent::setModifierSource ([] { return juce::ModifierKeys (juce::ModifierKeys::ctrlModifier); });
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    drop->itemDropped (fromList);
    EXPECT_TRUE (waitFor ([&] { return filesUnder (t.target).size() == 2; }));
    EXPECT_EQ (filesUnder (t.target), (std::map<juce::String, Bytes> { { "Clean.syx", t.clean }, { "Keep.syx", t.keep } }));
    EXPECT_EQ (filesUnder (t.src), (std::map<juce::String, Bytes> { { "Keep.syx", t.keep } }));

    // A file from the system comes through the drag host; Ctrl still copies it.
    const juce::File outside (t.rig.ws.root().getChildFile ("Outside"));
    const auto dropped = gen2Preset (3, "Dropped");
    writeFile (outside.getChildFile ("Dropped.syx"), dropped);
    const juce::StringArray files (outside.getChildFile ("Dropped.syx").getFullPathName());
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    ASSERT_TRUE (drop->isInterestedInFileDrag (files));
    // The drag's entry opened the files' folder; it is listed while the pointer travels.
    auto outsideDB = AssetManager::getInstance()->openDB (outside.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return outsideDB->isListingComplete() && outsideDB->getNumAssets() == 1; }));
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    drop->fileDragMove (files, 30, 5);
    drop->filesDropped (files, 30, 5);
    EXPECT_TRUE (waitFor ([&] { return filesUnder (t.target).count ("Dropped.syx") == 1; }));
    EXPECT_EQ (filesUnder (t.target)["Dropped.syx"], dropped);
    EXPECT_EQ (filesUnder (outside)["Dropped.syx"], dropped);

    // A closed branch takes its rows' targets away with it: nothing stays over the rows below.
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    t.presetsRow->setOpen (false);
    t.tree().recalculateIfNeeded();
    EXPECT_FALSE (drop->isVisible());
}

TEST (TreeDropTarget, ARowsTargetHandsClicksToTheTree)
{
    TreeDropView t;
    auto* banksRow = static_cast<TreeViewCustomItem*> (ManagerRig::child (ManagerRig::child (t.tree().getRootItem(), "Orvo-Edit"), "Banks"));
    auto* drop = banksRow->getDropTarget();
    ASSERT_NE (drop, nullptr);
    TreeClickWatch watch;
    t.tree().addListener (&watch);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const float body = (float) banksRow->getItemPosition (false).getX() + 10.0f, button = (float) banksRow->getItemPosition (false).getX() - 4.0f;

    // A click on the body selects the row and the view opens its location.
    drop->mouseDown (eventOnTreeRow (*drop, { body, 5.0f }, left));
    drop->mouseUp (eventOnTreeRow (*drop, { body, 5.0f }, juce::ModifierKeys()));
    EXPECT_TRUE (banksRow->isSelected());
    EXPECT_EQ (watch.clicked, juce::StringArray (juce::File (t.rig.banks()).getFullPathName()));
    EXPECT_EQ (juce::File (t.view.getPath()), juce::File (t.rig.banks()));

    // A press on the open/close button opens the row; a double click on the body closes it again.
    ASSERT_FALSE (banksRow->isOpen());
    drop->mouseDown (eventOnTreeRow (*drop, { button, 5.0f }, left));
    EXPECT_TRUE (banksRow->isOpen());
    drop->mouseDoubleClick (eventOnTreeRow (*drop, { body, 5.0f }, left, 2));
    EXPECT_FALSE (banksRow->isOpen());
    EXPECT_EQ (watch.doubleClicked.size(), 1);

    // A right click reaches the tree's listeners as the node menu's click.
    drop->mouseDown (eventOnTreeRow (*drop, { body, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (watch.lastMods.isPopupMenu());
    EXPECT_EQ (watch.clicked.size(), 2);
    t.tree().removeListener (&watch);
}

TEST (TreeDropTarget, ARowDeletedDuringTheQuestionEndsTheDropSafely)
{
    TreeDropView t;
    ASSERT_TRUE (t.showSource (2));
    t.selectInList ("Clean.syx");

    // The question's loop lets the tree list the Presets folder again, which deletes its rows
    // and their targets, the one being dropped on among them.
    OMWarnDnDFilesInTrees = 1;
    auto* drop = t.targetRowDrop();
    ASSERT_NE (drop, nullptr);
    ModalRunner::setAnswerer ([&t] (const ModalRunner::Question&) { t.presetsRow->clearSubItems(); return 1; });
    drop->itemDropped ({ "0", &t.list().getTable(), { 30, 5 } });
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
    EXPECT_TRUE (waitFor ([&] { return filesUnder (t.target) == std::map<juce::String, Bytes> { { "Clean.syx", t.clean } }; }));
}

TEST (TreeDropTarget, CancelWithTheBoxTickedMovesNothingAndAltIsRefused)
{
    TreeDropView t;
    ASSERT_TRUE (t.showSource (2));
    t.selectInList ("Clean.syx");
    auto* drop = t.targetRowDrop();
    ASSERT_NE (drop, nullptr);
    const juce::DragAndDropTarget::SourceDetails details ("0", &t.list().getTable(), { 30, 5 });

    // Cancel with the box ticked: nothing moves, and the question is off for later drops.
    OMWarnDnDFilesInTrees = 1;
    juce::StringArray asked;
    ModalRunner::setAnswerer ([&asked] (const ModalRunner::Question& q) { asked.add (q.message); q.tickBoxTicked = true; return 0; });
    drop->itemDropped (details);
    EXPECT_EQ (asked, juce::StringArray ({ "Are you sure you want to move the selected file(s)?" }));
    EXPECT_TRUE (filesUnder (t.target).empty());
    EXPECT_EQ (OMWarnDnDFilesInTrees.load(), 0);

    // Alt asks for a swap, which the tree never does.
    TreeViewCustomItemDnDTargetComponent::setModifierSource ([] { return juce::ModifierKeys (juce::ModifierKeys::altModifier); });
    ASSERT_NE (drop = t.targetRowDrop(), nullptr);
    drop->itemDragMove (details);
    EXPECT_EQ (drop->getDropMode(), TreeViewCustomItemDnDTargetComponent::refused);
    drop->itemDropped (details);
    EXPECT_TRUE (filesUnder (t.target).empty());
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
}

TEST (TreeDropTarget, ADropThatCannotBeWrittenSaysWhichFileAndMovesNothing)
{
    TreeDropView t;
    juce::Array<ModalRunner::Question> asked;
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 0; });
    ASSERT_TRUE (t.showSource (2));
    const juce::DragAndDropTarget::SourceDetails fromList ("0", &t.list().getTable(), { 30, 5 });
    t.selectInList ("Clean.syx");
    auto* drop = t.targetRowDrop();
    ASSERT_NE (drop, nullptr);
    {
        FileSizeLimit full (1000);
        drop->itemDropped (fromList);
    }
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });

    ASSERT_EQ (asked.size(), 1);
    EXPECT_EQ (asked[0].title, "Error whilst saving");
    EXPECT_TRUE (asked[0].message.contains ("Clean.syx")) << asked[0].message;
    EXPECT_TRUE (asked[0].message.contains (t.target.getFullPathName())) << asked[0].message;
    EXPECT_EQ (filesUnder (t.src), (std::map<juce::String, Bytes> { { "Clean.syx", t.clean }, { "Keep.syx", t.keep } }));
    EXPECT_TRUE (filesUnder (t.target).empty());
}
