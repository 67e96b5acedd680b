#include "ManagerTestSupport.h"
#include "support/QueuedMessages.h"
#include "manager/AssetManagerComponent.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "manager/Wyn_ViewportToolbarManager.h"
#include "manager/Wyn_SearchWidgetComponent.h"
#include "config/ModalRunner.h"
#include <gtest/gtest.h>

namespace
{
    // A settings document with a toolbar set of the given toolbars, each defined by its XML.
    std::unique_ptr<juce::XmlElement> toolbarDocument (int depth, const juce::StringArray& definitions,
                                                       const juce::String& widgets = {})
    {
        juce::String xml = "<VIEWSETTINGS><VIEWS><VIEW name=\"DEFAULT\"><TOOLBARS toolbar=\"SET\" defaultDepth=\""
                           + juce::String (depth) + "\" wrapToolbars=\"false\"/></VIEW></VIEWS><TOOLBARS><TOOLBAR name=\"SET\">";
        for (int i = 0; i < definitions.size(); ++i)
            xml << "<TOOLBAR toolbar=\"T" << i << "\"/>";
        xml << "</TOOLBAR>";
        for (int i = 0; i < definitions.size(); ++i)
            xml << "<TOOLBAR name=\"T" << i << "\">" << definitions[i] << "</TOOLBAR>";
        xml << "</TOOLBARS><WIDGETS>" << widgets << "</WIDGETS></VIEWSETTINGS>";
        return juce::parseXML (xml);
    }

    juce::String spacerOf (int pixels)
    {
        return "<SPACER widgetSize=\"" + juce::String (pixels) + "\"/>";
    }

    struct Band
    {
        std::unique_ptr<juce::XmlElement> doc;
        Wyn_ViewportToolbarManager manager { false, {} };

        Band (std::unique_ptr<juce::XmlElement> d, int width) : doc (std::move (d))
        {
            manager.setDocument (doc.get());
            manager.setBounds (0, 0, width, 24);
        }
    };
}

TEST (ViewportToolbars, SizeAndAlignmentCodes)
{
    const struct { const char* text; int code; } sizes[] = {
        { "AUTO", 0 }, { "SCALE_TO_WIDGET", -2 }, { "SCALE_TO_BAR", -1 }, { "40,300", 300 * 65536 + 40 },
        { "12", 12 }, { "", 0 }, { "auto", 0 },
    };
    for (const auto& c : sizes)
        EXPECT_EQ (ViewToolbarCodes::sizeCode (c.text), c.code) << c.text;
    EXPECT_EQ (ViewToolbarCodes::alignCode ("TOP_LEFT"), -1);
    EXPECT_EQ (ViewToolbarCodes::alignCode ("CENTER"), 0);
    EXPECT_EQ (ViewToolbarCodes::alignCode ("top_left"), 0);
}

TEST (ViewportToolbars, SpacersTakeTheirLengthsAndAFlexibleSpacerTheRest)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Band band (toolbarDocument (24, { spacerOf (12) + "<SPACER widgetSize=\"AUTO\"/><SEPARATOR/><FLEXIBLE_SPACER/>" + spacerOf (0) + "<NOPE/>" }), 400);
    ASSERT_EQ (band.manager.getNumToolbars(), 1);
    auto* bar = band.manager.getToolbar (0);
    ASSERT_EQ (bar->getNumItems(), 5);
    EXPECT_EQ (bar->getHeight(), 24);
    bar->resized();

    const int expected[] = { 12, 12, 2, -1, 12 };   // -1: what is left
    int used = 0;
    for (int i = 0; i < 5; ++i)
        if (expected[i] >= 0)
        {
            EXPECT_EQ (bar->getItemComponent (i)->getWidth(), expected[i]) << i;
            used += expected[i];
        }
    EXPECT_EQ (bar->getItemComponent (3)->getWidth(), 400 - used);

    // A spacer of size 0 asks for 4 pixels, as on the palette's flexible spacer.
    CustomToolbarSpacerComp zero (ViewToolbarCodes::spacerId, 0.0f, false);
    int p = 0, mn = 0, mx = 0;
    ASSERT_TRUE (zero.getToolbarItemSizes (24, false, p, mn, mx));
    EXPECT_EQ (p, 4);
    EXPECT_EQ (mn, 4);
    EXPECT_EQ (mx, 32768);
}

