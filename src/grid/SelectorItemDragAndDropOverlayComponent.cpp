#include "grid/SelectorItemDragAndDropOverlayComponent.h"
#include "grid/GridComponent.h"
#include "grid/GridSelectors.h"
#include "grid/SelectorComponent.h"

SelectorItemDragAndDropOverlayComponent::SelectorItemDragAndDropOverlayComponent (bool isRowSelector, const juce::String& name)
    : juce::Component (name), rowSelector (isRowSelector)
{
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

SelectorItemDragAndDropOverlayComponent::~SelectorItemDragAndDropOverlayComponent()
{
    stopTimer();
    dragImage.reset();
}

SelectorComponent* SelectorItemDragAndDropOverlayComponent::getItem() const
{
    return dynamic_cast<SelectorComponent*> (getParentComponent());
}

GridSelectors* SelectorItemDragAndDropOverlayComponent::getBar() const
{
    return findParentComponentOfClass<GridSelectors>();
}

void SelectorItemDragAndDropOverlayComponent::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void SelectorItemDragAndDropOverlayComponent::mouseDown (const juce::MouseEvent& e)
{
    stopTimer();
    dragging = false;
    if (auto* item = getItem())
    {
        item->setDragOffset (e.getEventRelativeTo (item).getPosition());
        item->setState (juce::Button::buttonDown);
    }
}

void SelectorItemDragAndDropOverlayComponent::startDrag (SelectorComponent& item, GridSelectors& bar)
{
    // Fully opaque: the picture stands for the hidden item.
    auto image = item.createComponentSnapshot (item.getLocalBounds(), true, 1.0f);
    dragImage = std::make_unique<juce::ImageComponent> ("selectorDragImage");
    dragImage->setImage (image, juce::RectanglePlacement::doNotResize);
    dragImage->setInterceptsMouseClicks (false, false);
    dragImage->setBounds (item.getBounds());
    bar.addAndMakeVisible (*dragImage);
    dragImage->toFront (false);

    item.setBeingDragged (true);
    if (item.getEditingMode() == GridBarItem::editableOnToolbar)
        item.setVisible (false);
}

void SelectorItemDragAndDropOverlayComponent::moveDragImage (juce::Point<int> positionInBar)
{
    auto* item = draggedItem.getComponent();
    if (dragImage == nullptr || item == nullptr)
        return;
    // Held to the bar's axis: a row's picture keeps its x, a column's its y.
    const auto grabbed = positionInBar - item->getDragOffset();
    if (rowSelector)
        dragImage->setTopLeftPosition (item->getX(), grabbed.y);
    else
        dragImage->setTopLeftPosition (grabbed.x, item->getY());
}

void SelectorItemDragAndDropOverlayComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* item = getItem();
    auto* bar = getBar();

    if (! dragging && ! e.mouseWasClicked())
    {
        dragging = true;
        if (item != nullptr && bar != nullptr)
            startDrag (*item, *bar);
    }

    if (item == nullptr || bar == nullptr)
        return;

    draggedItem = item;
    lastDragPosition = e.getEventRelativeTo (bar).getPosition();
    moveDragImage (lastDragPosition);
    handToBar();
    startTimer (stepMs);
}

void SelectorItemDragAndDropOverlayComponent::handToBar()
{
    // The bar takes part in no framework drag of this kind: it is called directly.
    auto* item = draggedItem.getComponent();
    auto* bar = getBar();
    if (item != nullptr && bar != nullptr)
        bar->itemDragMove (juce::DragAndDropTarget::SourceDetails (dragDescription, item, lastDragPosition));
}

void SelectorItemDragAndDropOverlayComponent::repeatLastPosition()
{
    handToBar();
}

void SelectorItemDragAndDropOverlayComponent::mouseUp (const juce::MouseEvent& e)
{
    stopTimer();
    dragging = false;
    dragImage.reset();

    auto* item = getItem();
    if (item == nullptr)
        return;

    item->setBeingDragged (false);
    item->setState (juce::Button::buttonNormal);
    item->endDrag (e);
    if (auto* bar = getBar())
        bar->updateAllItemPositions (true);
    draggedItem = nullptr;
}

void SelectorItemDragAndDropOverlayComponent::paint (juce::Graphics& g)
{
    auto* item = getItem();
    if (item == nullptr || item->getEditingMode() != GridBarItem::editableOnToolbar
        || item->findParentComponentOfClass<GridComponent>() == nullptr)
        return;
    if (! (isMouseOverOrDragging()))
        return;
    const auto& image = item->getUpImage();
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}
