#include "editor/EffectsLayoutManager.h"
#include "editor/ParameterSymbolTable.h"
#include "config/ModelNumbers.h"
#include "presets/PresetManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/GridFilterGraph.h"
#include "document/KestrixFilter.h"
#include "engine/blocks/amp_model_table.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixKnob.h"
#include "widgets/iKestrixWidget.h"
#include <array>
#include <climits>
#include <cmath>
#include <map>

/*  Reading the document into the page. Every read of the document happens while the audio
    callback's lock is held, and only then: the widgets are set, and the processor is sent to,
    after it has been released, so the audio thread never waits on a repaint or a MIDI send.     */

namespace
{
    // What a page's widgets follow besides their own values, per effect. A rule applies to the
    // widgets whose parameter lies in first..last of the rows' effects; the rows of one effect
    // apply in order.
    enum class RefreshRule
    {
        ampGainRange,        // the tone knobs read 0..10 in the amp's "ideal" mode, else dB
        ampBrightCapRange,   // half the bright-cap range for the models that halve it
        ampInputLock,        // everything but the lock switch itself is locked while it is on
        pitchNoteMenus,      // the scale's note menus past the voice count are locked
        skipWidget,          // the note offset is shown through the note menus only
        wahPosition,         // the knob shows the frequency on a fixed scale
        filterTypeLocks,     // two knobs only matter for three filter types
        setNow               // the looper's buttons follow the document at once
    };

    struct RefreshRow
    {
        int effectA, effectB;
        int firstParameter, lastParameter;
        RefreshRule rule;
    };

    // The parameter numbers of the pitch effect's scale, which moved by one between generations.
    struct RefreshPitchIds
    {
        int voiceCount;       // how many of the note menus are in use
        int noteOffset;       // the key, added to every note
        int firstNote;        // the first note menu
        int upperBias;        // upper bound of a note menu = min (p - count - bias, 12)
    };

    constexpr RefreshRow refreshRowsFirstGeneration[] = {
        { 106, 107,  2,  4,       RefreshRule::ampGainRange },
        { 106, 107, 10, 10,       RefreshRule::ampBrightCapRange },
        { 106, 107,  0, INT_MAX,  RefreshRule::ampInputLock },
        { 130, 153, 45, 51,       RefreshRule::pitchNoteMenus },
        { 130, 153, 81, 81,       RefreshRule::skipWidget },
        { 124, 125,  5,  5,       RefreshRule::wahPosition },
        { 110, 111, 23, 24,       RefreshRule::filterTypeLocks },
    };

    constexpr RefreshRow refreshRowsSecondGeneration[] = {
        { 106, 107,  2,  4,       RefreshRule::ampGainRange },
        { 106, 107, 10, 10,       RefreshRule::ampBrightCapRange },
        { 106, 107,  0, INT_MAX,  RefreshRule::ampInputLock },
        { 130, 153, 46, 52,       RefreshRule::pitchNoteMenus },
        { 130, 153, 84, 84,       RefreshRule::skipWidget },
        { 169, 169,  6, 10,       RefreshRule::setNow },
    };

    constexpr RefreshPitchIds refreshPitchFirstGeneration  { 44, 81, 45, 32 };
    constexpr RefreshPitchIds refreshPitchSecondGeneration { 45, 84, 46, 33 };

    // The amp's parameters that the rules read.
    constexpr int refreshAmpType = 0, refreshAmpInputSwitch = 31, refreshAmpIdealMode = 34;
    // The wah's frequency bounds and position.
    constexpr int refreshWahLow = 1, refreshWahHigh = 2, refreshWahPosition = 5;
    // The filter's type.
    constexpr int refreshFilterType = 0;

    template <size_t N>
    std::vector<const RefreshRow*> refreshRowsFor (const RefreshRow (&rows)[N], int effectId, int p)
    {
        std::vector<const RefreshRow*> found;
        for (auto& row : rows)
            if ((effectId == row.effectA || effectId == row.effectB) && p >= row.firstParameter && p <= row.lastParameter)
                found.push_back (&row);
        return found;
    }

