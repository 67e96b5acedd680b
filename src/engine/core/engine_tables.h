#pragma once

/*  Fixed tables of the first-generation engine: tags, the block type table, the instance table and
    the layout of the working preset words. Data only; cross-checked at compile time below. */

#include "engine/core/engine_types.h"

// The 37 three-letter tags, four bytes each. The first "GTE" is NOISEGATE's, the second the
// gate/expander's; "GRG" belongs to no block.
inline constexpr char block_type_tags[ENGINE_TAG_COUNT][4] = {
    "GTE", "CPR", "GEQ", "PEQ", "FIL", "WAH", "FRM", "ROT", "PIT", "AMP", "DLY", "PHR", "CHO",
    "FLG", "REV", "PAN", "CAB", "MTD", "FXL", "ENH", "DRV", "MIX", "CTL", "SND", "RTN", "OUT",
    "SYN", "VOC", "MGT", "XVR", "GTE", "RNG", "MBC", "QCH", "RES", "VOL", "GRG",
};

// One row per block type 2..37 (rows 0 and 1, the sentinel and the shunt, are blank).
struct block_type_row
{
    int32_t     type;
    int32_t     tag_index;          // into block_type_tags
    const char* prefix;             // routine prefix: <prefix>_set_param, <prefix>_ops, "engine/blocks/<prefix>.h"
    int32_t     param_count;
    int32_t     common_param_index; // first parameter of the mix/level/balance group (0 = none)
    int32_t     bypass_slot;        // stored word the bypass switch steps; -1 when the setter has no bypass case
    float       cpu_percent;
    int32_t     tempo_sync;
    int32_t     has_edit_page;
    int32_t     has_buffers;        // MIXER and CONTROL get none at set-up
};

inline constexpr block_type_row block_type_rows[ENGINE_TYPE_COUNT] = {
    { 0, -1, "",                0,  0, -1,  0.0f, 0, 0, 0 },
    { 1, -1, "",                0,  0, -1,  0.0f, 0, 0, 1 },
    { 2,  1, "compressor",     16,  0,  9,  4.0f, 0, 1, 1 },
    { 3,  2, "graphic_eq",     17,  8, 16,  2.0f, 0, 1, 1 },
    { 4,  3, "paraeq",         24, 15, 23,  2.0f, 0, 1, 1 },
    { 5,  9, "amp",            39, 20, 28, 24.0f, 0, 1, 1 },
    { 6, 16, "cabinet",        18,  8, 13,  9.0f, 0, 1, 1 },
    { 7, 14, "reverb",         25, 13, 22, 10.0f, 0, 1, 1 },
    { 8, 10, "delay",          53, 17, 22,  6.0f, 1, 1, 1 },
    { 9, 17, "multidelay",    127, 28, 34,  8.0f, 1, 1, 1 },
    {10, 12, "chorus",         23, 12, 17,  7.0f, 1, 1, 1 },
    {11, 13, "flanger",        23, 14, 19,  4.0f, 1, 1, 1 },
    {12,  7, "rotary",         12,  5, 11,  3.0f, 1, 1, 1 },
    {13, 11, "phaser",         16,  9, 14,  6.0f, 1, 1, 1 },
    {14,  5, "wahwah",         13,  5, 12,  1.0f, 0, 1, 1 },
    {15,  6, "formant",        12,  5, 11,  2.0f, 0, 1, 1 },
    {16, 15, "pan_trem",       15,  6, 14,  4.0f, 1, 1, 1 },
    {17,  8, "pitch",          81, 22, 28,  8.0f, 1, 1, 1 },
    {18,  4, "filter",         11,  0,  8,  1.0f, 0, 1, 1 },
    {19, 20, "drive",          16,  0,  7,  8.0f, 0, 1, 1 },
    {20, 19, "enhancer",        6,  0,  3,  1.0f, 0, 1, 1 },
    {21, 18, "effects_loop",   13,  8, 12,  1.0f, 0, 1, 1 },
    {22, 21, "mixer",          10,  0, -1,  1.0f, 0, 1, 0 },
    {23, 23, "feedback_send",   0,  0, -1,  1.0f, 0, 1, 1 },
    {24, 24, "feedback_return", 6,  0,  5,  1.0f, 0, 1, 1 },
    {25, 26, "synth",          29, 23, 28,  8.0f, 0, 1, 1 },
    {26, 27, "vocoder",        50, 12, 49, 13.0f, 0, 1, 1 },
    {27, 28, "megatap",        18, 12, 17,  5.0f, 0, 1, 1 },
    {28, 29, "crossover",      15, 10, 14,  2.0f, 0, 1, 1 },
    {29, 30, "gate_exp",       13,  8, 12,  3.0f, 0, 1, 1 },
    {30, 31, "ring_mod",       10,  4,  9,  2.0f, 0, 1, 1 },
    {31, 32, "multicomp",      28, 23, 27,  8.0f, 0, 1, 1 },
    {32, 33, "quad_chorus",    46, 39, 44,  9.0f, 0, 1, 1 },
    {33, 34, "resonator",      40, 33, 38,  3.0f, 0, 1, 1 },
    {34, 35, "volume_pan",      7,  0,  3,  1.0f, 0, 1, 1 },
    {35,  0, "noisegate",       4,  0, -1,  0.0f, 0, 0, 1 },
    {36, 25, "main_output",    13,  8, 12,  1.0f, 0, 1, 1 },
    {37, 22, "control",        55,  0, -1,  0.0f, 1, 0, 0 },
};