TEST (ViewportToolbars, ToolbarsThatDoNotFitWrapIntoRowsInTheirOrder)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const struct { const char* what; int width; juce::StringArray bars; int rows; std::vector<juce::Point<int>> at; } cases[] = {
        { "all fit", 400, { spacerOf (100), spacerOf (100), spacerOf (100) }, 1, { { 0, 0 }, { 100, 0 }, { 200, 0 } } },
        { "third wraps", 250, { spacerOf (100), spacerOf (100), spacerOf (100) }, 2, { { 0, 0 }, { 100, 0 }, { 0, 24 } } },
        { "last two wrap", 250, { spacerOf (100), spacerOf (100), spacerOf (60), spacerOf (60) }, 2,
          { { 0, 0 }, { 100, 0 }, { 0, 24 }, { 60, 24 } } },
        { "one too long", 250, { spacerOf (300) }, 1, { { 0, 0 } } },
    };
    for (const auto& c : cases)
    {
        Band band (toolbarDocument (24, c.bars), c.width);
        EXPECT_EQ (band.manager.getNumRows(), c.rows) << c.what;
        EXPECT_EQ (band.manager.getTotalDepth(), c.rows * 24) << c.what;
        for (int i = 0; i < (int) c.at.size(); ++i)
            EXPECT_EQ (band.manager.getToolbar (i)->getPosition(), c.at[(size_t) i]) << c.what << " " << i;
    }

    // In a viewport, two rows of depth 24 put the list 52 pixels down.
    auto doc = toolbarDocument (24, { spacerOf (100), spacerOf (100), spacerOf (100) });
    Wyn_ViewportComponent viewport;
    viewport.getToolbarManager().setDocument (doc.get());
    viewport.setSize (250, 300);
    EXPECT_EQ (viewport.getListView()->getY(), 52);

    // The depth slider's change sets the depth of every row.
    viewport.getToolbarManager().getToolbar (0)->setThickness (30);
    EXPECT_EQ (viewport.getToolbarManager().getToolbar (2)->getBounds(), juce::Rectangle<int> (0, 30, 100, 30));
    EXPECT_EQ (viewport.getListView()->getY(), 64);
}

TEST (ViewportToolbars, AToolbarLongerThanItsRowWrapsItsItemsRatherThanCuttingThemOff)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::String widgets, buttons;
    for (auto* text : { "Undo", "Redo", "Store", "Sync...", "Delete", "Rename" })
    {
        widgets << "<WIDGET name=\"" << text << "\" type=\"TEXT_BUTTON\" text=\"" << text << "\"/>";
        buttons << "<WIDGET widget=\"" << text << "\"/>";
    }
    widgets << "<WIDGET name=\"SEARCH\" type=\"TEXT_EDITOR_SINGLE_LINE\"/>";
    auto doc = toolbarDocument (24, { "<WIDGET widget=\"Undo\"/><SEPARATOR/><FLEXIBLE_SPACER/>" + buttons,
                                      "<WIDGET widget=\"SEARCH\" widgetSize=\"40,300\"/>" }, widgets);

    // Each width: every item whole inside its toolbar and not over another, every toolbar inside
    // the band, the list below the band; a button keeps its length unless it alone is longer
    // than the row.
    for (int width : { 900, 400, 260, 120, 60, 30 })
    {
        Wyn_ViewportComponent viewport;
        viewport.getToolbarManager().setDocument (doc.get());
        viewport.setSize (width + 10, 400);
        auto& band = viewport.getToolbarManager();
        ASSERT_EQ (band.getNumToolbars(), 2);
        EXPECT_GE (viewport.getListView()->getY(), band.getBottom()) << width;
        EXPECT_EQ (band.getHeight(), band.getTotalDepth()) << width;

        for (int t = 0; t < band.getNumToolbars(); ++t)
        {
            auto* bar = band.getToolbar (t);
            EXPECT_TRUE (band.getLocalBounds().contains (bar->getBounds())) << width << " toolbar " << t;
            EXPECT_EQ (bar->getHeight(), bar->getLines() * 24) << width << " toolbar " << t;
            for (int i = 0; i < bar->getNumItems(); ++i)
            {
                auto* item = bar->getItemComponent (i);
                const auto what = juce::String (width) + " toolbar " + juce::String (t) + " item " + juce::String (i);
                EXPECT_TRUE (item->isVisible()) << what;
                EXPECT_TRUE (bar->getLocalBounds().contains (item->getBounds())) << what << " " << item->getBounds().toString();
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE (item->getBounds().intersects (bar->getItemComponent (j)->getBounds())) << what << " over " << j;
                if (auto* button = dynamic_cast<Wyn_ViewportToolbarButton*> (item))
                {
                    int p = 0, mn = 0, mx = 0;
                    button->getToolbarItemSizes (24, false, p, mn, mx);
                    EXPECT_EQ (button->getWidth(), juce::jmin (p, bar->getWidth())) << what;
                    EXPECT_EQ (button->getHeight(), 24) << what;
                }
            }
        }
        if (width >= 900)
            EXPECT_EQ (band.getNumRows(), 1);
        else if (width <= 120)
            EXPECT_GT (band.getToolbar (0)->getLines(), 2) << width;
    }
}