    std::vector<const RefreshRow*> refreshRulesOf (bool secondGeneration, int effectId, int p)
    {
        return secondGeneration ? refreshRowsFor (refreshRowsSecondGeneration, effectId, p)
                                : refreshRowsFor (refreshRowsFirstGeneration, effectId, p);
    }

    // The document values a rule consults for the widget of parameter p.
    void addRefreshReads (const RefreshRow& row, int p, bool secondGeneration, std::vector<int>& reads)
    {
        const auto& pitch = secondGeneration ? refreshPitchSecondGeneration : refreshPitchFirstGeneration;
        switch (row.rule)
        {
            case RefreshRule::ampGainRange:      reads.push_back (refreshAmpIdealMode); break;
            case RefreshRule::ampBrightCapRange: reads.push_back (refreshAmpType); break;
            case RefreshRule::ampInputLock:      reads.push_back (refreshAmpInputSwitch); break;
            case RefreshRule::pitchNoteMenus:    reads.insert (reads.end(), { pitch.voiceCount, pitch.noteOffset, p - 1 }); break;
            case RefreshRule::wahPosition:       reads.insert (reads.end(), { refreshWahPosition, refreshWahLow, refreshWahHigh }); break;
            case RefreshRule::filterTypeLocks:   reads.push_back (refreshFilterType); break;
            case RefreshRule::setNow:
            case RefreshRule::skipWidget:        break;   // the widget's own value is read anyway
        }
    }

    // A bank is on its way to the processor while its progress window is up (it is hidden when
    // the send has reached its end, and deleted when another starts).
    bool refreshSendsBank (const PresetManager& presets)
    {
        auto* window = presets.getBankSendWindow();
        return window != nullptr && window->isVisible();
    }

    // A non-negative remainder: a note index is used to pick a note's name.
    int refreshNoteOf (int value, int offset)
    {
        return ((value + offset) % 12 + 12) % 12;
    }
}

//==============================================================================
double EffectsLayoutManager::meterPositionForLevel (double level)
{
    // Silence (and anything that is no level) reads as the bottom of the scale.
    if (! (level > 0.0))
        return 0.0;

    const auto decibels = juce::jmax (20.0 * std::log10 (level), -30.0);
    return (decibels + 30.0) / 30.0;
}

double EffectsLayoutManager::zeroTextKnobPosition (double v)
{
    // 0.098 .. 10 spread logarithmically over the knob's 0..254.
    constexpr double toUnit = 10.204081632653061;
    return 254.0 * std::log10 (v * toUnit) / std::log10 (10.0 * toUnit);
}

EffectsLayoutManager::WahKnobScale EffectsLayoutManager::wahKnobScale (float x, float f1, float f2)
{
    WahKnobScale s;
    s.lo = 200.0f * std::pow (4.0f, f1 / 254.0f);
    s.hi = 1000.0f * std::pow (4.0f, f2 / 254.0f);
    const float f = s.lo * std::pow (s.hi / s.lo, x / 254.0f);
    s.position = 254.0f * std::log10 (f / 200.0f) / std::log10 (4000.0f / 200.0f);
    return s;
}

