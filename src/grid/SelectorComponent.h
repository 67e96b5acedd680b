#pragma once

#include "uiframe/iSkinableComponent.h"
#include "grid/GridBarItem.h"
#include "grid/GridUnitSkin.h"
#include "grid/SelectorItemDragAndDropOverlayComponent.h"

/*  One item of a selector bar: a handle for one row (in the vertical bar) or one column (in the
    horizontal bar), drawn from the skin's selector pictures and sized to the grid's cell pitch
    so that it lines up with its row or column.                                                */
class SelectorComponent : public GridBarItem,
                          public iSkinableComponent
{
public:
    SelectorComponent (int itemId, const juce::String& name, bool inVerticalBar);
    ~SelectorComponent() override;

    bool isRowSelector() const noexcept   { return vertical; }

    // Reads the selector pictures from the enclosing grid panel's skin; false (retried at the
    // next paint) while there is no panel.
    bool readSelectorSkin();
    bool isSkinRead() const noexcept      { return skinRead; }

    bool getToolbarItemSizes (int barThickness, bool isBarVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void applySkin() override;

    // Stores the mode and puts a new drag overlay over the item, whatever the mode (every call:
    // the skin reader's call keeps exactly one overlay on every item).
    void setEditingMode (EditingMode mode) override;
    SelectorItemDragAndDropOverlayComponent* getOverlay() const noexcept   { return overlay.get(); }

    // The release of a drag: the bar ends it (the rows or columns settle, one undo state).
    void endDrag (const juce::MouseEvent& e);

    // The picture of the item's bar in its up state (the overlay draws it under the mouse).
    const juce::Image& getUpImage() const noexcept   { return vertical ? look.rowUp : look.columnUp; }

private:
    const bool vertical;
    bool skinRead = false;
    GridSelectorLook look;
    std::unique_ptr<SelectorItemDragAndDropOverlayComponent> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorComponent)
};
