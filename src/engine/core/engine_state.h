#pragma once

/*  The first-generation engine's one static state area, its set-up and its lookups.

    Every first-generation record and table lives in `engine_state` (type engine_state_area); the
    lower_snake_case names below are references into it, so code reads `block_table[i]`,
    `preset_words[k]`, `sample_rate` as plain globals. engine_reset_for_tests() value-initialises
    the whole area and runs the start-up sequence again.

    The audio thread and the message thread share this state without a lock; every shared value
    is one 32-bit word (see DESIGN.md for the document-level locking that surrounds it). */

#include "engine/core/engine_types.h"
#include "engine/core/engine_tables.h"
#include "engine/core/grid_runner_state.h"

#include <new>
#include <type_traits>

enum
{
    FIR_TABLE_TAPS         = 144,  // 6 x 24
    LOWPASS32_TAPS         = 32,
    FRACTIONAL_DELAY_ROWS  = 512,
    FRACTIONAL_DELAY_TAPS  = 16,
    SINE_TABLE_SIZE        = 512,
    DELAY_LINE_LIST_ROOM   = 144,
    ENGINE_DELAY_BUFFERS   = 4,
    FILTER_WORK_BUFFERS    = 15,   // block-length buffers of the document; the last is unity_buffer
};

// The processor document's own buffers that the engine allocates for it.
struct engine_filter_buffers
{
    double*    output_left;        // the document's two output buffers of double samples
    double*    output_right;
    int32_t    output_length;
    delay_line line_document;      // L1 samples, not listed
    float*     line_document_storage;
    float*     document_buffer;    // L2 samples
    int32_t    document_buffer_length;
    uint8_t    document_state[32]; // the 32-byte state that precedes the document buffer
    float*     work_l1;            // L1 samples
    float*     block_buffers[FILTER_WORK_BUFFERS];
    // Values engine_init_output sets in the document.
    float      level_a, level_b;
    int32_t    length;
    int32_t    counters[3];
    filter_record section;         // type 2, 100 Hz, Q 0.707
    float      lowpass32[LOWPASS32_TAPS];
    delay_line line_engine;        // the second L1 line, attached to an engine record, not listed
    float*     line_engine_storage;
};

struct engine_state_area
{
    // --- records ----------------------------------------------------------------------------
    fx_block  effect_records[ENGINE_EFFECT_COUNT];   // in block_instance_table order
    fx_block  shunt_records[ENGINE_SHUNT_COUNT];
    fx_block  empty_block_gen1;
    fx_block  empty_block_gen2;

    fx_block* block_instance_table[ENGINE_EFFECT_COUNT];
    fx_block* block_table[ENGINE_BLOCK_TABLE_COUNT];
    fx_block* grid_cells[ENGINE_GRID_CELLS];
    fx_block* grid2_cells[ENGINE_GRID_CELLS];        // the second generation's grid, set to its sentinel
    fx_block* grid_panel_cells[ENGINE_GRID_CELLS];   // the front panel's mirror of grid_cells
    int32_t   grid_cursor_cell;
    float     grid_load_percent;
    int32_t   grid_overload;
    grid_runner_state runner;         // the device's grid runner, sample I/O and MIDI intake

    int32_t   preset_words[PRESET_WORD_COUNT];
    char32_t  block_names[ENGINE_EFFECT_COUNT + 3][16]; // widened names; the last three: "SHUNT", "NONE", ""

    // --- parameter machinery -----------------------------------------------------------------
    char      param_text_table[PARAM_TEXT_ENTRIES][PARAM_TEXT_BYTES];
    int32_t   panel_acceleration;     // front-panel repeat count 0..20 (0 for the editor)
    int32_t   engine_tempo_bpm;       // the engine tempo that tempo divisions follow
    float     block_duration;         // seconds per processing block (CONTROL's defaults set it)

    // --- timing ------------------------------------------------------------------------------
    float     sample_rate;
    int32_t   block_length;
    int32_t   oversampling_factor;
    int32_t   taps_per_factor;
    int32_t   oversampled_tap_count;
    float     oversampling_factor_inverse;
    float     sample_period;
    float     oversampled_period;
    float     interp_cutoff;