//==============================================================================
void EffectsLayoutManager::refreshWidgetValues (juce::ChangeBroadcaster*)
{
    if (filter == nullptr)
        return;

    const bool secondGeneration = isSecondGeneration();

    struct Read
    {
        iKestrixWidget* widget;
        int p;
        float value = 0.0f, secondary = 0.0f, lock = 0.0f;
    };
    std::vector<Read> reads;
    std::map<int, float> doc;   // the other parameters that the page's rules consult
    float typeMenuValue = 0.0f, subtypeMenuValue = 0.0f;

    {
        std::vector<int> dependencies;
        for (auto* widget : getWidgets())
        {
            Read r { widget, widget->getParameterId() };
            for (auto* row : refreshRulesOf (secondGeneration, effectId, r.p))
                addRefreshReads (*row, r.p, secondGeneration, dependencies);
            reads.push_back (r);
        }

        const juce::ScopedLock sl (filter->getCallbackLock());
        for (auto& r : reads)
        {
            r.value = filter->getParameter (r.p);
            if (r.widget->getSecondaryParameterId() >= 0)
                r.secondary = filter->getParameter (r.widget->getSecondaryParameterId());
            if (r.widget->getLockParameter().isNotEmpty())
                r.lock = filter->getParameter (r.widget->getLockParameter().getIntValue());
        }
        for (auto index : dependencies)
            doc[index] = filter->getParameter (index);
        if (typeMenu != nullptr && typeMenu->getParameterId() >= 0)
            typeMenuValue = filter->getParameter (typeMenu->getParameterId());
        if (subtypeMenu != nullptr && subtypeMenu->getParameterId() >= 0)
            subtypeMenuValue = filter->getParameter (subtypeMenu->getParameterId());
    }

    auto docValue = [&doc] (int index) { auto it = doc.find (index); return it != doc.end() ? it->second : 0.0f; };

    auto* presets = PresetManager::getInstanceWithoutCreating();
    const bool maySend = filter->isHardwareMode() && pollingIdle
                      && presets != nullptr && presets->isPresetEdited() && ! refreshSendsBank (*presets)
                      && protocol != nullptr && protocol->getTransferOwner() == nullptr && ! protocol->isSendingSysEx();

    for (auto& r : reads)
    {
        auto* widget = r.widget;
        if (widget->isBeingDragged() || widget->getWidgetType() == "Meter")
            continue;

        bool setValue = true, send = true, skip = false;
        auto* knob = dynamic_cast<KestrixKnob*> (widget);
        auto* menu = dynamic_cast<KestrixDisplayMenu*> (widget);

        for (auto* row : refreshRulesOf (secondGeneration, effectId, r.p))
        {
            switch (row->rule)
            {
                case RefreshRule::ampGainRange:
                    if (knob != nullptr)
                    {
                        const bool ideal = docValue (refreshAmpIdealMode) > 0.0f;
                        const double low = ideal ? 0.0 : -12.0, high = ideal ? 10.0 : 12.0;
                        knob->setUnitText (ideal ? juce::String() : juce::String ("dB"));
                        if (secondGeneration)
                        {
                            knob->setRange (low, high, 0.01, low, high, 1.0);
                            knob->setValue (r.value, false);
                        }
                        else
                        {
                            knob->setRangeAndInterval (low, high, 0.01);
                        }
                    }
                    break;

                case RefreshRule::ampBrightCapRange:
                {
                    // The model number comes from the document: one outside the table has no
                    // record, and the knob keeps the range it has.
                    const int model = iKestrixWidget::truncateToInt (docValue (refreshAmpType));
                    if (knob != nullptr && model >= 0 && model < AMP_MODEL_COUNT)
                    {
                        if (amp_model_table[model].half_bright_cap != 0)
                            knob->setRangeAndInterval (0.05, 5.0, 0.01);
                        else
                            knob->setRangeAndInterval (0.1, 10.0, 0.01);
                    }
                    break;
                }

                case RefreshRule::ampInputLock:
                    widget->setLocked (docValue (refreshAmpInputSwitch) > 0.0f && r.p != refreshAmpInputSwitch);
                    break;

                case RefreshRule::pitchNoteMenus:
                {
                    const auto& ids = secondGeneration ? refreshPitchSecondGeneration : refreshPitchFirstGeneration;
                    const int k = iKestrixWidget::truncateToInt (docValue (ids.voiceCount));
                    widget->setLocked (r.p - ids.firstNote >= k - 1);
                    widget->setValue (r.value, false);

                    if (menu != nullptr)
                    {
                        const int offset = iKestrixWidget::truncateToInt (docValue (ids.noteOffset));
                        const int lower = r.p == ids.firstNote ? 1 : iKestrixWidget::truncateToInt (docValue (r.p - 1) + 1.0f);
                        const int upper = juce::jmin (r.p - k - ids.upperBias, 12);
                        const int v = iKestrixWidget::truncateToInt (menu->getValue());
                        menu->setNoteValue (v, refreshNoteOf (v, offset), offset);
                        menu->setEnabledNoteRange (lower, upper);
                        setValue = false;
                    }
                    break;
                }

                case RefreshRule::skipWidget:
                    skip = true;
                    break;

                case RefreshRule::wahPosition:
                {
                    // The knob is set even when the position equals the document's value, so that
                    // a stale position never survives a refresh.
                    const auto scale = wahKnobScale (docValue (refreshWahPosition), docValue (refreshWahLow),
                                                     docValue (refreshWahHigh));
                    widget->setValue (scale.position, false);
                    if (knob != nullptr)
                        knob->setDragDivisor (iKestrixWidget::truncateToInt (scale.hi / scale.lo * 0.5f));
                    setValue = send = false;
                    break;
                }

                case RefreshRule::filterTypeLocks:
                {
                    const float type = docValue (refreshFilterType);
                    widget->setLocked (! (type >= 15.0f && type <= 17.0f));
                    break;
                }

                case RefreshRule::setNow:
                    widget->setValue (r.value, false);
                    break;
            }

            if (skip)
                break;
        }

        if (skip)
            continue;

        if (widget->getLockParameter().isNotEmpty())
            widget->setLocked (r.lock > 0.0f);

        if (iKestrixWidget::truncateToInt (r.value) == widget->getIntValue() && pollingIdle)
            continue;

        if (setValue)
            widget->setValue (r.value, false);

        if (! secondGeneration && widget->getSecondaryParameterId() >= 0)
            widget->setValueLowByte (r.secondary);

        // A value the engine recalculated on its own reaches the processor while the preset is
        // being edited.
        if (send && maySend)
        {
            protocol->setParameter (effectId, r.p, widget->getIntValue(), true);
            if (! secondGeneration && widget->getSecondaryParameterId() >= 0)
                protocol->setParameter (effectId, widget->getSecondaryParameterId(), widget->getValueLowByte(), true);
        }
    }

    // The selector bar's menus; one bound to no parameter keeps its item.
    if (typeMenu != nullptr && typeMenu->isVisible() && typeMenu->getParameterId() >= 0)
        typeMenu->setValue (typeMenuValue, false);
    if (subtypeMenu != nullptr && subtypeMenu->isVisible() && subtypeMenu->getParameterId() >= 0)
        subtypeMenu->setValue (subtypeMenuValue, false);
}

