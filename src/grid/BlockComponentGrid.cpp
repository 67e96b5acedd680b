#include "grid/BlockComponentGrid.h"
#include "widgets/Wyn_MagnifierContainer.h"
#include "grid/BlockComponent.h"
#include "grid/CableComponent.h"
#include "grid/GridUnitSkin.h"
#include "grid/JackComponent.h"
#include "uiframe/iEditorRoot.h"
#include "config/SkinManager.h"
#include "document/GridFilterGraph.h"

namespace
{
    constexpr const char* panelName = "GridEditor";
}

BlockComponentGrid::BlockComponentGrid (int rowsToUse, int columnsToUse, GridFilterGraph* model,
                                        SkinManager* skins, KestrixFilter* filterToUse)
    : graph (model), rows (rowsToUse), columns (juce::jmax (1, columnsToUse)), skinManager (skins), filter (filterToUse)
{
    setName ("BlockComponentGrid");
    readBlockSpacing();
    if (graph != nullptr)
        graph->addChangeListener (this);
}

BlockComponentGrid::~BlockComponentGrid()
{
    // The window and the editor outlive the grid: they must not call it afterwards.
    stopListeningToEditorMouse();
    releaseKeySource();
    if (auto* panel = registeredPanel.getComponent())
        panel->removeKeyListener (this);
    if (graph != nullptr)
        graph->removeChangeListener (this);
    stopTimer (cableRefreshTimer);
    stopTimer (pasteStoreTimer);
    animator.cancelAllAnimations (false);
    draggedCable = nullptr;
    cables.clear();
    cells.clear();
}

//==============================================================================
juce::Component* BlockComponentGrid::findEnclosingGridComponent() const
{
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (parent->getName() == panelName)
            return parent;
    return nullptr;
}

void BlockComponentGrid::registerWithPanel()
{
    auto* panel = findEnclosingGridComponent();
    if (panel == nullptr || panel == registeredPanel.getComponent())
        return;
    if (auto* previous = registeredPanel.getComponent())
        previous->removeKeyListener (this);
    panel->addKeyListener (this);
    registeredPanel = panel;
}

std::optional<GridUnitSkin> BlockComponentGrid::findSkin (const juce::Component& component)
{
    auto* grid = dynamic_cast<const BlockComponentGrid*> (&component);
    if (grid == nullptr)
        grid = component.findParentComponentOfClass<BlockComponentGrid>();
    if (grid == nullptr || grid->skinManager == nullptr)
        return std::nullopt;
    GridUnitSkin skin (*grid->skinManager);
    if (! skin.isLoaded())
        return std::nullopt;
    return skin;
}

void BlockComponentGrid::readBlockSpacing()
{
    registerWithPanel();
    const auto skin = findSkin (*this);
    if (! skin)
        return;
    const auto geometry = skin->readBlockGeometry();
    setBlockGeometry (geometry.blockWidth, geometry.blockHeight, geometry.blockSpacingX, geometry.blockSpacingY,
                      geometry.blockOffsetX, geometry.blockOffsetY);
}

void BlockComponentGrid::setBlockGeometry (int width, int height, int spacingX, int spacingY, int offsetX, int offsetY)
{
    blockWidth = width;
    blockHeight = height;
    blockSpacingX = spacingX;
    blockSpacingY = spacingY;
    blockOffsetX = offsetX;
    blockOffsetY = offsetY;
}

void BlockComponentGrid::applySkin()
{
    readBlockSpacing();
    resized();
    repaint();
}

void BlockComponentGrid::resized()
{
    refreshBlocks (true);
}

//==============================================================================
void BlockComponentGrid::deleteAllCells()
{
    animator.cancelAllAnimations (false);
    draggedCable = nullptr;
    cableDragActive = false;
    cables.clear();
    cells.clear();
}

void BlockComponentGrid::rebuildBlocks()
{
    deleteAllCells();
    if (graph == nullptr)
        return;

    for (int i = 0; i < graph->getNumBlocks(); ++i)
    {
        GridBlockRecord record;
        if (! graph->getBlock (i, record))
            continue;
        auto* cell = cells.add (new BlockComponent (graph, record.typeId, record.blockid, record.name));
        addAndMakeVisible (cell);
        cell->setClickingTogglesState (true);
        cell->setRadioGroupId (radioGroupId);
    }

    for (int j = 0; j < graph->getNumConnections(); ++j)
    {
        if (const auto* connection = graph->getConnection (j))
        {
            auto* cable = makeCable();
            cable->setSource (connection->srcBlock, connection->srcChannel);
            cable->setDestination (connection->dstBlock, connection->dstChannel);
        }
    }

    refreshBlocks (true);
}

CableComponent* BlockComponentGrid::makeCable()
{
    auto* cable = cables.add (new CableComponent (graph));
    addAndMakeVisible (cable);
    cable->toFront (false);
    return cable;
}

