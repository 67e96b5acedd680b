// The asset manager's window and views on a workspace of the test's own, headless: layout and
// splitters, colours and titles, the view configurations with their history and favourites, the
// walk to a remembered location, the title-bar menus and the opener the strip's button reaches.
#include "library/AssetTestSupport.h"
#include "ManagerTestSupport.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/AssetManagerWindow.h"
#include "manager/ColourOffset.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "mdi/MDIPanel.h"
#include <gtest/gtest.h>

using namespace assettest;

namespace
{
    using ViewRig = ManagerRig;

    juce::String selectedPath (AssetManagerComponent& view)
    {
        auto* item = view.getTreePanel()->getSourceTree()->getSelectedItem (0);
        return item != nullptr && item->getFile() != nullptr ? item->getFile()->getFullPathName() : juce::String();
    }

    struct MenuEntry { juce::String text; bool enabled, ticked; };

    void collect (const juce::PopupMenu& menu, std::map<int, MenuEntry>& byId, juce::StringArray& texts)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            texts.add (item.text);
            if (item.subMenu != nullptr)
                collect (*item.subMenu, byId, texts);
            else
                byId[item.itemID] = { item.text, item.isEnabled, item.isTicked };
        }
    }
}

TEST (AssetView, TheColourRules)
{
    struct Case { juce::uint8 c; double offset; juce::uint8 expected; };
    const Case cases[] = { { 100, 0.0, 100 }, { 100, 1.0, 177 }, { 100, 0.4, 144 }, { 100, -1.0, 50 }, { 255, -0.2, 212 }, { 0, 3.0, 191 } };
    for (const auto& c : cases)
    {
        const auto out = ColourOffset::apply (juce::Colour (c.c, c.c, c.c, (juce::uint8) 0x7f), c.offset);
        EXPECT_EQ (out.getRed(), c.expected) << (int) c.c << " by " << c.offset;
        EXPECT_EQ (out.getAlpha(), 0x7f);
    }
    EXPECT_EQ (ColourOffset::contrasting (juce::Colour (128, 128, 128)), juce::Colours::black);   // 384
    EXPECT_EQ (ColourOffset::contrasting (juce::Colour (128, 128, 127)), juce::Colours::white);
}

