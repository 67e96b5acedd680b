#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/JackComponent.h"
#include "uiframe/NoKeyboard.h"
#include "library/AssetManager.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"

BlockComponent::BlockComponent (GridFilterGraph* graphToUse, int kindToUse, int blockIdToUse, const juce::String& name)
    : juce::Button (name), kind (kindToUse), blockId (blockIdToUse), label (name), graph (graphToUse)
{
    // The grid takes its keys through the window (arrows, Delete, its Ctrl keys) once pressed:
    // a cell drawn by the skin shows no ring, so Tab and a later Space must not reach it.
    NoKeyboard::keepOff (*this);
    for (int i = 0; i < inputJacks; ++i)
        addAndMakeVisible (jacks.add (new JackComponent (graph, blockId, i, true)));
    for (int i = 0; i < outputJacks; ++i)
        addAndMakeVisible (jacks.add (new JackComponent (graph, blockId, i, false)));

    startTimer (modifierRecordTimer, modifierRecordMs);
}

BlockComponent::~BlockComponent()
{
    stopTimer (announceTimer);
    stopTimer (modifierTimer);
    stopTimer (modifierRecordTimer);
}

BlockComponentGrid* BlockComponent::getGrid() const
{
    return findParentComponentOfClass<BlockComponentGrid>();
}

int BlockComponent::modelIndex() const
{
    return graph != nullptr ? graph->getHost().getModelIndex() : DefaultProfile.load();
}

void BlockComponent::setBlockId (int id)
{
    blockId = id;
    for (auto* jack : jacks)
        jack->setBlockId (id);
}

//==============================================================================
void BlockComponent::updateFromRecord (const GridBlockRecord& record, bool full)
{
    const juce::String name = record.typeId == GridBlockRecord::shuntKind ? juce::String ("shunt")
                            : record.typeId == GridBlockRecord::emptyKind ? juce::String ("block")
                                                                          : record.name;
    if (name != label)
    {
        setTypeName (name);
        // The skin's look belongs to the old name: start from nothing before reading the new one.
        if (skinLoaded)
            look = BlockIconLook();
        readBlockIcons();
    }

    setTypeId (record.typeId);
    setBypassed (record.bypass);
    setBypassModifier (record.bypassModifier);

    if (full)
        setBlockId (record.blockid);
}

void BlockComponent::setTypeName (const juce::String& name)
{
    label = name;
    if (getButtonText() != name)
    {
        setButtonText (name);
        repaint();
    }
}

void BlockComponent::setTypeId (int newKind)
{
    if (newKind == kind)
        return;
    kind = newKind;
    repaint();
}

void BlockComponent::setBypassed (bool shouldLookBypassed)
{
    if (shouldLookBypassed == bypassedLook)
        return;
    bypassedLook = shouldLookBypassed;
    repaint();
}

juce::String BlockComponent::labelForDrawing (const juce::String& text)
{
    static const juce::String word ("Feedback");
    juce::String result (text);
    for (int at = result.indexOfIgnoreCase (word); at >= 0; at = result.indexOfIgnoreCase (at, word))
        result = result.substring (0, at) + result.substring (at + word.length());
    return result;
}

//==============================================================================
void BlockComponent::setLook (const BlockIconLook& newLook)
{
    look = newLook;
    font.reset();
    if (look.fontFace != nullptr)
        font = std::make_unique<juce::Font> (look.fontFace);
    skinLoaded = true;
    repaint();
}

void BlockComponent::readBlockIcons()
{
    const auto skin = BlockComponentGrid::findSkin (*this);
    if (! skin)
        return;

    const auto cable = skin->readCableLook();
    cableColour = cable.cableColor;
    cableThickness = (double) cable.cableThickness;

    // Without a BlockIcon of this name the look stays as it was.
    BlockIconLook newLook (look);
    skin->readBlockIcon (label, newLook);
    setLook (newLook);
}

void BlockComponent::applySkin()
{
    font.reset();
    readBlockIcons();
    repaint();
}

void BlockComponent::setDragHover (bool hovering)
{
    if (hovering == dragHover)
        return;
    dragHover = hovering;
    repaint();
}

//==============================================================================
AssetDB* BlockComponent::getDB()
{
    clipboardDB = AssetManager::getInstance()->getClipboardDB (true);
    return clipboardDB.get();
}

juce::Array<int>& BlockComponent::getSelectedIndexes()
{
    selection.clearQuick();
    selection.add (0);
    return selection;
}

//==============================================================================
JackComponent* BlockComponent::getJack (bool inputSide, int channel) const
{
    for (auto* jack : jacks)
        if (jack->isInput() == inputSide && jack->getChannel() == channel)
            return jack;
    return nullptr;
}

