#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if __has_include("engine/core/device_settings.h")
#include "engine/core/device_settings.h"
#define RUNNER_TEST_HAS_SETTINGS 1
#endif

namespace
{
    uint64_t fake_cycles = 0;
    uint64_t fake_clock() { return fake_cycles; }

    struct GridRunner : ::testing::Test
    {
        grid_runner_state& r = engine_state.runner;

        void SetUp() override
        {
            engine_reset_for_tests();
            ASSERT_TRUE (engine_set_rate_and_block (48000.0f, 4));
            grid_runner_set_cycle_clock (nullptr);
            fake_cycles = 0;
#ifdef RUNNER_TEST_HAS_SETTINGS
            // Inputs straight into the grid: no input-volume controller.
            device_controller_set (ASSIGN_INPUT_VOLUME, MODE_SET, CONTROLLER_NONE);
#endif
        }
        void TearDown() override { grid_runner_set_cycle_clock (nullptr); }

        static fx_block* put (int id, int cell, int mask)
        {
            fx_block* b = block_find_by_id (id);
            grid_cells[cell] = grid_place_cell_block (b, cell);
            grid_cell_id (cell) = id;
            grid_cell_mask (cell) = mask;
            return b;
        }

        // Fills the runner's bank with constant inputs, as audio_sample_io would.
        void fill_inputs (float a, float b, float c = 0.0f, float d = 0.0f)
        {
            const int bank = r.io_bank ^ 1;
            const float v[4] = { a, b, c, d };
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < block_length; ++i)
                    r.bank_in[bank][ch][i] = v[ch];
        }
        float* outputs (int ch) { return r.bank_out[r.io_bank ^ 1][ch]; }

        void feed (std::vector<int> bytes)
        {
            for (int b : bytes)
                device_midi_byte (b);
        }
    };
}

TEST_F (GridRunner, SampleIoConvertsClipsAndSwitchesBanks)
{
    ASSERT_EQ (r.bank_length, 4);
    r.converter_in[0] = 0x400000;            // +0.5 in 24 bits
    r.converter_in[1] = 0xC00000;            // -0.5 (sign in bit 23)
    r.converter_in[2] = 0x7FFFFF;
    const int bank = r.io_bank;
    const float outs[4] = { 1.5f, -2.0f, 0.25f, NAN };
    for (int ch = 0; ch < 4; ++ch)
        r.bank_out[bank][ch][0] = outs[ch];

    audio_sample_io();
    EXPECT_EQ (r.bank_in[bank][0][0], 0.5f);
    EXPECT_EQ (r.bank_in[bank][1][0], -0.5f);
    EXPECT_NEAR (r.bank_in[bank][2][0], 1.0f, 1.0e-6f);
    EXPECT_EQ (r.converter_out[0], 8304722);   // clipped to 0.99f
    EXPECT_EQ (r.converter_out[1], -8304722);
    EXPECT_EQ (r.converter_out[2], 2097152);
    EXPECT_EQ (r.converter_out[3], 0);         // a NaN goes out as silence

    for (int i = 1; i < 4; ++i)
        audio_sample_io();
    EXPECT_EQ (r.io_bank, bank ^ 1);
    EXPECT_EQ (r.io_index, 0);
    EXPECT_EQ (r.block_ready, 1);

    // The runner has not taken that block: the next one refills the current bank in place.
    for (int i = 0; i < 4; ++i)
        audio_sample_io();
    EXPECT_EQ (r.io_bank, bank ^ 1);
    EXPECT_EQ (r.overruns, 1);

    grid_run();
    EXPECT_EQ (r.block_ready, 0);
    for (int i = 0; i < 4; ++i)
        audio_sample_io();
    EXPECT_EQ (r.io_bank, bank);
    EXPECT_EQ (r.overruns, 1);
}

