#pragma once

#include "uiframe/iSkinableComponent.h"
#include "grid/GridUnitSkin.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

class GridFilterGraph;
class SkinManager;
class KestrixFilter;
class BlockComponent;
class CableComponent;
class JackComponent;
struct GridConnectionRecord;

/*  The 4 x 12 cells of the signal-chain model, one BlockComponent per model record in list
    order, and its cables, one CableComponent per model connection plus the one being drawn.
    It keeps the toggled cell in step with the model's selection, turns keys and the grid
    actions (1 controllers, 2 cable, 3 bypass, 4 shunt, 5 delete, 6 undo, 7 redo, 8 initialise)
    into model edits, and draws new cables from jacks, cells and the grid's edges.

    The grid panel is its nearest parent named "GridEditor"; the panel fills the two seams
    below. While the user works inside the panel, the grid listens to the keys of the window
    that hosts the editor, and to the mouse of the whole editor while a cable is drawn.        */
class BlockComponentGrid : public juce::Component,
                           public juce::DragAndDropContainer,
                           public juce::ChangeListener,
                           public juce::MultiTimer,
                           public iSkinableComponent,
                           public juce::KeyListener
{
public:
    BlockComponentGrid (int rows, int columns, GridFilterGraph* model, SkinManager* skins, KestrixFilter* filter);
    ~BlockComponentGrid() override;

    // Filled by the grid panel: action 8 initialises a block (its blockid, or -1, 1000, -2);
    // action 1 toggles the controllers page.
    std::function<void (int blockId)> onInitializeBlock;
    std::function<void()> onToggleControllers;
    // Where cells send their delayed selection messages (may stay null).
    void setSelectionBroadcaster (juce::ActionBroadcaster* broadcaster) noexcept   { selectionBroadcaster = broadcaster; }
    juce::ActionBroadcaster* getSelectionBroadcaster() const noexcept             { return selectionBroadcaster; }

    //==============================================================================
    void rebuildBlocks();
    void refreshBlocks (bool animate);
    void refreshCables();
    void deleteAllCells();
    void readBlockSpacing();
    void applySkin() override;

    // Acts on the selected cell (or pseudo-block); a positive targetBlockId names the cell
    // instead, which then stays unselected (drops of blocks on tools and of tools on blocks).
    void performAction (int action, int targetBlockId = -1);

    //==============================================================================
    BlockComponent* getSelectedBlockComponent() const;
    BlockComponent* findBlockComponent (int blockId) const;
    BlockComponent* getBlockComponentAt (int listIndex) const;
    BlockComponent* findBlockAt (int x, int y) const;
    JackComponent* findJackAt (int x, int y) const;
    CableComponent* findCable (const GridConnectionRecord& connection) const;
    int getNumCells() const noexcept    { return cells.size(); }
    int getNumCables() const noexcept   { return cables.size(); }
    CableComponent* getCable (int index) const noexcept   { return cables[index]; }
    juce::Component* findEnclosingGridComponent() const;

    int getCopiedEffectId() const noexcept          { return copiedEffectId; }
    void setCopiedEffectId (int effectId) noexcept  { copiedEffectId = effectId; }

    int getBlockWidth() const noexcept      { return blockWidth; }
    int getBlockHeight() const noexcept     { return blockHeight; }
    int getBlockOffsetX() const noexcept    { return blockOffsetX; }
    int getBlockOffsetY() const noexcept    { return blockOffsetY; }
    int getBlockSpacingX() const noexcept   { return blockSpacingX; }
    int getBlockSpacingY() const noexcept   { return blockSpacingY; }
    void setBlockGeometry (int width, int height, int spacingX, int spacingY, int offsetX, int offsetY);
    int getNumRows() const noexcept         { return rows; }
    int getNumColumns() const noexcept      { return columns; }
    int getAnimationDuration() const noexcept   { return animationMs; }

    SkinManager* getSkinManager() const noexcept   { return skinManager; }
    // The loaded grid skin of the grid that holds this component (the grid itself included);
    // none while the component sits in no grid or the grid has no loaded skin.
    static std::optional<GridUnitSkin> findSkin (const juce::Component& component);
    KestrixFilter* getFilter() const noexcept      { return filter; }
    GridFilterGraph* getGraph() const noexcept     { return graph; }

    //==============================================================================
    // Cable drawing. beginCableDrag (cable action, cable tool, pseudo-block buttons) keeps the
    // drag running until the next press; beginCableDragWithEnds (a jack, a grabbed cable) until
    // the release of the press that started it.
    void beginCableDrag (int knownEnd, int x, int y);
    void beginCableDragFromEvent (int knownEnd, const juce::MouseEvent& e);
    void beginCableDragWithEnds (int srcBlock, int srcChannel, int dstBlock, int dstChannel, const juce::MouseEvent& e);
    void updateCableDrag (const juce::MouseEvent& e);
    void endCableDrag (const juce::MouseEvent& e);
    bool isDrawingCable() const noexcept              { return cableDragActive; }
    CableComponent* getDraggedCable() const noexcept  { return draggedCable; }

    //==============================================================================
    // Selector drags: the cells of the dragged row or column follow the mouse, not the layout.
    void setDraggedRow (int row, int grabOffset) noexcept          { draggedRow = row; rowGrabOffset = grabOffset; rowDragging = row >= 0; }
    void setDraggedColumn (int column, int grabOffset) noexcept    { draggedColumn = column; columnGrabOffset = grabOffset; columnDragging = column >= 0; }
    /*  The cells of row r (column c) to the mouse's y (x), given in the dragging bar's
        coordinates: the first call of a drag holds the model's change messages and takes the
        grab offset, so that the cells keep where they were grabbed.                           */
    void dragRow (int row, int y);
    void dragColumn (int column, int x);
    // Row a trades places with its upper (a - 1) or lower (a + 1) neighbour, in the cells and
    // in the model; column a with its left or right one. Then an animated refresh.
    void swapRowCells (int row, bool upwards);
    void swapColumnCells (int column, bool leftwards);
    // The release: the model's held messages end in one change message and one undo state.
    void endRowColumnDrag();
    bool isDraggingRow() const noexcept      { return rowDragging; }
    bool isDraggingColumn() const noexcept   { return columnDragging; }

    //==============================================================================
    // Effect settings between cells (BlockComponentGridClipboard.cpp). Ctrl+C, Ctrl+X and
    // Ctrl+V on the selected cell; true when the key was one of them (handled or not).
    bool handleClipboardKey (const juce::KeyPress& key);
    // The edit buffer goes to the processor a while after a paste (timer 2), once for a burst.
    void storeAfterPaste();
    // A dropped cell: the two cells change places in the list, then in the model.
    void swapBlocks (int a, int b);
    void moveBlock (int a, int b);
    static constexpr int pasteStoreTimer = 2;
    static constexpr int pasteStoreMs = 500;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerID) override;

    // The window whose keys the grid listens to, null while it holds none.
    juce::Component* getKeySource() const noexcept   { return keySource.getComponent(); }

    enum TimerId { cableRefreshTimer = 1 };
    static constexpr int radioGroupId = 123;
    static constexpr int animationMs = 200;
    static constexpr float animationStartSpeed = 4.0f, animationEndSpeed = 0.0f;

