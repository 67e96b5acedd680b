#pragma once

#include "grid/GridItemBar.h"
#include "uiframe/OrvoTextButton.h"
#include <functional>

class AssetManagerComponent;
class Wyn_SearchWidgetComponent;
class iDBHost;

/*  The toolbars above an asset view's list. The view's settings document names a set of toolbars
    (TOOLBARS > TOOLBAR name= with child TOOLBAR toolbar=), each toolbar is defined by a TOOLBAR
    of the same document's TOOLBARS (WIDGET, SEPARATOR, SPACER, FLEXIBLE_SPACER children) and
    each widget by a WIDGET of its WIDGETS: a button that runs a manager command, or the search
    field. The bars are our own GridItemBar: a fixed spacer of 0 or a few pixels and the
    customise panel's depth slider are beyond the framework's toolbar.                        */
namespace ViewToolbarCodes
{
    // widgetSize: "AUTO" 0, "SCALE_TO_WIDGET" -2, "SCALE_TO_BAR" -1, "a,b" b * 65536 + a,
    // another value its number, nothing 0.
    int sizeCode (const juce::String& widgetSize);
    // widgetAlign: "TOP_LEFT" -1, anything else 0 (centred).
    int alignCode (const juce::String& widgetAlign);

    enum ItemId { separatorId = -1, spacerId = -2, flexibleSpacerId = -3, fixedSpacerId = -4 };
}

// A gap between items: a bar line, a share of the thickness, a fixed length or the space left.
class CustomToolbarSpacerComp : public GridBarItem
{
public:
    CustomToolbarSpacerComp (int itemId, float fixedSize, bool drawBar);
    bool getToolbarItemSizes (int thickness, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButton (juce::Graphics& g, bool, bool) override;

private:
    const float fixedSize;
    const bool drawBar;
};

// A skinned button of a toolbar: its WIDGET gives the text, the images, the font and the command.
class Wyn_ViewportToolbarButton : public GridBarItem
{
public:
    Wyn_ViewportToolbarButton (int itemId, const juce::String& widgetName, const juce::XmlElement* widget,
                               int sizeCode, int alignCode);

    void readSkin (const juce::XmlElement* widget);
    const juce::String& getWidgetName() const noexcept   { return widgetName; }
    int getKind() const noexcept                         { return kind; }

    bool getToolbarItemSizes (int thickness, bool vertical, int& preferred, int& minimum, int& maximum) override;
    void paintButton (juce::Graphics& g, bool over, bool down) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    int textWidth() const;
    int displayStyle() const;
    void paintText (juce::Graphics& g, juce::Rectangle<int> area, bool overImage);

