#include "grid/GridComponent.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridToolbar.h"

namespace
{
    const juce::String selectedMessage = "Message_GridFilterSelected";
    const juce::String effectMessage = "Message_GridFilterSelected_Effect";

    enum { storeTimer = 0, refreshTimer = 1, cableDragTimer = 2 };
}

void GridComponent::announce (const juce::String& message)
{
    sendActionMessage (message);
}

juce::String GridComponent::typeOfEffect (int effectId) const
{
    auto* entry = graph.getEffectInfo (effectId);
    return entry != nullptr ? entry->type : juce::String();
}

void GridComponent::setPseudoButtonsOff()
{
    gateButton->setToggleState (false, juce::dontSendNotification);
    outputButton->setToggleState (false, juce::dontSendNotification);
}

/*  The model's selection as a message for the effect pages. An edit that leaves the announced
    effect selected says nothing; an edit that selects another effect says "_NEW_"; a selection
    says "_SELECTED_" (followed by "_" and the id: two underscores before the number, which the
    pages read as the trailing decimal).                                                        */
void GridComponent::selectedBlockChanged()
{
    const int id = graph.getSelectedBlockId();
    toolbar->repaint();

    if (id >= 0 && id <= 999)
    {
        setPseudoButtonsOff();
        toolbar->setControllersActive (false);
    }
    else if (id == controllersGridId)
    {
        setPseudoButtonsOff();
    }

    if (id == 0)
    {
        lastEffectId = currentEffectId = 0;
        announce (selectedMessage + "_0");
        return;
    }

    if (id == gateGridId || id == outputGridId || id == controllersGridId)
    {
        const int e = effectIdOfPseudoBlock (id);
        if (graph.hasChanged() && lastEffectId == e)
            return;
        lastEffectId = currentEffectId = e;
        announce (selectedMessage + "_" + juce::String (e));
        return;
    }

    if (id < 1 || id > 999)
        return;

    auto* record = graph.getBlockById (id);
    if (record == nullptr)
        return;

    const int e = record->id;
    const bool changed = graph.hasChanged();
    if (! (changed && lastEffectId == e))
    {
        if (e == 0 || e >= 200)
            announce (selectedMessage + "_0");
        else
            announce (selectedMessage + (changed ? "_NEW_" : "_SELECTED_") + "_" + juce::String (e));
    }
    lastEffectId = currentEffectId = e;
}

//==============================================================================
void GridComponent::stepEffect (bool up)
{
    const int first = PresetManager::getFirstEffectId();
    const int last = PresetManager::getLastEffectId();

    auto take = [this] (int e)
    {
        if (! graph.containsEffectId (e))
            return false;
        currentEffectId = e;
        effectName = typeOfEffect (e);
        return true;
    };

    if (up)
    {
        const int start = currentEffectId > first ? currentEffectId + 1 : first + 1;
        for (int e = start; e <= last; ++e)
            if (take (e)) return;
        for (int e = first; e < start; ++e)
            if (take (e)) return;
    }
    else
    {
        const int start = currentEffectId > first ? currentEffectId - 1 : last;
        for (int e = start; e >= first; --e)
            if (take (e)) return;
        for (int e = last; e > start; --e)
            if (take (e)) return;
    }
}

void GridComponent::showEffectsMenu()
{
    juce::PopupMenu menu;
    for (int e = PresetManager::getFirstEffectId(); e <= PresetManager::getLastEffectId(); ++e)
        if (graph.containsEffectId (e))
            menu.addItem (e, typeOfEffect (e), true, e == currentEffectId);

    const int chosen = menu.showMenu (juce::PopupMenu::Options().withTargetComponent (effectsDropdownButton.get()));
    if (chosen != 0)
    {
        effectName = typeOfEffect (chosen);
        currentEffectId = chosen;
    }
}

void GridComponent::buttonClicked (juce::Button* button)
{
    toolbar->setControllersActive (false);

    if (button == effectsDropdownButton.get())
        showEffectsMenu();
    else if (button == gateButton.get() || button == gateButtonCollapsed.get())
    {
        effectName = "NoiseGate";
        currentEffectId = noiseGateEffectId;
    }
    else if (button == outputButton.get() || button == outputButtonCollapsed.get())
    {
        effectName = "Output";
        currentEffectId = outputEffectId;
    }
    else if (button == controllersButton.get())
    {
        // Pressed again on the controllers page it returns to the effect shown before, when there
        // was one; right after start-up there is none and the page stays.
        if (currentEffectId == controllersEffectId && lastEffectId > 0)
        {
            effectName = lastEffectId == noiseGateEffectId ? juce::String ("NoiseGate")
                       : lastEffectId == outputEffectId    ? juce::String ("Output")
                                                           : typeOfEffect (lastEffectId);
            currentEffectId = lastEffectId;
        }
        else
        {
            effectName = "Controllers";
            currentEffectId = controllersEffectId;
        }
    }
    else if (button == effectsUpButton.get())
        stepEffect (true);
    else if (button == effectsDownButton.get())
        stepEffect (false);

    if (currentEffectId == noiseGateEffectId || currentEffectId == outputEffectId || currentEffectId == controllersEffectId)
    {
        if (button == gateButton.get() || button == outputButton.get())
        {
            gateButton->setToggleState (button == gateButton.get(), juce::dontSendNotification);
            outputButton->setToggleState (button == outputButton.get(), juce::dontSendNotification);
        }
        const int gridId = currentEffectId == noiseGateEffectId ? gateGridId
                         : currentEffectId == outputEffectId    ? outputGridId
                                                                : controllersGridId;
        graph.selectBlock (gridId, true);
    }
    else
    {
        setPseudoButtonsOff();
        graph.selectBlock (graph.getBlockIdOfEffect (currentEffectId), true);
    }

    announce (effectMessage + "_" + juce::String (currentEffectId));
    repaint();
    if (currentEffectId != controllersEffectId)
        lastEffectId = currentEffectId;
}

