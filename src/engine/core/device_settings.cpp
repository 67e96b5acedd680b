#include "engine/core/device_settings.h"

#include "engine/core/block_params.h"
#include "engine/core/controllers_block.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/core/engine_state.h"
#include "engine/core/looper_gen1.h"
#include "engine/core/preset_image.h"
#include "engine/gen2/preset2_image.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
    const char* const input_texts[] = { "LEFT ONLY", "L+R SUM", "STEREO" };
    const char* const output_mode_texts[] = { "STEREO", "L+R SUM", "COPY L->R" };
    const char* const phase_texts[] = { "NORMAL", "INVERT" };
    const char* const pedal_type_texts[] = { "CONTINUOUS", "MOMENTARY", "LATCHING" };
    const char* const pedal_preset_texts[] = { "NONE", "PEDAL1", "PEDAL2" };
    const int32_t midi_defaults[DEVICE_MIDI_COUNT] = { 0, 1, 0, 0, 0, 125, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

    struct pedal_record { float value = 0, scale = 1, low = 0, position = 0; int32_t changed = 0; int32_t cal_low = 0, cal_high = 255; };

    struct device_area
    {
        int32_t io[DEVICE_IO_COUNT] = {};
        int32_t midi[DEVICE_MIDI_COUNT] = {};
        int32_t controllers[DEVICE_CONTROLLER_COUNT] = {};
        int32_t pedals[DEVICE_PEDAL_COUNT] = {};
        char io_text[DEVICE_IO_COUNT][PARAM_TEXT_BYTES] = {};
        char midi_text[DEVICE_MIDI_COUNT][PARAM_TEXT_BYTES] = {};
        char controller_text[DEVICE_CONTROLLER_COUNT][PARAM_TEXT_BYTES] = {};
        char pedal_text[DEVICE_PEDAL_COUNT][PARAM_TEXT_BYTES] = {};
        int32_t program_map[DEVICE_PROGRAM_MAP] = {};
        int32_t program_word = 0;
        int32_t bank = 0;
        int32_t pending_preset = -1;
        bool global_bypass = false;
        bool tuner = false;
        float external[8] = {};
        float levels[3] = {};
        pedal_record pedal[2];
        // Tap tempo.
        uint64_t last_tap = 0;
        bool has_tap = false;
        float taps[10] = {};
        int tap_count = 0;
        int tap_next = 0;
    };
    device_area area;

    uint64_t steady_cycles()
    {
        using namespace std::chrono;
        return (uint64_t) duration_cast<nanoseconds> (steady_clock::now().time_since_epoch()).count() * 6 / 10;
    }
    device_cycle_clock cycle_clock = steady_cycles;
    device_controller_listener controller_listener = nullptr;

    void text (char (&out)[PARAM_TEXT_BYTES], const char* t)
    {
        std::snprintf (out, PARAM_TEXT_BYTES, "%s", t);
    }

    void number_text (char (&out)[PARAM_TEXT_BYTES], long v)
    {
        std::snprintf (out, PARAM_TEXT_BYTES, "%ld", v);
    }

    void after_set (int mode)
    {
        if (mode != MODE_REFRESH && mode != MODE_QUIET_SET)
            device_program_bank_update();
    }

    void set_changed() { engine2_set_changed (true); }

    fx_block* control_block() { return block_find_by_id (BLOCK_ID_CONTROL); }
}

void param_step_int_accel_word (int32_t* word, int mode, int value, int min, int max)
{
    long v = *word;
    if (mode == MODE_STEP_UP) v += 1 + panel_acceleration;
    else if (mode == MODE_STEP_DOWN) v -= 1 + panel_acceleration;
    else if (mode == MODE_SET || mode == MODE_RAW) v = value;
    if (v > max) v = max;
    if (v < min) v = min;
    *word = (int32_t) v;
}

void device_io_set (int index, int mode, float value)
{
    if (index < 0 || index >= DEVICE_IO_COUNT)
        return;
    const int max = index <= 2 ? 2 : 1;
    param_step_int_clamped (&area.io[index], mode, trunc_to_int (value), 0, max);
    const int v = area.io[index];
    text (area.io_text[index], index <= 1 ? input_texts[v] : index == 2 ? output_mode_texts[v]
                             : index <= 4 ? phase_texts[v] : off_on_texts[v]);
    after_set (mode);
}