//==============================================================================
void EffectsLayoutManager::updateMeterWidget (iKestrixWidget* meter)
{
    if (meter == nullptr || filter == nullptr)
        return;

    // A meter whose symbol is unknown has no level to show (index -1 would read a placeholder).
    const int index = findParameterSymbol (meter->getParameterName());
    float level = 0.0f;
    if (index >= 0)
    {
        const juce::ScopedLock sl (filter->getCallbackLock());
        level = filter->getParameter (index);
    }

    meter->setValue (meterPositionForLevel (level), false);
}

//==============================================================================
namespace
{
    // What the markers need of one modifier, copied while the audio callback is held off.
    struct RefreshModifierView
    {
        bool present = false;
        float output = 0.0f, gain = 0.0f, offset = 0.0f;
        int effectId = -1, parameterId = -1;
    };

    bool refreshNamesBypass (iKestrixWidget& widget)
    {
        return widget.getParameterName().contains ("_BYPASSMODE");
    }

    // The grid block that holds the effect, with the model it lives in; null when there is none.
    const GridBlockRecord* refreshBlockOfEffect (KestrixFilter* document, int effectId, GridFilterGraph*& model)
    {
        model = document != nullptr ? document->getGridModel() : nullptr;
        if (model == nullptr)
            return nullptr;

        const int key = model->getBlockIdOfEffect (effectId);
        return key >= 0 ? model->getBlockById (key) : nullptr;
    }
}

