#include "grid/GridToolComponent.h"
#include "config/PresetManager.h"
#include "document/GridFilterGraph.h"
#include "grid/GridComponent.h"
#include "grid/GridToolbar.h"
#include "grid/GridToolbarItemFactory.h"

GridToolComponent::GridToolComponent (int toolId, const juce::String& label)
    : GridBarItem (toolId, label), toolName (label)
{
    setName (label);
}

GridToolComponent::~GridToolComponent() = default;

void GridToolComponent::setToolName (const juce::String& name)
{
    toolName = name;
    repaint();
}

GridToolbar* GridToolComponent::findToolbar() const
{
    return findParentComponentOfClass<GridToolbar>();
}

GridComponent* GridToolComponent::findPanel() const
{
    return findParentComponentOfClass<GridComponent>();
}

bool GridToolComponent::readToolSkin()
{
    auto* panel = findPanel();
    if (panel == nullptr)
        return false;

    looks = GridUnitSkin (panel->getSkin()).readToolLooks();
    setTooltip (looks.forItemId (getToolId()).toolTip);
    skinPending = false;
    return true;
}

bool GridToolComponent::computeEnabled() const
{
    auto* toolbar = findToolbar();
    if (toolbar == nullptr)
        return true;

    const auto& model = toolbar->getModel();
    const int selected = model.getSelectedBlockId();
    const bool canUndo = model.getNumUndoSnapshots() - model.getUndoPosition() > 1;
    const bool canRedo = model.getUndoPosition() > 0;
    const bool hasSelection = selected != 0;
    const bool pseudoSelection = selected < 0 || selected >= 1000;
    const bool noEffects = model.hasNoEffectBlocks();
    bool edited = false;
    if (auto* panel = findPanel())
        edited = panel->getPresetManager().isPresetEdited();

    using F = GridToolbarItemFactory;
    switch (getToolId())
    {
        case F::cable:   return hasSelection && ! toolbar->isControllersActive();
        case F::bypass:  return hasSelection && ! pseudoSelection && ! noEffects;
        case F::shunt:   return hasSelection && ! pseudoSelection;
        case F::trash:   return ! noEffects;
        case F::undo:    return canUndo;
        case F::redo:    return canRedo;
        case F::init:    return ! (noEffects && ! edited && ! pseudoSelection);
        default:         return true;
    }
}

void GridToolComponent::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (skinPending)
        readToolSkin();

    enabledState = computeEnabled();
    const auto& look = looks.forItemId (getToolId());

    auto* toolbar = findToolbar();
    const bool heldDown = isButtonDown
                          || (getToolId() == GridToolbarItemFactory::controllers && toolbar != nullptr
                              && toolbar->isControllersActive());

    const juce::Image& picture = ! enabledState ? look.disabled
                                 : heldDown     ? look.down
                                 : isMouseOver  ? look.over
                                                : look.up;
    if (picture.isValid())
        g.drawImageAt (picture, 0, 0);
}

bool GridToolComponent::getToolbarItemSizes (int barThickness, bool isBarVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (skinPending)
        readToolSkin();

    // Every tool takes the size of the "Controllers" up picture.
    const auto& sizing = looks.forItemId (GridToolbarItemFactory::controllers).up;
    const int length = sizing.isValid() ? (isBarVertical ? sizing.getHeight() : sizing.getWidth()) : barThickness;
    preferredSize = minSize = maxSize = length;
    return true;
}

void GridToolComponent::applySkin()
{
    readToolSkin();
    resized();
    repaint();
}