void device_midi_set (int index, int mode, float value)
{
    if (index < 0 || index >= DEVICE_MIDI_COUNT)
        return;
    const int v_in = trunc_to_int (value);
    int32_t& w = area.midi[index];
    switch (index)
    {
        case 0:
            param_step_int_clamped (&w, mode, v_in, 0, 16);
            if (w == 16) text (area.midi_text[0], "OMNI"); else number_text (area.midi_text[0], w + 1);
            break;
        case 1: case 7:
            param_step_int_clamped (&w, mode, v_in, 0, 1);
            text (area.midi_text[index], off_on_texts[w]);
            break;
        case 2:
            param_step_int_clamped (&w, mode, v_in, 0, 1);
            text (area.midi_text[2], w == 0 ? "NONE" : "CUSTOM");
            break;
        case 3:
            param_step_int_accel_word (&w, mode, v_in, 0, 127);
            number_text (area.midi_text[3], w);
            std::snprintf (area.midi_text[4], PARAM_TEXT_BYTES, "%d", area.program_map[w]);
            break;
        case 4:
        {
            int32_t& entry = area.program_map[area.midi[3] & 127];
            param_step_int_accel_word (&entry, mode, v_in, 0, 254);
            w = entry;
            number_text (area.midi_text[4], w);
            break;
        }
        case 5:
            param_step_int_accel_word (&w, mode, v_in, 0, 16777215);
            number_text (area.midi_text[5], w);
            break;
        default:
            param_step_int_clamped (&w, mode, v_in, 0, 1);
            number_text (area.midi_text[index], w);
            break;
    }
    after_set (mode);
}

void device_controller_set (int index, int mode, float value)
{
    if (index < 0 || index >= DEVICE_CONTROLLER_COUNT)
        return;
    int32_t& w = area.controllers[index];
    long v = w;
    if (mode == MODE_STEP_UP) v += 1;
    else if (mode == MODE_STEP_DOWN) v -= 1;
    else if (mode == MODE_SET || mode == MODE_RAW || mode == MODE_QUIET_SET) v = trunc_to_int (value);
    // Assignments wrap around 1..130 at both ends.
    v = ((v - 1) % 130 + 130) % 130 + 1;
    w = (int32_t) v;
    if (w == CONTROLLER_NONE) text (area.controller_text[index], "NONE");
    else if (w == CONTROLLER_PEDAL1) text (area.controller_text[index], "PEDAL1");
    else if (w == CONTROLLER_PEDAL2) text (area.controller_text[index], "PEDAL2");
    else number_text (area.controller_text[index], w);
    after_set (mode);
}

void device_pedal_set (int index, int mode, float value)
{
    if (index < 0 || index >= DEVICE_PEDAL_COUNT)
        return;
    int32_t& w = area.pedals[index];
    const int v = trunc_to_int (value);
    switch (index)
    {
        case 0: case 1:
            param_step_int_clamped (&w, mode, v, 0, 2);
            text (area.pedal_text[index], pedal_type_texts[w]);
            break;
        case 2: case 3:
            param_step_int_clamped (&w, mode, v, 0, 2);
            text (area.pedal_text[index], pedal_preset_texts[w]);
            break;
        case 4:
            param_step_int_accel_word (&w, mode, v, 0, 127);
            number_text (area.pedal_text[4], w);
            if (area.pedals[5] < w)
                device_pedal_set (5, MODE_REFRESH, 0.0f);
            break;
        case 5:
            param_step_int_accel_word (&w, mode, v, area.pedals[4], 127);
            if (w < area.pedals[4])
                w = area.pedals[4];
            number_text (area.pedal_text[5], w);
            break;
        default:
            text (area.pedal_text[index], "<ENTER>");
            break;
    }
    after_set (mode);
}

int device_program_bank_update()
{
    area.bank = area.program_word >> 8;
    return area.bank;
}

void device_settings_load (int mode)
{
    for (int i = 0; i < DEVICE_IO_COUNT; ++i)
        device_io_set (i, mode, 0.0f);
    for (int i = 0; i < DEVICE_MIDI_COUNT; ++i)
        device_midi_set (i, mode, (float) midi_defaults[i]);
    for (int i = 0; i < DEVICE_CONTROLLER_COUNT; ++i)
        device_controller_set (i, mode, (float) (i + 10));
    for (int i = 0; i < DEVICE_PEDAL_COUNT; ++i)
        device_pedal_set (i, mode, 0.0f);
}

void engine_init_tables()
{
    area.global_bypass = false;
    control_set_global_tempo (120);
    for (int p = 0; p < 2; ++p)
        pedal_set_calibration (p, 0, 255);
    area.pedals[0] = 0;   // CONTINUOUS
    area.pedals[1] = 1;   // MOMENTARY
    for (int i = 2; i <= 5; ++i)
        area.pedals[i] = 0;
    area.midi[5] = 11593;
    for (int i = 0; i < DEVICE_PROGRAM_MAP; ++i)
        area.program_map[i] = i;
    area.midi[1] = 1;
    device_settings_load (MODE_QUIET_SET);
}