TEST_F (GridRunner, TestToneReplacesEveryOutput)
{
    r.test_tone = 1;
    r.bank_out[r.io_bank][0][1] = 0.7f;
    audio_sample_io();
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (r.converter_out[ch], 0);    // sin 0
    audio_sample_io();
    const float expected = 0.5f * std::sin (6.283185307392f * 500.0f / 48000.0f);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (r.converter_out[ch], (int32_t) (expected * 8388608.0f));
}

TEST_F (GridRunner, PassFeedsTheGridAndMeasuresTheInput)
{
    fx_block* first = put (200, 0, 1);
    fx_block* second = put (201, 4, 1);
    grid_rebuild_routing();
    fill_inputs (0.5f, 0.5f, -0.25f, 0.0f);

    grid_run();
    fx_block* gate = block_find_by_id (BLOCK_ID_NOISEGATE);
    EXPECT_EQ (gate->buffer_left[3], 0.5f);
    EXPECT_EQ (first->buffer_left[0], 0.5f);      // fed from NOISEGATE
    EXPECT_EQ (second->buffer_right[2], 0.5f);    // from row 0 of column 0
    EXPECT_EQ (engine_state.grid_overload, 0);
    EXPECT_NEAR (r.input_meter_db, 10.0f * std::log10 (0.05f), 1.0e-4f);
    EXPECT_EQ (r.input_peaks[0], 0.5f);
    EXPECT_EQ (r.input_peaks[2], 0.25f);
    EXPECT_EQ (r.pass_running, 0);
    // The fade ramp starts from silence towards 1.
    EXPECT_NEAR (engine_state.unity_buffer[0], 0.008f, 1.0e-7f);
    EXPECT_GT (engine_state.unity_buffer[3], engine_state.unity_buffer[0]);

    // Input source 1 inverts the first input on its way in.
    r.input_source = 1;
    fill_inputs (0.5f, 0.5f);
    grid_run();
    EXPECT_EQ (gate->buffer_left[0], -0.5f);
    EXPECT_EQ (gate->buffer_right[0], 0.5f);
    r.input_source = 2;
    fill_inputs (0.5f, 0.5f);
    grid_run();
    EXPECT_EQ (gate->buffer_right[0], 0.0f);
}

TEST_F (GridRunner, LoadLimitStopsThePassAndMutesTheOutput)
{
    put (200, 0, 1);
    fx_block* heavy = put (201, 4, 1);
    fx_block* after = put (202, 8, 1);
    grid_rebuild_routing();
    heavy->cpu_percent = 96.0f;
    after->buffer_left[0] = 0.125f;               // marks a block the pass never reached
    fill_inputs (0.5f, 0.5f);
    for (int ch = 0; ch < 4; ++ch)
        outputs (ch)[0] = 0.3f;

    grid_run();
    EXPECT_EQ (engine_state.grid_overload, 1);
    EXPECT_EQ (after->buffer_left[0], 0.125f);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (outputs (ch)[0], 0.0f);

    // With a cycle clock the cycles already used count: 48000 * 100 / (4 * 6e8) = 0.002 % per cycle.
    heavy->cpu_percent = 0.0f;
    grid_runner_set_cycle_clock (fake_clock);
    fake_cycles = 0;
    grid_run();
    EXPECT_EQ (engine_state.grid_overload, 0);
    EXPECT_EQ (engine_state.grid_load_percent, 0.0f);
    // A clock that moves 24000 cycles (48 %) between readings: the second cell sees 96 %.
    grid_runner_set_cycle_clock ([]() -> uint64_t { return fake_cycles += 24000; });
    grid_run();
    EXPECT_EQ (engine_state.grid_overload, 1);
}

TEST_F (GridRunner, PresetLoadingStopsThePassSilently)
{
    fill_inputs (0.5f, 0.5f);
    for (int ch = 0; ch < 4; ++ch)
        outputs (ch)[1] = 0.3f;
    r.fade_level = 0.7f;
    engine_state.preset_loading = 1;
    grid_run();
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (outputs (ch)[1], 0.0f);
    EXPECT_EQ (r.fade_level, 0.0f);
    EXPECT_EQ (r.pass_running, 0);
    EXPECT_EQ (r.input_peaks[0], 0.0f);           // nothing after the stop ran
}

