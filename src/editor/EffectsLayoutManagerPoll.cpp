/*  Reading the loaded effect's values back from a second-generation processor, one parameter at
    a time, into the engine the document mirrors; and the panel's timers.

    A pass: armed (timer 0) -> question (timer 1) -> reply -> next question ... -> stopPolling.
    Only one question is open at a time. While a pass runs, edits reach the document but are not
    sent, so a pass must always end: a question left unanswered for getPollTimeoutMs ends it.

    The protocol announces every decoded message with one change message and reports what it
    decoded through getCurrentFunctionId. During a pass that is mostly function 2 (the replies to
    the questions and the echoes of parameter sets), but also status answers, tuner readings,
    program numbers and the end of a SysEx send: those are not answers to a question and leave
    the pass alone; the time-out covers an answer that never comes.                            */
#include "editor/EffectsLayoutManager.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/iKestrixWidget.h"

namespace
{
    constexpr int parameterReplyFunction = 2;
    constexpr int unusedTimerId = 3;
    // No effect block has nearly this many parameters; a larger count is a damaged record.
    constexpr int mostPolledParameters = 4096;
    constexpr int shortestPollTimeoutMs = 1000;

    int pollTypeParameterOf (const engine2_block& block)
    {
        auto* profile = ProfileManager::getInstanceWithoutCreating();
        return profile != nullptr ? profile->getCachedTypeParameterId (block.type) : -1;
    }

    bool pollIsMeter (iKestrixWidget& widget)   { return widget.getWidgetType() == "Meter"; }

    // Stands in for the document's callback lock when the panel has no document (tests, tools).
    juce::CriticalSection pollNoDocumentLock;
}

//==============================================================================
void EffectsLayoutManager::setPanelClock (std::shared_ptr<iProtocolClock> clock)
{
    panelTimers.reset();
    panelClock = std::move (clock);
}

iProtocolTimerSet& EffectsLayoutManager::timers() const
{
    if (panelTimers == nullptr)
    {
        auto clock = panelClock != nullptr ? panelClock : RealProtocolClock::getShared();
        auto* self = const_cast<EffectsLayoutManager*> (this);
        panelTimers = clock->createTimers ([self] (int id) { self->timerCallback (id); });
    }
    return *panelTimers;
}

void EffectsLayoutManager::startTimer (int timerId, int intervalMs)
{
    timers().startTimer (timerId, juce::jmax (1, intervalMs));
}

void EffectsLayoutManager::stopTimer (int timerId)
{
    if (panelTimers != nullptr)
        panelTimers->stopTimer (timerId);
}

bool EffectsLayoutManager::isTimerRunning (int timerId) const
{
    return panelTimers != nullptr && panelTimers->isTimerRunning (timerId);
}

int EffectsLayoutManager::getPollTimeoutMs()
{
    return juce::jmax (shortestPollTimeoutMs, 3 * MIDIRequestTimeout.load());
}

//==============================================================================
void EffectsLayoutManager::scheduleParameterRequest (int intervalMs, int delayMs)
{
    if (filter == nullptr || ! filter->isHardwareMode() || ! filter->isDeviceSendEnabled() || ! pollingEnabled)
        return;

    pollingIdle = false;
    pollArmed = true;
    pollCount = 0;
    pollInterval = intervalMs;
    polledParameterId = -1;
    startTimer (pollStartTimer, delayMs);
}

void EffectsLayoutManager::stopPolling()
{
    stopTimer (pollQuestionTimer);
    stopTimer (pollTimeoutTimer);
    repollPass = false;
    polledParameterId = -1;
    pollingIdle = true;
    pollArmed = false;
    pollCount = 0;
}

void EffectsLayoutManager::askParameter (int parameterId)
{
    polledParameterId = parameterId;
    startTimer (pollQuestionTimer, pollInterval);
}

void EffectsLayoutManager::storePolledReply (int a)
{
    if (a < 0)
        return;

    const auto value = (float) lastReply.value;
    if ((float) block2_get_param_value (effectId, a) == value)
        return;

    // The audio thread evaluates modifiers through the same setter, which may rewrite several
    // words: the evaluation is held off for the write, as the document does for its own.
    Engine2AudioSuspension hold;
    engine2_set_param_by_id (effectId, a, value);
}