TEST (ViewportToolbars, ButtonsRunTheirWidgetsCommandAndTheSearchFieldTakesItsWidths)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String widgets =
        "<WIDGET name=\"TREE\" type=\"TOGGLE_BUTTON\" text=\"Tree\" function=\"TREE_PANEL_TOGGLE\" arguments=\"x\"/>"
        "<WIDGET name=\"SEARCH_FIELD_WIDGET\" type=\"TEXT_EDITOR_SINGLE_LINE\"/>"
        "<WIDGET name=\"ODD\" type=\"SLIDER\"/>";
    Band band (toolbarDocument (24, { "<WIDGET widget=\"TREE\" widgetSize=\"SCALE_TO_BAR\"/><WIDGET widget=\"MISSING\"/>"
                                      "<WIDGET widget=\"ODD\"/><WIDGET widget=\"SEARCH_FIELD_WIDGET\" widgetSize=\"40,300\"/>"
                                      "<WIDGET widget=\"SEARCH_FIELD_WIDGET\"/>" }, widgets), 900);
    auto* bar = band.manager.getToolbar (0);
    ASSERT_EQ (bar->getNumItems(), 3);   // no item for a missing widget or one of an unknown type

    auto* button = dynamic_cast<Wyn_ViewportToolbarButton*> (bar->getItemComponent (0));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getWidth(), 24);   // SCALE_TO_BAR: as long as the bar is thick

    const struct { int item; int minimum, maximum; } searches[] = { { 1, 40, 300 }, { 2, 80, 52768 } };
    for (const auto& s : searches)
    {
        int p = 0, mn = 0, mx = 0;
        ASSERT_TRUE (bar->getItemComponent (s.item)->getToolbarItemSizes (24, false, p, mn, mx));
        EXPECT_EQ (p, 333);
        EXPECT_EQ (mn, s.minimum);
        EXPECT_EQ (mx, s.maximum);
    }

    juce::StringArray ran;
    ViewToolbarItemFactory::setCommandRunner ([&] (const juce::String& f, const juce::String& a, iDBHost*, AssetManagerComponent*, juce::Component* c)
                                              { ran.add (f + "|" + a + (c == button ? "|button" : "")); });
    button->triggerClick();
    deliverQueuedMessages();
    ViewToolbarItemFactory::setCommandRunner ({});
    EXPECT_EQ (ran, juce::StringArray ("TREE_PANEL_TOGGLE|x|button"));
    EXPECT_FALSE (button->getToggleState());   // a click never toggles by itself
}

TEST (ViewportToolbars, ASetAndADefinitionOfOneNameHideTheDefinition)
{
    // Both lookups take the first TOOLBAR of the name: the set shadows a definition named alike,
    // which is why the shipped settings keep the names apart.
    juce::ScopedJuceInitialiser_GUI gui;
    auto doc = juce::parseXML ("<V><VIEWS><VIEW name=\"DEFAULT\"><TOOLBARS toolbar=\"MAIN\" defaultDepth=\"24\"/></VIEW></VIEWS>"
                               "<TOOLBARS><TOOLBAR name=\"MAIN\"><TOOLBAR toolbar=\"MAIN\"/></TOOLBAR>"
                               "<TOOLBAR name=\"MAIN\"><SPACER widgetSize=\"12\"/></TOOLBAR></TOOLBARS></V>");
    Band band (std::move (doc), 300);
    ASSERT_EQ (band.manager.getNumToolbars(), 1);
    EXPECT_EQ (band.manager.getToolbar (0)->getNumItems(), 0);
}

