#pragma once

#include <juce_core/juce_core.h>

// Function ids of the first-generation SysEx protocol (Basalt and Granite).
enum KestrixSysexFunction
{
    KESTRIX_PARAM_DUMP     = 1,
    KESTRIX_PARAM_SET      = 2,
    KESTRIX_PATCH_DUMP     = 3,
    KESTRIX_PATCH_RCV      = 4,
    KESTRIX_PLACE_EFFECT   = 5,
    KESTRIX_CONNECT_EFFECT = 6,
    KESTRIX_MODIFIER_SET   = 7,
    KESTRIX_QUERY_VERSION  = 8,
    KESTRIX_SET_NAME       = 9,
    KESTRIX_CAB_IR         = 10,
    KESTRIX_CHECKSUM       = 11,
    KESTRIX_SET_GRID       = 12,
    KESTRIX_TUNER          = 13,
    KESTRIX_QUERY_STATES   = 14,
    KESTRIX_QUERY_NAME     = 15,
    KESTRIX_TEMPO          = 16,
    KESTRIX_EFFECT         = 17,
    KESTRIX_REALTIME       = 18,
    KESTRIX_CANCELED       = 19
};

// The log name of a first-generation function id; "_UNKNOWN_" for ids without one.
juce::String getKestrixSysexFunctionName (int functionId);
