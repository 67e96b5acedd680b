#include "device/protocol/KestrixSysexFunction2.h"

juce::String getKestrixFunction2Name (int id)
{
    switch (id)
    {
        case SYSEX_INACTIVE:          return "SYSEX_INACTIVE";
        case SYSEX_PARAM_DUMP:        return "SYSEX_PARAM_DUMP";
        case SYSEX_PARAM_SET:         return "SYSEX_PARAM_SET";
        case SYSEX_PATCH_DUMP:        return "SYSEX_PATCH_DUMP";
        case SYSEX_PATCH_RCV:         return "SYSEX_PATCH_RCV";
        case SYSEX_PLACE_EFFECT:      return "SYSEX_PLACE_EFFECT";
        case SYSEX_CONNECT_EFFECT:    return "SYSEX_CONNECT_EFFECT";
        case SYSEX_MODIFIER_SET:      return "SYSEX_MODIFIER_SET";
        case SYSEX_QUERY_VERSION:     return "SYSEX_QUERY_VERSION";
        case SYSEX_SET_NAME:          return "SYSEX_SET_NAME";
        case SYSEX_CABIR_RCV:         return "SYSEX_CABIR_RCV";
        case SYSEX_CHECKSUM:          return "SYSEX_CHECKSUM";
        case SYSEX_SET_GRID:          return "SYSEX_SET_GRID";
        case SYSEX_TUNER:             return "SYSEX_TUNER";
        case SYSEX_QUERY_STATES:      return "SYSEX_QUERY_STATES";
        case SYSEX_QUERY_NAME:        return "SYSEX_QUERY_NAME";
        case SYSEX_TEMPO:             return "SYSEX_TEMPO";
        case SYSEX_XY:                return "SYSEX_XY";
        case SYSEX_CABNAME:           return "SYSEX_CABNAME";
        case SYSEX_CPU:               return "SYSEX_CPU";
        case SYSEX_PATCHNUM:          return "SYSEX_PATCHNUM";
        case SYSEX_STATUS_MSG:        return "SYSEX_STATUS_MSG";
        case SYSEX_PATCH_START:       return "SYSEX_PATCH_START";
        case SYSEX_PATCH_DATA:        return "SYSEX_PATCH_DATA";
        case SYSEX_PATCH_END:         return "SYSEX_PATCH_END";
        case SYSEX_CABIR_START:       return "SYSEX_CABIR_START";
        case SYSEX_CABIR_DATA:        return "SYSEX_CABIR_DATA";
        case SYSEX_CABIR_END:         return "SYSEX_CABIR_END";
        case SYSEX_FW_UPDATE_START:   return "SYSEX_FW_UPDATE_START";
        case SYSEX_FW_UPDATE_DATA:    return "SYSEX_FW_UPDATE_DATA";
        case SYSEX_FW_UPDATE_END:     return "SYSEX_FW_UPDATE_END";
        case SYSEX_QUERY_CHECKSUM:    return "SYSEX_QUERY_CHECKSUM";
        default:                      return "_UNKNOWN_ " + juce::String (id);
    }
}