TEST (ViewportToolbars, TheCustomisePanelOffersEveryWidgetAndAddsRemovesAndReordersItems)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::String widgets =
        "<WIDGET name=\"A\" type=\"TEXT_BUTTON\" text=\"Ay\" function=\"COPY_ASSETS\"/>"
        "<WIDGET name=\"B\" type=\"TOGGLE_BUTTON\" text=\"Bee\" function=\"TREE_PANEL_TOGGLE\"/>"
        "<WIDGET name=\"ODD\" type=\"SLIDER\"/>"
        "<WIDGET name=\"C\" type=\"IMAGE_BUTTON\" text=\"Cee\" function=\"PASTE_ASSETS\"/>"
        "<WIDGET name=\"SEARCH_FIELD_WIDGET\" type=\"TEXT_EDITOR_SINGLE_LINE\"/>";
    Band band (toolbarDocument (24, { "<WIDGET widget=\"A\"/><WIDGET widget=\"B\" widgetSize=\"SCALE_TO_BAR\"/><SEPARATOR/>" }, widgets), 600);
    auto* bar = band.manager.getToolbar (0);
    auto ids = [bar]
    {
        juce::StringArray list;
        for (int i = 0; i < bar->getNumItems(); ++i)
            list.add (juce::String (bar->getItemId (i)));
        return list.joinIntoString (" ");
    };
    auto centreOf = [bar] (int index) { return bar->getItemComponent (index)->getBounds().getCentre(); };
    ASSERT_EQ (ids(), "1 2 -1");

    juce::StringArray shown;
    ModalRunner::setMenuAnswerer ([&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            shown.add (it.getItem().text);
        return 1;
    });
    bool panelShown = false;
    ModalRunner::setDialogAnswerer ([&] (const ModalRunner::DialogRequest& request)
    {
        auto* panel = dynamic_cast<ViewToolbarCustomisePanel*> (request.content);
        if (panel == nullptr)
            return 0;
        panelShown = true;
        EXPECT_EQ (request.alsoTakesInput, bar);   // its items are dragged while the panel is up
        EXPECT_EQ (panel->getBounds().getWidth(), 500);
        EXPECT_EQ (panel->getBounds().getHeight(), 300);

        // The palette: every widget that makes an item (the slider-typed one makes none), each
        // as its toolbar would show it, then the separator and the three spacers.
        juce::Array<int> paletteIds;
        for (int i = 0; i < panel->getNumEntries(); ++i)
            paletteIds.add (panel->getEntry (i)->getItemId());
        EXPECT_EQ (paletteIds, juce::Array<int> ({ 1, 2, 4, 5, -1, -2, -3, -4 }));
        auto* paletteB = dynamic_cast<Wyn_ViewportToolbarButton*> (&panel->getEntry (1)->getItem());
        EXPECT_TRUE (paletteB != nullptr && paletteB->getWidgetName() == "B" && paletteB->getKind() == 1);

        // While customising, a click on an item lands on its drag cover, not on the button.
        EXPECT_TRUE (bar->isCustomising());
        EXPECT_NE (bar->getComponentAt (centreOf (0)), bar->getItemComponent (0));

        using Details = juce::DragAndDropTarget::SourceDetails;
        // A palette entry dropped before the first item's middle goes first ...
        const Details fromPalette (ViewToolbar::dragDescription, panel->getEntry (2), centreOf (0) - juce::Point<int> (1, 0));
        EXPECT_TRUE (bar->isInterestedInDragSource (fromPalette));
        bar->itemDropped (fromPalette);
        EXPECT_EQ (ids(), "4 1 2 -1");
        // ... a toolbar item dropped past the end moves there ...
        bar->itemDropped (Details (ViewToolbar::dragDescription, bar->getItemComponent (0), { bar->getWidth() + 50, 5 }));
        EXPECT_EQ (ids(), "1 2 -1 4");
        // ... one dropped between two neighbours takes the place between them ...
        const auto between = (centreOf (1) + centreOf (2)) / 2;
        bar->itemDropped (Details (ViewToolbar::dragDescription, bar->getItemComponent (0), between));
        EXPECT_EQ (ids(), "2 1 -1 4");
        // ... and one dropped on the palette leaves the toolbar; the palette takes no entry of its own.
        const Details backToPalette (ViewToolbar::dragDescription, bar->getItemComponent (1), { 20, 60 });
        EXPECT_TRUE (panel->isInterestedInDragSource (backToPalette));
        EXPECT_FALSE (panel->isInterestedInDragSource (Details (ViewToolbar::dragDescription, panel->getEntry (0), { 20, 60 })));
        panel->itemDropped (backToPalette);
        EXPECT_EQ (ids(), "2 -1 4");

        // What the palette added is a button of its own on the toolbar.
        EXPECT_NE (dynamic_cast<Wyn_ViewportToolbarButton*> (bar->getItemComponent (2)), nullptr);

        // Showing descriptions makes a bar-long toggle as long as the depth plus its text.
        const int before = bar->getItemComponent (0)->getWidth();
        panel->getStyleBox().setSelectedId (1 + ViewToolbar::textOnly, juce::sendNotificationSync);
        EXPECT_EQ (bar->getDisplayStyle(), ViewToolbar::textOnly);
        EXPECT_GT (bar->getItemComponent (0)->getWidth(), before);

        // The depth slider from 10 to 200, at 50, sets the depth of the rows.
        auto& slider = panel->getDepthSlider();
        EXPECT_EQ (slider.getMinimum(), 10.0);
        EXPECT_EQ (slider.getMaximum(), 200.0);
        EXPECT_EQ (slider.getValue(), 50.0);
        slider.setValue (40.0, juce::sendNotificationSync);
        EXPECT_EQ (band.manager.getDepth(), 40);

        // Restoring puts the definition's items back.
        panel->getRestoreButton().onClick();
        EXPECT_EQ (ids(), "1 2 -1");
        return 0;
    });

    bar->showCustomiseMenu();
    ModalRunner::setMenuAnswerer ({});
    ModalRunner::setDialogAnswerer ({});
    EXPECT_EQ (shown, juce::StringArray ("Customize"));
    ASSERT_TRUE (panelShown);

    // Closed, the toolbar's items take their clicks again.
    EXPECT_FALSE (bar->isCustomising());
    EXPECT_EQ (bar->getComponentAt (centreOf (0)), bar->getItemComponent (0));
}

