// The viewport around the list, the footer with its colour selector, the transfer bar and the
// grid preview bubble.
#include "library/AssetDB.h"
#include "manager/GridPreviewComponent.h"
#include "manager/Wyn_ProgressWidgetComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include <gtest/gtest.h>

namespace
{
    const char* const footerFixture = R"(<OMSKIN>
      <VIEWPORTS cellHeight="18" fontSize="12">
        <VIEWPORT name="DEFAULT" fileFilter="ANY" defaultSort="ASSET_NAME" sortForward="true">
          <COLUMN id="ASSET_NAME" text="Name" defaultWidth="100"/>
          <COLUMN id="DB_FILE_NAME" text="File" defaultWidth="100" visible="false"/>
        </VIEWPORT>
      </VIEWPORTS>
      <SWATCHES swatchesPerRow="4" swatchHeight="20">
        <S color="FFFF0000"/><S color="FF00FF00"/><S color="FF0000FF"/><S/><S/><S/><S/><S/>
      </SWATCHES>
    </OMSKIN>)";
}

TEST (ViewportFooter, ListFillsTheViewportBelowTheToolbarsAndSwitchesModes)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto document = juce::parseXML (footerFixture);
    auto node = juce::parseXML (R"(<NODE name="n" type="xmlNode" viewport="DEFAULT" defaultViewportMode="TABLEVIEW"/>)");
    Wyn_ViewportComponent viewport;
    auto* list = viewport.getListView();
    list->setSettingsDocument (document.get());
    list->setCurrentNode (node.get());
    viewport.setSize (400, 300);
    EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (4, 4, 396, 296));

    AssetDB::Ptr db { new AssetDB() };
    for (auto* name : { "b", "a" })
    {
        auto* r = new AssetRecord();
        r->name = name;
        r->type = ASSET_PRESET;
        db->insertAsset (r, -1);
    }
    list->loadRows (db, node.get(), true);
    EXPECT_EQ (list->getRow (0)[ASSET_NAME], "a");

    // Leaving the table mode writes its layout first, then the list starts from DEFAULT's set.
    list->getHeader().setColumnVisible (DB_FILE_NAME, true);
    viewport.setColumnMode (true);
    EXPECT_TRUE (viewport.isListMode());
    EXPECT_EQ (node->getStringAttribute ("defaultViewportMode"), "TABLEVIEW");
    auto* file = document->getChildByName ("VIEWPORTS")->getChildElement (0)->getChildElement (1);
    EXPECT_EQ (file->getStringAttribute ("visible"), "CONDITION");
    EXPECT_EQ (list->getTable().getHeaderHeight(), 0);
    viewport.setColumnMode (false);
    EXPECT_FALSE (viewport.isListMode());
    EXPECT_EQ (node->getStringAttribute ("defaultViewportMode"), "LISTVIEW");

    // A change of the database rebuilds the list.
    auto* r = new AssetRecord();
    r->name = "c";
    r->type = ASSET_PRESET;
    db->insertAsset (r, -1);
    db->sendSynchronousChangeMessage();
    EXPECT_EQ (list->getNumAssetRows(), 3);
}

TEST (ViewportFooter, SwatchesComeFromTheSkinInRows)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto document = juce::parseXML (footerFixture);
    auto* swatches = document->getChildByName ("SWATCHES");

    CustomColorSelector selector (swatches);
    selector.setSwatchesPerRow (4);
    selector.setSwatchHeight (20);
    selector.setSize (216, 300);
    EXPECT_EQ (selector.getNumSwatches(), 8);
    EXPECT_EQ (selector.getNumSwatchRows(), 2);
    EXPECT_EQ (selector.getSwatchColour (1), juce::Colour (0xff00ff00));
    EXPECT_EQ (selector.getSwatchColour (4), juce::Colour (0x00000000));   // no colour: transparent
    // Cells of (216 - 16) / 4 = 50 across, 20 down, inset by 2, under a gap of 4.
    EXPECT_EQ (selector.getSwatch (0)->getBounds(), juce::Rectangle<int> (10, 300 - 44 + 4 + 2, 46, 16));
    EXPECT_EQ (selector.getSwatch (5)->getBounds(), juce::Rectangle<int> (60, 300 - 44 + 24 + 2, 46, 16));

    swatches->createNewChildElement ("S");
    CustomColorSelector nine (swatches);
    nine.setSwatchesPerRow (4);
    EXPECT_EQ (nine.getNumSwatchRows(), 3);
    CustomColorSelector none (nullptr);
    EXPECT_EQ (none.getNumSwatchRows(), 0);
}

