#pragma once

#include "grid/GridItemBar.h"
#include "grid/GridToolbarItemFactory.h"

class BlockComponentGrid;
class GridFilterGraph;

/*  The grid panel's tool bar: the eight tools in the order controllers, cable, shunt, bypass,
    init, trash, undo, redo. Tools are ordinary buttons here (editing off), so the bar takes
    part in no drag of its own; an item dragged out of it stays in it.                        */
class GridToolbar : public GridItemBar,
                    public juce::DragAndDropTarget,
                    public juce::Button::Listener
{
public:
    GridToolbar (bool isVertical, GridFilterGraph& model, BlockComponentGrid& blockGrid);
    ~GridToolbar() override;

    // The factory's default set, in its order, laid out at once.
    void addDefaultTools();

    // Forwards a tool to the block grid, with the spare integer the grid ignores.
    void applyTool (int toolId);

    void setControllersActive (bool active);
    bool isControllersActive() const noexcept   { return controllersActive; }

    BlockComponentGrid& getBlockGrid() const noexcept   { return blockGrid; }
    GridFilterGraph& getModel() const noexcept          { return model; }
    GridToolbarItemFactory& getFactory() noexcept       { return factory; }

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override   {}
    void itemDragExit (const SourceDetails&) override   {}
    void itemDropped (const SourceDetails&) override    {}

    void buttonClicked (juce::Button*) override         {}

private:
    GridToolbarItemFactory factory;
    BlockComponentGrid& blockGrid;
    GridFilterGraph& model;
    int spare = 0;
    bool controllersActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToolbar)
};
