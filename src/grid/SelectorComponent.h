#pragma once

#include "app/iSkinableComponent.h"
#include "grid/GridBarItem.h"
#include "grid/GridUnitSkin.h"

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

private:
    const bool vertical;
    bool skinRead = false;
    GridSelectorLook look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectorComponent)
};
