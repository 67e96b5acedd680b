// The codec control port.

#include "engine/core/codec_port.h"
#include "engine/core/engine_state.h"

namespace
{
    enum { PENDING_ROOM = 8, WRITTEN_ROOM = 16, PORT_STARTED = 0x10 };

    void port_write (int word)
    {
        engine_state.codec_busy = 1;
        engine_state.codec_port_data = word;
        engine_state.codec_port_control |= PORT_STARTED;
        engine_state.codec_written[engine_state.codec_written_count++ % WRITTEN_ROOM] = word;
    }

    bool offer (int word)
    {
        if (engine_state.codec_pending_count == 0 && codec_try_write (word))
            return true;
        if (engine_state.codec_pending_count >= PENDING_ROOM)
            return false;
        engine_state.codec_pending[engine_state.codec_pending_count++] = word;
        return true;
    }
}

int codec_try_write (int word)
{
    if (engine_state.codec_busy)
        return 0;
    port_write (word);
    return 1;
}

int codec_write_pair (int reg, int value)
{
    // Both words or neither: a pair split by a full queue would leave the register half written.
    if (engine_state.codec_pending_count > PENDING_ROOM - 2)
        return 0;
    offer (0x200 + (reg & 0xFF));
    offer (0x300 + (value & 0xFF));
    return 1;
}

void codec_port_acknowledge()
{
    engine_state.codec_busy = 0;
    if (engine_state.codec_pending_count == 0)
        return;
    const int word = engine_state.codec_pending[0];
    for (int i = 1; i < engine_state.codec_pending_count; ++i)
        engine_state.codec_pending[i - 1] = engine_state.codec_pending[i];
    --engine_state.codec_pending_count;
    port_write (word);
}

void codec_control_preset()
{
    codec_write_pair (5, 5);
    codec_write_pair (6, 133);
    codec_write_pair (4, 64);
}
