// Keeps the firmware model's routing, the connected processor's grid and its selected block in
// step with the signal-chain model, and keeps the control strip's CPU estimate.
#include "document/KestrixFilter.h"
#include "device/link/iPresetManager.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/EngineGridCells.h"
#include "document/GridFilterGraph.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"

namespace
{
    constexpr int rows = 4, columns = 12;
    constexpr int bypassIndex = 1001;
    constexpr int lastNonEffectId = 99;
    constexpr int inputBlockId = 139, outputBlockId = 140;
    constexpr double baseCpuPercent = 9.0;

    iKestrixMidiProtocol* currentDeviceProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }

    // The few things of a block the rebuild reaches past the cell table, in either generation.
    struct Blocks
    {
        bool secondGeneration;

        void setBypass (int effectId, bool bypass) const
        {
            if (secondGeneration)
                engine2_set_param_by_id (effectId, bypassIndex, bypass ? 1.0f : 0.0f);
            else
                block_set_param_checked (block_find_by_id (effectId), bypassIndex, MODE_SET, bypass ? 1.0f : 0.0f);
        }

        // Input slot `row` of the output block: the block with that effect id, 0 for none.
        void setOutputInput (int row, int effectId) const
        {
            if (secondGeneration)
            {
                if (auto* output = findEngineBlockById (outputBlockId))
                    output->inputs[row] = effectId > 0 ? findEngineBlockById (effectId) : nullptr;
            }
            else if (auto* output = block_find_by_id (outputBlockId))
            {
                output->inputs[row] = effectId > 0 ? block_find_by_id (effectId) : nullptr;
            }
        }

        double cpuShareOf (int effectId) const
        {
            if (secondGeneration)
            {
                auto* b = findEngineBlockById (effectId);
                return b != nullptr ? (double) b->cpu_percent : 0.0;
            }
            auto* b = block_find_by_id (effectId);
            return b != nullptr ? (double) b->cpu_percent : 0.0;
        }
    };

    /*  Every cell of the model goes into the generation's cell table: an effect the generation
        has is placed (with the model's bypass), fed from the blocks of the previous column that
        the model's cables join to it (column 0 from the input block), and the last column feeds
        the output block. Everything else becomes the generation's empty block.               */
    void rebuild (const GridFilterGraph& model, int modelIndex)
    {
        const EngineGridCells engine (modelIndex);
        const Blocks blocks { engine.isSecondGeneration() };

        // All cells first: a block that left the grid is no longer in use, one that only moved
        // is placed again below.
        for (int cell = 0; cell < EngineGridCells::numCells; ++cell)
            engine.clearCell (cell);

        for (int c = 0; c < columns; ++c)
        {
            for (int r = 0; r < rows; ++r)
            {
                const int cell = c * rows + r;

                GridBlockRecord record;
                const int effectId = model.getBlock (r * columns + c, record) ? record.id : 0;
                const bool placed = effectId > lastNonEffectId && engine.hasBlock (effectId)
                                    && engine.placeBlock (cell, effectId);

                if (placed)
                {
                    if (engine.readCell (cell).type > 1)
                        blocks.setBypass (effectId, record.bypass);

                    for (int m = 0; m < rows; ++m)
                        engine.setInput (cell, m, 0);

                    if (c == 0)
                        engine.setInput (cell, 0, inputBlockId);
                    else
                        for (int m = 0; m < rows; ++m)
                        {
                            const int from = model.getBlockIdAt (m * columns + c - 1);
                            if (from != 0 && model.isConnected (from, record.blockid, 0, 0))
                                engine.setInput (cell, m, engine.readCell ((c - 1) * rows + m).effectId);
                        }
                }

                if (c == columns - 1)
                    blocks.setOutputInput (r, placed ? effectId : 0);
            }
        }
    }
}

void KestrixFilter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the signal-chain model is listened to.
    if (source == nullptr || source != gridModel)
        return;

    if (gridModel->hasChanged())
        rebuildRouting();

    if (hardwareMode.load())
        updateCpuEstimate();
}

void KestrixFilter::rebuildRouting()
{
    // The callback reads the cell tables and the blocks' inputs: none of it while they change.
    suspendProcessing (true);
    {
        Engine2AudioSuspension hold;
        rebuild (*gridModel, DefaultProfile.load());
    }
    suspendProcessing (false);

    if (hardwareMode.load() && isDeviceSendEnabled())
    {
        // A bypass has just gone to the device: the grid follows it, not the other way round.
        if (gridModel->takeBypassSentFlag())
            startTimer (gridRetryTimerId, gridRetryMs);
        else
            sendGridToDevice (true);
    }
}

void KestrixFilter::updateCpuEstimate()
{
    const EngineGridCells engine (DefaultProfile.load());
    const Blocks blocks { engine.isSecondGeneration() };
    double sum = baseCpuPercent;
    for (int k = 0; k < EngineGridCells::numCells; ++k)
    {
        const auto cell = engine.readCell (k);
        if (cell.occupied)
            sum += blocks.cpuShareOf (cell.effectId);
    }
    cpuEstimate = sum;
}

void KestrixFilter::sendGridToDevice (bool flag)
{
    auto* protocol = currentDeviceProtocol();
    if (protocol == nullptr)
        return;

    if (protocol->isSettingGrid() || protocol->getTransferOwner() != nullptr || protocol->isSendingSysEx())
    {
        startTimer (gridRetryTimerId, gridRetryMs);
        return;
    }

    protocol->setGridSendFlag (flag);

    const bool presetEdited = presetManager != nullptr && presetManager->isPresetEdited();
    if (gridModel != nullptr && gridModel->hasChanged() && presetEdited)
    {
        KestrixGridCell cells[kestrixGridCellCount];
        EngineGridCells (DefaultProfile.load()).fillGridImage (cells);
        protocol->setGrid (cells);
    }

    startTimer (selectionTimerId, selectionRefreshMs);
    protocol->setGridSendFlag (true);
}

void KestrixFilter::timerCallback (int timerID)
{
    if (timerID == gridRetryTimerId)
    {
        stopTimer (gridRetryTimerId);
        sendGridToDevice (true);
    }
    else if (timerID == selectionTimerId)
    {
        refreshSelectionOnDevice();
    }
}

void KestrixFilter::refreshSelectionOnDevice()
{
    auto* protocol = currentDeviceProtocol();
    if (protocol == nullptr)
    {
        stopTimer (selectionTimerId);
        return;
    }

    // Still sending: try again at the next tick.
    if (protocol->isSendingSysEx() && ! protocol->isPlacingEffect())
        return;

    stopTimer (selectionTimerId);
    if (gridModel == nullptr)
        return;

    const int selected = gridModel->getSelectedBlockId();
    const auto* record = gridModel->getBlockById (selected);
    if (record == nullptr || ! gridModel->getSelectionByte() || protocol->isPatchRequestPending())
        return;

    protocol->placeEffect (record->id, GridFilterGraph::processorCellOfIndex (gridModel->indexOfBlockId (selected)));
}