private:
    void storeEditBufferNow();
    void dragLine (bool isRow, int line, int position);
    void takeKeyboardAfterPress (const juce::MouseEvent& e);
    void releaseKeySource();
    void listenToEditorMouse();
    void stopListeningToEditorMouse();
    void registerWithPanel();
    void deleteCable (CableComponent* cable);
    CableComponent* makeCable();
    BlockComponent* cellInColumnAt (int column, float y) const;
    int selectedListIndex() const;

    GridFilterGraph* graph;
    int rows, columns;
    int blockSpacingX = 0, blockSpacingY = 0;
    int blockOffsetX = 0, blockOffsetY = 0;
    int copiedEffectId = -1;
    int blockWidth = 0, blockHeight = 0;
    int draggedColumn = -1, draggedRow = -1, dragTarget = -1;
    int rowGrabOffset = -1, columnGrabOffset = -1;
    bool rowDragging = false, columnDragging = false;
    CableComponent* draggedCable = nullptr;
    SkinManager* skinManager;
    KestrixFilter* filter;
    juce::Component::SafePointer<juce::Component> mouseSource, keySource, registeredPanel;
    juce::OwnedArray<BlockComponent> cells;
    juce::OwnedArray<CableComponent> cables;
    juce::ComponentAnimator animator;
    bool cableDragActive = false;
    juce::ActionBroadcaster* selectionBroadcaster = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockComponentGrid)
};
