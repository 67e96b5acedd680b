#pragma once

#include <juce_core/juce_core.h>

// Function ids of the second-generation SysEx protocol (the byte after the model byte).
enum KestrixSysexFunction2
{
    SYSEX_INACTIVE = 0,
    SYSEX_PARAM_DUMP = 1,
    SYSEX_PARAM_SET = 2,
    SYSEX_PATCH_DUMP = 3,
    SYSEX_PATCH_RCV = 4,
    SYSEX_PLACE_EFFECT = 5,
    SYSEX_CONNECT_EFFECT = 6,
    SYSEX_MODIFIER_SET = 7,
    SYSEX_QUERY_VERSION = 8,
    SYSEX_SET_NAME = 9,
    SYSEX_CABIR_RCV = 10,
    SYSEX_CHECKSUM = 11,
    SYSEX_SET_GRID = 12,
    SYSEX_TUNER = 13,
    SYSEX_QUERY_STATES = 14,
    SYSEX_QUERY_NAME = 15,
    SYSEX_TEMPO = 16,
    SYSEX_XY = 17,
    SYSEX_CABNAME = 18,
    SYSEX_CPU = 19,
    SYSEX_PATCHNUM = 20,
    SYSEX_STATUS_MSG = 100,
    SYSEX_PATCH_START = 119,
    SYSEX_PATCH_DATA = 120,
    SYSEX_PATCH_END = 121,
    SYSEX_CABIR_START = 122,
    SYSEX_CABIR_DATA = 123,
    SYSEX_CABIR_END = 124,
    SYSEX_FW_UPDATE_START = 125,
    SYSEX_FW_UPDATE_DATA = 126,
    SYSEX_FW_UPDATE_END = 127,
    SYSEX_QUERY_CHECKSUM = 256    // pending id only; its function byte on the wire is 00
};

// The name a function id is logged under ("_UNKNOWN_ " and the number for ids without one).
juce::String getKestrixFunction2Name (int functionId);
