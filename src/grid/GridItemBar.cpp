#include "grid/GridItemBar.h"
#include <limits>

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

void GridItemBar::insertItem (GridBarItem* item, int index)
{
    if (item == nullptr)
        return;
    items.insert (juce::isPositiveAndNotGreaterThan (index, items.size()) ? index : items.size(), item);
    addAndMakeVisible (item);
    if (editingActive)
        item->setEditingMode (GridBarItem::editableOnToolbar);
    itemAdded (*item);
    updateAllItemPositions (false);
}

void GridItemBar::removeItem (int index)
{
    if (auto* item = items[index])
    {
        animator.cancelAnimation (item, false);
        items.remove (index);
        updateAllItemPositions (false);
    }
}

void GridItemBar::moveItem (int fromIndex, int toIndex)
{
    if (! juce::isPositiveAndBelow (fromIndex, items.size()))
        return;
    items.move (fromIndex, juce::jlimit (0, items.size() - 1, toIndex));
    updateAllItemPositions (false);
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

void GridItemBar::moveDraggedItem (GridBarItem& item, juce::Point<int> position)
{
    const int current = items.indexOf (&item);
    if (current < 0)
        return;

    const int lead = vertical ? position.y - item.getDragOffset().y : position.x - item.getDragOffset().x;

    // The slot starts as the layout places them.
    int best = current, bestDistance = std::numeric_limits<int>::max(), pos = leadingOffset;
    const int thickness = getThickness();
    for (int i = 0; i < items.size(); ++i)
    {
        int preferred = 0, minimum = 0, maximum = 0;
        if (! items.getUnchecked (i)->getToolbarItemSizes (thickness, vertical, preferred, minimum, maximum))
            continue;
        const int distance = std::abs (lead - pos);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
        pos += juce::jlimit (minimum, juce::jmax (minimum, maximum), preferred) + itemGap;
    }

    const int target = juce::jlimit (current - 1, current + 1, best);
    if (target != current)
        items.move (current, target);
    updateAllItemPositions (true);
}
