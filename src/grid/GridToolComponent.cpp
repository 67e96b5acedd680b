#include "grid/GridToolComponent.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridComponent.h"
#include "grid/GridToolbar.h"
#include "grid/GridToolbarItemFactory.h"

GridToolComponent::GridToolComponent (int toolId, const juce::String& label)
    : GridBarItem (toolId, label), toolName (label)
{
    setName (label);
}

GridToolComponent::~GridToolComponent()
{
    helpBubble.reset();
}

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

    // The help bubble shows the text in place of the framework's tooltip.
    looks = GridUnitSkin (panel->getSkin()).readToolLooks();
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

//==============================================================================
bool GridToolComponent::canBeDragged (int toolId) noexcept
{
    using F = GridToolbarItemFactory;
    return toolId != F::controllers && toolId != F::undo && toolId != F::redo;
}

void GridToolComponent::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    juce::Button::mouseDown (e);
}

void GridToolComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mouseWasClicked() || dragging || ! canBeDragged (getToolId()))
    {
        juce::Button::mouseDrag (e);
        return;
    }

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    dragging = true;
    // The tool's own picture at half opacity; over other windows too, so it reaches the grid.
    auto image = createComponentSnapshot (getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    image.multiplyAllAlphas (0.5f);
    container->startDragging (dragDescription, this, juce::ScaledImage (image), true);
}

void GridToolComponent::mouseUp (const juce::MouseEvent& e)
{
    auto* toolbar = findToolbar();
    if (toolbar == nullptr || findPanel() == nullptr)
        return;

    if (! dragging && enabledState)
        applyClick (e.mods.isPopupMenu());

    juce::Button::mouseUp (e);
    toolbar->repaint();
}

bool GridToolComponent::confirmForAllBlocks (bool popupClick) const
{
    const bool initTool = getToolId() == GridToolbarItemFactory::init;
    const juce::String question = initTool ? "Are you sure you want to initialize all blocks?"
                                           : "Are you sure you want to delete all blocks?";
    return ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon,
                                      initTool ? "Initialize All Blocks..." : "Delete All Blocks...",
                                      popupClick ? question : "There are no effect blocks selected...\n" + question,
                                      "OK", "Cancel");
}

void GridToolComponent::applyClick (bool popupClick)
{
    auto* toolbar = findToolbar();
    auto* panel = findPanel();
    if (toolbar == nullptr || panel == nullptr)
        return;

    auto& model = toolbar->getModel();
    auto& grid = toolbar->getBlockGrid();
    const int shown = panel->getCurrentEffectId();
    const bool blockSelected = panel->getSelectedBlockComponent() != nullptr;

    using F = GridToolbarItemFactory;
    switch (getToolId())
    {
        case F::undo:
            model.undo();
            grid.refreshBlocks (true);
            break;

        case F::redo:
            model.redo();
            grid.refreshBlocks (true);
            break;

        case F::init:
            if (! popupClick && blockSelected && ! model.hasNoEffectBlocks() && shown != 0 && shown < GridFilterGraph::firstShuntId)
                toolbar->applyTool (F::init);
            else if (! popupClick && (shown == GridComponent::noiseGateEffectId || shown == GridComponent::outputEffectId
                                      || shown == GridComponent::controllersEffectId))
                toolbar->applyTool (F::init);
            else if (confirmForAllBlocks (popupClick))
            {
                panel->initializeAllBlocks (model.getSelectedBlockId());
                grid.refreshBlocks (true);
            }
            break;

        case F::trash:
            if (! popupClick && blockSelected && shown != 0)
                toolbar->applyTool (F::trash);
            else if (confirmForAllBlocks (popupClick))
            {
                // The new cells keep the selected place: the keys act on it at once, Ctrl+Z
                // first, as they did before the question, without a click to select again.
                const int place = model.indexOfBlockId (model.getSelectedBlockId());
                model.deleteAllBlocks();
                grid.rebuildBlocks();
                if (place >= 0)
                    model.selectBlock (model.getBlockIdAt (place), true);
            }
            break;

        case F::controllers:
            toolbar->setControllersActive (true);
            panel->showControllersPage();
            break;

        default:
            toolbar->applyTool (getToolId());
            break;
    }
}

//==============================================================================
bool GridToolComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description == "_BlockItem_";
}

void GridToolComponent::itemDropped (const SourceDetails& details)
{
    auto* block = dynamic_cast<BlockComponent*> (details.sourceComponent.get());
    auto* toolbar = findToolbar();
    if (block == nullptr || toolbar == nullptr || findPanel() == nullptr)
        return;

    auto& grid = toolbar->getBlockGrid();
    const int blockId = block->getBlockId();

    // As a click on the tool would do to that block, with its one undo step. Controllers has
    // nothing to do to a block; undo and redo act on the grid, not on the block.
    using F = GridToolbarItemFactory;
    switch (getToolId())
    {
        case F::cable:
        {
            const auto at = grid.getLocalPoint (this, details.localPosition);
            grid.beginCableDrag (blockId, at.x, at.y);
            break;
        }
        case F::bypass:
        case F::shunt:
        case F::trash:
        case F::init:
            grid.performAction (getToolId(), blockId);
            break;
        default:
            break;
    }
    grid.refreshBlocks (true);
}

//==============================================================================
juce::String GridToolComponent::getHelpText() const
{
    if (showTooltips.load() == 0)
        return {};
    return looks.forItemId (getToolId()).toolTip;
}

void GridToolComponent::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
    {
        const auto text = getHelpText();
        if (text.isNotEmpty())
        {
            // Made on first show: a bubble on the desktop needs a display.
            if (helpBubble == nullptr)
            {
                helpBubble = std::make_unique<juce::BubbleMessageComponent> (150);
                helpBubble->setAlwaysOnTop (true);
                helpBubble->addToDesktop (0);
            }
            juce::AttributedString message;
            message.append (text, juce::Font (14.0f), juce::Colours::black);
            helpBubble->showAt (this, message, helpBubbleMs, true, false);
        }
    }
    juce::Button::mouseMove (e);
}
