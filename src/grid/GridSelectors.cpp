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
    return details.description == "_SelectorItem_";
}