void device_settings_reload()
{
    global_load_defaults (MODE_REFRESH);
    device_settings_load (MODE_REFRESH);
    int32_t word = (area.bank << 8) | (area.program_word & 0xFF);
    area.program_word = word > 383 ? 383 : word;
}

int32_t device_io_value (int i)          { return i >= 0 && i < DEVICE_IO_COUNT ? area.io[i] : 0; }
int32_t device_midi_value (int i)        { return i >= 0 && i < DEVICE_MIDI_COUNT ? area.midi[i] : 0; }
int32_t device_controller_value (int i)  { return i >= 0 && i < DEVICE_CONTROLLER_COUNT ? area.controllers[i] : 0; }
int32_t device_pedal_value (int i)       { return i >= 0 && i < DEVICE_PEDAL_COUNT ? area.pedals[i] : 0; }
const char* device_controller_text (int i) { return i >= 0 && i < DEVICE_CONTROLLER_COUNT ? area.controller_text[i] : ""; }
const char* device_pedal_text (int i)    { return i >= 0 && i < DEVICE_PEDAL_COUNT ? area.pedal_text[i] : ""; }
const char* device_io_text (int i)       { return i >= 0 && i < DEVICE_IO_COUNT ? area.io_text[i] : ""; }
const char* device_midi_text (int i)     { return i >= 0 && i < DEVICE_MIDI_COUNT ? area.midi_text[i] : ""; }
int32_t device_program_word()            { return area.program_word; }
int device_pending_preset()              { return area.pending_preset; }
bool device_global_bypass()              { return area.global_bypass; }
float device_external_controller (int w) { return w >= 0 && w < 8 ? area.external[w] : 0.0f; }
void device_set_external_controller (int w, float value) { if (w >= 0 && w < 8) area.external[w] = value; }
float device_level_control (int w)       { return w >= 0 && w < 3 ? area.levels[w] : 0.0f; }
bool device_tuner_active()               { return area.tuner; }
void device_set_global_bypass (bool on)  { area.global_bypass = on; }
void device_set_controller_listener (device_controller_listener l) { controller_listener = l; }

void device_controller_message (int controller, int value)
{
    if (controller < 0 || controller > 127 || value < 0 || value > 127)
        return;
    if (controller == 0)
    {
        area.bank = value < 2 ? value : 2;
        return;
    }
    const float x = value / 127.0f;
    for (int i = 0; i < 8; ++i)
        if (area.controllers[ASSIGN_EXTERNAL_FIRST + i] == controller)
            area.external[i] = x;
    for (int i = 0; i < 3; ++i)
        if (area.controllers[ASSIGN_INPUT_VOLUME + i] == controller)
            area.levels[i] = x;

    const bool on = value < 64;
    if (area.controllers[ASSIGN_GLOBAL_BYPASS] == controller)
        area.global_bypass = on;
    if (area.controllers[ASSIGN_TAP_TEMPO] == controller)
        tap_tempo (0);
    if (area.controllers[ASSIGN_TUNER] == controller)
        area.tuner = value >= 64;

    for (int k = 0; k < 2; ++k)
    {
        if (area.controllers[k == 0 ? ASSIGN_OUTPUT_UP : ASSIGN_OUTPUT_DOWN] != controller)
            continue;
        fx_block* out = block_find_by_id (BLOCK_ID_MAIN_OUTPUT);
        if (out != nullptr && out->set_param != nullptr)
        {
            const float db = block_state<main_output_state> (out)->master_db;
            out->set_param (out, 8, MODE_SET, db + (k == 0 ? 1.0f : -1.0f));
            // The level is part of the preset: the image of the current program follows it.
            const int32_t program = area.program_word;
            preset_image_build (program < 0 ? 0 : (program > 383 ? 383 : program));
        }
    }

    const int s = value >> 6;
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 5; ++k)
            if (area.controllers[(d == 0 ? ASSIGN_LOOPER1_FIRST : ASSIGN_LOOPER2_FIRST) + k] == controller)
                looper_gen1_controller (d, k, s);

    for (int i = 0; i < 62 && i < ENGINE_EFFECT_COUNT; ++i)
    {
        if (area.controllers[ASSIGN_BLOCK_BYPASS_FIRST + i] != controller)
            continue;
        fx_block* b = block_table[i];
        if (b == nullptr || b->set_param == nullptr || (b->bypassed != 0) == on)
            continue;
        set_changed();
        b->set_param (b, PARAM_INDEX_BYPASS, MODE_SET, on ? 1.0f : 0.0f);
    }

    // Last, so that a number just learnt does not act on the message that taught it.
    if (controller_listener != nullptr)
        controller_listener (controller);
}