    const juce::String widgetName;
    const int sizeCode, alignCode;
    int kind = 0;   // 1 toggle, 2 text, 0 image
    juce::String text, toolTip;
    juce::Image upImage, overImage, downImage, disabledImage, upImageOn, overImageOn, downImageOn;
    juce::Font font { 13.0f, juce::Font::plain };
    juce::Colour textColour { juce::Colours::black };
};

class ViewToolbar;

// Makes one toolbar's items from its definition and runs a clicked button's command.
class ViewToolbarItemFactory : public GridBarItemFactory,
                               public juce::Button::Listener
{
public:
    // How a button's command runs: the command name and arguments of its WIDGET, the view's
    // database host (null when none is open), the view and the button. The program connects the
    // manager's dispatcher; until then a click only refreshes the toggles.
    using CommandRunner = std::function<void (const juce::String& function, const juce::String& arguments,
                                              iDBHost* host, AssetManagerComponent* view, juce::Component* button)>;
    static void setCommandRunner (CommandRunner runner);

    ViewToolbarItemFactory (const juce::XmlElement* document, const juce::String& toolbarName);

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    GridBarItem* createItem (int itemId) override;
    void buttonClicked (juce::Button* button) override;

    // An item the customising user adds: it takes the codes of the first element of the
    // toolbar's definition that lists it (none: AUTO, centred), wherever it is put.
    GridBarItem* createAddedItem (int itemId);

    void setToolbar (ViewToolbar* bar) noexcept   { toolbar = bar; }
    const juce::XmlElement* findWidget (const juce::String& name) const;

private:
    void readWidgetNames();
    GridBarItem* makeItem (int itemId, int sizeCode, int alignCode);

    const juce::XmlElement* document;
    juce::String toolbarName;
    juce::StringArray widgetNames;
    // The codes of each listed id's element, by the id's position in the default set: an
    // element that makes no item shifts nothing after it.
    juce::Array<int> sizeCodes, alignCodes, listedIds;
    int created = 0;
    ViewToolbar* toolbar = nullptr;
};

// One toolbar: its items laid out along it, a flexible spacer taking the room left over.
class ViewToolbar : public GridItemBar,
                    public juce::DragAndDropTarget,
                    public juce::ChangeBroadcaster
{
public:
    ViewToolbar (const juce::XmlElement* document, const juce::String& name, bool vertical);

    const juce::String& getToolbarName() const noexcept   { return name; }
    ViewToolbarItemFactory& getFactory() noexcept         { return factory; }

    void initialise();
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Sums of the items' sizes at the present thickness.
    int getPreferredLength();
    int getMinimumLength();
    int getMaximumLength();

    // A horizontal toolbar longer than its row wraps its items onto further lines of the row's
    // depth rather than clipping them: the lines the items need at that length and depth, and
    // the lines and line depth the band gives it (a depth of 0: the toolbar's own height).
    int linesNeeded (int length, int lineDepth);
    void setLines (int numLines, int depthOfLine)   { lines = juce::jmax (1, numLines); lineDepth = depthOfLine; }
    int getLines() const noexcept                   { return lines; }

    // Sets every button's toggle from its command's tick, without notifying.
    void updateToggleStates();
    // The one-item menu at the mouse; "Customize" opens the customise panel.
    void showCustomiseMenu();
    // The depth slider's change: every row of the viewport takes it.
    void setThickness (int depth);

    // Customising (while the customise panel is open): the items run no commands; each can be
    // dragged along the bar to another place or onto the palette to take it off, and an item
    // dragged from the palette is added where it is dropped.
    static constexpr const char* dragDescription = "_viewToolbarItem_";
    void setCustomising (bool customising);
    bool isCustomising() const noexcept   { return isEditingActive(); }
    void addItemFromPalette (int itemId, int index);
    void removeItemAt (int index);
    void moveItemTo (int fromIndex, int toIndex);
    void restoreDefaultItems();
    // The place an item dropped at that point takes: before the first item whose middle lies
    // beyond the point along the bar, else at the end.
    int insertionIndexAt (juce::Point<int> position) const;

    // How the buttons show themselves (the customise panel's choice; pictures by default).
    enum DisplayStyle { iconsOnly = 0, iconsWithText = 1, textOnly = 2 };
    void setDisplayStyle (DisplayStyle style);
    DisplayStyle getDisplayStyle() const noexcept   { return displayStyle; }

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    void itemAdded (GridBarItem& item) override;

private:
    void itemSizes (GridBarItem& item, int& preferred, int& minimum, int& maximum);
    void itemSizesAt (int thickness, GridBarItem& item, int& preferred, int& minimum, int& maximum);
    int lineThickness() const noexcept;
    // The items' indices split into lines by their minimum lengths at that thickness.
    juce::Array<juce::Array<int>> splitIntoLines (int length, int thickness);
    void layOutLine (const juce::Array<int>& indices, int y, int thickness);
    juce::Point<int> lengthLimits();   // the sums of the items' minimum (x) and maximum (y)
    void itemsEdited();

    juce::String name;
    ViewToolbarItemFactory factory;
    DisplayStyle displayStyle = iconsOnly;
    juce::OwnedArray<juce::Component> dragOverlays;
    int lines = 1, lineDepth = 0;
};

// The band of toolbars: a set's toolbars side by side, wrapped into rows when they do not fit.
class Wyn_ViewportToolbarManager : public juce::Component,
                                   public juce::ChangeListener
{
public:
    Wyn_ViewportToolbarManager (bool vertical, const juce::String& setName);
    ~Wyn_ViewportToolbarManager() override;

    // The settings document the toolbars are read from (a view's copy); without one the
    // enclosing view's is used when the band is first laid out.
    void setDocument (const juce::XmlElement* settingsDocument);

    void readSkin();
    void paint (juce::Graphics&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    int getTotalDepth() const noexcept   { return rows * depth; }
    int getDepth() const noexcept        { return depth; }
    int getNumRows() const noexcept      { return rows; }
    void setDepth (int newDepth);

    int getNumToolbars() const noexcept            { return toolbars.size(); }
    ViewToolbar* getToolbar (int index) const      { return toolbars[index]; }

private:
    const juce::XmlElement* findDocument() const;
    bool needsReading() const;

    // Declared before the toolbars, which read it, so that it outlives them.
    std::unique_ptr<juce::XmlElement> definitions;
    const juce::XmlElement* readFrom = nullptr;   // compared only, never read
    juce::OwnedArray<ViewToolbar> toolbars;
    const juce::XmlElement* document = nullptr;
    juce::String setName;
    bool vertical = false, wrap = true, toolbarsRead = false;
    int depth = 24, rows = 1;
};

// The customise panel: the palette of every item the toolbar can hold (dragged onto the toolbar
// to add one; a toolbar item dropped here is taken off), the display style, the restore button,
// the depth slider and the orientation button.
class ViewToolbarCustomisePanel : public juce::Component,
                                  public juce::DragAndDropContainer,
                                  public juce::DragAndDropTarget
{
public:
    explicit ViewToolbarCustomisePanel (ViewToolbar& toolbar);
    ~ViewToolbarCustomisePanel() override;
    void resized() override;

    juce::Slider& getDepthSlider() noexcept        { return depthSlider; }
    juce::TextButton& getOrientationButton() noexcept { return orientationButton; }
    juce::TextButton& getRestoreButton() noexcept  { return restoreButton; }
    juce::ComboBox& getStyleBox() noexcept         { return styleBox; }

    // One palette entry: an item of the toolbar's factory that takes no clicks of its own.
    class Entry : public juce::Component
    {
    public:
        Entry (GridBarItem* item, int itemId);
        int getItemId() const noexcept           { return itemId; }
        GridBarItem& getItem() const noexcept    { return *item; }
        void resized() override;
        void paintOverChildren (juce::Graphics& g) override;
        void mouseDrag (const juce::MouseEvent& e) override;

    private:
        std::unique_ptr<GridBarItem> item;
        const int itemId;
    };

    int getNumEntries() const noexcept         { return entries.size(); }
    Entry* getEntry (int index) const          { return entries[index]; }

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void layOutPalette();

    ViewToolbar& toolbar;
    juce::Label instructions, depthLabel;
    juce::Slider depthSlider;
    OrvoTextButton orientationButton { "vertical/horizontal" };
    OrvoTextButton restoreButton { "Restore to default set of items" };
    juce::ComboBox styleBox;
    // The toolbars stand on the view's dark background, and their pictures are drawn for it.
    struct PaletteArea : public juce::Component
    {
        void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (0xff15171b)); }
    };

    juce::Viewport paletteView;
    PaletteArea paletteContent;
    juce::OwnedArray<Entry> entries;
};