// One row per effect instance, in block_instance_table order (= block_table entries 0..68).
struct block_instance_row
{
    int32_t     id;
    int32_t     type;
    const char* name;
};

inline constexpr block_instance_row block_instance_rows[ENGINE_EFFECT_COUNT] = {
    {106,  5, "AMP 1"},         {107,  5, "AMP 2"},         {108,  6, "CABINET 1"},     {109,  6, "CABINET 2"},
    {116, 10, "CHORUS 1"},      {117, 10, "CHORUS 2"},      {100,  2, "COMPRESSOR 1"},  {101,  2, "COMPRESSOR 2"},
    {148, 28, "CROSSOVER 1"},   {149, 28, "CROSSOVER 2"},   {112,  8, "DELAY 1"},       {113,  8, "DELAY 2"},
    {133, 19, "DRIVE 1"},       {134, 19, "DRIVE 2"},       {135, 20, "ENHANCER"},      {131, 18, "FILTER 1"},
    {132, 18, "FILTER 2"},      {164, 18, "FILTER 3"},      {165, 18, "FILTER 4"},      {118, 11, "FLANGER 1"},
    {119, 11, "FLANGER 2"},     {126, 15, "FORMANT"},       {136, 21, "EFFECTS LOOP"},  {150, 29, "GATE/EXP 1"},
    {151, 29, "GATE/EXP 2"},    {102,  3, "GRAPHIC EQ 1"},  {103,  3, "GRAPHIC EQ 2"},  {160,  3, "GRAPHIC EQ 3"},
    {161,  3, "GRAPHIC EQ 4"},  {147, 27, "MEGATAP DELAY"}, {154, 31, "MULTICOMP 1"},   {155, 31, "MULTICOMP 2"},
    {114,  9, "MULTIDELAY 1"},  {115,  9, "MULTIDELAY 2"},  {104,  4, "PARAEQ 1"},      {105,  4, "PARAEQ 2"},
    {162,  4, "PARAEQ 3"},      {163,  4, "PARAEQ 4"},      {122, 13, "PHASER 1"},      {123, 13, "PHASER 2"},
    {130, 17, "PITCH 1"},       {153, 17, "PITCH 2"},       {156, 32, "QUAD CHORUS 1"}, {157, 32, "QUAD CHORUS 2"},
    {158, 33, "RESONATOR 1"},   {159, 33, "RESONATOR 2"},   {110,  7, "REVERB 1"},      {111,  7, "REVERB 2"},
    {152, 30, "RING MOD"},      {120, 12, "ROTARY 1"},      {121, 12, "ROTARY 2"},      {144, 25, "SYNTH 1"},
    {145, 25, "SYNTH 2"},       {128, 16, "PAN/TREM 1"},    {129, 16, "PAN/TREM 2"},    {146, 26, "VOCODER"},
    {127, 34, "VOLUME/PAN 1"},  {166, 34, "VOLUME/PAN 2"},  {167, 34, "VOLUME/PAN 3"},  {168, 34, "VOLUME/PAN 4"},
    {124, 14, "WAHWAH 1"},      {125, 14, "WAHWAH 2"},      {139, 35, "NOISEGATE"},     {140, 36, "MAIN OUTPUT"},
    {137, 22, "MIXER 1"},       {138, 22, "MIXER 2"},       {142, 23, "FEEDBACK SEND"}, {143, 24, "FEEDBACK RTRN"},
    {141, 37, "CONTROL"},
};