TEST (ViewportToolbars, TheTableToggleTakesTheTableAwayAndBringsItBack)
{
    // The fixture's view as a table with two columns under a header 22 high, and a toolbar with
    // the table toggle.
    assettest::ManagerRig rig;
    rig.document->addChildElement (juce::parseXML ("<TOOLBARS><TOOLBAR name=\"DEFAULT\"><TOOLBAR toolbar=\"T\"/></TOOLBAR>"
                                                   "<TOOLBAR name=\"T\"><WIDGET widget=\"MODE\"/></TOOLBAR></TOOLBARS>").release());
    rig.document->addChildElement (juce::parseXML ("<WIDGETS><WIDGET name=\"MODE\" type=\"TOGGLE_BUTTON\" text=\"Table\""
                                                   " function=\"VIEW_MODE_TOGGLE\"/></WIDGETS>").release());
    rig.document->getChildByName ("VIEWS")->getChildByName ("VIEW")->getChildByName ("TOOLBARS")->setAttribute ("defaultDepth", 24);
    auto* view = rig.document->getChildByName ("VIEWS")->getChildByName ("VIEW");
    view->setAttribute ("defaultViewportMode", "TABLEVIEW");
    auto* viewports = rig.document->getChildByName ("VIEWPORTS");
    viewports->setAttribute ("headerHeight", 22);
    for (auto* id : { "ASSET_NAME", "DB_FILE_NAME" })
    {
        auto* column = viewports->getChildByName ("VIEWPORT")->createNewChildElement ("COLUMN");
        column->setAttribute ("id", id);
        column->setAttribute ("text", id);
        column->setAttribute ("defaultWidth", 100);
    }

    AssetManagerComponent asset ("View : 0");
    asset.setSize (900, 600);
    asset.applyViewConfig (rig.document.get(), true);
    asset.openViewPath (rig.presets(), &asset, nullptr);
    auto* list = asset.getViewport()->getListView();
    auto shown = [list] { return juce::String (list->getHeader().getHeight()) + " " + juce::String (list->getHeader().getNumColumns (true)); };
    ASSERT_EQ (shown(), "22 2");

    // The toolbars are read once the view has opened its location: the toggle starts lit.
    auto& band = asset.getViewport()->getToolbarManager();
    band.resized();
    ASSERT_EQ (band.getNumToolbars(), 1);
    auto* bar = band.getToolbar (0);
    auto* button = dynamic_cast<Wyn_ViewportToolbarButton*> (bar->getItemComponent (0));
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->getToggleState());

    // Clicks run the command as the program connects it.
    ViewToolbarItemFactory::setCommandRunner ([] (const juce::String& f, const juce::String& a, iDBHost* host,
                                                  AssetManagerComponent* v, juce::Component* c)
                                              { XMLFunctionMapper::executeFunction (XMLFunctionMapper::getFunctionId (f), a, host, v, c); });
    bar->getFactory().buttonClicked (button);
    EXPECT_EQ (list->getViewMode(), Wyn_ListViewComponent::listView);
    EXPECT_EQ (list->getHeader().getHeight(), 0);
    EXPECT_FALSE (button->getToggleState());

    bar->getFactory().buttonClicked (button);
    ViewToolbarItemFactory::setCommandRunner ({});
    EXPECT_EQ (list->getViewMode(), Wyn_ListViewComponent::tableView);
    EXPECT_EQ (shown(), "22 2");
    EXPECT_TRUE (button->getToggleState());
}

