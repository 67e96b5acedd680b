#pragma once

#include "app/iSkinableComponent.h"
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

    bool isInterestedInDragSource (const SourceDetails&) override   { return false; }
    void itemDropped (const SourceDetails&) override                {}

    void applySkin() override;

private:
    GridToolbar* findToolbar() const;
    GridComponent* findPanel() const;

    juce::String toolName;
    bool dragging = false, skinPending = true, enabledState = true;
    GridToolLooks looks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridToolComponent)
};