int device_program_change (int channel, int program)
{
    if (program < 0 || program > 127 || area.midi[1] == 0)
        return -1;
    if (area.midi[0] != 16 && channel != area.midi[0])
        return -1;
    const int index = area.bank * 128 + program;
    int preset = index;
    if (area.midi[2] != 0)
        preset = index < DEVICE_PROGRAM_MAP ? area.program_map[index] : index;
    area.pending_preset = preset;
    return preset;
}

void device_set_cycle_clock (device_cycle_clock clock) { cycle_clock = clock != nullptr ? clock : steady_cycles; }
uint64_t device_cycles() { return cycle_clock(); }

void tap_tempo_clock_start()
{
    area.last_tap = cycle_clock();
    area.has_tap = true;
}

void tap_tempo (int clocks)
{
    const uint64_t now = cycle_clock();
    const uint64_t interval = area.has_tap ? now - area.last_tap : UINT64_MAX;
    double tempo;
    if (clocks == 0)
    {
        if (interval > 1200000000ull)
        {
            area.last_tap = now;
            area.has_tap = true;
            area.tap_count = 0;
            area.tap_next = 0;
            return;
        }
        if (interval < 60000000ull)
            return;
        area.last_tap = now;
        tempo = 60.0 / ((double) interval / 600000000.0);
    }
    else
    {
        area.last_tap = now;
        area.has_tap = true;
        if (interval == 0 || interval == UINT64_MAX)
            return;
        tempo = 60.0 / ((double) interval / 600000000.0) * clocks / 24.0;
    }
    if (tempo < 30.0)
        return;
    if (tempo > 250.0)
        tempo = 250.0;
    if (clocks == 0)
    {
        area.taps[area.tap_next] = (float) tempo;
        area.tap_next = (area.tap_next + 1) % 10;
        if (area.tap_count < 10)
            ++area.tap_count;
        double sum = 0.0;
        for (int i = 0; i < area.tap_count; ++i)
            sum += area.taps[i];
        tempo = sum / area.tap_count;
    }
    const int bpm = (int) (tempo + 0.5);
    fx_block* c = control_block();
    if (c == nullptr || c->params == nullptr || c->set_param == nullptr || c->param_count <= 30)
        return;
    if (bpm != c->params[30])
    {
        c->set_param (c, 30, MODE_SET, (float) bpm);
        set_changed();
    }
}

void pedal_set_calibration (int pedal, int low, int high)
{
    if (pedal < 0 || pedal > 1)
        return;
    area.pedal[pedal].cal_low = low < 0 ? 0 : (low > 255 ? 255 : low);
    area.pedal[pedal].cal_high = high < 0 ? 0 : (high > 255 ? 255 : high);
    pedal_scaling_update();
}

void pedal_calibration (int pedal, int* low, int* high)
{
    const bool ok = pedal >= 0 && pedal <= 1;
    if (low != nullptr) *low = ok ? area.pedal[pedal].cal_low : 0;
    if (high != nullptr) *high = ok ? area.pedal[pedal].cal_high : 255;
}

void pedal_scaling_update()
{
    for (auto& p : area.pedal)
    {
        p.low = p.cal_low / 255.0f;
        const float span = p.cal_high / 255.0f - p.low;
        p.scale = span > 0.0f ? 1.0f / span : 1.0f;  // equal ends would divide by zero
    }
}

void pedal_input (int raw, int pedal)
{
    if (pedal < 0 || pedal > 1)
        return;
    raw = raw < 0 ? 0 : (raw > 255 ? 255 : raw);
    pedal_record& p = area.pedal[pedal];
    switch (area.pedals[pedal])
    {
        case 0:
        {
            p.value = raw / 255.0f;
            float x = (p.value - p.low) * p.scale;
            x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
            p.position = 0.8f * p.position + 0.2f * x;
            break;
        }
        case 1:
        {
            const float v = raw >= 128 ? 1.0f : 0.0f;
            if (v == 0.0f && p.value == 1.0f)
            {
                p.position = p.position > 0.5f ? 0.0f : 1.0f;
                p.changed = 1;
            }
            p.value = v;
            break;
        }
        default:
        {
            const float v = raw >= 128 ? 1.0f : 0.0f;
            if (v != p.position)
                p.changed = 1;
            p.value = p.position = v;
            break;
        }
    }
}

float pedal_position (int pedal) { return pedal >= 0 && pedal <= 1 ? area.pedal[pedal].position : 0.0f; }
float pedal_value (int pedal)    { return pedal >= 0 && pedal <= 1 ? area.pedal[pedal].value : 0.0f; }

void device_settings_reset()
{
    area = device_area();
    cycle_clock = steady_cycles;
    controller_listener = nullptr;
}