    // --- shared tables and buffers -----------------------------------------------------------
    float     interp_fir_taps[FIR_TABLE_TAPS];
    float     decim_fir_taps[FIR_TABLE_TAPS];
    float     lowpass32_taps[LOWPASS32_TAPS];
    float     fractional_delay_table[FRACTIONAL_DELAY_ROWS][FRACTIONAL_DELAY_TAPS];
    float     sine_table[SINE_TABLE_SIZE];
    float*    unity_buffer;
    float*    delay_buffers[ENGINE_DELAY_BUFFERS];
    delay_line delay_buffer_lines[ENGINE_DELAY_BUFFERS]; // DELAY 1 left, right, DELAY 2 left, right
    int32_t   delay_buffer_length;
    delay_line* delay_line_list[DELAY_LINE_LIST_ROOM];
    int32_t   delay_line_count;
    first_order_record output_first_order;  // the engine's first-order record (engine_init_output)
    uint8_t   cabinet_work_areas[2][2][2048];  // two fixed work areas per CABINET record

    // --- FFT set-up (engine_fft_setup) -----------------------------------------------------------
    void*     fft_spec_512;
    void*     fft_spec_1024;
    uint8_t*  fft_work;
    float*    fft_buffers[3];

    // --- the processor document's buffers -----------------------------------------------------
    engine_filter_buffers filter_buffers;
    int32_t   prepared;               // 1 once engine_prepare has run for the current values

    // --- preset images -----------------------------------------------------------------------------
    int32_t   preset_image[1024];     // the one image buffer shared by builder, decoder and dump parser
    int32_t   dump_buffer[2060];      // a received preset dump, one word per byte
    int32_t   preset_changed;         // raised by a received dump, cleared by a build or decode with a number
    int32_t   preset_loading;         // raised while an image is being applied
    int32_t   current_program;        // last preset number a decode recorded (-1 none)
    int32_t   device_firmware_version;// the connected processor's firmware version number (0 unknown)
    char      panel_message[32];      // last message the panel showed ("Bad checksum", "INSUFFICIENT CPU%")
    uint8_t   last_status_reply[12];  // last device status reply built
    int32_t   last_status_reply_length;
    int32_t   panel_mode;
    // --- engine-wide tables the block types share (engine_shared_tables.h) --------------------------
    float     volume_taper_table[4][256];
    float     resonator_chord_ratios[9][4];
    float     megatap_random_table[40];
    float     reverb_up_taps[96];
    float     reverb_down_taps[96];
    float     reverb_chirp[1088];
    int32_t   reverb_chirp_length;

    float     level_table[256];       // read by the drive's LEVEL; nothing in the engine fills it
    int32_t   panel_redraw;           // the front panel is asked to redraw
    int32_t   modifier_target;        // modifier id handed to the modifier page, with the mode to return to
    uint8_t   device_reply[2064];     // the last reply the device side built (device_send_bytes); a preset dump fits
    int32_t   device_reply_length;

    uint8_t   sysex_id[3];            // the SysEx id setting the device replies carry (00 2D 49 by default)
    uint8_t   device_model;
    int32_t   model_index;            // the model setting (0 Basalt .. 3 Quartz) the document runs
    int32_t   panel_previous_mode;    // the panel mode a page returns to
    uint32_t  lfo_random_state;       // the oscillators' random source (a linear congruential generator)
    int32_t   codec_busy;             // the codec control port has not taken its last word yet
    int32_t   codec_port_data;        // the last control word written to the port
    int32_t   codec_port_control;     // the port's control register image
    int32_t   codec_pending[8];       // words waiting for the port, oldest first
    int32_t   codec_pending_count;
    int32_t   codec_written[16];      // the words the port has been given, in order (a ring)
    int32_t   codec_written_count;
    int32_t   tempo_page_cursor;      // the controllers' tempo page: item under the cursor
};

static_assert (std::is_trivially_destructible<engine_state_area>::value, "the state area is plain data");

extern engine_state_area engine_state;

