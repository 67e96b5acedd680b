#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  One item of a grid bar (a tool or a row/column selector): a button that knows its item id and
    the length it wants along the bar. The grid's bars are our own (GridItemBar), so the items
    are too: they keep the editing mode and the drag mark that the bar's layout reads.          */
class GridBarItem : public juce::Button
{
public:
    GridBarItem (int itemId, const juce::String& name);
    ~GridBarItem() override;

    int getItemId() const noexcept   { return itemId; }

    // Preferred, minimum and maximum length along a bar of that thickness; false hides the item.
    virtual bool getToolbarItemSizes (int barThickness, bool isBarVertical,
                                      int& preferredSize, int& minSize, int& maxSize) = 0;

    enum EditingMode { normalMode = 0, editableOnToolbar = 1, editableOnPalette = 2 };
    virtual void setEditingMode (EditingMode mode);
    EditingMode getEditingMode() const noexcept   { return editingMode; }

    // An item being dragged is left out of the layout (and hidden) until it is dropped.
    void setBeingDragged (bool isDragged) noexcept   { beingDragged = isDragged; }
    bool isBeingDragged() const noexcept             { return beingDragged; }

    // Where the item was grabbed, in its own coordinates: a drag moves it by its grabbed point.
    void setDragOffset (juce::Point<int> offset) noexcept   { dragOffset = offset; }
    juce::Point<int> getDragOffset() const noexcept         { return dragOffset; }

private:
    const int itemId;
    EditingMode editingMode = normalMode;
    bool beingDragged = false;
    juce::Point<int> dragOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBarItem)
};

/*  Makes a bar's items, as the framework's toolbar factories do. */
class GridBarItemFactory
{
public:
    virtual ~GridBarItemFactory() = default;
    virtual void getAllToolbarItemIds (juce::Array<int>& ids) = 0;
    virtual void getDefaultItemSet (juce::Array<int>& ids) = 0;
    virtual GridBarItem* createItem (int itemId) = 0;
};