void BlockComponentGrid::deleteCable (CableComponent* cable)
{
    if (cable == draggedCable)
        draggedCable = nullptr;
    cables.removeObject (cable, true);
}

void BlockComponentGrid::refreshBlocks (bool animate)
{
    if (graph == nullptr)
        return;

    int x = blockOffsetX, y = blockOffsetY;
    for (int i = 0; i < graph->getNumBlocks(); ++i)
    {
        // A record without a cell, or a cell without a record, takes no place.
        GridBlockRecord record;
        auto* cell = cells[i];
        if (cell == nullptr || ! graph->getBlock (i, record))
            continue;

        cell->updateFromRecord (record, true);
        cell->setVisible (true);
        // Found by where it stands (windowed checks name it so).
        cell->setComponentID ("block-" + juce::String (i / columns) + "-" + juce::String (i % columns));

        const int e = cell->getMargin();
        const juce::Rectangle<int> target (x - e / 2, y, blockWidth + e, blockHeight + e);

        // The cells of a row or column that a selector drags follow the mouse instead.
        const bool inDraggedColumn = columnDragging && i % columns == draggedColumn % columns;
        const bool inDraggedRow = rowDragging && i >= columns * draggedRow && i < columns * draggedRow + columns;
        if (! inDraggedColumn && ! inDraggedRow)
        {
            if (animate)
            {
                animator.animateComponent (cell, target, 1.0f, animationMs, false, animationStartSpeed, animationEndSpeed);
                startTimer (cableRefreshTimer, animationMs);
            }
            else
            {
                animator.cancelAnimation (cell, false);
                cell->setBounds (target);
            }
        }

        x += blockWidth + blockSpacingX;
        if ((i + 1) % columns == 0)
        {
            y += blockHeight + blockSpacingY;
            x = blockOffsetX;
        }
        cell->layOut();
    }

    for (int j = 0; j < graph->getNumConnections(); ++j)
    {
        const auto* connection = graph->getConnection (j);
        if (connection == nullptr || findCable (*connection) != nullptr)
            continue;
        auto* cable = makeCable();
        cable->setSource (connection->srcBlock, connection->srcChannel);
        cable->setDestination (connection->dstBlock, connection->dstChannel);
    }

    refreshCables();
}

void BlockComponentGrid::refreshCables()
{
    for (int i = cables.size(); --i >= 0;)
    {
        auto* cable = cables.getUnchecked (i);
        if (cable == draggedCable)
            continue;
        if (graph != nullptr && graph->isConnected (cable->getSourceBlock(), cable->getDestinationBlock(),
                                                    cable->getSourceChannel(), cable->getDestinationChannel()))
            cable->updatePath();
        else
            cables.remove (i, true);
    }
}

void BlockComponentGrid::timerCallback (int timerID)
{
    if (timerID == cableRefreshTimer)
    {
        refreshCables();
        stopTimer (cableRefreshTimer);
    }
    else if (timerID == pasteStoreTimer)
    {
        stopTimer (pasteStoreTimer);
        storeEditBufferNow();
    }
}

void BlockComponentGrid::dragRow (int row, int y)         { dragLine (true, row, y); }
void BlockComponentGrid::dragColumn (int column, int x)   { dragLine (false, column, x); }

void BlockComponentGrid::dragLine (bool isRow, int line, int position)
{
    if (graph == nullptr || line < 0 || line >= (isRow ? rows : columns))
        return;

    auto cellOf = [&] (int k) { return isRow ? cells[line * columns + k] : cells[k * columns + line]; };
    bool& dragging = isRow ? rowDragging : columnDragging;
    int& grabOffset = isRow ? rowGrabOffset : columnGrabOffset;
    if (! dragging)
    {
        // A flag, not the offset's sign: the bar's origin may lie past the line's start.
        graph->holdNotifications();
        auto* first = cellOf (0);
        grabOffset = position - (first == nullptr ? 0 : isRow ? first->getY() : first->getX());
        dragging = true;
    }
    (isRow ? draggedRow : draggedColumn) = dragTarget = line;

    for (int k = 0; k < (isRow ? columns : rows); ++k)
        if (auto* cell = cellOf (k))
        {
            animator.cancelAnimation (cell, false);
            if (isRow)
                cell->setTopLeftPosition (cell->getX(), position - grabOffset);
            else
                cell->setTopLeftPosition (position - grabOffset, cell->getY());
        }
    refreshCables();
}

void BlockComponentGrid::swapRowCells (int row, bool upwards)
{
    const int other = upwards ? row - 1 : row + 1;
    if (graph == nullptr || row < 0 || row >= rows || other < 0 || other >= rows)
        return;
    for (int c = 0; c < columns; ++c)
        cells.swap (other * columns + c, row * columns + c);
    graph->swapRows (row, upwards);
    refreshBlocks (true);
}

