#pragma once

#include "uiframe/iSkinableComponent.h"
#include "library/AssetDB.h"
#include "grid/GridUnitSkin.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class GridFilterGraph;
class BlockComponentGrid;
class JackComponent;
struct GridBlockRecord;

/*  The button that shows one cell of the signal-chain grid: the effect's icon and label, its
    bypassed look, the selection look (its toggle state, kept by the block grid) and one input
    and one output jack on its left and right edges. It is its skin size plus one jack in both
    directions. A press selects its block; a middle click or a double click toggles the bypass;
    a bypass driven by a modifier is followed on a timer.                                      */
class BlockComponent : public iSkinableComponent,
                       public juce::DragAndDropTarget,
                       public juce::Button,
                       public juce::MultiTimer,
                       public iDBHost
{
public:
    BlockComponent (GridFilterGraph* graph, int kind, int blockId, const juce::String& name);
    ~BlockComponent() override;

    int getBlockId() const noexcept   { return blockId; }
    void setBlockId (int id);          // the jacks follow

    // Takes type, label, bypass and bypass modifier from the record (the blockid too when full).
    void updateFromRecord (const GridBlockRecord& record, bool full);
    void setTypeName (const juce::String& name);
    void setTypeId (int kind);
    void setBypassed (bool shouldLookBypassed);

    const juce::String& getLabel() const noexcept   { return label; }
    int getTypeId() const noexcept                  { return kind; }
    bool isBypassedLook() const noexcept            { return bypassedLook; }
    // The label as drawn: every "Feedback", in any letter case, taken out. The label itself
    // stays whole, because the skin's BlockIcon is looked up by it.
    static juce::String labelForDrawing (const juce::String& label);

    void setBypassModifier (int id);
    int getBypassModifier() const noexcept   { return bypassModifier; }

    int getMargin() const noexcept   { return jackSize; }
    void layOut()                    { resized(); }

    // The centre of a jack in the grid's coordinates; false (x, y untouched) without that jack.
    bool getJackCentre (int channel, bool inputSide, float& x, float& y) const;
    JackComponent* getJack (bool inputSide, int channel) const;

    BlockComponentGrid* getGrid() const;

    void readBlockIcons();
    void applySkin() override;
    bool isSkinLoaded() const noexcept                { return skinLoaded; }
    const BlockIconLook& getLook() const noexcept     { return look; }
    void setLook (const BlockIconLook& newLook);      // what readBlockIcons fills

    void setDragHover (bool hovering);
    bool isDragHover() const noexcept       { return dragHover; }
    void setMenuEnabled (bool enabled) noexcept   { menuEnabled = enabled; }

    // Sends the selection message of this cell's effect after a delay (timer 0).
    void announceSelectionAfter (int milliseconds);

    // The context menu: built, shown and its command run; the chosen result (0: dismissed).
    int showContextMenu();
    // A menu command on the cell blockId after the menu closed (the cell itself may be gone).
    static void runMenuCommand (int result, GridFilterGraph* graph, BlockComponentGrid* grid, int blockId, int effectId,
                                const juce::String& cellType, const juce::String& copiedType, int pasteTarget);

    // Drag and drop onto the cell: other cells ("_BlockItem_"), grid tools ("_ToolItem_") and
    // assets dragged from a list view's table.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    // The cursor a drag over this cell shows (MDICursorManager kinds), 0 when the cell is not
    // lit for it.
    int cursorKindFor (const SourceDetails& details, juce::ModifierKeys modifiers) const;
    // Writes this cell's settings as an effect file into the asset manager's clipboard folder,
    // which then lists only it. False when nothing was written.
    bool copyToClipboardFolder();
    // Where the drag and drop reads the modifier keys (window managers keep Ctrl- and Alt-drags
    // for themselves; tests set them). Empty: the keyboard's.
    static void setModifierKeysSource (std::function<juce::ModifierKeys()> source);
    static juce::ModifierKeys currentDragModifiers();
    // A grid tool dragged onto the cell: the tool's action on this cell's block, as if it were
    // selected (it stays unselected), then the grid refreshes.
    static bool isToolDrag (const SourceDetails& details);
    void applyDroppedTool (const SourceDetails& details);

    // iDBHost: a dragged cell offers its settings through the asset manager's clipboard.
    AssetDB* getDB() override;
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override   { return 0; }

    void mouseMove (const juce::MouseEvent& e) override;
    // The pointer leaving one of the cell's jacks leaves the cell too: the button's own exit,
    // which drops its mouse-over look.
    void forwardMouseExit (const juce::MouseEvent& e);
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;
    void timerCallback (int timerID) override;

    enum TimerId { announceTimer = 0, modifierTimer = 1, modifierRecordTimer = 2 };
    static constexpr int jackSize = 16;
    static constexpr int modifierRecordMs = 2000;
    static constexpr float bypassThreshold = 0.5f;

private:
    int modelIndex() const;
    void followBypassModifier();
    void rereadBypassModifierRecord();

    int kind;
    int blockId;
    juce::String label;
    bool bypassedLook = false;
    int bypassModifier = -1;
    int inputJacks = 1, outputJacks = 1;
    bool dragStarted = false;
    bool menuEnabled = true;
    bool mouseClicked = false;
    GridFilterGraph* graph;
    BlockIconLook look;
    std::unique_ptr<juce::Font> font;
    juce::Colour cableColour;
    double cableThickness = 2.5;
    bool skinLoaded = false;
    juce::Array<int> selection;
    bool dragHover = false;
    juce::OwnedArray<JackComponent> jacks;
    AssetDB::Ptr clipboardDB;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockComponent)
};
