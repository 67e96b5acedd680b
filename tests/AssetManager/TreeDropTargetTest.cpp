// Assets dropped on a row of the source tree: copy or move by the keys and the volumes, the
// refusals, the confirmation that can be switched off, and a file landing in the row's folder.
#include "LibraryTestSupport.h"
#include "AssetManager/TreeViewCustomItemDnDTargetComponent.h"
#include "AssetManager/Wyn_ListViewComponent.h"
#include "app/ModalRunner.h"
#include "config/SettingsGlobals.h"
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

TEST (TreeDropTarget, AFileFromAListLandsInTheRowsFolderAfterTheQuestion)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Library lib { 3 };
    const auto from = lib.folder (ORVOEDIT_PRESETS).getChildFile ("From");
    const auto to = lib.folder (ORVOEDIT_PRESETS).getChildFile ("To");
    ASSERT_TRUE (to.createDirectory());
    ASSERT_TRUE (writeFile (from.getChildFile ("Clean.syx"), gen2Preset (0, "Clean")));

    auto source = lib.manager.openDB (from.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return source->isListingComplete() && source->getNumAssets() == 1; }));
    auto document = juce::parseXML (R"(<OMSKIN><VIEWPORTS cellHeight="20"><VIEWPORT name="DEFAULT" fileFilter="ANY"
        defaultSort="DB_ID" sortForward="true"><COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/></VIEWPORT></VIEWPORTS></OMSKIN>)");
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.loadRows (source, nullptr, true);
    select (*source, { 0 });

    TreeViewCustomItemDnDTargetComponent row (to.getFullPathName());
    const juce::DragAndDropTarget::SourceDetails details ("0", &list.getTable(), {});
    EXPECT_TRUE (row.isInterestedInDragSource (details));

    // Cancel with the box ticked: nothing moves, and the question is off for later drops.
    const int savedWarn = OMWarnDnDFilesInTrees.load();
    OMWarnDnDFilesInTrees = 1;
    juce::StringArray asked;
    ModalRunner::setAnswerer ([&asked] (const ModalRunner::Question& q) { asked.add (q.message); q.tickBoxTicked = true; return 0; });
    TreeViewCustomItemDnDTargetComponent::setModifierSource ([] { return juce::ModifierKeys(); });
    row.itemDropped (details);
    EXPECT_EQ (asked, juce::StringArray ({ "Are you sure you want to move the selected file(s)?" }));
    EXPECT_FALSE (to.getChildFile ("Clean.syx").exists());
    EXPECT_EQ (OMWarnDnDFilesInTrees.load(), 0);

    // Without the question, the drop (a move: one device) lands in the row's folder.
    row.itemDropped (details);
    EXPECT_EQ (asked.size(), 1);
    EXPECT_TRUE (waitFor ([&] { return to.getChildFile ("Clean.syx").existsAsFile(); }));
    EXPECT_FALSE (from.getChildFile ("Clean.syx").exists());

    // Alt asks for a swap, which the tree never does.
    TreeViewCustomItemDnDTargetComponent::setModifierSource ([] { return juce::ModifierKeys (juce::ModifierKeys::altModifier); });
    row.itemDragMove (details);
    EXPECT_EQ (row.getDropMode(), TreeViewCustomItemDnDTargetComponent::refused);

    TreeViewCustomItemDnDTargetComponent::setModifierSource ({});
    ModalRunner::setAnswerer ({});
    OMWarnDnDFilesInTrees = savedWarn;
}