// Layout of the working preset words.
enum
{
    PRESET_WORD_VERSION       = 0,
    PRESET_WORD_HEADER2       = 1,
    PRESET_WORD_NAME          = 2,    // 8 words, 32 bytes
    PRESET_NAME_BYTES         = 32,
    PRESET_WORD_GRID          = 10,   // 48 cells of (block id, input mask)
    PRESET_WORD_MODIFIERS     = 106,  // 17 rows of 13 words
    PRESET_MODIFIER_ROW_WORDS = 13,
    PRESET_WORD_BLOCKS        = 327,  // every block's run, back to back
    PRESET_BLOCK_WORDS        = 1739,
    PRESET_WORD_COUNT         = 2066, // words 0..2065
    PRESET_RUN_COUNT          = 68,   // FEEDBACK SEND has no run
};

// Order of the blocks' runs in preset_words.
inline constexpr int32_t preset_run_order[PRESET_RUN_COUNT] = {
    141, 139, 140, 108, 109, 100, 101, 116, 117, 112, 113, 106, 107, 135, 131, 132, 118, 119, 126,
    133, 134, 136, 102, 103, 120, 121, 137, 138, 114, 115, 104, 105, 122, 123, 130, 153, 110, 111,
    128, 129, 124, 125, 143, 127, 144, 145, 146, 147, 148, 149, 150, 151, 152, 154, 155, 156, 157,
    160, 161, 162, 163, 164, 165, 158, 159, 166, 167, 168,
};

// Type of an effect id, -1 when the id names no effect instance.
constexpr int engine_type_of_id (int id)
{
    for (const auto& r : block_instance_rows)
        if (r.id == id)
            return r.type;
    return -1;
}

// Parameter count of an effect id (0 for unknown ids and for FEEDBACK SEND).
constexpr int engine_param_count_of_id (int id)
{
    const int t = engine_type_of_id (id);
    return t < 0 ? 0 : block_type_rows[t].param_count;
}

// First word of an id's run in preset_words, -1 when it has none.
constexpr int preset_run_offset (int id)
{
    int offset = PRESET_WORD_BLOCKS;
    for (int i = 0; i < PRESET_RUN_COUNT; ++i)
    {
        if (preset_run_order[i] == id)
            return offset;
        offset += engine_param_count_of_id (preset_run_order[i]);
    }
    return -1;
}

namespace engine_table_checks
{
    constexpr bool rows_are_numbered()
    {
        for (int t = 0; t < ENGINE_TYPE_COUNT; ++t)
            if (block_type_rows[t].type != t)
                return false;
        return true;
    }
    constexpr int run_words()
    {
        int sum = 0;
        for (int id : preset_run_order)
            sum += engine_param_count_of_id (id);
        return sum;
    }
    constexpr bool every_instance_has_a_run()
    {
        for (const auto& r : block_instance_rows)
            if (r.id != BLOCK_ID_FEEDBACK_SEND && preset_run_offset (r.id) < 0)
                return false;
        return true;
    }
    constexpr bool ids_unique()
    {
        for (int i = 0; i < ENGINE_EFFECT_COUNT; ++i)
            for (int j = i + 1; j < ENGINE_EFFECT_COUNT; ++j)
                if (block_instance_rows[i].id == block_instance_rows[j].id)
                    return false;
        return true;
    }
}

static_assert (engine_table_checks::rows_are_numbered(), "type rows out of order");
static_assert (engine_table_checks::ids_unique(), "an effect id appears twice");
static_assert (engine_table_checks::run_words() == PRESET_BLOCK_WORDS, "block runs must fill words 327..2065");
static_assert (PRESET_WORD_BLOCKS + PRESET_BLOCK_WORDS == PRESET_WORD_COUNT, "preset word count");
static_assert (PRESET_WORD_MODIFIERS + ENGINE_MODIFIER_ROWS * PRESET_MODIFIER_ROW_WORDS == PRESET_WORD_BLOCKS,
               "modifier rows end where the runs begin");
static_assert (PRESET_WORD_GRID + 2 * ENGINE_GRID_CELLS == PRESET_WORD_MODIFIERS, "grid words");
static_assert (engine_table_checks::every_instance_has_a_run(), "an instance has no run");
static_assert (preset_run_offset (141) == 327 && preset_run_offset (139) == 382
               && preset_run_offset (140) == 386 && preset_run_offset (168) == 2059,
               "run offsets");

// The record of a type's first instance in the table above (CONTROL's own record for CONTROL),
// null for a type without one. Defined beside block_find_by_id.
struct fx_block;
fx_block* block_find_first_of_type (int type);
