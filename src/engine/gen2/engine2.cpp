#include "engine/gen2/engine2.h"

#include "engine/gen2/controllers_gen2.h"
#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_profile.h"
#include "engine/gen2/engine2_steppers.h"
#include "engine/gen2/engine2_sync.h"
#include "engine/gen2/modifier_gen2.h"

#include "engine/core/engine_prepare.h"
#include "engine/core/engine_util.h"
#include "platform/dsp/DspPrimitives.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    struct pitch_scale
    {
        int32_t notes = 8;
        int32_t steps[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
    };

    struct engine2_area
    {
        engine2_block effects[ENGINE2_EFFECT_COUNT];
        engine2_block shunts[ENGINE2_SHUNT_COUNT];
        engine2_block empty;
        engine2_block* table[ENGINE2_BLOCK_COUNT] = {};
        engine2_block* cells[ENGINE2_CELL_COUNT] = {};
        int32_t state[ENGINE2_STATE_WORDS] = {};
        int32_t globals[ENGINE2_GLOBAL_WORDS] = {};
        pitch_scale scales[2];
        int32_t global_key = 0;
        float sample_rate = 48000.0f;
        int block_length = 256;
    };

    engine2_area area;
    looper_state looper;

    // The LOOPER's 16 seconds of stereo come as fresh zeroed pages, like the delay lines: a
    // page takes memory only once the loop records into it (a vector's zero fill wrote all
    // 6 MB at every start). Freed by the engine's release, not at exit: the buffers' list of
    // mapped blocks may already be gone then.
    struct looper_storage
    {
        float* samples = nullptr;
        size_t count = 0;

        float* data() const     { return samples; }
        size_t size() const     { return count; }
        bool empty() const      { return count == 0; }

        void make (size_t n)
        {
            release();
            samples = n > 0 && n <= (size_t) INT32_MAX ? dsp_malloc_float ((int) n) : nullptr;
            count = samples != nullptr ? n : 0;
        }

        void release()
        {
            dsp_free (samples);
            samples = nullptr;
            count = 0;
        }
    };
    looper_storage looper_buffer;
    int looper_max_length = 0;

    const char empty_tag[4] = "";

    int pitch_slot (const engine2_block* b) { return b->id == 153 ? 1 : 0; }

    // Words of set s of a block: sets follow each other at the type's stride.
    int32_t* set_words (engine2_block* b, int set)
    {
        if (b->params == nullptr)
            return nullptr;
        if (set < 0 || set > b->common_param_index)
            set = 0;
        return b->params + set * engine2_type_stride (b->type);
    }

    int current_set_of (const engine2_block* b)
    {
        const int s = engine2_load (b->current_set);
        return s == 1 && b->common_param_index == 1 ? 1 : 0;
    }

    int32_t current_word (engine2_block* b, int index)
    {
        int32_t* w = set_words (b, current_set_of (b));
        return w != nullptr ? engine2_load (w[index]) : 0;
    }

    void store_current (engine2_block* b, int index, int32_t value)
    {
        if (int32_t* w = set_words (b, current_set_of (b)))
            engine2_store (w[index], value);
    }

    // The generation's delay lines: the four long buffers and the LOOPER's loop, with the list
    // that a clearing of every line walks. Kept apart from the block records, which the tests'
    // reset rebuilds, so that a reset never loses track of a buffer.
    struct engine2_lines
    {
        float* buffers[ENGINE2_DELAY_BUFFERS] = {};
        delay_line buffer_lines[ENGINE2_DELAY_BUFFERS] = {};
        int32_t buffer_length = 0;
        delay_line looper_line = {};
        delay_line* list[ENGINE2_DELAY_LINE_ROOM] = {};
        const engine2_block* owners[ENGINE2_DELAY_LINE_ROOM] = {};
        int32_t count = 0;
    };
    engine2_lines lines;

    // Lays a line over its storage, clears it and lists it once (the list has fixed room: a line
    // past it is laid out but not listed).
    void line_register (const engine2_block* owner, delay_line* line, float* storage, int length)
    {
        if (storage == nullptr || length < 0)
            length = 0;
        line->storage = storage;
        line->write_pos = storage;
        line->length = length;
        line->owner = nullptr;   // a first-generation block pointer; the owner is kept in the list
        if (length > 0)
            dsp_zero_float_sparse (storage, length);
        if (owner == nullptr)
            return;
        for (int i = 0; i < lines.count; ++i)
            if (lines.list[i] == line)
            {
                lines.owners[i] = owner;
                return;
            }
        if (lines.count < ENGINE2_DELAY_LINE_ROOM)
        {
            lines.owners[lines.count] = owner;
            lines.list[lines.count++] = line;
        }
    }

    void allocate_looper_buffer (float sample_rate, int block_length)
    {
        const double seconds = 16.02;
        const int blocks = (int) std::ceil (seconds * sample_rate / (double) block_length);
        const int n = blocks * block_length;
        // Registering the loop's line clears it, so a buffer that already has this length is kept.
        if (looper_buffer.size() != (size_t) n * 2)
            looper_buffer.make ((size_t) n * 2);
        looper_max_length = (int) sample_rate * 16;
        if (looper_max_length > (int) looper_buffer.size() - 1)
            looper_max_length = (int) looper_buffer.size() - 1;
    }

    void looper2_load_defaults (int mode)
    {
        looper2_clear_controls (nullptr, mode);
    }

    void pitch_recheck (engine2_block* b, int from_step)
    {
        pitch_scale& s = area.scales[pitch_slot (b)];
        for (int k = from_step < 1 ? 1 : from_step; k < s.notes && k < 8; ++k)
        {
            int lo = s.steps[k - 1] + 1;
            int hi = 12 - s.notes + k;
            if (hi > 12) hi = 12;
            int v = s.steps[k];
            if (v > hi) v = hi;
            if (v < lo) v = lo;
            s.steps[k] = v;
            if (b->param_count > 45 + k)
                store_current (b, 45 + k, v);
        }
    }

    void pitch_follow_up (engine2_block* b, int index, int32_t value)
    {
        pitch_scale& s = area.scales[pitch_slot (b)];
        if (index == 45)
        {
            s.notes = value < 4 ? 4 : (value > 8 ? 8 : value);
            pitch_recheck (b, 1);
        }
        else if (index >= 46 && index <= 52)
        {
            s.steps[index - 45] = value;
            pitch_recheck (b, index - 45);
        }
        else if (index == 84)
        {
            area.global_key = value < 0 ? 0 : (value > 11 ? 11 : value);
            pitch_recheck (b, 1);
        }
    }

    void cabinet_follow_up (engine2_block* b, int index)
    {
        if ((index == 0 || index == 1) && b->param_count > 12 && current_word (b, 4) == 1 && current_word (b, 12) == 2)
        {
            store_current (b, 2, current_word (b, 0));
            store_current (b, 3, current_word (b, 1));
        }
    }

    bool is_eq_display_index (const engine2_block* b, int index)
    {
        if (b->type == BLOCK2_REV)
            return index == 2 || index == 10 || (index >= 26 && index <= 31);
        if (b->type == BLOCK2_DLY)
            return index == 10 || index == 11 || index == 41 || index == 59 || (index >= 61 && index <= 66);
        return false;
    }

    void build_records()
    {
        for (int i = 0; i < ENGINE2_SHUNT_COUNT; ++i)
        {
            engine2_block& s = area.shunts[i];
            s = engine2_block();
            s.name = "SHUNT";
            s.short_tag = empty_tag;
            s.type = BLOCK2_TYPE_SHUNT;
            s.id = BLOCK2_ID_FIRST_SHUNT + i;
        }
        for (int i = 0; i < ENGINE2_EFFECT_COUNT; ++i)
        {
            const engine2_effect_entry& e = engine2_effect_entries[i];
            engine2_block& b = area.effects[i];
            b = engine2_block();
            b.name = e.name;
            b.type = e.type;
            b.id = e.id;
            const int tag = engine2_type_tag_index (e.type);
            b.short_tag = tag >= 0 ? engine2_tag_texts[tag] : empty_tag;
            b.params = area.state + e.state_offset;
            b.state_offset = e.state_offset;
            b.common_param_index = engine2_type_keeps_two_sets (e.type) ? 1 : 0;
            area.table[i] = &b;
        }
        for (int i = 0; i < ENGINE2_SHUNT_COUNT; ++i)
            area.table[ENGINE2_EFFECT_COUNT + i] = &area.shunts[i];

        area.empty = engine2_block();
        area.empty.name = "NONE";
        area.empty.short_tag = empty_tag;
        for (auto& c : area.cells)
            c = &area.empty;
    }
}

