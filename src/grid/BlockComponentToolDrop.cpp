#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridComponent.h"
#include "grid/GridToolComponent.h"
#include "grid/GridToolbarItemFactory.h"

/*  A grid tool dropped on a cell. Only the tools that act on one block reach here (controllers,
    undo and redo never start a drag); each does what its click does to a selected cell.       */

bool BlockComponent::isToolDrag (const SourceDetails& details)
{
    return details.description == GridToolComponent::dragDescription;
}

void BlockComponent::applyDroppedTool (const SourceDetails& details)
{
    auto* tool = dynamic_cast<GridToolComponent*> (details.sourceComponent.get());
    auto* grid = getGrid();
    if (! isToolDrag (details) || tool == nullptr || grid == nullptr || findParentComponentOfClass<GridComponent>() == nullptr)
        return;

    const int toolId = tool->getToolId();
    if (toolId == GridToolbarItemFactory::cable)
    {
        const auto at = grid->getLocalPoint (this, details.localPosition);
        grid->beginCableDrag (blockId, at.x, at.y);
    }
    else if (GridToolComponent::canBeDragged (toolId))
    {
        grid->performAction (toolId, blockId);
    }
    grid->refreshBlocks (true);
}
