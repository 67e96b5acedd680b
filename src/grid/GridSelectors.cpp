#include "grid/GridSelectors.h"
#include "grid/BlockComponentGrid.h"

GridSelectors::GridSelectors (bool isVertical, int count, BlockComponentGrid& grid)
    : itemCount (count), blockGrid (grid)
{
    setName (isVertical ? "rowSelectors" : "columnSelectors");
    setVertical (isVertical);
    setEditingActive (true);

    // The values the block grid read from the skin while it was built.
    if (isVertical)
    {
        rowFactory.setItemCount (count);
        setItemGap (grid.getBlockSpacingY() - 3);
        setLeadingOffset (grid.getBlockOffsetY());
    }
    else
    {
        columnFactory.setItemCount (count);
        setItemGap (grid.getBlockSpacingX() - 3);
        setLeadingOffset (grid.getBlockOffsetX());
    }

    setOpaque (false);
    setAnimationDuration (grid.getAnimationDuration());
}

GridSelectors::~GridSelectors() = default;

void GridSelectors::setBackground (const juce::Image& image)
{
    background = image;
    repaint();
}

void GridSelectors::setBackgroundOffset (int x, int y)
{
    backgroundX = x;
    backgroundY = y;
    repaint();
}

void GridSelectors::refillItems()
{
    if (isVertical())
        fillWithDefaultItems (rowFactory, true);
    else
        fillWithDefaultItems (columnFactory, true);
}

void GridSelectors::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, backgroundX, backgroundY);
}

bool GridSelectors::isInterestedInDragSource (const SourceDetails& details)
{
    return isEditingActive() && details.description == "_toolbarItem_";
}

void GridSelectors::itemDragMove (const SourceDetails& details)
{
    auto* item = dynamic_cast<GridBarItem*> (details.sourceComponent.get());
    if (item == nullptr)
        return;
    int index = indexOfItem (item);
    if (index < 0)
        return;

    if (dragIndex == -1)
        dragIndex = index;
    index = juce::jlimit (dragIndex - 1, dragIndex + 1, index);
    dragIndex = index;

    const auto name = item->getName();
    const bool moved = lastDragIndex >= 0 && lastDragIndex != index;
    // The line trades places first, so that the cells now standing at the index are the
    // dragged ones when they are put under the mouse.
    if (name.matchesWildcard ("*_row_*", true))
    {
        if (moved)
            blockGrid.swapRowCells (index, lastDragIndex < index);
        blockGrid.dragRow (index, details.localPosition.y);
    }
    else if (name.matchesWildcard ("*_column_*", true))
    {
        if (moved)
            blockGrid.swapColumnCells (index, lastDragIndex < index);
        blockGrid.dragColumn (index, details.localPosition.x);
    }

    lastDragIndex = index;
    moveDraggedItem (*item, details.localPosition);
}

void GridSelectors::endItemDrag (const juce::MouseEvent&)
{
    lastDragIndex = dragIndex = -1;
    blockGrid.endRowColumnDrag();
    blockGrid.refreshBlocks (true);
}
