#pragma once

/*  The first-generation firmware model: records, codes and the contract every block type follows.

    The engine is a set of free functions over one static state area (engine_state.h). Each block
    instance is an `fx_block` record; the record's routine slots and the per-type table
    (`block_type_ops`, below) are how the machinery reaches a type's own code.

    Plain C++: no JUCE include anywhere under src/engine or src/platform/dsp. */

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Counts and ids
// ---------------------------------------------------------------------------------------------
enum
{
    ENGINE_EFFECT_COUNT      = 69,   // effect instances in block_instance_table
    ENGINE_SHUNT_COUNT       = 32,   // shunt records, ids 200..231
    ENGINE_BLOCK_TABLE_COUNT = 101,  // block_table: effects first, then shunts
    ENGINE_GRID_ROWS         = 4,
    ENGINE_GRID_COLUMNS      = 12,
    ENGINE_GRID_CELLS        = 48,   // cell = column * 4 + row
    ENGINE_TYPE_COUNT        = 38,   // type numbers 0..37 (0 sentinel, 1 shunt, 2..37 effects)
    ENGINE_TAG_COUNT         = 37,
    ENGINE_MODIFIER_ROWS     = 17,
    ENGINE_GLOBAL_PARAMS     = 42,

    BLOCK_ID_FIRST_EFFECT = 100,
    BLOCK_ID_LAST_EFFECT  = 168,
    BLOCK_ID_NOISEGATE    = 139,
    BLOCK_ID_MAIN_OUTPUT  = 140,
    BLOCK_ID_CONTROL      = 141,
    BLOCK_ID_FEEDBACK_SEND = 142,
    BLOCK_ID_FIRST_SHUNT  = 200,
    BLOCK_ID_LAST_SHUNT   = 231,
};

// Block type numbers (the `type` field).
enum block_type_code
{
    BLOCK_TYPE_EMPTY = 0, BLOCK_TYPE_SHUNT = 1,
    BLOCK_TYPE_COMPRESSOR = 2, BLOCK_TYPE_GRAPHIC_EQ = 3, BLOCK_TYPE_PARAEQ = 4, BLOCK_TYPE_AMP = 5,
    BLOCK_TYPE_CABINET = 6, BLOCK_TYPE_REVERB = 7, BLOCK_TYPE_DELAY = 8, BLOCK_TYPE_MULTIDELAY = 9,
    BLOCK_TYPE_CHORUS = 10, BLOCK_TYPE_FLANGER = 11, BLOCK_TYPE_ROTARY = 12, BLOCK_TYPE_PHASER = 13,
    BLOCK_TYPE_WAHWAH = 14, BLOCK_TYPE_FORMANT = 15, BLOCK_TYPE_PAN_TREM = 16, BLOCK_TYPE_PITCH = 17,
    BLOCK_TYPE_FILTER = 18, BLOCK_TYPE_DRIVE = 19, BLOCK_TYPE_ENHANCER = 20, BLOCK_TYPE_EFFECTS_LOOP = 21,
    BLOCK_TYPE_MIXER = 22, BLOCK_TYPE_FEEDBACK_SEND = 23, BLOCK_TYPE_FEEDBACK_RETURN = 24,
    BLOCK_TYPE_SYNTH = 25, BLOCK_TYPE_VOCODER = 26, BLOCK_TYPE_MEGATAP = 27, BLOCK_TYPE_CROSSOVER = 28,
    BLOCK_TYPE_GATE_EXP = 29, BLOCK_TYPE_RING_MOD = 30, BLOCK_TYPE_MULTICOMP = 31,
    BLOCK_TYPE_QUAD_CHORUS = 32, BLOCK_TYPE_RESONATOR = 33, BLOCK_TYPE_VOLUME_PAN = 34,
    BLOCK_TYPE_NOISEGATE = 35, BLOCK_TYPE_MAIN_OUTPUT = 36, BLOCK_TYPE_CONTROL = 37,
};