void BlockComponentGrid::swapColumnCells (int column, bool leftwards)
{
    const int other = leftwards ? column - 1 : column + 1;
    if (graph == nullptr || column < 0 || column >= columns || other < 0 || other >= columns)
        return;
    for (int r = 0; r < rows; ++r)
        cells.swap (other + r * columns, column + r * columns);
    graph->swapColumns (column, leftwards);
    refreshBlocks (true);
}

void BlockComponentGrid::endRowColumnDrag()
{
    draggedRow = draggedColumn = dragTarget = -1;
    rowGrabOffset = columnGrabOffset = -1;
    rowDragging = columnDragging = false;
    if (graph != nullptr)
    {
        graph->clearFlagAndMarkChanged();
        graph->pushUndoState();
    }
}

//==============================================================================
BlockComponent* BlockComponentGrid::getSelectedBlockComponent() const
{
    for (auto* child : getChildren())
        if (auto* cell = dynamic_cast<BlockComponent*> (child))
            if (cell->getToggleState())
                return cell;
    return nullptr;
}

BlockComponent* BlockComponentGrid::findBlockComponent (int blockId) const
{
    for (int i = cells.size(); --i >= 0;)
        if (cells.getUnchecked (i)->getBlockId() == blockId)
            return cells.getUnchecked (i);
    return nullptr;
}

BlockComponent* BlockComponentGrid::getBlockComponentAt (int listIndex) const
{
    return cells[listIndex];
}

BlockComponent* BlockComponentGrid::findBlockAt (int x, int y) const
{
    for (int i = cells.size(); --i >= 0;)
        if (cells.getUnchecked (i)->getBounds().contains (x, y))
            return cells.getUnchecked (i);
    return nullptr;
}

JackComponent* BlockComponentGrid::findJackAt (int x, int y) const
{
    for (int i = cells.size(); --i >= 0;)
    {
        auto* cell = cells.getUnchecked (i);
        for (bool inputSide : { true, false })
            if (auto* jack = cell->getJack (inputSide, 0))
                if (jack->getBounds().translated (cell->getX(), cell->getY()).contains (x, y))
                    return jack;
    }
    return nullptr;
}

CableComponent* BlockComponentGrid::findCable (const GridConnectionRecord& connection) const
{
    for (int i = cables.size(); --i >= 0;)
    {
        auto* cable = cables.getUnchecked (i);
        if (connection.isSameCable (cable->getSourceBlock(), cable->getDestinationBlock(),
                                    cable->getSourceChannel(), cable->getDestinationChannel()))
            return cable;
    }
    return nullptr;
}

//==============================================================================
void BlockComponentGrid::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != graph || graph == nullptr)
        return;

    const int id = graph->getSelectedBlockId();
    const bool pseudoBlock = id == GridFilterGraph::inputSelection || id == GridFilterGraph::outputSelection
                          || id == GridFilterGraph::controllersSelection;
    auto* selected = getSelectedBlockComponent();
    if (selected != nullptr && pseudoBlock)
        selected->setToggleState (false, juce::dontSendNotification);
    else if (id > 0)
        if (auto* cell = findBlockComponent (id))
            cell->setToggleState (true, juce::dontSendNotification);

    registerWithPanel();
    refreshBlocks (true);
}

//==============================================================================
void BlockComponentGrid::performAction (int action, int targetBlockId)
{
    if (graph == nullptr)
        return;

    // A block dropped on a tool, or a tool dropped on a block, names its cell; it stays
    // unselected. Keys and tool clicks act on the selected cell.
    const bool targeted = targetBlockId > 0;
    auto* selected = targeted ? findBlockComponent (targetBlockId) : getSelectedBlockComponent();
    const int id = graph->getSelectedBlockId();
    const bool pseudoBlock = ! targeted && (id == GridFilterGraph::inputSelection || id == GridFilterGraph::outputSelection
                                            || id == GridFilterGraph::controllersSelection);
    if (selected == nullptr && ! pseudoBlock)
        return;

    const int blockId = selected != nullptr ? selected->getBlockId() : id;
    if (selected != nullptr && ! targeted)
        graph->selectBlock (blockId, true);

    switch (action)
    {
        case 1:
            if (onToggleControllers)
                onToggleControllers();
            break;
        case 2:
            if (selected != nullptr)
                beginCableDrag (blockId, 0, 0);
            else if (id == GridFilterGraph::inputSelection || id == GridFilterGraph::outputSelection)
                beginCableDrag (id, 0, getHeight() / 2);
            break;
        case 3:
            if (selected != nullptr)
            {
                graph->toggleBlockBypass (blockId);
                graph->pushUndoState();
            }
            break;
        case 4:
            // With no shunt free the cell stays what it was, bypass included.
            if (selected != nullptr && graph->makeShunt (blockId, true))
            {
                graph->setBlockBypass (blockId, false, true);
                graph->pushUndoState();
            }
            break;
        case 5:
            if (selected != nullptr)
            {
                graph->makeEmpty (blockId, true);
                graph->setBlockBypass (blockId, false, true);
                graph->pushUndoState();
            }
            break;
        case 6:
            graph->undo();
            break;
        case 7:
            graph->redo();
            break;
        case 8:
            if (onInitializeBlock)
                onInitializeBlock (blockId);
            break;
        default:
            break;
    }

    refreshBlocks (false);
}

