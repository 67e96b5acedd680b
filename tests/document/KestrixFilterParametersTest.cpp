#include "document/KestrixFilterTestSupport.h"
#include "presets/PresetManager.h"
#include "engine/blocks/chorus.h"
#include "engine/blocks/delay.h"
#include "engine/blocks/multicomp.h"
#include "engine/blocks/pitch.h"
#include "engine/core/engine.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_filters.h"

namespace
{
    std::string secondGenerationText (int index)
    {
        char out[ENGINE2_PARAM_TEXT_BYTES + 1] {};
        engine2_param_text (index, out);
        return out;
    }

    // A document with a grid holding one effect at row 1, column 2, selected.
    struct SelectedBlock
    {
        explicit SelectedBlock (int model, int effectId)
        {
            DefaultProfile = model;
            document = std::make_unique<KestrixFilter>();
            buildGrid (grid, { { 1, 2, effectId } });
            document->setGridModel (&grid);
            grid.selectBlock (blockIdAt (1, 2), false);
            presets = PresetManager::getInstance();
            presets->setPresetEdited (false);
        }

        // The program's preset is left unedited, as it was found: a later test's recall would ask.
        ~SelectedBlock()   { document->setGridModel (nullptr); presets->setPresetEdited (false); }

        DocumentGlobalsScope globals;
        GridFilterGraph grid;
        std::unique_ptr<KestrixFilter> document;
        PresetManager* presets = nullptr;
    };
}

TEST (KestrixFilterParameters, TheDocumentsOwnParametersAnswerFromTheDocument)
{
    struct Row { int index; const char* name; float initial, reset; };
    const Row rows[] = {
        { 1000, "Input Level", 0.5f, 0.5f }, { 1001, "Output Level", 0.5f, 0.5f }, { 1003, "GlobalBypass", 1.0f, 0.0f },
        { 1004, "", 1.0f, 0.0f }, { 1005, "DeEmphasis", 1.0f, 0.0f },
    };

    DocumentGlobalsScope globals;
    KestrixFilter document;
    EXPECT_EQ (document.getNumParameters(), 0);

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.index);
        EXPECT_EQ (document.getParameterName (r.index), r.name);
        EXPECT_FLOAT_EQ (document.getParameter (r.index), r.initial);
        document.setParameter (r.index, 0.3f);
        EXPECT_FLOAT_EQ (document.getParameter (r.index), 0.3f);
        EXPECT_EQ (document.getParameterText (r.index), juce::String (0.3f));
        document.resetParameterToDefault (r.index);
        EXPECT_FLOAT_EQ (document.getParameter (r.index), r.reset);
    }

    document.setParameter (-1, 0.9f);
    EXPECT_FLOAT_EQ (document.getParameter (-1), 0.5f);
    EXPECT_EQ (document.getParameterName (-1), "");
    EXPECT_EQ (document.getParameterText (-1), "");
    EXPECT_EQ (document.getInputChannelName (0), "1");
    EXPECT_FALSE (document.isOutputChannelStereoPair (0));
}

TEST (KestrixFilterParameters, FirstGenerationReadsAndWritesTheSelectedBlock)
{
    SelectedBlock s (1, 116);   // CHORUS 1
    auto& d = *s.document;
    fx_block* chorus = block_find_by_id (116);
    ASSERT_NE (chorus, nullptr);
    EXPECT_EQ (d.getSelectedEffectId(), 116);

    d.setParameter (CHO_RATE, 0.0f);
    EXPECT_FLOAT_EQ (d.getParameter (CHO_RATE), 0.0f);
    EXPECT_STREQ (param_text_at (CHO_RATE), "LFO1 SYNC");
    EXPECT_FLOAT_EQ (d.getParameter (-255), 1.0f);   // the LFO follows the controllers now
    EXPECT_TRUE (s.presets->isPresetEdited());

    d.setParameter (CHO_RATE, 1.0f);
    EXPECT_FLOAT_EQ (d.getParameter (CHO_RATE), 1.0f);
    EXPECT_FLOAT_EQ (d.getParameter (-255), 0.0f);
    EXPECT_FLOAT_EQ (d.getParameter (-256), chorus_of (chorus)->rate);
    EXPECT_EQ (d.getParameterText (CHO_RATE), "");

    d.resetParameterToDefault (CHO_RATE);
    EXPECT_FLOAT_EQ (d.getParameter (CHO_RATE), (float) chorus->params[CHO_RATE]);

    // Nothing selected: reads give 0 and writes reach no block.
    const int32_t before = chorus->params[CHO_RATE];
    s.grid.selectBlock (0, false);
    EXPECT_EQ (d.getSelectedEffectId(), -1);
    EXPECT_FLOAT_EQ (d.getParameter (CHO_RATE), 0.0f);
    d.setParameter (CHO_RATE, 5.0f);
    EXPECT_EQ (chorus->params[CHO_RATE], before);
}