TEST_F (GridRunner, TempoFlashAndHistoryRefresh)
{
    engine_tempo_bpm = 120;                       // a flash every 1500 passes
    int first_flash = 0;
    for (int pass = 1; pass <= 1800 && first_flash == 0; ++pass)
    {
        grid_run();
        if (r.tempo_flash)
            first_flash = pass;
    }
    EXPECT_EQ (first_flash, 1500);
    for (int pass = 0; pass < 301; ++pass)
        grid_run();
    EXPECT_EQ (r.tempo_flash, 0);
    EXPECT_EQ (r.history_refresh, 1);
    EXPECT_EQ (r.pass_refresh, 1);
}

TEST_F (GridRunner, MemoryCleanUpClearsLinesOfBlocksOutOfTheGrid)
{
    delay_line& d1 = engine_state.delay_buffer_lines[0];
    ASSERT_NE (d1.storage, nullptr);
    d1.storage[5] = 1.0f;
    block_find_by_id (112)->in_use = 1;
    grid_run();
    grid_run();
    EXPECT_EQ (d1.storage[5], 1.0f);              // DELAY 1 is in use: its memory stays
    block_find_by_id (112)->in_use = 0;
    grid_run();
    grid_run();
    EXPECT_EQ (d1.storage[5], 0.0f);
}

TEST_F (GridRunner, MidiIntakeParsesStatusRunningStatusAndSysEx)
{
    // A version query arrives through the queue, at most 8 bytes per pass.
    const std::vector<uint8_t> query = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0xFE, 0x08, 0xF7 };
    for (uint8_t b : query)
        ASSERT_TRUE (grid_runner_queue_midi (b));
    ASSERT_TRUE (grid_runner_queue_midi (0xF7));  // a ninth byte waits for the next pass
    engine_state.device_reply_length = 0;
    grid_run();
    const std::vector<uint8_t> version = { 0xF0, 0x00, 0x2D, 0x49, 0x00, 0x08, 10, 0, 0xF7 };
    EXPECT_EQ (std::vector<uint8_t> (engine_state.device_reply, engine_state.device_reply + engine_state.device_reply_length), version);
    EXPECT_EQ (r.midi_head - r.midi_tail, 1u);

    // Control changes with running status; another channel is not ours.
    feed ({ 0xB0, 7, 100, 11, 20 });
    EXPECT_EQ (r.controller_number, 11);
    EXPECT_EQ (r.controller_value, 20);
    feed ({ 0xB5, 1, 2 });
    EXPECT_EQ (r.controller_number, 11);

    // Program changes: bank 0, reception on, channel 1.
    feed ({ 0xC0, 5 });
    EXPECT_EQ (r.load_pending, 1);
    EXPECT_EQ (r.requested_preset, 5);
    r.load_pending = 0;
    feed ({ 0xC3, 9 });
    EXPECT_EQ (r.load_pending, 0);
}

TEST_F (GridRunner, OverlongSysExIsCountedNotStored)
{
    device_midi_byte (0xF0);
    for (int i = 0; i < DEVICE_RECEIVE_BYTES + 100; ++i)
        device_midi_byte (i & 0x7F);
    device_midi_byte (0xF7);
    EXPECT_EQ (r.header_seen, 1);
    EXPECT_EQ (r.message_complete, 1);
    EXPECT_EQ (r.receive_pos, DEVICE_RECEIVE_BYTES + 102);
    engine_state.device_reply_length = 0;
    EXPECT_EQ (device_midi_take_message(), 0);   // too long to have been kept: dropped
    EXPECT_EQ (r.message_complete, 0);
    EXPECT_EQ (engine_state.device_reply_length, 0);
}
