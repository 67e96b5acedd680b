#pragma once

#include <juce_core/juce_core.h>

// Result codes of the second-generation processor's status answers, also used for the program's
// own checks of a preset dump it receives.
enum KestrixMidiError
{
    MIDI_ERROR_OK = 0,
    MIDI_ERROR_BAD_CHKSUM = 1,
    MIDI_ERROR_WRONG_SYSEX_ID = 2,
    MIDI_ERROR_WRONG_MODEL_NUM = 3,
    MIDI_ERROR_BAD_ARGUMENT = 4,
    MIDI_ERROR_MSG_NOT_RECOGNIZED = 5,
    MIDI_ERROR_INVALID_FXID = 6,
    MIDI_ERROR_INVALID_PARAMID = 7,
    MIDI_ERROR_FX_NOT_IN_USE = 8,
    MIDI_ERROR_NO_MODIFIERS_LEFT = 9,
    MIDI_ERROR_WRONG_COUNT = 10,
    MIDI_ERROR_FX_NOT_ROUTABLE = 11,
    MIDI_ERROR_BAD_GRID_POS = 12,
    MIDI_ERROR_DSP_OVERLOAD = 13,
    MIDI_ERROR_FUNCTION_FAIL = 14,
    MIDI_ERROR_INVALID_PATCHNUM = 15,
    MIDI_ERROR_ILLEGAL_MSG = 16,
    MIDI_ERROR_BAD_MSG_LENGTH = 17,
    MIDI_ERROR_IMAGE_SIZE_INCORRECT = 18,
    MIDI_ERROR_BAD_IMAGE_CHKSUM = 19,
    MIDI_ERROR_NOT_RDY_FOR_FW_UPD = 20,
    MIDI_ERROR_BUFFER_OVERRUN = 21,
    MIDI_ERROR_INVALID_CABNUM = 22
};

juce::String getKestrixMidiErrorName (int code);
// What a result code means, in words a status line can show ("the preset arrived damaged").
juce::String getKestrixMidiErrorWords (int code);