// ---------------------------------------------------------------------------------------------
// Set modes (the `mode` argument of every set_param; also the panel event codes)
// ---------------------------------------------------------------------------------------------
enum param_mode
{
    MODE_REFRESH     = 0,   // word unchanged, value re-derived from it
    MODE_STEP_UP     = 7,   // +1 (+ acceleration for linear and tapered kinds)
    MODE_STEP_DOWN   = 8,   // -1 (- acceleration)
    MODE_QUIET_SET   = 21,  // choices take the value; other kinds as refresh
    MODE_SET         = 23,  // the value in the parameter's own units
    MODE_TAPERED_SET = 24,  // modulation targets: a 0..1 control mapped onto min..max
    MODE_READ_BACK   = 26,  // as refresh
    MODE_DEFAULT     = 27,  // the setter replaces the value by the type default, then as 23
    MODE_RAW         = 28,  // the value is the stored word itself (step or choice index)
};

// Parameter index space of a block, beside 0 .. param_count - 1.
enum
{
    PARAM_INDEX_MODULATION_FIRST = 200,  // 200 mix, 201 level, 202 balance, then the type's own
    PARAM_INDEX_TEMPO_REFRESH    = 1000,
    PARAM_INDEX_BYPASS           = 1001,
};

// Parameter kinds (bits 4-7 of param_descriptor::flags).
enum param_kind
{
    KIND_NONE = 0, KIND_CHOICE = 1, KIND_LINEAR = 2, KIND_LOG = 3, KIND_LOG_ALT = 4, KIND_MIX = 5,
    KIND_LEVEL = 6, KIND_BALANCE = 7, KIND_BYPASS_MODE3 = 8, KIND_BYPASS_MODE2 = 9,
    KIND_BYPASS_MODE5 = 10, KIND_SECOND_SWITCH = 11,
};

// Modulation rules (modulation_descriptor::kind).
enum modulation_kind
{
    MOD_NONE = 0, MOD_LINEAR = 2, MOD_TAPER = 3, MOD_MIX = 5, MOD_LEVEL = 6, MOD_BALANCE = 7,
};

// Builds a descriptor's flags word from kind, decimals and unit code (1 dB, 2 Hz).
constexpr int32_t param_flags (int kind, int decimals = 0, int unit = 0)
{
    return (int32_t) (((unit & 15) << 8) | ((kind & 15) << 4) | (decimals & 15));
}
constexpr int param_flags_kind (int32_t flags) { return (flags >> 4) & 15; }

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------
struct fx_block;

using block_process_fn       = void (*) (fx_block* block);
using block_set_param_fn     = void (*) (fx_block* block, int index, int mode, float value);
using block_edit_page_fn     = int  (*) (fx_block* block, int event);
using block_load_defaults_fn = void (*) (fx_block* block, int mode);
using block_routine_fn       = void (*) (fx_block* block);

/*  Bytes of type state each record carries after the common fields. A type keeps its own members
    in a struct of its own, reached with block_state<T>(block) (engine_state.h), which checks at
    compile time that the struct fits. */
enum { FX_BLOCK_STATE_BYTES = 16384 };

/*  One record per block instance. The field names and their order are fixed: descriptors address
    the record by 32-bit word index counted from its start (see FX_WORD / FX_STATE_WORD). */