engine2_block* const* block2_table()    { return area.table; }
int32_t* engine2_state()                { return area.state; }
int32_t* get_engine_parameter_block()   { return area.state; }
int32_t* engine2_globals()              { return area.globals; }
int looper2_set_param (engine2_block*, int index, int mode, float)
{
    if (index >= 6 && index <= 10)
        looper_toggle_control (looper, index - 6);
    return 0;
}

void looper2_clear_controls (engine2_block*, int mode)
{
    if (mode == 0)
        looper_clear_controls (looper);
}

engine2_block* engine2_empty_block()      { return &area.empty; }
engine2_block** grid2_cell_blocks()     { return area.cells; }
int max_int (int a, int b)              { return a > b ? a : b; }
float engine2_sample_rate()             { return area.sample_rate; }
int engine2_block_length()              { return area.block_length; }
looper_state& engine2_looper_state()    { return looper; }
int engine2_global_key()                { return area.global_key; }

engine2_block* findEngineBlockById (int id)
{
    for (engine2_block* b : area.table)
        if (b != nullptr && b->id == id)
            return b;
    return nullptr;
}

void engine2_init()
{
    Engine2AudioSuspension hold;
    build_records();

    engine2_modifiers_init();

    engine2_delay_buffers_prepare();
    engine2_block* lpr = findEngineBlockById (BLOCK2_ID_LOOPER);
    lpr->set_param = looper2_set_param;
    lpr->param_count = 5;
    engine2_line_block_prepare (lpr);
    looper2_load_defaults (23);

    findEngineBlockById (BLOCK2_ID_MAIN_OUTPUT)->in_use = 1;
    findEngineBlockById (BLOCK2_ID_CONTROL)->in_use = 1;
    findEngineBlockById (BLOCK2_ID_NOISEGATE)->in_use = 1;

    engine2_controllers_init();
    // The filter blocks have their setters from the start, not only once a configuration loads.
    engine2_filters_setup();
}

