/*  The panel's change dispatcher: every object the panel listens to reports here. A widget's
    change is the main road: the value goes into the document, dependent widgets follow, and the
    value goes on to the processor through the current protocol (a first-generation 16-bit knob
    sends its low byte as a second parameter 100 ms after the high byte).                      */
#include "editor/EffectsLayoutManager.h"
#include "editor/EffectsComponent.h"
#include "document/ModifierCallback.h"
#include "config/ConfigManager.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "device/protocol/ProfilingActive.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixToggleButton.h"
#include "widgets/iKestrixWidget.h"

namespace
{
    constexpr int controllersEffectId = 141;
    // Parameters of the controllers block from this number on live in engine words, not in the
    // document.
    constexpr int firstControllerWordParameter = 100;
    // Word p + 117 of the second generation's global words holds controllers parameter p.
    constexpr int controllerGlobalWordOffset = 117;

    bool changePathIsOneOf (int id, int a, int b) noexcept   { return id == a || id == b; }
}

//==============================================================================
bool EffectsLayoutManager::isDelayedRefreshTrigger (int id, int p, bool midiControllerWidget, bool secondGeneration)
{
    if (changePathIsOneOf (id, 112, 113))
        return midiControllerWidget || p == 3 || p == 5 || p == 6;
    if (changePathIsOneOf (id, 114, 115))
        return (p >= 12 && p <= 15) || (secondGeneration ? (p == 78 || p == 79 || p == 84)
                                                         : (p == 76 || p == 77 || p == 83));
    if (changePathIsOneOf (id, 130, 153))
        return p == (secondGeneration ? 45 : 44);
    if (changePathIsOneOf (id, 124, 125))
        return ! secondGeneration && (p == 1 || p == 2 || p == 5);
    if (changePathIsOneOf (id, 108, 109))
        return ! secondGeneration && (p == 0 || p == 1 || p == 14);
    if (id == 169)
        return secondGeneration;
    return secondGeneration && midiControllerWidget;
}

//==============================================================================
void EffectsLayoutManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // While the profiler holds the processor its messages are not the panel's business.
    if (protocol != nullptr && source == protocol && ! profilingActive.load())
    {
        handleProtocolReply();
        return;
    }

    if (configManager != nullptr && source == configManager)
    {
        loadEffectEditor (effectId, 0);
        return;
    }

    // The bar's X/Y switch names no parameter: its clicks are the bar's.
    if (xyToggle != nullptr && source == static_cast<juce::ChangeBroadcaster*> (xyToggle))
        return;

    // The selector bar's type or subtype menu: the processor hears of it first, and then the
    // menu goes down the widget road like any other.
    if (typeMenu != nullptr && source == typeMenu)
        sendSelectorMenuValue (*typeMenu);
    else if (subtypeMenu != nullptr && source == subtypeMenu)
        sendSelectorMenuValue (*subtypeMenu);

    auto* widget = dynamic_cast<iKestrixWidget*> (source);
    juce::Component::SafePointer<juce::Component> changed (widget);

    if (source == ModifierCallback::getInstanceWithoutCreating())
        updateModifierMarkersOfCurrentModel();
    else if (filter != nullptr && source == filter)
        refreshWidgetValues (source);
    else if (widget != nullptr && widget->getWidgetType() == "Meter")
        updateMeterWidget (widget);
    else if (widget != nullptr)
        handleWidgetChange (*widget);

    redrawGraphAndWahKnob (changed.getComponent());
}

void EffectsLayoutManager::redrawGraphAndWahKnob (juce::Component* changedWidget)
{
    if (graphName.isNotEmpty() && graph != nullptr)
        graph->setGraphDescriptor (graphDescriptor);

    if (iKestrixWidget::isSecondGenerationModel() || ! changePathIsOneOf (effectId, 124, 125)
        || lastChangedParameterId != 5 || filter == nullptr)
        return;

    if (auto* knob = dynamic_cast<KestrixKnob*> (changedWidget))
    {
        float f1 = 0.0f, f2 = 0.0f;
        {
            const juce::ScopedLock sl (filter->getCallbackLock());
            f1 = filter->getParameter (1);
            f2 = filter->getParameter (2);
        }

        // The knob's travel covers the sweep between the two corner frequencies; shown on the
        // fixed 200..4000 Hz scale, it sits where that frequency lies.
        const int x = knob->getIntValue();
        const float position = wahKnobScale ((float) x, f1, f2).position;
        if (position != (float) x)
            knob->setValue (position, false);
    }
}

