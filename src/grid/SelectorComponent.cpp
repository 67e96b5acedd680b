#include "grid/SelectorComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridComponent.h"
#include "grid/GridSelectors.h"

SelectorComponent::SelectorComponent (int itemId, const juce::String& name, bool inVerticalBar)
    : GridBarItem (itemId, name), vertical (inVerticalBar)
{
    setName (name);
}

SelectorComponent::~SelectorComponent()
{
    overlay.reset();
}

void SelectorComponent::setEditingMode (EditingMode mode)
{
    GridBarItem::setEditingMode (mode);
    overlay.reset();
    overlay = std::make_unique<SelectorItemDragAndDropOverlayComponent> (vertical, getName());
    addAndMakeVisible (*overlay);
    overlay->parentSizeChanged();
    resized();
}

void SelectorComponent::endDrag (const juce::MouseEvent& e)
{
    if (auto* bar = findParentComponentOfClass<GridSelectors>())
        bar->endItemDrag (e);
}

bool SelectorComponent::readSelectorSkin()
{
    auto* panel = findParentComponentOfClass<GridComponent>();
    if (panel == nullptr)
        return false;

    // Every selector item stays in the bar's editable mode, the one its drags work in, with
    // one overlay (made again only when it is missing: this runs from the first paint too).
    if (overlay == nullptr || getEditingMode() != editableOnToolbar)
        setEditingMode (editableOnToolbar);
    look = GridUnitSkin (panel->getSkin()).readSelectorLook();
    skinRead = true;
    return true;
}

bool SelectorComponent::getToolbarItemSizes (int, bool, int& preferredSize, int& minSize, int& maxSize)
{
    auto* bar = findParentComponentOfClass<GridSelectors>();
    if (bar == nullptr)
        return false;

    auto& grid = bar->getBlockGrid();
    preferredSize = minSize = maxSize = (vertical ? grid.getBlockHeight() : grid.getBlockWidth()) + 3;
    return true;
}

void SelectorComponent::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (! skinRead)
        readSelectorSkin();

    const auto& image = vertical ? (isButtonDown ? look.rowDown : look.rowUp)
                                 : (isButtonDown ? look.columnDown : look.columnUp);
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

void SelectorComponent::applySkin()
{
    readSelectorSkin();
    resized();
    repaint();
}
