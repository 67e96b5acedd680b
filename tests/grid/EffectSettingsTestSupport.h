#pragma once

#include "GridPanelFixture.h"
#include "support/HandTimers.h"
#include "library/AssetTestSupport.h"
#include "library/AssetManager.h"
#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/engine2_tables.h"

// The engine's side of effect settings tests: placing an instance and reading its stored words.
namespace effect_settings_test
{
    constexpr int chorusId = 116;

    // The stored words of an effect instance (every set on the second generation).
    inline std::vector<int32_t> storedWords (int model, int effectId)
    {
        if (model == 3)
        {
            auto* b = findEngineBlockById (effectId);
            std::vector<int32_t> words;
            for (int s = 0; b != nullptr && s <= b->common_param_index; ++s)
                for (int k = 0; k < b->param_count; ++k)
                    words.push_back (engine2_state()[b->state_offset + s * engine2_type_stride (b->type) + k]);
            return words;
        }
        auto* b = block_find_by_id (effectId);
        return b != nullptr && b->params != nullptr ? std::vector<int32_t> (b->params, b->params + b->param_count) : std::vector<int32_t>();
    }

    inline void placeInEngine (int model, int effectId)
    {
        if (model == 3)
        {
            if (auto* b = findEngineBlockById (effectId))
                engine2_store (b->in_use, 1);
        }
        else if (auto* b = block_find_by_id (effectId))
        {
            b->in_use = 1;
        }
    }

    inline void loadDefaults (int model, int effectId)
    {
        if (model == 3)
            engine2_block_load (findEngineBlockById (effectId), 23);
        else
            block_load_defaults (block_find_by_id (effectId), 23);
    }

    // Moves every stored word of the instance off its default, by a step its range allows.
    inline void moveOffDefaults (int model, int effectId)
    {
        if (model == 3)
        {
            auto* b = findEngineBlockById (effectId);
            const int bypass = engine2_type_bypass_index (b->type);
            // The bypass follows the cell a block is placed in: it stays as it was.
            for (int k = 0; k < b->param_count; ++k)
                if (k != bypass)
                    engine2_set_param_by_id (effectId, k, (float) block2_get_param_value (effectId, k) + 1.0f);
        }
        else
        {
            auto* b = block_find_by_id (effectId);
            for (int k = 0; k < b->param_count; ++k)
                b->params[k] += 1;
            // The words as the block keeps them: those past their range come back inside it.
            block_load_defaults (b, 0);
        }
    }


    inline int cellBlockId (int row, int column)   { return row * 12 + column + 1; }

    /*  A grid panel on the shipped second-generation configuration with a workspace of the
        test's own. The program's wiring, which the panel's fixture installs, points the library
        at the user's workspace: the test's own comes after it.                               */
    struct PanelRig
    {
        PanelRig() : f ("", 3, true), workspace (3)
        {
            AssetManager::getInstance()->openLibraryDBs (true);
        }

        GridFilterGraph& graph()     { return f.model(); }
        BlockComponentGrid& grid()   { return *f.panel->getBlockGrid(); }
        BlockComponent& cell (int row, int column)   { return *grid().findBlockComponent (cellBlockId (row, column)); }

        // An effect placed in a cell; the document places it in the engine on the model's message.
        void place (int row, int column, int effectId)
        {
            const auto entry = *graph().getEffectInfo (effectId);
            graph().applyEffectToBlock (cellBlockId (row, column), entry, true);
            deliverQueuedMessages();
        }

        GridPanelFixture f;
        assettest::Workspace workspace;
    };
}
