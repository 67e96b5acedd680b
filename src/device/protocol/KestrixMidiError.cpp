#include "device/protocol/KestrixMidiError.h"

juce::String getKestrixMidiErrorName (int code)
{
    static const char* const names[] = {
        "OK",
        "MIDI_ERROR_BAD_CHKSUM",
        "MIDI_ERROR_WRONG_SYSEX_ID",
        "MIDI_ERROR_WRONG_MODEL_NUM",
        "MIDI_ERROR_BAD_ARGUMENT",
        "MIDI_ERROR_MSG_NOT_RECOGNIZED",
        "MIDI_ERROR_INVALID_FXID",
        "MIDI_ERROR_INVALID_PARAMID",
        "MIDI_ERROR_FX_NOT_IN_USE",
        "MIDI_ERROR_NO_MODIFIERS_LEFT",
        "MIDI_ERROR_WRONG_COUNT",
        "MIDI_ERROR_FX_NOT_ROUTABLE",
        "MIDI_ERROR_BAD_GRID_POS",
        "MIDI_ERROR_DSP_OVERLOAD",
        "MIDI_ERROR_FUNCTION_FAIL",
        "MIDI_ERROR_INVALID_PATCHNUM",
        "MIDI_ERROR_ILLEGAL_MSG",
        "MIDI_ERROR_BAD_MSG_LENGTH",
        "MIDI_ERROR_IMAGE_SIZE_INCORRECT",
        "MIDI_ERROR_BAD_IMAGE_CHKSUM",
        "MIDI_ERROR_NOT_RDY_FOR_FW_UPD",
        "MIDI_ERROR_BUFFER_OVERRUN",
        "MIDI_ERROR_INVALID_CABNUM",
    };

    if (code < 0 || code >= (int) (sizeof (names) / sizeof (names[0])))
        return "UNKNOWN_ERROR";
    return names[code];
}
