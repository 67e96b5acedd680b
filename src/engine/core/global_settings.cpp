#include "engine/core/global_settings.h"

#include "engine/blocks/amp.h"

#include "engine/core/block_params.h"
#include "engine/core/engine_state.h"
#include "engine/core/filter_design.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

float tuner_reference_hz = 440.0f;
int32_t tuner_offsets_enabled = 0;
float tuner_string_offsets[6] = {};
float tuner_note_frequencies[TUNER_NOTE_COUNT] = {};
int32_t tuner_note_index = 0;
float tuner_input_frequency = 100.0f;

namespace
{
    struct globals_area
    {
        int32_t steps[GLOBAL_PARAM_COUNT] = {};
        float values[GLOBAL_PARAM_COUNT] = {};
        char texts[GLOBAL_PARAM_COUNT][PARAM_TEXT_BYTES] = {};
        int32_t cells[GLOBAL_SCALES][GLOBAL_SCALE_CELLS] = {};
        int32_t shifts[GLOBAL_SCALES][GLOBAL_SCALE_CELLS] = {};
        float output_gain[2] = { 1.0f, 1.0f };

        globals_area()
        {
            for (auto& row : cells)
                for (auto& c : row)
                    c = 127;  // no shift until a scale is edited
        }
    };
    globals_area area;

    const char* const cabinet_texts[] = { "ACTIVE", "BYPASSED" };
    const char* const power_amp_texts[] = { "ON", "OFF", "ON-NO THUMP" };
    const char* const spill_texts[] = { "OFF", "DELAY", "REVERB", "BOTH" };
    const char* const tone_stack_texts[] = { "ACTIVE", "PASSIVE" };

    float default_of (int index)
    {
        if (index == 6 || index == 7 || index == 23)
            return 1.0f;
        return index == 9 ? 440.0f : 0.0f;
    }

    void set_text (int index, const char* text)
    {
        std::snprintf (area.texts[index], PARAM_TEXT_BYTES, "%s", text);
    }

    void linear (int index, int mode, float value, float min, float max)
    {
        param_step_linear (&area.steps[index], &area.values[index], mode, value, min, max);
    }

    int toggle (int index, int mode, float value)
    {
        int32_t out = 0;
        param_step_toggle (&area.steps[index], &out, mode, trunc_to_int (value));
        area.values[index] = (float) out;
        return out;
    }

    int choice (int index, int mode, float value, int max)
    {
        int32_t out = 0;
        param_step_choice (&area.steps[index], &out, mode, trunc_to_int (value), 0, max);
        area.values[index] = (float) out;
        return out;
    }

    void set_band (int block_id, int band, float gain)
    {
        fx_block* b = block_find_by_id (block_id);
        if (b == nullptr)
            return;
        filter_record& f = block_state<main_output_state> (b)->eq[band];
        f.gain = gain;
        filter_update (&f);
    }

    void reapply_amp_power()
    {
        for (int id : { 106, 107 })
            if (fx_block* amp = block_find_by_id (id))
                if (amp->set_param != nullptr)
                    amp->set_param (amp, 30, MODE_REFRESH, 0.0f);
    }
}

void tuner_rebuild_notes()
{
    for (int i = 0; i < TUNER_NOTE_COUNT; ++i)
        tuner_note_frequencies[i] = (float) (tuner_reference_hz / 32.0 * std::pow (2.0, i / 12.0));
}

void global_set_param (int index, int mode, float value)
{
    if (index < 0 || index >= GLOBAL_PARAM_COUNT)
        return;
    if (mode == MODE_DEFAULT)
    {
        mode = MODE_SET;
        value = default_of (index);
    }

    switch (index)
    {
        case 6: case 7:
            linear (index, mode, value, 0.5f, 1.5f);
            break;
        case 8:
            set_text (index, cabinet_texts[toggle (index, mode, value)]);
            break;
        case 9:
            linear (index, mode, value, 430.0f, 450.0f);
            tuner_reference_hz = area.values[index];
            tuner_rebuild_notes();
            break;
        case 10:
        {
            const int power = choice (index, mode, value, 2);
            set_text (index, power_amp_texts[power]);
            // "ON-NO THUMP" keeps the power amp but silences the amps' thump.
            amp_no_thump_setting = power == 2 ? 1 : 0;
            reapply_amp_power();
            break;
        }
        case 11:
            set_text (index, off_on_texts[toggle (index, mode, value)]);
            break;
        case 12:
            set_text (index, spill_texts[choice (index, mode, value, 3)]);
            break;
        case 13:
            tuner_offsets_enabled = toggle (index, mode, value);
            set_text (index, off_on_texts[tuner_offsets_enabled]);
            break;
        case 15: case 16: case 17: case 18: case 19: case 20:
            linear (index, mode, value, -12.7f, 12.7f);
            tuner_string_offsets[index - 15] = area.values[index];
            break;
        case 23:
            param_step_int_clamped (&area.steps[index], mode, trunc_to_int (value), 0, 1);
            area.values[index] = (float) area.steps[index];
            set_text (index, tone_stack_texts[area.steps[index]]);
            // Read by an amp when its model loads; the amps in place keep their tone stack.
            amp_default_tonestack_setting = area.steps[index];
            break;
        default:
            if (index >= 24 && index <= 41)
            {
                linear (index, mode, value, -12.0f, 12.0f);
                const int output = index <= 32 ? 0 : 1;
                const int band = index - (output == 0 ? 24 : 33);
                if (band < 8)
                    set_band (output == 0 ? BLOCK_ID_MAIN_OUTPUT : 136, band, area.values[index]);
                else
                    area.output_gain[output] = (float) std::pow (10.0, area.values[index] * 0.05);
            }
            break;   // 0-5, 14, 21, 22: no effect, no text
    }
}

void global_set_cell (int row, int column, int mode)
{
    if (row < 0 || row >= GLOBAL_SCALES || column < 0 || column >= GLOBAL_SCALE_CELLS)
        return;
    int32_t& cell = area.cells[row][column];
    if (cell < 103 || cell > 151)
        cell = 127;
    param_step_int_clamped (&cell, mode, 0, 103, 151);
    area.shifts[row][column] = cell - 127;
}

int32_t global_param_step (int index)   { return index >= 0 && index < GLOBAL_PARAM_COUNT ? area.steps[index] : 0; }
float global_param_value (int index)    { return index >= 0 && index < GLOBAL_PARAM_COUNT ? area.values[index] : 0.0f; }
const char* global_param_text (int index) { return index >= 0 && index < GLOBAL_PARAM_COUNT ? area.texts[index] : ""; }
int32_t global_cell (int row, int column)
{
    return row >= 0 && row < GLOBAL_SCALES && column >= 0 && column < GLOBAL_SCALE_CELLS ? area.cells[row][column] : 0;
}
int32_t global_cell_shift (int row, int column)
{
    return row >= 0 && row < GLOBAL_SCALES && column >= 0 && column < GLOBAL_SCALE_CELLS ? area.shifts[row][column] : 0;
}
float global_output_gain (int output) { return output == 1 ? area.output_gain[1] : area.output_gain[0]; }

void global_settings_reset()
{
    area = globals_area();
    amp_no_thump_setting = 0;
    amp_default_tonestack_setting = 0;
    tuner_reference_hz = 440.0f;
    tuner_offsets_enabled = 0;
    for (float& o : tuner_string_offsets)
        o = 0.0f;
    tuner_note_index = 0;
    tuner_input_frequency = 100.0f;
    tuner_rebuild_notes();
}