void EffectsLayoutManager::pollNextParameter (int a)
{
    auto* block = findEngineBlockById (effectId);
    if (! pollArmed || block == nullptr)
    {
        stopPolling();
        return;
    }

    pollingIdle = false;
    const int typeParam = pollTypeParameterOf (*block);
    const auto widgets = getWidgets();

    if (pollCount == 0)
    {
        parameterStates.clearQuick();
        pollEffectId = effectId;
        pollCount = juce::jlimit (0, mostPolledParameters, (int) block->param_count);
        pagedParameterCount = 0;
        parameterStates.insertMultiple (0, 0, pollCount);

        // The page's own parameters are asked first. Ids the block does not have are left out,
        // and a parameter shown twice is asked once.
        for (auto* widget : widgets)
        {
            const int id = widget->getParameterId();
            if (isPollStateIndex (id) && ! pollIsMeter (*widget) && parameterStates[id] == 0)
            {
                parameterStates.set (id, 1);
                ++pagedParameterCount;
            }
        }
        receivedCount = 0;
    }

    // The type is known already (it chose the page): it is never asked.
    if (receivedCount == 0 && isPollStateIndex (typeParam) && parameterStates[typeParam] != 2)
    {
        if (parameterStates[typeParam] == 1)
            --pagedParameterCount;
        parameterStates.set (typeParam, 2);
        --pollCount;
    }

    if (receivedCount < pagedParameterCount)
    {
        if (a >= 0)
            for (auto* widget : widgets)
                if (widget->getParameterId() == a)
                {
                    if (! widget->isBeingDragged() && ! pollIsMeter (*widget) && isPollStateIndex (a)
                        && parameterStates[a] == 1)
                    {
                        storePolledReply (a);
                        parameterStates.set (a, 2);
                        ++receivedCount;
                    }
                    break;
                }

        for (auto* widget : widgets)
        {
            const int id = widget->getParameterId();
            if (! pollIsMeter (*widget) && isPollStateIndex (id) && parameterStates[id] == 1)
            {
                askParameter (id);
                return;
            }
        }

        // Every shown parameter has its answer: the page shows what the processor holds.
        for (auto* widget : widgets)
        {
            const int id = widget->getParameterId();
            if (id == typeParam || ! isPollStateIndex (id) || parameterStates[id] != 2)
                continue;
            const double engineValue = block2_get_param_value (effectId, id);
            if (widget->getValue() != engineValue && ! widget->isBeingDragged() && ! pollIsMeter (*widget))
                widget->setValue (engineValue, false);
        }

        int last = -1;
        for (int i = 0; i < parameterStates.size(); ++i)
            if (parameterStates[i] == 0)
            {
                parameterStates.set (i, 1);
                last = i;
            }

        if (last >= 0)
            askParameter (last);
        else
            stopPolling();
        return;
    }

    if (receivedCount < pollCount)
    {
        if (isPollStateIndex (a))
        {
            storePolledReply (a);
            parameterStates.set (a, 2);
            ++receivedCount;
        }

        const int next = parameterStates.indexOf (1);
        if (next >= 0)
            askParameter (next);
        else
            stopPolling();
        return;
    }

    stopPolling();
}