void EffectsLayoutManager::updateModifierMarkersOfCurrentModel()
{
    if (isSecondGeneration())
        updateModifierMarkers2 (modifier2_table());
    else
        updateModifierMarkers (modifier_rows());
}

void EffectsLayoutManager::updateModifierMarkers (const modifier_row* rows)
{
    if (rows == nullptr)
        return;

    std::array<RefreshModifierView, MODIFIER_ROWS> views;
    {
        juce::CriticalSection noDocument;
        const juce::ScopedLock sl (filter != nullptr ? filter->getCallbackLock() : noDocument);
        for (int i = 0; i < MODIFIER_ROWS; ++i)
            views[(size_t) i] = { true, rows[i].output, 0.0f, 0.0f, rows[i].block_id, rows[i].param_id };
    }

    auto targets = [&views, this] (int i, int parameter)
    {
        return i >= 0 && i < MODIFIER_ROWS && views[(size_t) i].parameterId == parameter
               && views[(size_t) i].effectId == effectId;
    };

    for (auto* widget : getWidgets())
    {
        const int mp = widget->getModifierParameterId();
        const int i = widget->getModifierIndex();

        if (mp >= 1 && mp <= 254)
        {
            if (targets (i, mp))
                widget->setValue (views[(size_t) i].output * 254.0, false);
        }
        else if (mp == GridFilterGraph::bypassParameter && targets (i, GridFilterGraph::bypassParameter)
                 && refreshNamesBypass (*widget))
        {
            GridFilterGraph* model = nullptr;
            if (auto* block = refreshBlockOfEffect (filter, effectId, model); block != nullptr && block->bypassModifier < 0)
                model->setBlockBypassModifier (block->blockid, i, true);
        }
        else if (i < 0 && refreshNamesBypass (*widget))
        {
            GridFilterGraph* model = nullptr;
            if (auto* block = refreshBlockOfEffect (filter, effectId, model); block != nullptr && block->bypassModifier >= 0)
                model->setBlockBypassModifier (block->blockid, i, true);
        }
    }
}

void EffectsLayoutManager::updateModifierMarkers2 (const modifier2_record* records)
{
    if (records == nullptr)
        return;

    std::array<RefreshModifierView, MODIFIER2_COUNT> views;
    {
        juce::CriticalSection noDocument;
        const juce::ScopedLock sl (filter != nullptr ? filter->getCallbackLock() : noDocument);
        for (int i = 0; i < MODIFIER2_COUNT; ++i)
            views[(size_t) i] = { true, records[i].output, records[i].scale, records[i].offset,
                                  records[i].block_id, records[i].param_id };
    }

    for (auto* widget : getWidgets())
    {
        const int i = widget->getModifierIndex();
        if (i == 0)
            continue;

        // Modifier ids run from 100; a widget without one (-1) has no record and targets nothing.
        RefreshModifierView none;
        const auto& r = (i >= MODIFIER2_FIRST_ID && i < MODIFIER2_FIRST_ID + MODIFIER2_COUNT)
                          ? views[(size_t) (i - MODIFIER2_FIRST_ID)] : none;

        if (r.present && r.parameterId == widget->getParameterId() && r.effectId == effectId)
        {
            const double position = ((double) r.output * r.gain + r.offset) * 65534.0;
            if (auto* menu = dynamic_cast<KestrixDisplayMenu*> (widget))
                menu->setRawPosition (position, false);
            else
                widget->setValue (position, false);
        }

        if (refreshNamesBypass (*widget))
        {
            const int key = widget->getModifierParameterId();
            GridFilterGraph* model = nullptr;
            auto* block = refreshBlockOfEffect (filter, effectId, model);
            if (block == nullptr)
                continue;

            const bool targetsBlock = r.present && r.parameterId == key && r.effectId == effectId;
            // A widget whose modifier was removed (-1) stores -101: the block loses its modifier.
            if (targetsBlock ? block->bypassModifier < 0 : block->bypassModifier >= 0)
                model->setBlockBypassModifier (block->blockid, i - MODIFIER2_FIRST_ID, true);
        }
    }
}
