#include "grid/GridItemBar.h"

GridItemBar::GridItemBar() = default;

GridItemBar::~GridItemBar()
{
    animator.cancelAllAnimations (false);
    items.clear();
}

void GridItemBar::setVertical (bool shouldBeVertical)
{
    vertical = shouldBeVertical;
    updateAllItemPositions (false);
}

void GridItemBar::setItemGap (int pixels)
{
    itemGap = pixels;
    updateAllItemPositions (false);
}

void GridItemBar::setLeadingOffset (int pixels)
{
    leadingOffset = pixels;
    updateAllItemPositions (false);
}

void GridItemBar::setEditingActive (bool active)
{
    editingActive = active;
    for (auto* item : items)
        item->setEditingMode (active ? GridBarItem::editableOnToolbar : GridBarItem::normalMode);
}

void GridItemBar::clear()
{
    animator.cancelAllAnimations (false);
    items.clear();
}

void GridItemBar::fillWithDefaultItems (GridBarItemFactory& factory, bool animate)
{
    juce::Array<int> ids;
    factory.getDefaultItemSet (ids);

    clear();
    for (auto id : ids)
        if (auto* item = factory.createItem (id))
        {
            items.add (item);
            addAndMakeVisible (item);
            if (editingActive)
                item->setEditingMode (GridBarItem::editableOnToolbar);
            itemAdded (*item);
        }

    updateAllItemPositions (animate);
}

int GridItemBar::getItemId (int index) const
{
    auto* item = items[index];
    return item != nullptr ? item->getItemId() : 0;
}

void GridItemBar::updateAllItemPositions (bool animate)
{
    const int thickness = getThickness();
    const int length = getLength();
    int pos = leadingOffset;

    for (auto* item : items)
    {
        int preferred = 0, minimum = 0, maximum = 0;
        if (! item->getToolbarItemSizes (thickness, vertical, preferred, minimum, maximum))
        {
            item->setVisible (false);
            continue;
        }

        const int itemLength = juce::jlimit (minimum, juce::jmax (minimum, maximum), preferred);
        const auto bounds = vertical ? juce::Rectangle<int> (0, pos, thickness, itemLength)
                                     : juce::Rectangle<int> (pos, 0, itemLength, thickness);
        const int next = pos + itemLength + itemGap;

        if (animate && animationMs > 0)
            animator.animateComponent (item, bounds, 1.0f, animationMs, false, 3.0, 0.0);
        else
        {
            // An animation still running (items filled in before the bar had its size) would
            // carry the item on to its old target.
            animator.cancelAnimation (item, false);
            item->setBounds (bounds);
        }

        item->setVisible (next <= length + visibilitySlack && ! item->isBeingDragged());
        pos = next;
    }
}

void GridItemBar::resized()
{
    updateAllItemPositions (false);
}