bool BlockComponent::getJackCentre (int channel, bool inputSide, float& x, float& y) const
{
    auto* jack = getJack (inputSide, channel);
    if (jack == nullptr)
        return false;
    x = (float) (getX() + jack->getX()) + (float) jack->getWidth() / 2.0f;
    y = (float) (getY() + jack->getY()) + (float) jack->getHeight() / 2.0f;
    return true;
}

void BlockComponent::resized()
{
    for (auto* jack : jacks)
        jack->setBounds (jack->isInput() ? 0 : getWidth() - jackSize, getHeight() / 2 - jackSize / 2, jackSize, jackSize);
}

//==============================================================================
void BlockComponent::mouseMove (const juce::MouseEvent& e)
{
    if (auto* grid = getGrid())
        grid->mouseMove (e);
}

void BlockComponent::forwardMouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
}

void BlockComponent::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    mouseClicked = true;
    auto* grid = getGrid();
    // A press on a cell while a cable is being drawn ends the cable here.
    if (grid != nullptr && grid->isDrawingCable())
        grid->endCableDrag (e);
    if (graph != nullptr)
        graph->selectBlock (blockId, true);
    juce::Button::mouseDown (e);
    // The event stays the cell's, so the grid sees a press on a child, not on its background.
    if (grid != nullptr)
        grid->mouseDown (e);
}

void BlockComponent::mouseUp (const juce::MouseEvent& e)
{
    mouseClicked = true;
    if (e.mods.isPopupMenu())
    {
        if (menuEnabled)
        {
            // The menu's command may delete this cell: the button's own handling is skipped then.
            juce::Component::SafePointer<BlockComponent> self (this);
            showContextMenu();
            if (self == nullptr)
                return;
        }
    }
    else if (e.mods.isMiddleButtonDown() && graph != nullptr)
    {
        graph->toggleBlockBypass (blockId);
    }
    juce::Button::mouseUp (e);
}

void BlockComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || e.getLengthOfMousePress() == 0 || graph == nullptr)
        return;
    graph->toggleBlockBypass (blockId);
    graph->pushUndoState();
}

void BlockComponent::clicked()
{
    // A click without a mouse press (the keyboard) selects quietly. The radio group sends a
    // click to the cell it switches off, too: that one must not take the selection back.
    if (! mouseClicked && getToggleState() && graph != nullptr)
        graph->selectBlock (blockId, false);
    mouseClicked = false;
}

//==============================================================================
void BlockComponent::announceSelectionAfter (int milliseconds)
{
    startTimer (announceTimer, milliseconds);
}

void BlockComponent::setBypassModifier (int id)
{
    if (id == bypassModifier)
        return;
    bypassModifier = id;

    const bool secondGeneration = modelIndex() == 3;
    if ((secondGeneration && id > 0) || (! secondGeneration && id >= 0))
    {
        startTimer (modifierTimer, juce::jmax (1, guiUpdateRate.load()));
    }
    else
    {
        stopTimer (modifierTimer);
        if (auto* grid = getGrid())
            grid->refreshBlocks (true);
    }
}

void BlockComponent::followBypassModifier()
{
    const int row = bypassModifier;
    float value = 0.0f;
    if (modelIndex() == 3)
    {
        if (row < 1 || row >= MODIFIER2_COUNT)
            return;
        value = modifier2_table()[row].output;
    }
    else
    {
        if (row < 0 || row >= MODIFIER_ROWS)
            return;
        value = modifier_rows()[row].output;
    }

    // Exactly at the threshold the look stays as it was.
    if ((! bypassedLook && value < bypassThreshold) || (bypassedLook && value > bypassThreshold))
    {
        bypassedLook = ! bypassedLook;
        repaint();
    }
}

void BlockComponent::rereadBypassModifierRecord()
{
    if (graph == nullptr)
        return;
    const auto* record = graph->getBlockById (blockId);
    if (record == nullptr)
        return;

    int modifier = record->bypassModifier;
    // The second generation numbers its modifiers from 100; a record may still carry that form.
    if (modelIndex() == 3 && modifier > 100)
    {
        modifier -= 100;
        graph->setBlockBypassModifier (blockId, modifier, false);
    }
    setBypassModifier (modifier);
}

void BlockComponent::timerCallback (int timerID)
{
    switch (timerID)
    {
        case announceTimer:
            stopTimer (announceTimer);
            if (auto* grid = getGrid())
                if (auto* broadcaster = grid->getSelectionBroadcaster())
                    if (graph != nullptr)
                        if (const auto* record = graph->getBlockById (blockId))
                            broadcaster->sendActionMessage ("Message_GridFilterSelected_" + juce::String (record->id));
            break;
        case modifierTimer:
            followBypassModifier();
            break;
        case modifierRecordTimer:
            rereadBypassModifierRecord();
            break;
        default:
            break;
    }
}