void engine2_reinit()
{
    Engine2AudioSuspension hold;
    engine2_controllers_init();
    engine2_filters_setup();
    for (int id = 100; id <= 169; ++id)
        engine2_block_load_defaults (id);
}

void engine2_reset_for_tests()
{
    Engine2AudioSuspension hold;
    area.~engine2_area();
    new (&area) engine2_area();
    looper_clear_controls (looper);
    looper.length = 0;
    looper.position = 0;
    looper.fade = 0;
    looper.stopping = 0;
    engine2_init();
}

void engine2_prepare_for (float sample_rate, int block_length)
{
    if (! (sample_rate > 0.0f) || block_length <= 0)
        return;
    Engine2AudioSuspension hold;
    area.sample_rate = sample_rate;
    area.block_length = block_length;
    engine2_delay_buffers_free();
    engine2_delay_buffers_prepare();
    for (int i = 0; i < 32; ++i)
    {
        area.shunts[i].type = BLOCK2_TYPE_SHUNT;
        area.shunts[i].id = BLOCK2_ID_FIRST_SHUNT + i;
        area.shunts[i].name = "SHUNT";
        area.shunts[i].short_tag = empty_tag;
    }
    // Refresh, not reload: the preset's controller settings stay as they are.
    engine2_block_load (findEngineBlockById (BLOCK2_ID_CONTROL), 0);
    engine2_line_block_prepare (findEngineBlockById (BLOCK2_ID_LOOPER));
    looper.length = 0;
    looper.position = 0;
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        modifier2_reset (i, 0);
}

bool engine2_set_current_set (int id, int set)
{
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type < ENGINE2_TYPE_MIN || set < 0 || set > b->common_param_index)
        return false;
    engine2_store (b->current_set, set);
    return true;
}

