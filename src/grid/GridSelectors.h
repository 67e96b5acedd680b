#pragma once

#include "grid/GridItemBar.h"
#include "grid/SelectorFactories.h"

class BlockComponentGrid;

/*  A selector bar beside the block grid: the vertical one holds one item per row, the
    horizontal one one per column. The items start at the grid's first-cell offset and leave the
    cell gap minus 3 between them, so each lines up with its row or column. The bar has no items
    until the skin reader refills it. Every item stays in the bar's editable mode.            */
class GridSelectors : public GridItemBar,
                      public juce::DragAndDropTarget,
                      public juce::Button::Listener
{
public:
    GridSelectors (bool isVertical, int itemCount, BlockComponentGrid& blockGrid);
    ~GridSelectors() override;

    void setBackground (const juce::Image& image);
    void setBackgroundOffset (int x, int y);
    // The default set of the factory that matches the bar's orientation, laid out animated.
    void refillItems();

    int getItemCount() const noexcept             { return itemCount; }
    BlockComponentGrid& getBlockGrid() const noexcept   { return blockGrid; }
    const juce::Image& getBackground() const noexcept   { return background; }

    void paint (juce::Graphics&) override;

    // The framework's rule for a tool bar (its own item drags while editing): the selector
    // drags never reach the bar through the framework; their overlay calls itemDragMove.
    bool isInterestedInDragSource (const SourceDetails&) override;
    // One step of a selector drag: the row or column follows the mouse and moves at most one
    // place per call; then the item moves in the bar.
    void itemDragMove (const SourceDetails&) override;
    void endItemDrag (const juce::MouseEvent&);
    int getDragIndex() const noexcept   { return dragIndex; }
    // An item dragged out of the bar stays in it.
    void itemDragExit (const SourceDetails&) override   {}
    void itemDropped (const SourceDetails&) override    {}

    void buttonClicked (juce::Button*) override         {}

private:
    const int itemCount;
    BlockComponentGrid& blockGrid;
    juce::Image background;
    int backgroundX = 0, backgroundY = 0;
    int dragIndex = -1, lastDragIndex = -1;
    SelectorColumnFactory columnFactory;
    SelectorRowFactory rowFactory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSelectors)
};