// Names of the state area's members as the rest of the engine uses them.
inline fx_block* (&block_instance_table)[ENGINE_EFFECT_COUNT] = engine_state.block_instance_table;
inline fx_block* (&block_table)[ENGINE_BLOCK_TABLE_COUNT]     = engine_state.block_table;
inline fx_block* (&grid_cells)[ENGINE_GRID_CELLS]             = engine_state.grid_cells;
inline int32_t   (&preset_words)[PRESET_WORD_COUNT]           = engine_state.preset_words;
inline char      (&param_text_table)[PARAM_TEXT_ENTRIES][PARAM_TEXT_BYTES] = engine_state.param_text_table;
inline int32_t&  panel_acceleration          = engine_state.panel_acceleration;
inline int32_t&  engine_tempo_bpm            = engine_state.engine_tempo_bpm;
inline float&    sample_rate                 = engine_state.sample_rate;
inline int32_t&  block_length                = engine_state.block_length;
inline int32_t&  oversampling_factor         = engine_state.oversampling_factor;
inline int32_t&  taps_per_factor             = engine_state.taps_per_factor;
inline int32_t&  oversampled_tap_count       = engine_state.oversampled_tap_count;
inline float&    oversampling_factor_inverse = engine_state.oversampling_factor_inverse;
inline float&    sample_period               = engine_state.sample_period;
inline float&    oversampled_period          = engine_state.oversampled_period;
inline float&    interp_cutoff               = engine_state.interp_cutoff;
inline float     (&interp_fir_taps)[FIR_TABLE_TAPS]  = engine_state.interp_fir_taps;
inline float     (&decim_fir_taps)[FIR_TABLE_TAPS]   = engine_state.decim_fir_taps;
inline float     (&lowpass32_taps)[LOWPASS32_TAPS]   = engine_state.lowpass32_taps;
inline float     (&fractional_delay_table)[FRACTIONAL_DELAY_ROWS][FRACTIONAL_DELAY_TAPS] = engine_state.fractional_delay_table;

inline int32_t& panel_mode      = engine_state.panel_mode;
inline int32_t& panel_redraw    = engine_state.panel_redraw;
inline int32_t& modifier_target = engine_state.modifier_target;
inline float    (&level_table)[256] = engine_state.level_table;

// Shows a message on the front panel's page (kept as the panel's last message).
void panel_show_message (const char* text);
// The memory model's open and close call: n + 2048, no other effect.
int offset_by_2048 (int n);

// The type state of a record as the type's own struct.
template <typename T>
T* block_state (fx_block* block)
{
    static_assert (sizeof (T) <= FX_BLOCK_STATE_BYTES, "type state does not fit the record");
    static_assert (std::is_trivially_destructible<T>::value, "type state must be plain data");
    return std::launder (reinterpret_cast<T*> (block->state));
}

// The 32-bit word `word` of a record (descriptor addressing).
inline int32_t* block_word_int (fx_block* block, int32_t word) { return reinterpret_cast<int32_t*> (reinterpret_cast<char*> (block) + 4 * (size_t) word); }
inline float*   block_word_float (fx_block* block, int32_t word) { return reinterpret_cast<float*> (reinterpret_cast<char*> (block) + 4 * (size_t) word); }

// --- set-up ------------------------------------------------------------------------------------
void engine_init();                 // master set-up of the first generation (records, tables, initialisers)
// Runs one block's set-up again (MAIN OUTPUT keeps its buffers): its state and words return to the defaults.
void engine_block_setup (int id);
void engine_init_global_eq();       // the two output equalisers and the 42 global parameters
void engine_init_output (engine_filter_buffers* filter); // the document's output set-up

/*  Start-up sequence as the processor document runs it: engine_init, the second generation's
    set-up when it is linked in, the device settings, engine_init_global_eq, engine_init_output.
    engine_reset_for_tests() frees every buffer, value-initialises engine_state and runs it again. */
void engine_startup();
void engine_reset_for_tests();

// --- lookups -----------------------------------------------------------------------------------
fx_block* block_find_by_id (int id);   // null for unknown ids and for 0
fx_block* getGen1EmptyBlock();
fx_block* getGen2EmptyBlock();
fx_block** getGen1GridCells();

// Replaces a type's routines for a test (null restores the linked-in ones).
void block_type_ops_set_for_tests (int type, const block_type_ops* ops);

// The type table row of a record's type (the blank row 0 for out-of-range types).
const block_type_row& block_type_row_of (int type);