int engine2_reset_param (int id, int index, int set)
{
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type < ENGINE2_TYPE_MIN)
        return b != nullptr ? b->type : 0;
    if (index < 0 || index >= b->param_count || index >= engine2_type_stride (b->type))
        return b->type;
    if (set < 0)
        set = current_set_of (b);
    if (set > b->common_param_index)
        return b->type;

    int32_t* w = set_words (b, set);
    const int t = engine2_profile_variant_param (b->type);
    const int variant = (t < 0 || index == t) ? 0 : engine2_load (w[t]);
    const int32_t value = engine2_trunc (engine2_profile_default (b->type, index, variant));
    engine2_store (w[index], value);
    return value;
}

double engine2_param_default (int id, int index)
{
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type < ENGINE2_TYPE_MIN)
        return 0.0;
    const int t = engine2_profile_variant_param (b->type);
    const int variant = (t < 0 || index == t) ? 0 : engine2_load (set_words (b, 0)[t]);
    return (double) engine2_trunc (engine2_profile_default (b->type, index, variant));
}

double engine2_param_display_value (int id, int index)
{
    return engine2_param_default (id, index);
}

void engine2_block_load_defaults (int id)
{
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type == BLOCK2_TYPE_EMPTY || b->type == BLOCK2_TYPE_SHUNT)
        return;
    if (b->type == BLOCK2_CTL)
    {
        engine2_controllers_init();
        return;
    }
    int n = b->type == BLOCK2_LPR ? 5 : engine2_profile_param_count (b->type);
    if (n > engine2_type_stride (b->type))
        n = engine2_type_stride (b->type);
    b->param_count = n;
    if (n < 0)
        return;

    const int t = engine2_profile_variant_param (b->type);
    for (int s = 0; s <= b->common_param_index; ++s)
    {
        if (t >= 0)
            engine2_reset_param (id, t, s);
        for (int i = 0; i < n; ++i)
            if (i != t)
                engine2_reset_param (id, i, s);
    }
    if (b->type == BLOCK2_LPR)
        looper2_load_defaults (23);
    // The filter bands follow the words just reset.
    engine2_filters_refresh (b);
}

void engine2_block_load (engine2_block* b, int mode)
{
    if (b == nullptr)
        return;
    if (mode == 23)
    {
        engine2_block_load_defaults (b->id);
        return;
    }
    if (mode != 0)
        return;
    if (b->type == BLOCK2_CTL)
    {
        controllers2_refresh();
        return;
    }
    if (b->type == BLOCK2_LPR)
        looper2_load_defaults (0);
    engine2_filters_refresh (b);
    if (b->id >= 137 && b->id <= 142)
        return;
    const int h = engine2_type_bypass_index (b->type);
    if (h >= 0 && h < b->param_count)
        engine2_store (b->bypassed, current_word (b, h) >= 1 ? 1 : 0);
}