//==============================================================================
void GridComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // An initialisation's store comes back as one message of the preset manager, swallowed in
    // reloadFromPreset. The model's and the others' messages are never taken for it: a selection
    // made right after (a block dropped on the init tool selects none first) is announced.
    if (source == &filter)
    {
        // Waits for a running audio callback to finish, nothing more.
        const juce::ScopedLock wait (filter.getCallbackLock());
        return;
    }

    if (source == &presetManager)
    {
        reloadFromPreset();
        return;
    }

    if (source == &graph)
    {
        if (collapsed)
            return;
        if (graph.hasChanged())
            presetManager.setPresetEdited (true);
        selectedBlockChanged();
        return;
    }

    if (source == &configManager)
        graph.loadEffectPool (configManager.getConfigXml());
}

void GridComponent::reloadFromPreset()
{
    // The echo of an initialisation's store brings no preset content, so the test below passes
    // it by; a message that does bring a preset is never lost to the flag.
    skipNextPresetChange = false;

    // Only a message that brought preset content rebuilds the cells. The preset manager also
    // re-announces its edited state (the amp names an amp's page refreshes when it opens): a
    // rebuild on that would reselect the amp, reopen its page and announce again, without end,
    // and the cells would never finish their animation.
    const auto contentSerial = presetManager.getPresetContentSerial();
    if (contentSerial == followedContentSerial)
        return;
    followedContentSerial = contentSerial;

    graph.loadFromEngineGrid();
    blockGrid->rebuildBlocks();
    lastEffectId = -1;
    startTimer (refreshTimer, 500);
}

void GridComponent::timerCallback (int timerId)
{
    switch (timerId)
    {
        case storeTimer:
            // After a paste or recall on the gate or output: the edit buffer to the processor.
            stopTimer (storeTimer);
            presetManager.storePreset (presetManager.getCurrentPresetNumber(), PresetManager::storeToEditBuffer);
            presetManager.setPresetEdited (true);
            break;

        case refreshTimer:
            blockGrid->refreshBlocks (true);
            stopTimer (refreshTimer);
            break;

        case cableDragTimer:
            blockGrid->beginCableDrag (dragPseudoBlockId, dragPoint.x, dragPoint.y);
            break;

        default:
            break;
    }
}

//==============================================================================
void GridComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent != gateButton.get() && e.eventComponent != outputButton.get())
    {
        stopTimer (cableDragTimer);
        return;
    }

    dragPseudoBlockId = e.eventComponent == gateButton.get() ? gateGridId : outputGridId;
    dragPoint = e.getEventRelativeTo (blockGrid.get()).getPosition();
    if (! isTimerRunning (refreshTimer) && ! isTimerRunning (cableDragTimer))
        startTimer (cableDragTimer, 1);
}

void GridComponent::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != gateButton.get() && e.eventComponent != outputButton.get())
        return;

    stopTimer (cableDragTimer);
    if (e.mods.isPopupMenu())
        showContextMenu (dynamic_cast<juce::Button*> (e.eventComponent));
    else if (blockGrid->isDrawingCable())
        blockGrid->endCableDrag (e.getEventRelativeTo (blockGrid.get()));
}

//==============================================================================
void GridComponent::setCollapsed (bool shouldBeCollapsed)
{
    collapsed = shouldBeCollapsed;

    if (! collapsed)
        startTimer (refreshTimer, 100);
    else
    {
        const int id = graph.getSelectedBlockId();
        auto* record = graph.getBlockById (id);
        if (record != nullptr && record->type.isNotEmpty())
        {
            effectName = record->type;
            currentEffectId = record->id;
        }
        else
        {
            // The model names the pseudo-blocks by their grid ids; their effect ids mean the same.
            const int e = effectIdOfPseudoBlock (id) != 0 ? effectIdOfPseudoBlock (id) : id;
            if (e == noiseGateEffectId)        { effectName = "Noisegate";   currentEffectId = e; }
            else if (e == outputEffectId)      { effectName = "Output";      currentEffectId = e; }
            else if (e == controllersEffectId) { effectName = "Controllers"; currentEffectId = e; }
        }
    }

    setSize (panelWidth, collapsed ? panelHeightCollapsed : panelHeightExpanded);
    resized();
    repaint();
}

void GridComponent::toggleControllersPage()
{
    if (currentEffectId == controllersEffectId)
    {
        announce (effectMessage + "_" + juce::String (lastEffectId));
        currentEffectId = lastEffectId;
        const int gridId = lastEffectId == noiseGateEffectId ? gateGridId
                         : lastEffectId == outputEffectId    ? outputGridId
                                                             : graph.getBlockIdOfEffect (lastEffectId);
        graph.selectBlock (gridId, true);
    }
    else
    {
        showControllersPage();
    }
}

void GridComponent::showControllersPage()
{
    announce (effectMessage + "_" + juce::String (controllersEffectId));
    currentEffectId = controllersEffectId;
    graph.selectBlock (controllersGridId, true);
}
