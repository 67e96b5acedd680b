/*  The emulated processor's answers: any bytes as one first-generation SysEx message handed to
    the firmware model, which checks it and builds its reply.                                  */
#include "FuzzSupport.h"
#include "engine/core/engine.h"

namespace
{
using FuzzSupport::Bytes;

Bytes message (int function, Bytes body)
{
    Bytes m { 0xf0, 0x00, 0x2d, 0x49, 0x00, (uint8_t) function };
    m.insert (m.end(), body.begin(), body.end());
    m.push_back (0xf7);
    return m;
}

std::vector<Bytes> seeds()
{
    engine_reset_for_tests();
    std::vector<Bytes> out {
        message (DEVICE_FN_PARAM_SET, { 0x0c, 0x08, 0x0b, 0x00, 0x01, 0x00, 0x01 }),
        message (DEVICE_FN_MODIFIER_SET, { 0x0a, 0x06, 0x01, 0x00, 0x02, 0x00, 0x04, 0x00, 0x01 }),
        message (DEVICE_FN_QUERY_VERSION, {}),
        message (DEVICE_FN_SET_NAME, { 'B', 'l', 'u', 'e', 's', 0 }),
        message (DEVICE_FN_QUERY_NAME, {}),
        message (DEVICE_FN_PLACE_EFFECT, { 0x04, 0x06, 12 }),
        message (DEVICE_FN_CONNECT_EFFECT, { 3, 4, 1 }),
        message (DEVICE_FN_PATCH_DUMP, { 1, 0, 5 }),
        message (DEVICE_FN_CHECKSUM, {}),
        message (DEVICE_FN_QUERY_STATES, {}),
        message (DEVICE_FN_CAB_IR, Bytes (64, 1)),
    };
    Bytes dump (PRESET_DUMP_BYTES + 16);
    dump.resize ((size_t) preset_dump_build (1, 5, dump.data(), dump.size()));
    out.push_back (dump);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    engine_reset_for_tests();
    return 0;
}

// The engine is reset once only, at start: a reset costs seconds under the sanitizers.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    device_sysex_dispatch (data, size);
    if (engine_state.device_reply_length < 0)
        __builtin_trap();
    return 0;
}
