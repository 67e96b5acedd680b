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

juce::String getKestrixMidiErrorWords (int code)
{
    static const char* const words[] = {
        "done",
        "a message arrived damaged",
        "the message was for another maker's device",
        "the message was for another model",
        "a value was out of range",
        "the processor did not know the message",
        "no such effect",
        "no such parameter",
        "the effect is not in the preset",
        "no modifier is free",
        "the count was wrong",
        "the effect cannot be placed there",
        "no such place in the grid",
        "the processor is out of power for it",
        "the processor could not do it",
        "no such preset",
        "the message is not allowed now",
        "a message was cut short",
        "the preset is not whole",
        "the preset arrived damaged",
        "the processor is not ready for an update",
        "the preset is too long",
        "no such cabinet",
    };
    if (code < 0 || code >= (int) (sizeof (words) / sizeof (words[0])))
        return "unknown error " + juce::String (code);
    return words[code];
}
