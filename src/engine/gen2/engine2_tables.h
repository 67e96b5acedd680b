#pragma once

#include <cstdint>

/*  Fixed tables of the second-generation engine: its 70 effect records and 36 shunts, the type
    tags, where each block's parameter words live in the current preset, and the sizes of that
    preset. Data only; the records themselves are built from these at start-up. */

enum
{
    ENGINE2_EFFECT_COUNT = 70,
    ENGINE2_SHUNT_COUNT = 36,
    ENGINE2_BLOCK_COUNT = ENGINE2_EFFECT_COUNT + ENGINE2_SHUNT_COUNT,
    ENGINE2_STATE_WORDS = 3045,
    ENGINE2_IMAGE_WORDS = 2048,
    ENGINE2_MODIFIER_COUNT = 24,
    ENGINE2_MODIFIER_ROW_WORDS = 13,
    ENGINE2_CELL_COUNT = 48,
    ENGINE2_TYPE_MIN = 2,
    ENGINE2_TYPE_MAX = 38,
    ENGINE2_TAG_COUNT = 37,
    ENGINE2_MAX_PARAMS = 200
};

// Word offsets inside the current preset state.
enum
{
    PRESET2_VERSION_WORD = 0,
    PRESET2_NAME_WORD = 2,          // 32 bytes, one per character
    PRESET2_CELLS_WORD = 10,        // 48 cells of (effect id, input mask)
    PRESET2_MODIFIERS_WORD = 106,   // 24 rows of 13 words
    PRESET2_CONTROL_WORD = 418,     // the 78 CONTROL parameters
    PRESET2_FORMAT_VERSION = 256
};

// Block types of the second generation.
enum
{
    BLOCK2_TYPE_EMPTY = 0, BLOCK2_TYPE_SHUNT = 1,
    BLOCK2_CPR = 2, BLOCK2_GEQ = 3, BLOCK2_PEQ = 4, BLOCK2_AMP = 5, BLOCK2_CAB = 6, BLOCK2_REV = 7,
    BLOCK2_DLY = 8, BLOCK2_MTD = 9, BLOCK2_CHO = 10, BLOCK2_FLG = 11, BLOCK2_ROT = 12, BLOCK2_PHR = 13,
    BLOCK2_WAH = 14, BLOCK2_FRM = 15, BLOCK2_PAN = 16, BLOCK2_PIT = 17, BLOCK2_FIL = 18, BLOCK2_DRV = 19,
    BLOCK2_ENH = 20, BLOCK2_FXL = 21, BLOCK2_MIX = 22, BLOCK2_SND = 23, BLOCK2_RTN = 24, BLOCK2_SYN = 25,
    BLOCK2_VOC = 26, BLOCK2_MGT = 27, BLOCK2_XVR = 28, BLOCK2_GTE = 29, BLOCK2_RNG = 30, BLOCK2_MBC = 31,
    BLOCK2_QCH = 32, BLOCK2_RES = 33, BLOCK2_VOL = 34, BLOCK2_NOISEGATE = 35, BLOCK2_OUT = 36,
    BLOCK2_CTL = 37, BLOCK2_LPR = 38
};

enum
{
    BLOCK2_ID_NOISEGATE = 139, BLOCK2_ID_MAIN_OUTPUT = 140, BLOCK2_ID_CONTROL = 141,
    BLOCK2_ID_FEEDBACK_SEND = 142, BLOCK2_ID_LOOPER = 169, BLOCK2_ID_FIRST_SHUNT = 200
};

struct engine2_effect_entry
{
    const char* name;
    int type;
    int id;
    int state_offset;   // first parameter word in the current preset state
};

// The 70 effect records in block-table order.
extern const engine2_effect_entry engine2_effect_entries[ENGINE2_EFFECT_COUNT];

// The 37 tags, one per word ("GTE" of NOISEGATE first, "LPR" last).
extern const char engine2_tag_texts[ENGINE2_TAG_COUNT][4];

// Index of a type's tag in engine2_tag_texts; -1 for types without one.
int engine2_type_tag_index (int type);

// Number of parameter words one set of a type takes in the preset state (0 for unknown types).
int engine2_type_stride (int type);

// True for the types that keep two complete parameter sets (X and Y).
bool engine2_type_keeps_two_sets (int type);

// Index of the parameter that holds a type's bypass state; -1 when the type has none.
int engine2_type_bypass_index (int type);