TEST (ViewportToolbars, TogglesFollowMenuCommandsAndOpenedLocations)
{
    assettest::ManagerRig rig;
    rig.document->addChildElement (juce::parseXML ("<TOOLBARS><TOOLBAR name=\"DEFAULT\"><TOOLBAR toolbar=\"T\"/></TOOLBAR>"
                                                   "<TOOLBAR name=\"T\"><WIDGET widget=\"MODE\"/><WIDGET widget=\"TREE\"/></TOOLBAR></TOOLBARS>").release());
    rig.document->addChildElement (juce::parseXML ("<WIDGETS><WIDGET name=\"MODE\" type=\"TOGGLE_BUTTON\" text=\"Table\" function=\"VIEW_MODE_TOGGLE\"/>"
                                                   "<WIDGET name=\"TREE\" type=\"TOGGLE_BUTTON\" text=\"Tree\" function=\"TREE_PANEL_TOGGLE\"/></WIDGETS>").release());
    rig.document->getChildByName ("VIEWS")->getChildByName ("VIEW")->getChildByName ("TOOLBARS")->setAttribute ("defaultDepth", 24);
    rig.document->getChildByName ("VIEWS")->getChildByName ("VIEW")->setAttribute ("defaultViewportMode", "TABLEVIEW");
    // A node that remembers the list mode, opened at the end (it outlives the view).
    auto node = juce::parseXML ("<NODE function=\"ORVOEDIT_PRESETS\" defaultViewportMode=\"LISTVIEW\"/>");

    AssetManagerComponent asset ("View : 0");
    asset.setSize (900, 600);
    asset.applyViewConfig (rig.document.get(), true);
    asset.openViewPath (rig.presets(), &asset, nullptr);
    auto& band = asset.getViewport()->getToolbarManager();
    band.resized();
    ASSERT_EQ (band.getNumToolbars(), 1);
    auto* bar = band.getToolbar (0);
    auto* mode = dynamic_cast<Wyn_ViewportToolbarButton*> (bar->getItemComponent (0));
    auto* tree = dynamic_cast<Wyn_ViewportToolbarButton*> (bar->getItemComponent (1));
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (tree, nullptr);
    const auto faces = [&]
    {
        // The toolbars hear of it by a change message: let it arrive.
        deliverQueuedMessages();
        return juce::String (mode->getToggleState() ? "table" : "list") + (tree->getToggleState() ? " tree" : " no tree");
    };
    ASSERT_EQ (faces(), "table tree");

    // Commands as a menu runs them, not through the buttons.
    const auto run = [&] (const char* function)
    {
        XMLFunctionMapper::executeFunction (XMLFunctionMapper::getFunctionId (function), {}, nullptr, &asset, nullptr);
    };
    run ("LIST_VIEW");
    EXPECT_EQ (faces(), "list tree");
    run ("TREE_PANEL_TOGGLE");
    EXPECT_EQ (faces(), "list no tree");
    run ("DETAIL_VIEW");
    run ("TREE_PANEL_TOGGLE");
    EXPECT_EQ (faces(), "table tree");

    // Opening a location whose node remembers the list mode tells the toolbars too.
    asset.getViewport()->openLocation (rig.presets(), node.get());
    EXPECT_EQ (faces(), "list tree");
}
