// Preparation of the engine for a sample rate and block length, and its teardown.

#include "engine/core/engine_prepare.h"
#include "engine/core/block_params.h"
#include "engine/core/engine_hooks.h"
#include "engine/core/engine_shared_tables.h"
#include "engine/core/filter_design.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>

namespace
{
    // Preparation order of the effect instances.
    constexpr int prepare_order[] = {
        100, 101, 110, 111, 102, 103, 104, 105, 106, 107, 108, 109, 116, 117, 118, 119, 122, 123, 124, 125,
        126, 120, 121, 130, 112, 113, 114, 115, 128, 129, 131, 132, 139, 140, 136, 133, 134, 135, 137, 138,
        127, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 160, 161, 162,
        163, 164, 165, 158, 159, 166, 167, 168,
    };
    static_assert (sizeof (prepare_order) / sizeof (int) == ENGINE_EFFECT_COUNT - 1, "every instance but CONTROL");

    // A type's preparation must not change the stored words; if it does, the user's values are
    // put back and re-derived, so no edit is lost across a change of rate or block length.
    void prepare_block (fx_block* block)
    {
        const block_type_ops* ops = block_type_ops_for (block->type);
        if (block->type != BLOCK_TYPE_CONTROL)
            block_realloc_buffers (block);
        if (ops == nullptr || ops->prepare == nullptr)
            return;
        int32_t saved[PRESET_WORD_COUNT];
        const int n = block->params != nullptr ? block->param_count : 0;
        if (n > 0)
            std::memcpy (saved, block->params, (size_t) n * sizeof (int32_t));
        ops->prepare (block);
        if (n > 0 && std::memcmp (saved, block->params, (size_t) n * sizeof (int32_t)) != 0)
        {
            std::memcpy (block->params, saved, (size_t) n * sizeof (int32_t));
            if (ops->load_defaults != nullptr)
                ops->load_defaults (block, MODE_REFRESH);
        }
    }
}

int engine_delay_buffer_length (float rate, int block)
{
    if (block <= 0)
        return 0;
    const int T = trunc_clamped (16.02 * (double) rate, 0, 1 << 26) + block;
    return T + block - (T % block);
}

int engine_document_line_length (int block)
{
    if (block <= 0)
        return 0;
    int length = block;
    for (int i = 1; i <= 255; ++i)
        if ((i * block) % 128 == 0)
        {
            length = i * block;
            break;
        }
    if (length < 256)
        length = 256 + (256 % block);
    return length < block ? block : length;
}

int engine_document_buffer_length (int block)
{
    if (block <= 0)
        return 0;
    return 576 + 2 * block - (576 % block);
}

int engine_megatap_line_length (int block)
{
    if (block <= 0)
        return 0;
    return 131072 + 2 * block - (131072 % block);
}

void block_free_buffers (fx_block* block)
{
    dsp_free (block->buffer_left);
    dsp_free (block->buffer_right);
    block->buffer_left = nullptr;
    block->buffer_right = nullptr;
}

void block_realloc_buffers (fx_block* block)
{
    block_free_buffers (block);
    block->buffer_left = dsp_malloc_float (block_length);
    block->buffer_right = dsp_malloc_float (block_length);
}

void delay_buffers_free()
{
    for (int i = 0; i < ENGINE_DELAY_BUFFERS; ++i)
    {
        dsp_free (engine_state.delay_buffers[i]);
        engine_state.delay_buffers[i] = nullptr;
        engine_state.delay_buffer_lines[i] = delay_line {};
    }
    engine_state.delay_buffer_length = 0;
}

void delay_buffers_prepare()
{
    engine_state.delay_line_count = 0;
    const int D = engine_delay_buffer_length (sample_rate, block_length);
    engine_state.delay_buffer_length = D;
    for (int i = 0; i < ENGINE_DELAY_BUFFERS; ++i)
    {
        dsp_free (engine_state.delay_buffers[i]);
        engine_state.delay_buffers[i] = dsp_malloc_float (D);
        fx_block* owner = block_find_by_id (i < 2 ? 112 : 113);
        const int length = engine_state.delay_buffers[i] != nullptr ? D : 0;
        delay_line_register (owner, &engine_state.delay_buffer_lines[i], engine_state.delay_buffers[i], length);
    }
}

void engine_design_oversampling_filters()
{
    const int F = oversampling_factor > 0 ? oversampling_factor : 1;
    float c = interp_cutoff / (float) F;
    c *= sample_rate <= 48000.0f ? 48000.0f / sample_rate : 96000.0f / sample_rate;
    int taps = F * 24;
    if (taps > FIR_TABLE_TAPS)
        taps = FIR_TABLE_TAPS;
    fir_design_windowed_sinc (c, taps, 3, 1, decim_fir_taps);
    for (int i = 0; i < taps; ++i)
        interp_fir_taps[i] = decim_fir_taps[i] * (float) F;
    for (int i = taps; i < FIR_TABLE_TAPS; ++i)
        interp_fir_taps[i] = decim_fir_taps[i] = 0.0f;
}

