#include "device/protocol/KestrixSysexFunction.h"

juce::String getKestrixSysexFunctionName (int functionId)
{
    static const char* const names[] = {
        "PARAM_DUMP", "PARAM_SET", "PATCH_DUMP", "PATCH_RCV", "PLACE_EFFECT", "CONNECT_EFFECT",
        "MODIFIER_SET", "QUERY_VERSION", "SET_NAME", "CAB_IR", "CHECKSUM", "SET_GRID", "TUNER",
        "QUERY_STATES", "QUERY_NAME", "TEMPO", "EFFECT", "REALTIME", "CANCELED"
    };

    if (functionId >= 1 && functionId <= (int) std::size (names))
        return names[functionId - 1];

    return "_UNKNOWN_";
}
