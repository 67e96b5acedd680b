// The first-generation engine's static state area and its master set-up.

#include "engine/core/engine_state.h"
#include "engine/core/grid_runner.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_prepare.h"
#include "engine/core/engine_shared_tables.h"
#include "engine/core/filter_design.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

engine_state_area engine_state;

namespace
{
    // Set-up order of the initialisers, before and after MAIN OUTPUT is marked in use.
    constexpr int init_order_first[] = {
        100, 101, 110, 111, 102, 103, 104, 105, 106, 107, 108, 109, 116, 117, 118, 119, 122, 123, 124, 125,
        126, 120, 121, 130, 112, 113, 114, 115, 128, 129, 131, 132, 139, 140, 136, 133, 134, 135, 137, 138,
        127, 142, 143,
    };
    constexpr int init_order_second[] = {
        144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 160, 161, 162, 163, 164, 165,
        158, 159, 166, 167, 168,
    };

    enum { NAME_SHUNT = ENGINE_EFFECT_COUNT, NAME_NONE = ENGINE_EFFECT_COUNT + 1, NAME_EMPTY = ENGINE_EFFECT_COUNT + 2 };

    void widen_name (int slot, const char* text)
    {
        char32_t* out = engine_state.block_names[slot];
        int i = 0;
        for (; i < 15 && text[i] != 0; ++i)
            out[i] = (char32_t) (unsigned char) text[i];
        out[i] = 0;
    }

    void set_timing_defaults()
    {
        sample_rate = 48000.0f;
        block_length = 256;
        oversampling_factor = 6;
        taps_per_factor = 24;
        oversampled_tap_count = oversampling_factor * taps_per_factor;
        oversampling_factor_inverse = 1.0f / (float) oversampling_factor;
        // Designs made before the first preparation use the starting rate, not a zero period.
        sample_period = 1.0f / sample_rate;
        oversampled_period = 0.0f;
        interp_cutoff = 0.666667f;
        engine_tempo_bpm = 120;
        engine_state.sysex_id[0] = 0x00;
        engine_state.sysex_id[1] = 0x2D;
        engine_state.sysex_id[2] = 0x49;
        engine_state.current_program = -1;
    }

    void point_params (fx_block* block)
    {
        const int offset = preset_run_offset (block->id);
        block->params = offset >= 0 ? &preset_words[offset] : nullptr;
    }

    // The common initialiser sequence: buffers, slots, declarations, the type's own state, defaults.
    void block_init (fx_block* block)
    {
        const block_type_row& row = block_type_row_of (block->type);
        const block_type_ops* ops = block_type_ops_for (block->type);

        if (row.has_buffers)
        {
            const bool keep = block->type == BLOCK_TYPE_MAIN_OUTPUT && (block->buffer_left != nullptr || block->buffer_right != nullptr);
            if (! keep)
                block_realloc_buffers (block);
        }

        block->param_count = row.param_count;
        block->common_param_index = row.common_param_index;
        block->cpu_percent = row.cpu_percent;
        if (row.tempo_sync)
            block->tempo_sync = 1;
        if (block->type == BLOCK_TYPE_NOISEGATE || block->type == BLOCK_TYPE_CONTROL)
            block->in_use = 1;

        if (ops == nullptr)
            return;   // the type is not there yet: slots stay null, and the machinery says so
        block->process = ops->process;
        block->set_param = ops->set_param;
        block->edit_page = row.has_edit_page ? ops->edit_page : nullptr;

        if (ops->init_state != nullptr)
            ops->init_state (block);
        if (block->type == BLOCK_TYPE_FEEDBACK_SEND)
            return;   // no parameters, no defaults
        if (ops->init_defaults != nullptr)
            ops->init_defaults (block);
        else if (ops->load_defaults != nullptr)
            ops->load_defaults (block, MODE_SET);
    }

    void init_by_id (int id)
    {
        if (fx_block* b = block_find_by_id (id))
            block_init (b);
    }
}

const block_type_row& block_type_row_of (int type)
{
    if (type < 0 || type >= ENGINE_TYPE_COUNT)
        return block_type_rows[0];
    return block_type_rows[type];
}

fx_block* block_find_by_id (int id)
{
    for (fx_block* b : block_table)
        if (b != nullptr && b->id == id)
            return b;
    return nullptr;
}

fx_block* block_find_first_of_type (int type)
{
    for (const auto& row : block_instance_rows)
        if (row.type == type)
            return block_find_by_id (row.id);
    return type == BLOCK_TYPE_CONTROL ? block_find_by_id (BLOCK_ID_CONTROL) : nullptr;
}

int offset_by_2048 (int n) { return n + 2048; }

fx_block* getGen1EmptyBlock() { return &engine_state.empty_block_gen1; }
fx_block* getGen2EmptyBlock() { return &engine_state.empty_block_gen2; }
fx_block** getGen1GridCells() { return grid_cells; }