TEST (AssetView, SplittersKeepTheirLimitsAndLockWhenTheViewIsTooNarrow)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Workspace ws;
    AssetManagerComponent view ("View : 0");
    auto& L = *view.getLeftSplitter();
    auto& R = *view.getRightSplitter();
    EXPECT_EQ (L.getX(), 150);
    EXPECT_EQ (R.getX(), 1040 - 150);
    EXPECT_EQ (L.getMinimumX(), 33);
    EXPECT_EQ (L.getMaximumX(), R.getX() - 33);
    EXPECT_EQ (R.getMinimumX(), L.getX() + 33);
    EXPECT_EQ (R.getMaximumX(), 1040 - 33);

    L.dragTo (20);
    EXPECT_EQ (L.getX(), 150);
    L.dragTo (300);
    EXPECT_EQ (L.getX(), 300);
    // The view lays itself out on the splitter's message.
    EXPECT_TRUE (waitFor ([&] { return view.getTreePanel()->getWidth() == 300; }));
    EXPECT_EQ (view.getViewport()->getX(), 306);

    // Collapsing and restoring the tree returns it to its width.
    view.setTreePanelCollapsed (true);
    EXPECT_EQ (view.getTreePanel()->getWidth(), 0);
    view.setTreePanelCollapsed (false);
    EXPECT_EQ (view.getTreePanel()->getWidth(), 300);

    // With R at 66 both of L's limits come out 33: L locks and keeps the limits it had.
    const int maximumBefore = L.getMaximumX();
    L.setTopLeftPosition (33, 6);
    R.setTopLeftPosition (66, 6);
    view.resized();
    EXPECT_EQ (L.getMaximumX(), maximumBefore);
    EXPECT_TRUE (L.isLocked());
    EXPECT_EQ (L.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (AssetView, AppliesTheDefaultViewAndTitlesByTheWorkspace)
{
    ViewRig rig;
    AssetManagerComponent view ("View : 0");
    view.applyViewConfig (rig.document.get(), true);

    EXPECT_EQ (view.getBaseColour(), juce::Colour (0xff404040));
    EXPECT_EQ (view.getProperties()[MDIPanel::backgroundKey].toString(), juce::String ((juce::int64) 0xff404040));
    EXPECT_EQ (view.getLeftSplitter()->getX(), 180);
    EXPECT_TRUE (view.isInfoPanelCollapsed());
    EXPECT_TRUE (view.getViewport()->isListMode());
    EXPECT_EQ (view.getPath(), rig.presets());
    EXPECT_EQ (view.getName(), "OrvoEdit/Presets");
    EXPECT_EQ (selectedPath (view) + "/", rig.presets());
    // The tree's lines are the base colour brightened by the look's offset.
    EXPECT_EQ (view.getTreePanel()->getSourceTree()->getLineColour(), ColourOffset::apply (juce::Colour (0xff404040), 0.5));

    // Under the computer's node the title is the whole path.
    auto* root = view.getTreePanel()->getSourceTree()->getRootItem();
    ManagerRig::child (root, "COMPUTER")->setSelected (true, true);
    view.setViewTitle (rig.banks(), {});
    EXPECT_EQ (view.getName(), rig.banks());
}

TEST (AssetView, OpeningPathsKeepsEachOnceInTheHistory)
{
    ViewRig rig;
    AssetManagerComponent view ("View : 0");
    view.applyViewConfig (rig.document.get(), true);

    view.openViewPath (rig.banks(), &view, nullptr);
    view.openViewPath (rig.presets(), &view, nullptr);
    EXPECT_EQ (view.getHistoryPaths(), juce::StringArray (rig.presets(), rig.banks()));
    EXPECT_EQ (view.getHistoryIndex(), 1);
    EXPECT_EQ (view.getTreeConfig()->getStringAttribute ("defaultTreeNode"), "ORVOEDIT_PRESETS");
    EXPECT_EQ (juce::File (view.getTreeConfig()->getStringAttribute ("defaultViewPath")), juce::File (rig.presets()));

    EXPECT_TRUE (view.goBack());
    EXPECT_EQ (view.getPath(), rig.presets());
    EXPECT_EQ (view.getHistoryIndex(), 0);
    EXPECT_FALSE (view.goBack());
    EXPECT_TRUE (view.goForward());
    EXPECT_EQ (view.getPath(), rig.banks());
    EXPECT_EQ (view.getName(), "OrvoEdit/Banks");
    EXPECT_EQ (view.getCurrentNode()->getStringAttribute ("name"), "Banks");
}

TEST (AssetView, FavouritesAreCapturedAsCopiesAndNumberedWhenTheNameIsTaken)
{
    ViewRig rig;
    AssetManager::getInstance()->openLibraryDBs (true);
    AssetManagerComponent view ("View : 0");
    view.applyViewConfig (rig.document.get(), true);
    view.setBaseColour (juce::Colour (0xff102030));

    const auto first = view.addViewToFavorites();
    const auto second = view.addViewToFavorites();
    EXPECT_EQ (first.getFileName(), "ORVOEDIT_PRESETS_Presets.sorvy");
    EXPECT_EQ (second.getFileName(), "ORVOEDIT_PRESETS_Presets (2).sorvy");
    EXPECT_EQ (first.getParentDirectory().getFullPathName() + "/", rig.ws.location (UTILITIES_FAVORITES));

    auto saved = juce::parseXML (first);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("author"), "USER_CUSTOM");
    EXPECT_EQ (saved->getStringAttribute ("name") + "/", rig.presets());
    auto* captured = OMXMLParserHelper::getViewByName (saved.get(), "DEFAULT");
    EXPECT_EQ (captured->getStringAttribute ("baseColor"), "FF102030");
    EXPECT_EQ (captured->getStringAttribute ("defaultViewport"), "USER_CUSTOM_DEFAULT");
    EXPECT_EQ (captured->getChildByName ("TREEPANEL")->getStringAttribute ("defaultWidth"), "180");
    // The view's own settings are not changed by a capture.
    EXPECT_EQ (view.getViewConfig()->getStringAttribute ("author"), "");

    // Loaded as a favourite, it gives its colour and path back.
    view.setBaseColour (juce::Colours::black);
    ASSERT_TRUE (view.openNode (first, true));
    EXPECT_EQ (view.getBaseColour(), juce::Colour (0xff102030));
    EXPECT_EQ (view.getFavoriteFile(), first);
    EXPECT_FALSE (view.openNode (first.getSiblingFile ("missing.sorvy"), true));
}

TEST (AssetView, TheTreeWalksToARememberedLocationAsItsFoldersAreListed)
{
    ViewRig rig;
    const juce::File deep (juce::File (rig.presets()).getChildFile ("Live").getChildFile ("Set 2"));
    ASSERT_TRUE (deep.createDirectory());

    auto* view = OMXMLParserHelper::getViewByName (rig.document.get(), "DEFAULT");
    view->setAttribute ("defaultViewPath", deep.getFullPathName());
    AssetManagerComponent asset ("View : 0");
    asset.applyViewConfig (rig.document.get(), true);

    // Rows rebuilt by later listings walk there again; the walk ends on the remembered folder.
    ASSERT_TRUE (waitFor ([&] { return selectedPath (asset) == deep.getFullPathName() && ! asset.getTreePanel()->isRestoringLocation(); }));

    // After the skin is applied again the tree is rebuilt and finds it again.
    view->setAttribute ("baseColor", "FF224466");
    asset.applySkin();
    EXPECT_EQ (asset.getBaseColour(), juce::Colour (0xff224466));
    ASSERT_TRUE (waitFor ([&] { return selectedPath (asset) == deep.getFullPathName(); }));
}