//==============================================================================
void EffectsLayoutManager::sendSelectorMenuValue (KestrixDisplayMenu& menu)
{
    if (filter == nullptr || ! filter->isHardwareMode() || ! filter->isDeviceSendEnabled())
        return;
    if (menu.getParameterId() < 0 || protocol == nullptr)
        return;
    if (protocol->getTransferOwner() != nullptr || protocol->isSendingSysEx())
        return;

    protocol->setParameter (effectId, menu.getParameterId(), iKestrixWidget::truncateToInt (menu.getValue()), true);
    scheduleParameterRequest (ParamPollingRate.load(), selectorPollDelayMs);
}

void EffectsLayoutManager::handleWidgetChange (iKestrixWidget& widget)
{
    const int p = widget.getParameterId();
    const bool secondGeneration = iKestrixWidget::isSecondGenerationModel();

    if (widget.consumeResetRequest())
    {
        if (filter != nullptr)
            filter->resetParameterToDefault (p);
        refreshWidgetValues (nullptr);
    }
    else if (effectId == controllersEffectId && p >= firstControllerWordParameter)
    {
        storeControllerWord (p, iKestrixWidget::truncateToInt (widget.getValue()));
    }
    else
    {
        const float x = widget.is16Bit() ? (float) widget.getValue() : (float) widget.getIntValue();
        if (filter != nullptr)
            filter->setParameterNotifyingHost (p, x);
        lastChangedParameterId = p;

        if (isDelayedRefreshTrigger (effectId, p, widget.isMidiController(), secondGeneration))
            startTimer (delayedRefreshTimer, delayedRefreshMs);
        else
            stopTimer (delayedRefreshTimer);
    }

    bool sendZero = false;
    const auto type = widget.getWidgetType();
    if (type == "Menu")
        followUpMenuChange (dynamic_cast<KestrixDisplayMenu*> (&widget), p);
    else if (type == "Knob")
        sendZero = applyZeroTextKnob (widget);

    sendWidgetValue (widget, p, sendZero);
    pollAfterWidgetEdit (widget, p);
}

bool EffectsLayoutManager::storeControllerWord (int p, int value)
{
    // The parameter number comes from the configuration: only words the tables have are written.
    const int index = p - firstControllerWordParameter;
    if (iKestrixWidget::isSecondGenerationModel())
    {
        const int word = p + controllerGlobalWordOffset;
        auto* globals = engine2_globals();
        if (globals == nullptr || ! juce::isPositiveAndBelow (word, (int) ENGINE2_GLOBAL_WORDS))
            return false;
        engine2_store (globals[word], value);    // one whole word: the audio thread reads it live
        return true;
    }

    auto* controllers = block_find_by_id (controllersEffectId);
    if (controllers == nullptr || controllers->params == nullptr
        || ! juce::isPositiveAndBelow (index, (int) controllers->param_count))
        return false;
    engine2_store (controllers->params[index], value);
    return true;
}

void EffectsLayoutManager::followUpMenuChange (KestrixDisplayMenu* menu, int p)
{
    if (menu == nullptr || getEffectsComponent() == nullptr)
        return;

    const bool secondGeneration = iKestrixWidget::isSecondGenerationModel();
    const bool selectorMenu = menu == typeMenu || menu == subtypeMenu;
    const int menuParameter = menu->getParameterId();

    const bool due = selectorMenu
                  || menu->getParameterName().contains ("TEMPO")
                  || (changePathIsOneOf (effectId, 106, 107) && menuParameter == 31)
                  || (changePathIsOneOf (effectId, 130, 153)
                      && (secondGeneration ? (p == 84 || (p >= 46 && p <= 52)) : (p == 81 || (p >= 45 && p <= 51))))
                  || (changePathIsOneOf (effectId, 110, 111) && p == 0)
                  || (changePathIsOneOf (effectId, 114, 115) && (secondGeneration ? (p == 76 || p == 77) : (p == 74 || p == 75)))
                  || (secondGeneration && changePathIsOneOf (effectId, 108, 109) && (p == 0 || p == 1));
    if (! due)
        return;

    refreshWidgetValues (nullptr);

    if (selectorMenu)
        selectPage (typeMenu != nullptr ? typeMenu->getSelectedIndex() : 0);

    if (changePathIsOneOf (effectId, 106, 107) && menuParameter == 0)
        refreshAmpNamesAfterLoad();
}

