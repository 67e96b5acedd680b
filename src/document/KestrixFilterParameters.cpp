// The document's parameter space: its own levels and switches, and the selected block's
// parameters in the firmware model of the current generation.
#include "document/KestrixFilter.h"
#include "device/link/iPresetManager.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "engine/blocks/chorus.h"
#include "engine/blocks/compressor.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/flanger.h"
#include "engine/blocks/gate_exp.h"
#include "engine/blocks/multicomp.h"
#include "engine/blocks/pan_trem.h"
#include "engine/blocks/phaser.h"
#include "engine/blocks/pitch.h"
#include "engine/blocks/reverb.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"
#include "config/ModelNumbers.h"
#include <algorithm>
#include <vector>

namespace
{
    /*  The current generation's stored words (its preset; on the second generation also its
        global words, where the controllers keep some of theirs), taken before a write. Only a
        write that changes them is an edit: the page writes a parameter back to itself to have a
        graph computed again, and opening that page must not mark the preset edited.          */
    class StoredWordsBefore
    {
    public:
        explicit StoredWordsBefore (bool secondGeneration)
        {
            if (secondGeneration)
            {
                take (engine2_state(), ENGINE2_STATE_WORDS);
                take (engine2_globals(), ENGINE2_GLOBAL_WORDS);
            }
            else
            {
                take (preset_words, PRESET_WORD_COUNT);
            }
        }

        bool changed() const
        {
            for (auto& range : ranges)
                if (! std::equal (range.copy.begin(), range.copy.end(), range.words))
                    return true;
            return false;
        }

    private:
        struct Range
        {
            const int32_t* words;
            std::vector<int32_t> copy;
        };

        void take (const int32_t* words, int count)
        {
            if (words != nullptr)
                ranges.push_back ({ words, std::vector<int32_t> (words, words + count) });
        }

        std::vector<Range> ranges;
    };

    // Indices past a block's parameters that read what the block is doing now (meters, LFO
    // state, looper switches) rather than a stored word.
    constexpr int lfoSyncIndex = -255, lfoRateIndex = -256;
    constexpr int compressorGainIndex = 10003, gateGainIndex = 10004;
    constexpr int multicompGainIndex = 9625;
    constexpr int firstLooperSwitchIndex = 54;
    constexpr int pitchKeyIndex = 81;

    struct LiveValue
    {
        bool found = false;
        float value = 0.0f;
    };

    LiveValue live (float v)   { return { true, v }; }

    // The live-state rows of the first generation, each bounds-checked against the state it
    // reads; an index that names no such state reads as the block's stored words do.
    LiveValue readLiveState (fx_block* block, int index)
    {
        const int type = block->type;
        const bool lfoBlock = type == BLOCK_TYPE_CHORUS || type == BLOCK_TYPE_FLANGER
                           || type == BLOCK_TYPE_PHASER || type == BLOCK_TYPE_PAN_TREM;

        if (lfoBlock && (index == lfoSyncIndex || index == lfoRateIndex))
        {
            switch (type)
            {
                case BLOCK_TYPE_CHORUS:   return live (index == lfoSyncIndex ? (float) chorus_of (block)->sync : chorus_of (block)->rate);
                case BLOCK_TYPE_FLANGER:  return live (index == lfoSyncIndex ? (float) flanger_of (block)->sync : flanger_of (block)->rate);
                case BLOCK_TYPE_PHASER:
                {
                    const auto* s = block_state<phaser_block_state> (block);
                    return live (index == lfoSyncIndex ? (float) s->lfo1_synced : s->rate);
                }
                default:
                {
                    const auto* s = block_state<pan_trem_block_state> (block);
                    return live (index == lfoSyncIndex ? (float) s->lfo1_synced : s->rate);
                }
            }
        }

        if (type == BLOCK_TYPE_REVERB && index == 0)
            return live ((float) reverb_of (block)->type);

        if (index < block->param_count)
            return {};

        switch (type)
        {
            case BLOCK_TYPE_COMPRESSOR:
                if (index == compressorGainIndex)
                    return live (compressor_of (block)->current_gain);
                break;
            case BLOCK_TYPE_GATE_EXP:
                if (index == gateGainIndex)
                    return live (block_state<gate_exp_block_state> (block)->current_gain);
                break;
            case BLOCK_TYPE_MULTICOMP:
            {
                const int band = index - multicompGainIndex;
                if (juce::isPositiveAndBelow (band, (int) MULTICOMP_BANDS))
                    return live (block_state<multicomp_block_state> (block)->bands[band].gain_reduction);
                break;
            }
            case BLOCK_TYPE_PITCH:
                if (index == pitchKeyIndex)
                    return live ((float) pitch_engine_key);
                break;
            case BLOCK_TYPE_DELAY:
            {
                const int which = index - firstLooperSwitchIndex;
                if (juce::isPositiveAndBelow (which, (int) DELAY_LOOPER_SWITCHES))
                    return live ((float) delay_of (block)->looper_switches[which]);
                break;
            }
            default:
                break;
        }
        return {};
    }
}

int KestrixFilter::getSelectedEffectId() const
{
    if (gridModel == nullptr)
        return -1;

    const int selected = gridModel->getSelectedBlockId();
    if (const auto* record = gridModel->getBlockById (selected))
        return record->id;

    switch (selected)
    {
        case GridFilterGraph::inputSelection:        return GridFilterGraph::inputEffectId;
        case GridFilterGraph::outputSelection:       return GridFilterGraph::outputEffectId;
        case GridFilterGraph::controllersSelection:  return GridFilterGraph::controllersEffectId;
        default:                                     return -1;
    }
}