TEST (ViewportFooter, ProgressBarReadsTheValueAtEachRefresh)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Wyn_ProgressWidgetComponent widget;
    double value = -1.0;
    widget.setProgressSource ([&value] { return value; });

    struct Step { double value; const char* text; int next; bool repaints; };
    const Step steps[] =
    {
        { -1.0, "0%", 10, true }, { -1.0, "0%", 10, true },      // no transfer: drawn every time
        { 0.5, "50%", 3, true }, { 0.5, "50%", 3, false },        // unchanged half way: not drawn again
        { 0.994, "99%", 3, true }, { 1.0, "100%", 100, true }, { 1.0, "100%", 100, true },
    };
    for (auto& step : steps)
    {
        value = step.value;
        const auto before = widget.getRepaintCount();
        EXPECT_EQ (widget.refresh(), step.next) << step.value;
        EXPECT_EQ (widget.getText(), step.text) << step.value;
        EXPECT_EQ (widget.getRepaintCount() > before, step.repaints) << step.value;
    }

    juce::Image cancel (juce::Image::ARGB, 20, 20, true);
    widget.getCancelButton().setImages (true, true, true, cancel, 1.0f, {}, cancel, 1.0f, {}, cancel, 1.0f, {});
    widget.setSize (300, 30);
    EXPECT_EQ (widget.getCancelButton().getPosition(), juce::Point<int> (280, 7));
    EXPECT_EQ (widget.getBarBounds(), juce::Rectangle<int> (4, 4, 270, 26));
    // Its cancel stops the transfers on a click only: it never holds the keyboard for a Return.
    EXPECT_FALSE (widget.getCancelButton().getWantsKeyboardFocus());
    EXPECT_FALSE (widget.getCancelButton().getMouseClickGrabsKeyboardFocus());
}

TEST (ViewportFooter, PreviewBubbleIsMadeWhenFirstShownAndSizedToItsPicture)
{
    juce::ScopedJuceInitialiser_GUI gui;
    {
        // A list that never shows a preview puts no window on the desktop.
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
        Wyn_ListViewComponent list;
        EXPECT_EQ (list.getGridPreview(), nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    }

    GridPreviewComponent bubble;
    int w = 0, h = 0;
    bubble.getContentSize (w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (20, 20));
    bubble.setImage (juce::Image (juce::Image::ARGB, 120, 40, true));
    bubble.getContentSize (w, h);
    EXPECT_EQ (juce::Point<int> (w, h), juce::Point<int> (124, 44));

    // Hidden and transparent: a hide asks nothing; a show waits for its delay.
    bubble.scheduleHide (100);
    EXPECT_FALSE (bubble.isTimerRunning (GridPreviewComponent::hideTimer));
    bubble.scheduleShow (500);
    EXPECT_TRUE (bubble.isTimerRunning (GridPreviewComponent::showTimer));
    EXPECT_EQ (bubble.getTimerInterval (GridPreviewComponent::showTimer), 500);
    bubble.timerCallback (GridPreviewComponent::showTimer);
    EXPECT_FALSE (bubble.isTimerRunning (GridPreviewComponent::showTimer));
    bubble.scheduleHide (100);
    EXPECT_TRUE (bubble.isTimerRunning (GridPreviewComponent::hideTimer));
    bubble.scheduleShow (500);   // showing again cancels the hide
    EXPECT_FALSE (bubble.isTimerRunning (GridPreviewComponent::hideTimer));
}

TEST (ViewportFooter, FavouriteKeepsTheListsColumnsInTheHeadersOrder)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto document = juce::parseXML (footerFixture);
    Wyn_ListViewComponent list;
    list.setSettingsDocument (document.get());
    list.setSize (300, 200);
    AssetDB::Ptr db { new AssetDB() };
    list.loadRows (db, nullptr, true);

    auto& header = list.getHeader();
    header.setColumnVisible (DB_FILE_NAME, true);
    header.moveColumn (DB_FILE_NAME, 0);
    header.setColumnWidth (ASSET_NAME, 77);
    list.sortOrderChanged (DB_FILE_NAME, false);

    juce::XmlElement copy (*document->getChildByName ("VIEWPORTS")->getChildElement (0));
    list.captureViewport (copy);
    EXPECT_EQ (copy.getStringAttribute ("defaultSort"), "DB_FILE_NAME");
    EXPECT_EQ (copy.getStringAttribute ("sortForward"), "false");
    EXPECT_EQ (copy.getStringAttribute ("fileFilter"), "ANY");
    ASSERT_EQ (copy.getNumChildElements(), 2);
    EXPECT_EQ (copy.getChildElement (0)->getStringAttribute ("id"), "DB_FILE_NAME");
    EXPECT_EQ (copy.getChildElement (0)->getStringAttribute ("visible"), "true");
    EXPECT_EQ (copy.getChildElement (1)->getStringAttribute ("defaultWidth"), "77");
}