bool engine_set_rate_and_block (float rate, int block)
{
    // A rate or length the engine cannot run at is refused: nothing changes.
    if (! std::isfinite (rate) || rate < 1000.0f || rate > 768000.0f || block <= 0 || block > 16384)
        return false;
    if (rate == sample_rate && block == block_length && engine_state.prepared)
        return false;
    sample_rate = rate;
    sample_period = 1.0f / rate;
    block_length = block;
    taps_per_factor = 24;
    oversampling_factor = rate > 48000.0f ? 3 : 6;
    oversampled_tap_count = oversampling_factor * 24;
    oversampling_factor_inverse = 1.0f / (float) oversampling_factor;

    engine_release_filter_buffers (&engine_state.filter_buffers);
    engine_allocate_filter_buffers (&engine_state.filter_buffers);
    dsp_set_float (1.0f, engine_state.unity_buffer, block_length);
    engine_prepare();
    hook_engine2_prepare();
    return true;
}

void engine_prepare()
{
    delay_buffers_free();
    delay_buffers_prepare();
    fractional_delay_table_design (0.667f, 2);
    fir_design_windowed_sinc (0.1f, LOWPASS32_TAPS, 1, 1, lowpass32_taps);
    engine_design_oversampling_filters();
    reverb_resampling_design (sample_rate);

    for (int i = 0; i < ENGINE_SHUNT_COUNT; ++i)
    {
        fx_block& s = engine_state.shunt_records[i];
        s.type = BLOCK_TYPE_SHUNT;
        s.id = BLOCK_ID_FIRST_SHUNT + i;
        block_realloc_buffers (&s);
    }

    for (int id : prepare_order)
        if (fx_block* b = block_find_by_id (id))
            prepare_block (b);

    if (fx_block* control = block_find_by_id (BLOCK_ID_CONTROL))
        control_load_defaults (control, MODE_REFRESH);
    for (int row = 0; row < ENGINE_MODIFIER_ROWS; ++row)
        hook_modifier_load_defaults (row, MODE_REFRESH);
    engine_state.prepared = 1;
}

void engine_allocate_filter_buffers (engine_filter_buffers* filter)
{
    if (filter == nullptr)
        return;
    const int L1 = engine_document_line_length (block_length);
    filter->line_document_storage = dsp_malloc_float (L1);
    delay_line_register (nullptr, &filter->line_document, filter->line_document_storage,
                         filter->line_document_storage != nullptr ? L1 : 0);
    filter->line_engine_storage = dsp_malloc_float (L1);
    delay_line_register (nullptr, &filter->line_engine, filter->line_engine_storage,
                         filter->line_engine_storage != nullptr ? L1 : 0);
    const int L2 = engine_document_buffer_length (block_length);
    filter->document_buffer = dsp_malloc_float (L2);
    filter->document_buffer_length = filter->document_buffer != nullptr ? L2 : 0;
    std::memset (filter->document_state, 0, sizeof filter->document_state);
    for (int i = 0; i < 6; ++i)
        filter->block_buffers[i] = dsp_malloc_float (block_length);
    filter->work_l1 = dsp_malloc_float (L1);
    for (int i = 6; i < FILTER_WORK_BUFFERS; ++i)
        filter->block_buffers[i] = dsp_malloc_float (block_length);
    engine_state.unity_buffer = filter->block_buffers[FILTER_WORK_BUFFERS - 1];
    dsp_set_float (1.0f, engine_state.unity_buffer, block_length);
}

void engine_release_filter_buffers (engine_filter_buffers* filter)
{
    if (filter == nullptr)
        return;
    dsp_free (filter->line_document_storage);
    filter->line_document_storage = nullptr;
    filter->line_document = delay_line {};
    dsp_free (filter->line_engine_storage);
    filter->line_engine_storage = nullptr;
    filter->line_engine = delay_line {};
    dsp_free (filter->document_buffer);
    filter->document_buffer = nullptr;
    filter->document_buffer_length = 0;
    dsp_free (filter->work_l1);
    filter->work_l1 = nullptr;
    for (auto& b : filter->block_buffers)
    {
        if (b == engine_state.unity_buffer)
            engine_state.unity_buffer = nullptr;
        dsp_free (b);
        b = nullptr;
    }
}

void engine_free_buffers()
{
    dsp_fft_free (static_cast<dsp_fft_spec*> (engine_state.fft_spec_512));
    dsp_fft_free (static_cast<dsp_fft_spec*> (engine_state.fft_spec_1024));
    engine_state.fft_spec_512 = engine_state.fft_spec_1024 = nullptr;
    dsp_free (engine_state.fft_work);
    engine_state.fft_work = nullptr;
    for (auto& b : engine_state.fft_buffers)
    {
        dsp_free (b);
        b = nullptr;
    }
}

void engine_teardown()
{
    delay_buffers_free();
    engine_state.delay_line_count = 0;
    for (auto& s : engine_state.shunt_records)
        block_free_buffers (&s);
    // Each type frees what its set-up and preparation made (shared resources once per type),
    // in the order of the preparation; the engine frees the two signal buffers. Pointers are
    // cleared, so a second teardown frees nothing twice.
    for (int id : prepare_order)
        if (fx_block* b = block_find_by_id (id))
        {
            const block_type_ops* ops = block_type_ops_for (b->type);
            if (ops != nullptr && ops->release != nullptr)
                ops->release (b);
            block_free_buffers (b);
        }
    engine_state.prepared = 0;
}

void engine_shutdown()
{
    engine_teardown();
    hook_engine2_release();
    engine_release_filter_buffers (&engine_state.filter_buffers);
    engine_free_buffers();
}