void EffectsLayoutManager::refreshAmpNamesAfterLoad()
{
    // The displays that show the amp names follow a new amp model.
    if (auto* presets = PresetManager::getInstanceWithoutCreating())
        presets->refreshAmpNames (-1);
}

bool EffectsLayoutManager::applyZeroTextKnob (iKestrixWidget& widget)
{
    auto* knob = dynamic_cast<KestrixKnob*> (&widget);
    if (knob == nullptr || filter == nullptr)
        return false;

    const auto& zeroText = knob->getZeroText();
    if (zeroText.isEmpty() || zeroText == "OFF")
        return false;

    float state = 0.0f, level = 0.0f;
    {
        const juce::ScopedLock sl (filter->getCallbackLock());
        state = filter->getParameter (-255);
        level = filter->getParameter (-256);
    }

    if (state == 1.0f)
    {
        knob->setShowZeroText (true);
        knob->setValue (zeroTextKnobPosition (level), false);
        return true;
    }

    knob->setShowZeroText (false);
    return false;
}

void EffectsLayoutManager::sendWidgetValue (iKestrixWidget& widget, int p, bool sendZero)
{
    if (filter == nullptr || ! filter->isHardwareMode() || ! pollingIdle)
        return;
    if (protocol == nullptr || protocol->getTransferOwner() != nullptr)
        return;

    if (widget.isMidiController())
    {
        // The looper toggles speak to the processor as control changes on its current protocol.
        if (auto* midi = MidiManager::getInstanceWithoutCreating())
            if (auto* current = midi->getCurrentProtocol (kestrixDeviceID.load()))
                current->sendControlChange (widget.getMidiControllerNumber(), iKestrixWidget::truncateToInt (widget.getValue()));
        return;
    }

    if (iKestrixWidget::isSecondGenerationModel())
    {
        protocol->setParameter (effectId, p, widget.getIntValue(), true);   // the whole value at once
        return;
    }

    protocol->setParameter (effectId, p, sendZero ? 0 : widget.getIntValue(), true);
    if (widget.getSecondaryParameterId() >= 0)
    {
        // Restarting the timer on every turn sends only the newest low byte; the other kind of
        // low byte, started by an earlier turn, must not follow it.
        pendingSecondaryWidget = dynamic_cast<juce::Component*> (&widget);
        stopTimer (sendZero ? lowByteTimer : lowByteZeroTimer);
        startTimer (sendZero ? lowByteZeroTimer : lowByteTimer, lowByteDelayMs);
    }
}

void EffectsLayoutManager::pollAfterWidgetEdit (iKestrixWidget& widget, int p)
{
    if (! pollAfterEdit)
        return;

    if (! pollingIdle && repollPass)
    {
        // The running read-back would overwrite the edit: end it, send what it held back, and
        // read back again a little later.
        stopPolling();
        if (protocol != nullptr && protocol->getTransferOwner() == nullptr)
            protocol->setParameter (effectId, p, widget.getIntValue(), true);
        startTimer (repollTimer, repollDelayMs);
    }
    else if (pollingIdle && ! repollPass)
    {
        startTimer (repollTimer, repollDelayMs);
    }
}

void EffectsLayoutManager::sendPendingLowByte (bool zero)
{
    auto* widget = dynamic_cast<iKestrixWidget*> (pendingSecondaryWidget.getComponent());
    pendingSecondaryWidget = nullptr;
    if (widget == nullptr || protocol == nullptr || protocol->getTransferOwner() != nullptr
        || widget->getSecondaryParameterId() < 0)
        return;

    protocol->setParameter (effectId, widget->getSecondaryParameterId(), zero ? 0 : widget->getValueLowByte(), true);
}
