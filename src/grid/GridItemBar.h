#pragma once

#include "grid/GridBarItem.h"

/*  The grid's own tool bar: a row or column of items laid out from a leading offset with a gap
    between neighbours (the framework's toolbar has neither). Both the grid's tool bar and its
    two selector bars are built on it.

    Layout rule, every time the bar lays itself out: the first item starts at the leading offset;
    each item is as long as its size query says and as thick as the bar; the next one starts at
    the previous start plus its length plus the gap (a negative gap overlaps); an item stays
    visible while its end plus the gap lies no more than 10 pixels beyond the bar's length, and
    while it is not being dragged. Moves are animated when asked.                              */
class GridItemBar : public juce::Component,
                    public juce::DragAndDropContainer
{
public:
    GridItemBar();
    ~GridItemBar() override;

    void setVertical (bool shouldBeVertical);
    bool isVertical() const noexcept            { return vertical; }

    void setItemGap (int pixels);
    int getItemGap() const noexcept             { return itemGap; }
    void setLeadingOffset (int pixels);
    int getLeadingOffset() const noexcept       { return leadingOffset; }

    void setEditingActive (bool active);
    bool isEditingActive() const noexcept       { return editingActive; }

    void setAnimationDuration (int milliseconds) noexcept   { animationMs = milliseconds; }
    int getAnimationDuration() const noexcept               { return animationMs; }

    // Removes every item, adds the factory's default set in its order and lays them out.
    void fillWithDefaultItems (GridBarItemFactory& factory, bool animate);
    void clear();

    int getNumItems() const noexcept            { return items.size(); }
    GridBarItem* getItemComponent (int index) const noexcept   { return items[index]; }
    int getItemId (int index) const;
    int indexOfItem (const GridBarItem* item) const   { return items.indexOf (item); }

    void updateAllItemPositions (bool animate);

    // A customising user's edits: an item put in at an index (the bar owns it; an index out of
    // range appends), one taken out and deleted, one moved to another place.
    void insertItem (GridBarItem* item, int index);
    void removeItem (int index);
    void moveItem (int fromIndex, int toIndex);

    /*  An item dragged along the bar, grabbed at its drag offset, with the mouse at that point in
        the bar's coordinates: it moves at most one place toward the slot nearest its leading
        edge, and the bar lays itself out again with animation.                              */
    void moveDraggedItem (GridBarItem& item, juce::Point<int> position);

    int getLength() const noexcept     { return vertical ? getHeight() : getWidth(); }
    int getThickness() const noexcept  { return vertical ? getWidth() : getHeight(); }

    // The slack past the bar's end within which an item is still shown.
    static constexpr int visibilitySlack = 10;

    void resized() override;

protected:
    // Called for every item the bar adds (the bar owns it).
    virtual void itemAdded (GridBarItem&) {}

private:
    juce::OwnedArray<GridBarItem> items;
    juce::ComponentAnimator animator;
    bool vertical = false, editingActive = false;
    int itemGap = 0, leadingOffset = 0, animationMs = 200;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridItemBar)
};
