// Keeps the firmware model's routing, the connected processor's grid and its selected block in
// step with the signal-chain model, and keeps the control strip's CPU estimate.
#include "document/KestrixFilter.h"
#include "config/PresetManager.h"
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
    constexpr int secondGenerationModel = 3;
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

    // What the rebuild needs of one generation of the firmware model.
    struct FirstGeneration
    {
        using Block = fx_block;
        static Block** cells()                  { return getGen1GridCells(); }
        static Block* empty()                   { return getGen1EmptyBlock(); }
        static Block* find (int id)             { return block_find_by_id (id); }
        static Block* place (Block* b)          { return grid_place_cell_block (b); }
        static void setBypass (Block* b, bool bypass)
        {
            block_set_param_checked (b, bypassIndex, MODE_SET, bypass ? 1.0f : 0.0f);
        }
    };

    struct SecondGeneration
    {
        using Block = engine2_block;
        static Block** cells()                  { return grid2_cell_blocks(); }
        static Block* empty()                   { return engine2_empty_block(); }
        static Block* find (int id)             { return findEngineBlockById (id); }
        static Block* place (Block* b)          { return grid2_place_cell_block (b); }
        static void setBypass (Block* b, bool bypass)
        {
            engine2_set_param_by_id (b->id, bypassIndex, bypass ? 1.0f : 0.0f);
        }
    };

    /*  Every cell of the model goes into the generation's cell table: an effect the generation
        has is placed (with the model's bypass), fed from the blocks of the previous column that
        the model's cables join to it (column 0 from the input block), and the last column feeds
        the output block. Everything else becomes the generation's empty block.               */
    template <class Generation>
    void rebuild (const GridFilterGraph& model)
    {
        using Block = typename Generation::Block;
        Block** cells = Generation::cells();
        Block* const empty = Generation::empty();
        Block* const input = Generation::find (inputBlockId);
        Block* const output = Generation::find (outputBlockId);

        for (int c = 0; c < columns; ++c)
        {
            for (int r = 0; r < rows; ++r)
            {
                const int cell = c * rows + r;
                const int index = r * columns + c;
                cells[cell] = empty;

                GridBlockRecord record;
                const int effectId = model.getBlock (index, record) ? record.id : 0;
                Block* block = effectId > lastNonEffectId ? Generation::find (effectId) : nullptr;
                Block* placed = empty;

                if (block != nullptr)
                {
                    if (block->type > 1)
                        Generation::setBypass (block, record.bypass);
                    cells[cell] = block;
                    placed = Generation::place (block);
                }

                if (placed != nullptr && placed != empty)
                {
                    for (auto& slot : placed->inputs)
                        slot = nullptr;

                    if (c == 0)
                    {
                        placed->inputs[0] = input;
                    }
                    else
                    {
                        for (int m = 0; m < rows; ++m)
                        {
                            const int from = model.getBlockIdAt (m * columns + c - 1);
                            if (from != 0 && model.isConnected (from, record.blockid, 0, 0))
                                placed->inputs[m] = cells[(c - 1) * rows + m] != empty ? cells[(c - 1) * rows + m] : nullptr;
                        }
                    }

                    if (c == columns - 1 && output != nullptr)
                        output->inputs[r] = placed;
                }
                else if (c == columns - 1 && output != nullptr)
                {
                    output->inputs[r] = nullptr;
                }
            }
        }
    }

    template <class Generation>
    double sumCpuShares()
    {
        double sum = 0.0;
        auto** cells = Generation::cells();
        for (int k = 0; k < rows * columns; ++k)
            if (cells[k] != nullptr && cells[k] != Generation::empty())
                sum += (double) cells[k]->cpu_percent;
        return sum;
    }
}

void KestrixFilter::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The preset manager's messages need nothing here.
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
        if (DefaultProfile.load() == secondGenerationModel)
            rebuild<SecondGeneration> (*gridModel);
        else
            rebuild<FirstGeneration> (*gridModel);
    }

    if (hardwareMode.load() && isDeviceSendEnabled())
    {
        // A bypass has just gone to the device: the grid follows it, not the other way round.
        if (gridModel->takeBypassSentFlag())
            startTimer (gridRetryTimerId, gridRetryMs);
        else
            sendGridToDevice (true);
    }
    suspendProcessing (false);
}

void KestrixFilter::updateCpuEstimate()
{
    const bool secondGeneration = DefaultProfile.load() == secondGenerationModel;
    cpuEstimate = baseCpuPercent + (secondGeneration ? sumCpuShares<SecondGeneration>() : sumCpuShares<FirstGeneration>());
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