int BlockComponentGrid::selectedListIndex() const
{
    if (auto* selected = getSelectedBlockComponent())
        return juce::jmax (0, graph->indexOfBlockId (selected->getBlockId()));
    return 0;
}

bool BlockComponentGrid::keyPressed (const juce::KeyPress& key)
{
    if (graph == nullptr)
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey)
    {
        performAction (5);
        refreshBlocks (true);
        return true;
    }

    const bool left = code == juce::KeyPress::leftKey, right = code == juce::KeyPress::rightKey;
    const bool up = code == juce::KeyPress::upKey, down = code == juce::KeyPress::downKey;
    if (left || right || up || down)
    {
        const int current = selectedListIndex();
        int next = current + (left ? -1 : right ? 1 : up ? -columns : columns);
        // The edges keep the selection.
        if (next < 0 || next >= rows * columns || (left && current % columns == 0)
            || (right && current % columns == columns - 1))
            next = current;
        graph->selectBlock (graph->getBlockIdAt (next), true);
        refreshBlocks (true);
        return true;
    }

    if (key.getModifiers().isCtrlDown())
    {
        // Copy, cut and paste leave the key to others as well.
        if (handleClipboardKey (key))
            return false;

        int action = 0;
        switch (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code))
        {
            case 'B': action = 3; break;
            case 'L': action = 2; break;
            case 'U': action = 4; break;
            case 'Y': action = 7; break;
            case 'Z': action = 6; break;
            case 'I': action = 8; break;
            default: break;
        }
        if (action != 0)
        {
            performAction (action);
            refreshBlocks (true);
            return true;
        }
    }
    return false;
}

bool BlockComponentGrid::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    if (origin == nullptr || (origin != findEnclosingGridComponent() && origin != keySource.getComponent()))
        return false;
    return keyPressed (key);
}

//==============================================================================
void BlockComponentGrid::mouseMove (const juce::MouseEvent& e)
{
    if (cableDragActive && draggedCable != nullptr)
        updateCableDrag (e);
}

void BlockComponentGrid::mouseDown (const juce::MouseEvent& e)
{
    // The press that starts a cable from a jack reaches the grid too, as the editor's mouse
    // listener: only a drag that waits for the next press ends here.
    if (cableDragActive)
        endCableDrag (e);

    if (e.eventComponent == this)
    {
        for (auto* cell : cells)
            cell->setToggleState (false, juce::dontSendNotification);
        if (graph != nullptr)
            graph->selectBlock (GridFilterGraph::noSelection, true);
    }

    takeKeyboardAfterPress (e);
}

void BlockComponentGrid::takeKeyboardAfterPress (const juce::MouseEvent& e)
{
    auto* panel = findEnclosingGridComponent();
    auto* pressed = e.eventComponent;
    const bool insidePanel = panel != nullptr && pressed != nullptr && (pressed == panel || panel->isParentOf (pressed));

    if (keySource == nullptr && insidePanel)
    {
        // The window that receives the (magnified) editor's keyboard input.
        auto* host = Wyn_MagnifierContainer::findHostWindow (*this);
        if (host != nullptr)
        {
            listenToEditorMouse();
            keySource = host;
            host->addKeyListener (this);
            return;
        }
    }
    if (insidePanel)
        return;

    // A press elsewhere in the editor gives the keyboard back.
    releaseKeySource();
    stopListeningToEditorMouse();
}

void BlockComponentGrid::releaseKeySource()
{
    if (auto* source = keySource.getComponent())
        source->removeKeyListener (this);
    keySource = nullptr;
}

void BlockComponentGrid::listenToEditorMouse()
{
    if (mouseSource != nullptr)
        return;
    juce::Component* editor = iEditorRoot::componentHolding (*this);
    if (editor == nullptr)
        editor = findEnclosingGridComponent();
    if (editor == nullptr)
        return;
    mouseSource = editor;
    editor->addMouseListener (this, true);
}

void BlockComponentGrid::stopListeningToEditorMouse()
{
    if (auto* source = mouseSource.getComponent())
        source->removeMouseListener (this);
    mouseSource = nullptr;
}
