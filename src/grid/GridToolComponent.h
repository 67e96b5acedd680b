#pragma once

#include "uiframe/iSkinableComponent.h"
#include "grid/GridBarItem.h"
#include "grid/GridUnitSkin.h"

class GridToolbar;
class GridComponent;

/*  One grid tool. Every tool reads the whole "Tools" section of the skin and paints the picture
    set of its own item id: disabled while the model's state gives it nothing to act on, else
    pressed, under the mouse or normal. Its size along the bar is the "Controllers" up picture's.  */
class GridToolComponent : public GridBarItem,
                          public juce::DragAndDropTarget,
                          public iSkinableComponent
{
public:
    GridToolComponent (int toolId, const juce::String& label);
    ~GridToolComponent() override;

    int getToolId() const noexcept                { return getItemId(); }
    const juce::String& getToolName() const noexcept   { return toolName; }
    void setToolName (const juce::String& name);

    // Reads the tool pictures from the enclosing grid panel's skin; false (and retried at the
    // next paint or size query) while there is no panel.
    bool readToolSkin();
    bool isSkinPending() const noexcept           { return skinPending; }
    const GridToolLooks& getLooks() const noexcept   { return looks; }

    // Whether the model's state lets this tool act (worked out on every paint).
    bool computeEnabled() const;
    bool isToolEnabled() const noexcept           { return enabledState; }

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    bool getToolbarItemSizes (int barThickness, bool isBarVertical, int& preferredSize, int& minSize, int& maxSize) override;

    // A click applies the tool to the selected block; init and trash ask before they act on
    // every block; undo, redo and controllers act on the grid. A drag of any tool but those
    // three carries it onto a block ("_ToolItem_").
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    // The click's work, without the button's own handling (mouseUp runs both).
    void applyClick (bool popupClick);

    static bool canBeDragged (int toolId) noexcept;
    bool isDragging() const noexcept   { return dragging; }
    static constexpr const char* dragDescription = "_ToolItem_";

    // A block dropped on the tool takes the tool ("_BlockItem_" only).
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    // The help bubble shown over the tool while "showTooltips" is on (made on first show).
    juce::String getHelpText() const;
    juce::BubbleMessageComponent* getHelpBubble() const noexcept   { return helpBubble.get(); }
    static constexpr int helpBubbleMs = 500;

    void applySkin() override;

private:
    GridToolbar* findToolbar() const;
    GridComponent* findPanel() const;
    bool confirmForAllBlocks (bool popupClick) const;

    juce::String toolName;
    bool dragging = false, skinPending = true, enabledState = true;
    GridToolLooks looks;
    std::unique_ptr<juce::BubbleMessageComponent> helpBubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToolComponent)
};