TEST (ManagerWindow, MenusFollowTheLayoutAndCtrl)
{
    ViewRig rig;
    AssetManagerWindow window;
    juce::PopupMenu shown;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&) { shown = menu; return 0; });

    struct Case { int mode; bool tile, cascade, distribute; };
    for (const auto& c : { Case { MDIPanel::Floating, true, true, true }, Case { MDIPanel::Tabbed, false, false, false },
                           Case { MDIPanel::Docked, false, false, true } })
    {
        window.getMainComponent()->setLayoutMode (c.mode);
        window.showWindowMenu();
        std::map<int, MenuEntry> items;
        juce::StringArray texts;
        collect (shown, items, texts);
        EXPECT_EQ (items[4].enabled, c.tile) << c.mode;
        EXPECT_EQ (items[5].enabled, c.cascade) << c.mode;
        EXPECT_EQ (items[6].enabled, c.distribute) << c.mode;
        const int tickedId[] = { 2, 1, 3 };   // Floating, Tabbed, Docked
        EXPECT_TRUE (items[tickedId[c.mode]].ticked) << c.mode;
    }

    std::map<int, MenuEntry> plain, ctrl;
    juce::StringArray plainTexts, ctrlTexts;
    window.showViewMenu (false);
    collect (shown, plain, plainTexts);
    window.showViewMenu (true);
    collect (shown, ctrl, ctrlTexts);
    EXPECT_EQ (plain[101].text, "Reset View Settings");
    EXPECT_EQ (plain.count (100), 0u);
    EXPECT_EQ (plain[22].text, "Kestrix BankA");
    EXPECT_EQ (plain[30].text, "Documents");
    EXPECT_EQ (ctrl[100].text, "Persist View Settings Accross Sessions");
    EXPECT_TRUE (ctrlTexts.contains ("Load View Settings"));
    EXPECT_TRUE (ctrlTexts.contains ("Save View Settings"));
    EXPECT_EQ (ctrl[104].text, "User");

    // A dismissed Window menu still tells the views.
    struct Counter : juce::ChangeListener { int n = 0; void changeListenerCallback (juce::ChangeBroadcaster*) override { ++n; } } counter;
    window.addChangeListener (&counter);
    window.performWindowMenuResult (0);
    EXPECT_TRUE (waitFor ([&] { return counter.n == 1; }));
    window.removeChangeListener (&counter);
}

TEST (ManagerWindow, TheOpenerAddsAViewForEachNewPathAndNumbersThem)
{
    ViewRig rig;
    AssetManagerWindow window;

    window.showWindowAtPath (rig.presets(), nullptr);
    EXPECT_EQ (window.getNumViews(), 1);
    EXPECT_EQ (window.getMainComponent()->getLayoutMode(), (int) MDIPanel::Docked);
    window.showWindowAtPath (rig.presets(), nullptr);
    EXPECT_EQ (window.getNumViews(), 1);
    window.showWindowAtPath (rig.banks(), nullptr);
    EXPECT_EQ (window.getNumViews(), 2);
    window.showWindowAtPath ({}, nullptr);
    EXPECT_EQ (window.getNumViews(), 2);
    EXPECT_EQ (window.findViewForPath (rig.banks()), window.getView (1));
    EXPECT_EQ (window.getViewCounter(), 2);

    // A view numbered before its path opens: with no location it keeps its number.
    auto* numbered = window.openViewAt ("/no/such/place", nullptr);
    ASSERT_NE (numbered, nullptr);
    EXPECT_EQ (window.getViewCounter(), 3);

    // The location menu opens a view of the library folder.
    window.performViewMenuResult (KESTRIX_BANKA);
    EXPECT_EQ (window.getView (window.getNumViews() - 1)->getPath(), rig.ws.location (KESTRIX_BANKA));
}

TEST (ManagerWindow, AViewSettingsFileThatCannotBeWrittenIsReported)
{
    ViewRig rig;
    juce::Array<ModalRunner::Question> asked;
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { asked.add (q); return 0; });

    // The skin's folder named by the setting lies outside "Skins": nothing may be written there.
    const auto saved = defaultSkinFile.get();
    defaultSkinFile.set ("../../Elsewhere/S.sorvy");
    ASSERT_NE (SkinManager::getInstance(), nullptr);
    AssetManagerWindow window;
    window.openViewAt (rig.presets(), nullptr);
    EXPECT_FALSE (window.saveViewSettings (true));
    ASSERT_EQ (asked.size(), 1);
    EXPECT_TRUE (asked[0].message.contains ("user.sorvy"));
    defaultSkinFile.set (saved);

    // With no view nothing is written and nothing said.
    AssetManagerWindow empty;
    asked.clear();
    empty.performViewMenuResult (104);
    EXPECT_TRUE (asked.isEmpty());
}