//==============================================================================
void EffectsLayoutManager::handleProtocolReply()
{
    if (pollingIdle || protocol == nullptr)
        return;

    // A batch transfer owns the processor: the pass is given up.
    if (protocol->getTransferOwner() != nullptr)
    {
        pollingIdle = true;
        return;
    }

    // Status answers, tuner readings and the ends of sends are no answers to a question.
    if (protocol->getCurrentFunctionId() != parameterReplyFunction)
        return;

    protocol->getParameterValue (lastReply);

    // An answer about another effect (a reply that crossed a new selection) is not this pass's.
    if (lastReply.effectId != effectId)
        return;

    if (typeQueryPending)
    {
        auto* profile = ProfileManager::getInstanceWithoutCreating();
        const int typeParam = profile != nullptr ? profile->getCachedTypeParameterId (effectType) : -1;
        if (typeParam >= lastReply.paramId)
        {
            stopTimer (pollTimeoutTimer);
            typeQueryPending = false;
            if (lastReply.paramId >= 0)
            {
                Engine2AudioSuspension hold;
                engine2_set_param_by_id (effectId, lastReply.paramId, (float) lastReply.value);
            }
            if (typeMenu != nullptr)
                typeMenu->setValue (lastReply.value, false);
            selectPage (typeMenu != nullptr ? typeMenu->getSelectedIndex() : 0);
            scheduleParameterRequest (ParamPollingRate.load(), 1);
            return;
        }
    }

    if (lastReply.paramId == polledParameterId && polledParameterId >= 0)
    {
        stopTimer (pollTimeoutTimer);
        pollNextParameter (lastReply.paramId);
        return;
    }

    if (polledParameterId < 0)
        pollingIdle = true;
}

void EffectsLayoutManager::askTypeOfEffect()
{
    if (protocol != nullptr)
    {
        pollingIdle = false;
        if (auto* block = findEngineBlockById (effectId))
        {
            const int typeParam = pollTypeParameterOf (*block);
            if (typeParam >= 0)
            {
                protocol->queryParameter (effectId, typeParam, 0);
                startTimer (pollTimeoutTimer, getPollTimeoutMs());
                return;
            }
        }
    }

    typeQueryPending = false;
    selectPage (typeMenu != nullptr ? typeMenu->getSelectedIndex() : 0);
    scheduleParameterRequest (ParamPollingRate.load(), 1);
}

//==============================================================================
void EffectsLayoutManager::timerCallback (int timerId)
{
    switch (timerId)
    {
        case pollStartTimer:
            stopTimer (timerId);
            pollNextParameter (-1);
            break;

        case pollQuestionTimer:
            if (protocol != nullptr)
            {
                stopTimer (timerId);
                protocol->queryParameter (effectId, polledParameterId, 0);
                startTimer (pollTimeoutTimer, getPollTimeoutMs());
            }
            break;

        case typeQueryTimer:
            stopTimer (timerId);
            askTypeOfEffect();
            break;

        case repollTimer:
            stopTimer (timerId);
            if (protocol != nullptr)
            {
                repollPass = true;
                scheduleParameterRequest (ParamPollingRate.load(), 1);
            }
            break;

        case delayedRefreshTimer:
            // The multidelay's tap display follows its tempo: it keeps refreshing until stopped.
            if (effectId != 114 && effectId != 115)
                stopTimer (timerId);
            refreshWidgetValues (nullptr);
            break;

        case graphRedrawTimer:
            if (graphName.isEmpty())
                break;
            stopTimer (timerId);
            {
                // Writing a parameter back to itself has the engine compute the graph's curve again.
                const int recomputing = (graphName == "FilterGraph" || graphName == "PEQGraph") ? 0
                                      : graphName == "ReverbEQ" ? 26
                                      : graphName == "DelayEQ" ? 61 : -1;
                if (filter != nullptr && recomputing >= 0)
                    filter->setParameter (recomputing, filter->getParameter (recomputing));

                if (graph != nullptr)
                {
                    updateGraphPoints (graphDescriptor, filter != nullptr ? filter->getCallbackLock() : pollNoDocumentLock);
                    graph->setGraphDescriptor (graphDescriptor);
                }
            }
            break;

        case lowByteTimer:
        case lowByteZeroTimer:
            stopTimer (timerId);
            sendPendingLowByte (timerId == lowByteZeroTimer);
            break;

        case pollTimeoutTimer:
            // The processor did not answer: give the pass up, so that edits are sent again. A
            // type question left unanswered still shows the page.
            stopTimer (timerId);
            if (typeQueryPending)
            {
                typeQueryPending = false;
                stopPolling();
                selectPage (typeMenu != nullptr ? typeMenu->getSelectedIndex() : 0);
            }
            else
            {
                stopPolling();
            }
            break;

        case unusedTimerId:
        default:
            stopTimer (timerId);
            break;
    }
}
