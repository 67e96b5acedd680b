#include "grid/GridToolbar.h"
#include "grid/BlockComponentGrid.h"

GridToolbar::GridToolbar (bool isVertical, GridFilterGraph& m, BlockComponentGrid& grid)
    : blockGrid (grid), model (m)
{
    setName ("GridToolbar");
    setEditingActive (false);
    // No gap until the skin gives "toolButtonSpacingY".
    setItemGap (-1);
    setVertical (isVertical);
}

GridToolbar::~GridToolbar() = default;

void GridToolbar::addDefaultTools()
{
    fillWithDefaultItems (factory, false);
}

void GridToolbar::applyTool (int toolId)
{
    blockGrid.performAction (toolId, spare);
}

void GridToolbar::setControllersActive (bool active)
{
    if (controllersActive != active)
    {
        controllersActive = active;
        repaint();
    }
}

bool GridToolbar::isInterestedInDragSource (const SourceDetails& details)
{
    // The framework's own rule for a tool bar: only its own item drags, and only while editing.
    return isEditingActive() && details.description == "_toolbarItem_";
}