struct fx_block
{
    const char32_t*    name;          // display name, one character per 32-bit word
    const char*        short_tag;     // the type's three-letter tag in block_type_tags ("" for sentinels)
    int32_t            type;          // 0 empty sentinel, 1 shunt, 2..37 effect types
    int32_t            id;            // 100..168 effects, 200..231 shunts, 0 sentinels
    block_process_fn   process;       // empty in every type; null for shunts
    int32_t            in_use;        // placed in the grid, or always present (NOISEGATE, MAIN OUTPUT, CONTROL)
    fx_block*          inputs[4];     // one per row of the previous grid column; null = not connected
    float              output_gain;   // 10 ^ (level_db * 0.05)
    float*             buffer_left;   // block_length floats
    float*             buffer_right;
    block_set_param_fn set_param;     // the type's setter; null for shunts
    block_edit_page_fn edit_page;     // the type's front-panel page
    int32_t            common_param_index; // first parameter of the mix/level/balance group (0 = none)
    // --- shunt records touch nothing below this line -----------------------------------------
    float              level_db;      // -50 .. 13.5
    float              balance;       // -1 .. 1
    float              mix;           // 0 .. 1
    int32_t            bypassed;      // 0 engaged, 1 bypassed (parameter index 1001)
    int32_t            second_switch; // GLBL MIX and similar second switch ("OFF" / "ON")
    int32_t            bypass_mode;   // index into bypass_mode_texts
    int32_t*           params;        // the block's run of stored words in preset_words
    int32_t            param_count;   // parameters of the type (0 for FEEDBACK SEND)
    float              cpu_percent;   // declared processing load
    int32_t            tempo_sync;    // 1 when times follow the tempo (and for CONTROL)
    alignas (16) unsigned char state[FX_BLOCK_STATE_BYTES]; // the type's own members
};

// 32-bit word index of a common field, or of member M of a type-state struct S.
#define FX_WORD(field) ((int32_t) (offsetof (fx_block, field) / 4))
#define FX_STATE_WORD(S, M) ((int32_t) ((offsetof (fx_block, state) + offsetof (S, M)) / 4))

// One per stored parameter, in an array per block type indexed by parameter index.
struct param_descriptor
{
    int32_t word;          // 32-bit word of the block record holding the engineering value
    int32_t flags;         // bits 4-7 kind, bits 0-3 decimals, bits 8-11 unit code
    float   min;
    float   max;
    float   display_scale; // 1.0, or 50.0 where -1..1 shows as -50..50
};

// One per modulation target (index 200 + k), in an array per block type indexed by k.
struct modulation_descriptor
{
    int32_t word;   // 32-bit word of the block record driven by the target
    int32_t kind;   // modulation_kind
    float   min;
    float   max;
};

/*  Biquad filter with two channel slots (slot 1 left, slot 2 right). The design values (type,
    gain, Q, frequency) are written by its owner; everything else only through filter_update,
    filter_update_section, biquad_store and biquad_store_pair. */
struct filter_record
{
    float   section1[6];   // b0/a0, b1/a0, b2/a0, -a1/a0, -a2/a0, a0
    float   section2[6];
    int32_t type;          // 0 unity, 1 LP, 2 BP, 3 HP, 4 low shelf, 5 high shelf, 6 peaking, 7 notch
    float   gain;          // dB, types 4-6 only
    float   Q;
    float   frequency;     // Hz
    float   raw1[6];       // b0, b1, b2, a0, a1, a2 as designed
    float   raw2[6];
};

// First-order section with two slots.
struct first_order_record
{
    float   section1[3];   // b0/a0, b1/a0, -a1/a0
    float   section2[3];
    float   frequency;     // Hz
    int32_t kind;          // 0 low-pass, 1 high-pass; anything else designs nothing
    float   raw1[4];       // b0, b1, a0, a1
    float   raw2[4];
};

// Six floats of one design: b0, b1, b2, a0, a1, a2 (a0 not normalised).
struct biquad_coefficients
{
    float b0, b1, b2, a0, a1, a2;
};

// A circular delay line; storage belongs to its owner, not to this record.
struct delay_line
{
    float*    storage;
    float*    write_pos;
    int32_t   length;
    fx_block* owner;
};

