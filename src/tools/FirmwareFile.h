#pragma once

#include "device/protocol/SysexBuffers.h"
#include <juce_core/juce_core.h>

/*  What a firmware file has to be before any byte of it goes to the processor. A processor that
    takes a firmware cut short, or bytes that are no firmware at all, can be left unusable, so the
    file is read whole first: a run of System Exclusive messages, each framed (F0, then bytes
    below 80, then F7) with nothing between them; each naming the same model, one this editor
    knows; the first the firmware's start message, the last its end message, and only data
    messages between. The manufacturer bytes are not judged: the sending protocol writes the
    configured ones over them.                                                                */
namespace FirmwareFile
{
    // The most a firmware file can hold: the whole file goes out of the protocol's send buffer in
    // one block, so a longer one could never be sent and is never read beyond this.
    constexpr juce::int64 maxBytes = sysexBufferSize;

    struct Check
    {
        bool whole = false;
        int model = -1;             // the model the first message names; -1 before there is one
        int messages = 0;           // messages read whole, up to the first fault
        int dataMessages = 0;       // data messages among them
        juce::String problem;       // what is wrong, as a sentence the user reads; empty when whole
    };

    Check check (const juce::uint8* data, size_t size);
    inline Check check (const juce::MemoryBlock& image)
    {
        return check (static_cast<const juce::uint8*> (image.getData()), image.getSize());
    }
}