int engine2_set_param_by_id (int id, int index, float value)
{
    if (index < 0)
        return 0;
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type == BLOCK2_TYPE_EMPTY || b->type == BLOCK2_TYPE_SHUNT)
        return 0;

    if ((b->type == BLOCK2_CTL || b->type == BLOCK2_PEQ || b->type == BLOCK2_FIL) && b->set_param != nullptr)
        b->set_param (b, index, 28, value);

    const int h = engine2_type_bypass_index (b->type);
    if (index == 1001)
        index = h;
    if (index < 0)
        return 0;

    const int32_t raw = engine2_trunc (value);
    const int set = current_set_of (b);
    const bool controls_own_words = b->type == BLOCK2_CTL && index < 59;
    const bool looper_control_index = b->type == BLOCK2_LPR && index > 5;
    // PARAEQ and FILTER setters have stored their clamped word already (step 2).
    const bool filter_own_words = engine2_filters_own_word (b, index);

    if (index < b->param_count && ! looper_control_index && ! controls_own_words && ! filter_own_words)
        store_current (b, index, raw);

    // Set Y's bypass word addressed past the X set.
    if (set == 1 && h >= 0 && index == b->param_count + h)
    {
        store_current (b, h, raw);
        index = h;
    }

    const int m = engine2_profile_variant_param (b->type);
    if (m >= 0 && index == m && index < b->param_count)
        for (int i = 0; i < b->param_count; ++i)
            if (i != m && ! engine2_profile_is_kept (b->type, i))
                engine2_reset_param (id, i, -1);

    if (h >= 0 && index == h)
        engine2_store (b->bypassed, value >= 0.5f ? 1 : 0);

    switch (b->type)
    {
        case BLOCK2_CAB:
            cabinet_follow_up (b, index);
            break;
        case BLOCK2_LPR:
            if (index >= 6 && index <= 10)
                looper_set_control (looper, index - 6, value > 0.0f ? 1 : raw);
            break;
        case BLOCK2_PIT:
            if ((index >= 45 && index <= 52) || index == 84)
                pitch_follow_up (b, index, raw);
            break;
        case BLOCK2_REV:
        case BLOCK2_DLY:
            if (is_eq_display_index (b, index) && ! engine2_on_audio_thread())
                engine2_eq_curve_update (b, index);
            break;
        case BLOCK2_PEQ:
        case BLOCK2_FIL:
            if (index == 0 && b->set_param != nullptr)
                for (int i = b->type == BLOCK2_PEQ ? 16 : 10; i >= 0; --i)
                    if (i < b->param_count)
                        b->set_param (b, i, 28, (float) current_word (b, i));
            break;
        default:
            break;
    }
    return 0;
}

double block2_get_param_value (int id, int index)
{
    if (index < 0)
        return 0.0;
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr)
        return 0.0;
    if (b->type == BLOCK2_LPR && index >= 6 && index <= 10)
        return looper_get_control (looper, index - 6);
    if (b->type == BLOCK2_PIT && index == 84)
        return area.global_key;
    if (b->params != nullptr && index < b->param_count)
        return current_word (b, index);
    return 0.0;
}

int engine2_pitch_scale_step (int id, int step)
{
    engine2_block* b = findEngineBlockById (id);
    if (b == nullptr || b->type != BLOCK2_PIT || step < 0 || step > 7)
        return 0;
    return area.scales[pitch_slot (b)].steps[step];
}

int engine2_pitch_scale_notes (int id)
{
    engine2_block* b = findEngineBlockById (id);
    return b != nullptr && b->type == BLOCK2_PIT ? area.scales[pitch_slot (b)].notes : 0;
}

engine2_block* grid2_place_cell_block (engine2_block* b, int cell)
{
    if (b == nullptr || b->type == BLOCK2_TYPE_EMPTY)
    {
        // Into the cell it is placed in (not always cell 1).
        if (cell >= 0 && cell < ENGINE2_CELL_COUNT)
            engine2_store (area.state[PRESET2_CELLS_WORD + 2 * cell], area.empty.id);
        return &area.empty;
    }
    engine2_store (b->in_use, 1);
    return b;
}

void grid2_reset_cell_block (engine2_block* b)
{
    if (b == nullptr || b->type == BLOCK2_TYPE_EMPTY)
        return;
    engine2_store (b->in_use, 0);
    for (auto& in : b->inputs)
        in = nullptr;
    modifier2_record* mods = modifier2_table();
    for (int i = 0; i < MODIFIER2_COUNT; ++i)
        if (mods[i].block_id == b->id && mods[i].source != 0)
            modifier2_load_default_by_id (MODIFIER2_FIRST_ID + i);
}

void engine2_rebuild_inputs()
{
    for (int cell = 0; cell < ENGINE2_CELL_COUNT; ++cell)
    {
        engine2_block* b = area.cells[cell];
        if (b == nullptr || b == &area.empty)
            continue;
        const int column = cell / 4;
        const int32_t mask = engine2_load (area.state[PRESET2_CELLS_WORD + cell * 2 + 1]);
        for (int r = 0; r < 4; ++r)
        {
            engine2_block* from = nullptr;
            if (column > 0 && (mask & (1 << r)) != 0)
            {
                engine2_block* prev = area.cells[(column - 1) * 4 + r];
                from = prev != &area.empty ? prev : nullptr;
            }
            b->inputs[r] = from;
        }
    }
}