TEST (KestrixFilterParameters, SecondGenerationReadsAndWritesTheSelectedBlock)
{
    SelectedBlock s (3, 104);   // PARAEQ 1
    auto& d = *s.document;
    EXPECT_EQ (d.getSelectedEffectId(), 104);

    d.setParameter (16, 1.0f);
    EXPECT_FLOAT_EQ (d.getParameter (16), 1.0f);
    EXPECT_EQ (secondGenerationText (16), "PEAKING");
    EXPECT_DOUBLE_EQ (block2_get_param_value (104, 16), 1.0);
    EXPECT_TRUE (s.presets->isPresetEdited());

    d.setParameter (16, 2.0f);
    EXPECT_EQ (secondGenerationText (16), "BLOCKING");
    EXPECT_FLOAT_EQ (d.getParameter (-255), 0.0f);
}

TEST (KestrixFilterParameters, OnlyAWriteThatChangesTheBlockMarksThePresetEdited)
{
    // The delay page writes its EQ parameter back to itself to draw its graph: no edit.
    struct Case { int model; int effectId; int index; };
    for (auto c : { Case { 1, 116, CHO_RATE }, Case { 3, 104, 16 } })
    {
        SCOPED_TRACE (c.model);
        SelectedBlock s (c.model, c.effectId);
        auto& d = *s.document;
        const float value = d.getParameter (c.index);
        d.setParameter (c.index, value);
        EXPECT_FALSE (s.presets->isPresetEdited());

        const float other = value >= 1.0f ? value - 1.0f : value + 1.0f;
        d.setParameter (c.index, other);
        EXPECT_NE (d.getParameter (c.index), value);
        EXPECT_TRUE (s.presets->isPresetEdited());
    }
}

TEST (KestrixFilterParameters, ThePseudoSelectionsNameTheirBlocks)
{
    SelectedBlock s (1, 116);
    for (const auto& [selection, effectId] : std::vector<std::pair<int, int>> { { -1, 139 }, { 1000, 140 }, { -2, 141 }, { 4711, -1 } })
    {
        s.grid.selectBlock (selection, false);
        EXPECT_EQ (s.document->getSelectedEffectId(), effectId) << selection;
    }
}

TEST (KestrixFilterParameters, LiveStateRowsReadOnlyTheStateTheyName)
{
    DocumentGlobalsScope globals;
    DefaultProfile = 1;
    KestrixFilter document;
    GridFilterGraph grid;
    buildGrid (grid, { { 0, 0, 112 }, { 0, 1, 154 }, { 0, 2, 130 } });   // DELAY 1, MULTICOMP 1, PITCH 1
    document.setGridModel (&grid);

    fx_block* delay = block_find_by_id (112);
    fx_block* multicomp = block_find_by_id (154);
    ASSERT_TRUE (delay != nullptr && multicomp != nullptr);
    for (int k = 0; k < DELAY_LOOPER_SWITCHES; ++k)
        delay_of (delay)->looper_switches[k] = k % 2;
    auto* bands = block_state<multicomp_block_state> (multicomp)->bands;
    for (int b = 0; b < MULTICOMP_BANDS; ++b)
        bands[b].gain_reduction = 0.25f * (float) (b + 1);
    pitch_engine_key = 4;

    struct Row { int blockid, index; float expected; };
    const Row rows[] = {
        { 1, 54, 0.0f }, { 1, 55, 1.0f }, { 1, 58, 0.0f }, { 1, 57, 1.0f },
        { 1, 53, 0.0f }, { 1, 59, 0.0f }, { 1, -255, 0.0f },          // past the switches, no LFO
        { 2, 9625, 0.25f }, { 2, 9627, 0.75f },
        { 2, 9624, 0.0f }, { 2, 9628, 0.0f }, { 2, 100000, 0.0f },   // past the bands
        { 3, 81, 4.0f }, { 3, 82, 0.0f },
    };
    for (const auto& r : rows)
    {
        grid.selectBlock (r.blockid, false);
        EXPECT_FLOAT_EQ (document.getParameter (r.index), r.expected) << r.blockid << " / " << r.index;
    }
    document.setGridModel (nullptr);
}