float KestrixFilter::getParameter (int index)
{
    switch (index)
    {
        case inputLevelIndex:    return inputLevel.load();
        case outputLevelIndex:   return outputLevel.load();
        case 1002:               return parameter1002.load();
        case globalBypassIndex:  return globalBypass.load();
        case outputMuteIndex:    return outputMute.load();
        case deEmphasisIndex:    return deEmphasis.load();
        case placeholderIndex:   return 0.5f;
        default:                 break;
    }

    const int effectId = getSelectedEffectId();

    if (isSecondGeneration())
        return (float) block2_get_param_value (effectId, index);

    fx_block* block = block_find_by_id (effectId);
    if (block == nullptr)
        return 0.0f;

    const auto state = readLiveState (block, index);
    if (state.found)
        return state.value;

    if (index >= 0 && index < block->param_count && block->params != nullptr)
        return (float) block->params[index];
    return 0.0f;
}

void KestrixFilter::setParameter (int index, float value)
{
    std::atomic<float>* own = nullptr;
    switch (index)
    {
        case inputLevelIndex:    own = &inputLevel; break;
        case outputLevelIndex:   own = &outputLevel; break;
        case 1002:               own = &parameter1002; break;
        case globalBypassIndex:  own = &globalBypass; break;
        case outputMuteIndex:    own = &outputMute; break;
        case deEmphasisIndex:    own = &deEmphasis; break;
        case placeholderIndex:   own = &placeholder; break;
        default:                 break;
    }

    if (own != nullptr)
    {
        if (own->load() != value)
            own->store (value);
        return;
    }

    if (index < 0)
        return;

    const int effectId = getSelectedEffectId();

    if (isSecondGeneration())
    {
        // A write can reset a whole run of the block's words (a new variant): all of it or none
        // of it is seen by the modifier evaluation.
        bool edited = false;
        {
            Engine2AudioSuspension hold;
            const StoredWordsBefore before (true);
            engine2_set_param_by_id (effectId, index, value);
            edited = before.changed();
        }
        if (edited)
            markPresetEdited();
        return;
    }

    fx_block* block = block_find_by_id (effectId);
    if (block == nullptr || block->type <= BLOCK_TYPE_SHUNT)
        return;

    // A first-generation setter writes the stored word and every value derived from it.
    suspendProcessing (true);
    const StoredWordsBefore before (false);
    block_set_param_checked (block, index, MODE_RAW, value);
    const bool edited = before.changed();
    suspendProcessing (false);
    if (edited)
        markPresetEdited();
}

void KestrixFilter::resetParameterToDefault (int index)
{
    switch (index)
    {
        case inputLevelIndex:
        case outputLevelIndex:   setParameter (index, 0.5f); return;
        case 1002:
        case globalBypassIndex:
        case outputMuteIndex:
        case deEmphasisIndex:
        case placeholderIndex:   setParameter (index, 0.0f); return;
        default:                 break;
    }

    if (index < 0)
        return;

    resetEngineParameter (getSelectedEffectId(), index);
}

void KestrixFilter::resetEngineParameter (int effectId, int index)
{
    if (index < 0)
        return;

    if (isSecondGeneration())
    {
        Engine2AudioSuspension hold;
        engine2_reset_param (effectId, index, -1);
        return;
    }

    fx_block* block = block_find_by_id (effectId);
    if (block == nullptr || block->type < BLOCK_TYPE_COMPRESSOR || block->set_param == nullptr)
        return;

    suspendProcessing (true);
    block->set_param (block, index, MODE_DEFAULT, 0.0f);
    suspendProcessing (false);
}

void KestrixFilter::reloadEngineBlock (int effectId)
{
    if (isSecondGeneration())
    {
        if (auto* block = findEngineBlockById (effectId))
        {
            Engine2AudioSuspension hold;
            engine2_block_load (block, MODE_SET);
        }
        return;
    }

    if (fx_block* block = block_find_by_id (effectId))
    {
        suspendProcessing (true);
        block_load_defaults (block, MODE_SET);
        suspendProcessing (false);
    }
}

bool KestrixFilter::setEffectXY (int effectId, bool xy)
{
    if (! isSecondGeneration() || ! engine2_set_current_set (effectId, xy ? 1 : 0))
        return false;

    auto* midi = MidiManager::getInstanceWithoutCreating();
    if (auto* protocol = midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr)
        protocol->setXY (effectId, xy ? 1 : 0, true);
    sendChangeMessage();
    return true;
}

const juce::String KestrixFilter::getParameterName (int index)
{
    switch (index)
    {
        case inputLevelIndex:    return "Input Level";
        case outputLevelIndex:   return "Output Level";
        case globalBypassIndex:  return "GlobalBypass";
        case deEmphasisIndex:    return "DeEmphasis";
        default:                 return {};
    }
}

const juce::String KestrixFilter::getParameterText (int index)
{
    switch (index)
    {
        case inputLevelIndex:
        case outputLevelIndex:
        case 1002:
        case globalBypassIndex:
        case outputMuteIndex:
        case deEmphasisIndex:
            return juce::String (getParameter (index));
        default:
            // A block parameter's value text comes from the firmware model's text table.
            return {};
    }
}

void KestrixFilter::markPresetEdited()
{
    auto* presets = presetManager != nullptr ? presetManager : iPresetManager::getProgramInstance();
    if (presets != nullptr)
        presets->setPresetEdited (true);
}