void engine_init()
{
    if (sample_rate == 0.0f)
        set_timing_defaults();

    // Static image of the records: tag, type and id; sentinels carry "NONE".
    widen_name (NAME_SHUNT, "SHUNT");
    widen_name (NAME_NONE, "NONE");
    widen_name (NAME_EMPTY, "");
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block& b = engine_state.effect_records[i];
        const block_instance_row& r = block_instance_rows[i];
        b.id = r.id;
        b.type = r.type;
        b.short_tag = block_type_tags[block_type_rows[r.type].tag_index];
        block_instance_table[i] = &b;
    }
    for (fx_block* sentinel : { &engine_state.empty_block_gen1, &engine_state.empty_block_gen2 })
    {
        sentinel->name = engine_state.block_names[NAME_NONE];
        sentinel->short_tag = "";
        sentinel->type = BLOCK_TYPE_EMPTY;
        sentinel->id = 0;
    }

    // 1. Delay storage of the two DELAY blocks is made by the preparation below (it needs the
    //    records in block_table); the shared tables first.
    fractional_delay_table_design (0.667f, 2);
    fir_design_windowed_sinc (0.1f, LOWPASS32_TAPS, 1, 1, lowpass32_taps);

    // 2. Shunts.
    for (int i = 0; i < ENGINE_SHUNT_COUNT; ++i)
    {
        fx_block& s = engine_state.shunt_records[i];
        s.type = BLOCK_TYPE_SHUNT;
        s.id = BLOCK_ID_FIRST_SHUNT + i;
        s.name = engine_state.block_names[NAME_SHUNT];
        s.short_tag = "";
        block_realloc_buffers (&s);
    }

    // 3. block_table: the 69 effects, then the 32 shunts.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
        block_table[i] = block_instance_table[i];
    for (int i = 0; i < ENGINE_SHUNT_COUNT; ++i)
        block_table[ENGINE_EFFECT_COUNT + i] = &engine_state.shunt_records[i];

    // 4. Names: each instance carries its own.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        widen_name (i, block_instance_rows[i].name);
        engine_state.effect_records[i].name = engine_state.block_names[i];
    }

    delay_buffers_prepare();

    // 5. Interpolation and decimation filters.
    engine_design_oversampling_filters();

    // Tables the block types share, ready before any of their initialisers runs.
    volume_taper_table_build();
    resonator_chord_ratios_build();
    megatap_random_table_build();
    reverb_resampling_design (sample_rate);

    // 7. Parameter runs of ids 100..143.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_instance_table[i];
        if (b->id >= 100 && b->id <= 143)
            point_params (b);
    }

    // 8. Modifiers.
    hook_modifiers_init();

    // 9. Initialisers, first group.
    for (int id : init_order_first)
        init_by_id (id);

    // 10.
    if (fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT))
        out->in_use = 1;

    // 11, 12. The later ids, then CONTROL last.
    for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
    {
        fx_block* b = block_instance_table[i];
        if (b->id >= 144 && b->id <= 168)
            point_params (b);
    }
    for (int id : init_order_second)
        init_by_id (id);
    if (fx_block* control = block_find_by_id (BLOCK_ID_CONTROL))
    {
        point_params (control);
        block_init (control);
    }
}

void engine_block_setup (int id)
{
    init_by_id (id);
}

void engine_init_global_eq()
{
    for (int id : { (int) BLOCK_ID_MAIN_OUTPUT, 136 })
    {
        fx_block* b = block_find_by_id (id);
        if (b == nullptr)
            continue;
        main_output_eq_reset (block_state<main_output_state> (b));
    }
    for (int i = 0; i < ENGINE_GLOBAL_PARAMS; ++i)
    {
        float value = 0.0f;
        if (i == 6 || i == 7 || i == 23)
            value = 1.0f;
        else if (i == 9)
            value = 440.0f;
        hook_global_set_param (i, MODE_SET, value);
    }
}

namespace
{
    void engine_fft_setup()
    {
        engine_state.fft_spec_512 = dsp_fft_create (9);
        engine_state.fft_spec_1024 = dsp_fft_create (10);
        engine_state.fft_work = dsp_malloc_bytes (1024);
        for (auto& buffer : engine_state.fft_buffers)
            buffer = dsp_malloc_float (2 * 1024);
    }
}

void engine_init_output (engine_filter_buffers* filter)
{
    if (filter != nullptr)
    {
        if (filter->output_left != nullptr && filter->output_length > 0)
            std::memset (filter->output_left, 0, (size_t) filter->output_length * sizeof (double));
        if (filter->output_right != nullptr && filter->output_length > 0)
            std::memset (filter->output_right, 0, (size_t) filter->output_length * sizeof (double));
    }
    dsp_set_float (1.0f, engine_state.unity_buffer, block_length);

    for (int c = 0; c < ENGINE_GRID_CELLS; ++c)
    {
        grid_cells[c] = getGen1EmptyBlock();
        engine_state.grid_panel_cells[c] = getGen1EmptyBlock();
        engine_state.grid2_cells[c] = getGen2EmptyBlock();
    }

    for (int k = 0; k < SINE_TABLE_SIZE; ++k)
        engine_state.sine_table[k] = (float) std::sin (k * ENGINE_PI / 256.0);

    biquad_coefficients d {};
    filter_first_order_design (&d, 4793.0f, 964.0f, 0);
    filter_store_sections (&engine_state.output_first_order, &d, &d);

    if (filter != nullptr)
    {
        fir_design_windowed_sinc (0.1f, LOWPASS32_TAPS, 1, 1, filter->lowpass32);
        filter->section.type = 2;
        filter->section.frequency = 100.0f;
        filter->section.Q = 0.707f;
        filter_update (&filter->section);
        filter->level_a = 100.0f;
        filter->level_b = 100.0f;
        filter->length = 256;
        filter->counters[0] = filter->counters[1] = filter->counters[2] = 0;
    }
    if (engine_state.fft_spec_512 == nullptr)
        engine_fft_setup();
}

void engine_startup()
{
    if (sample_rate == 0.0f)
        set_timing_defaults();
    engine_allocate_filter_buffers (&engine_state.filter_buffers);
    engine_init();
    hook_engine2_init();
    hook_engine_init_tables();
    engine_init_global_eq();
    engine_init_output (&engine_state.filter_buffers);
    grid_runner_prepare();
}

void engine_reset_for_tests()
{
    engine_shutdown();
    new (&engine_state) engine_state_area();
    engine_startup();
}