void looper2_process (engine2_block* lpr, const float* in_left, const float* in_right, float* out, int n)
{
    if (lpr == nullptr || lpr->type != BLOCK2_LPR || looper_buffer.empty())
        return;
    looper_run (looper, looper_buffer.data(), (int) looper_buffer.size(), looper_max_length, in_left, in_right, out, n);
}

void engine2_audio_block (float input_level_db, const float* in_left, const float* in_right, float* out, int n)
{
    if (! engine2_audio_begin())
        return;
    engine2_apply_modifiers (input_level_db);
    looper2_process (findEngineBlockById (BLOCK2_ID_LOOPER), in_left, in_right, out, n);
    engine2_audio_end();
}

#include "engine/gen2/engine2_state.h"
#include "engine/core/engine_state.h"

void engine2_prepare()
{
    engine2_prepare_for (sample_rate, block_length);
}

void engine2_release()
{
    Engine2AudioSuspension hold;
    engine2_delay_buffers_free();
    looper_buffer.release();
    looper_max_length = 0;
    line_register (nullptr, &lines.looper_line, nullptr, 0);
}

void engine2_delay_buffers_free()
{
    Engine2AudioSuspension hold;
    for (int i = 0; i < ENGINE2_DELAY_BUFFERS; ++i)
    {
        dsp_free (lines.buffers[i]);
        lines.buffers[i] = nullptr;
        lines.buffer_lines[i] = delay_line {};
    }
    lines.buffer_length = 0;
    // A line left listed over a released buffer would be cleared into freed memory.
    if (lines.looper_line.storage != nullptr && lines.looper_line.storage != looper_buffer.data())
        lines.looper_line = delay_line {};
}

void engine2_delay_buffers_prepare()
{
    Engine2AudioSuspension hold;
    lines.count = 0;
    const int D = engine_delay_buffer_length (area.sample_rate, area.block_length);
    // Buffers that already have this length are kept (registering a line clears it): a new
    // engine at the same rate then costs no 12 MB of fresh allocations.
    const bool keep = lines.buffer_length == D;
    lines.buffer_length = D;
    const int owner_ids[ENGINE2_DELAY_BUFFERS] = { 112, 112, 113, 113 };
    for (int i = 0; i < ENGINE2_DELAY_BUFFERS; ++i)
    {
        if (! keep || lines.buffers[i] == nullptr)
        {
            dsp_free (lines.buffers[i]);
            lines.buffers[i] = dsp_malloc_float (D);
        }
        line_register (findEngineBlockById (owner_ids[i]), &lines.buffer_lines[i], lines.buffers[i],
                       lines.buffers[i] != nullptr ? D : 0);
    }
    // The LOOPER's line first lies over the first buffer; its own preparation lays it over its
    // loop buffer again.
    line_register (findEngineBlockById (BLOCK2_ID_LOOPER), &lines.looper_line, lines.buffers[0],
                   lines.buffers[0] != nullptr ? D : 0);
}

void engine2_line_block_prepare (engine2_block* block)
{
    if (block == nullptr || block->type != BLOCK2_LPR)
        return;
    Engine2AudioSuspension hold;
    allocate_looper_buffer (area.sample_rate, area.block_length);
    line_register (block, &lines.looper_line, looper_buffer.data(), (int) looper_buffer.size());
}

void engine2_delay_lines_clear()
{
    Engine2AudioSuspension hold;
    for (int i = 0; i < lines.count && i < ENGINE2_DELAY_LINE_ROOM; ++i)
        if (delay_line* line = lines.list[i])
        {
            vec_zero (line);
            line->write_pos = line->storage;
        }
}

int engine2_delay_line_count()          { return lines.count; }
int engine2_delay_buffer_length()       { return lines.buffer_length; }

const delay_line* engine2_delay_line_at (int i)
{
    return i >= 0 && i < lines.count && i < ENGINE2_DELAY_LINE_ROOM ? lines.list[i] : nullptr;
}

const engine2_block* engine2_delay_line_owner (int i)
{
    return i >= 0 && i < lines.count && i < ENGINE2_DELAY_LINE_ROOM ? lines.owners[i] : nullptr;
}