// ---------------------------------------------------------------------------------------------
// The per-type contract
// ---------------------------------------------------------------------------------------------
/*  What a block type supplies. A type's file provides one constant table

        extern const block_type_ops <prefix>_ops;      // e.g. compressor_ops, reverb_ops

    declared in the header "engine/blocks/<prefix>.h" (the prefixes are block_type_rows[].prefix in
    engine_tables.h). block_type_registry.cpp includes every such header that exists (by
    __has_include), so adding a type needs no edit of the engine's own files; a type whose header
    is absent stays "not yet there": the machinery reports it (block_type_available() is false,
    block_set_param_checked returns BLOCK_SET_NO_SETTER) and never fakes a value.

    Every slot may be null except set_param and load_defaults.

    Set-up of an instance (engine_init, in the engine's fixed order of ids): the engine allocates
    buffer_left / buffer_right (block_length floats; MIXER and CONTROL none), takes param_count,
    common_param_index, cpu_percent and tempo_sync from block_type_rows, points `params` at the
    instance's run of preset_words, sets process / set_param / edit_page from this table, then
    calls init_state, then init_defaults or load_defaults(block, 23). The engine-wide tables the
    types share (volume tapers, chord ratios, megatap random values, reverb resampling taps and
    chirp, cabinet work areas) are ready before any init_state runs (engine_shared_tables.h).
    A type's state struct lives in block->state (block_state<T>); descriptors address its members
    with FX_STATE_WORD(T, member), the common fields with FX_WORD(field).

    set_param(block, index, mode, value) — the setter skeleton, in order:
      1. mode 27: value = the type's default for the index, mode = 23;
      2. index < param_count: block_set_param_by_descriptor(block, index, <type descriptors>, mode, value);
      3. index >= 200: block_set_modulated_param(block, index, <type modulation rows>, mode, value);
      4. derive the type's working values; write a text into param_text_table[index] where the
         parameter has one (copy_param_text); index 1001: param_step_toggle on the type's
         bypass slot of params[] into `bypassed`; index 1000: re-derive tempo values;
      5. recompute what depends on several parameters.
    load_defaults(block, mode) — set_param(block, i, mode, default[i]) for i = 0..param_count-1,
      then what the type derives once. Mode 23 loads the defaults; mode 0 re-derives from the words.
    init_state(block) — the type's own set-up after buffers, slots and declarations are in place and
      before the defaults load: filter records, delay lines, oscillators, tables, platform states.
    init_defaults(block) — replaces "load_defaults(block, 23)" at the end of set-up for the types
      that load their defaults in their own order (REVERB, AMP, DRIVE).
    prepare(block) — rate and block-length dependent work after the engine has reallocated the
      block's two buffers (engine_prepare). Re-derive from the current words: never reload
      defaults, so no edit is lost.
    release(block) — frees what init_state and prepare allocated (the engine frees the two
      buffers itself). Resources shared by a type's instances must be freed once.
    upgrade_format(block, version) — for images of format 48..52: the type's own upgrades (AMP
      model values below 50 and 51, DRIVE type below 50, REVERB below 52 and 53, ROTARY below 53).
*/
struct block_type_ops
{
    block_set_param_fn     set_param;
    block_load_defaults_fn load_defaults;
    block_edit_page_fn     edit_page;
    block_process_fn       process;
    block_routine_fn       init_state;
    block_routine_fn       init_defaults;
    block_routine_fn       prepare;
    block_routine_fn       release;
    // Format upgrade of an image older than the current format, after its words are loaded:
    // the type re-sets what changed meaning (mode 23). May be null.
    void (*upgrade_format) (fx_block* block, int image_version);
};

// Results of the checked set entry point.
enum block_set_result
{
    BLOCK_SET_OK = 0,
    BLOCK_SET_NO_BLOCK = 1,      // null record, or the empty sentinel
    BLOCK_SET_NO_SETTER = 2,     // a shunt, or a type whose setter is not there yet
};

// Value text fields: 14 bytes, at most 13 characters and a zero.
enum { PARAM_TEXT_BYTES = 14, PARAM_TEXT_ENTRIES = 128 };
using param_text = char[PARAM_TEXT_BYTES];
