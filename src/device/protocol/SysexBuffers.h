#pragma once

#include <juce_core/juce_core.h>
#include <vector>

class iKestrixMidiProtocol;

/*  Process-wide SysEx buffers. Only one protocol object exists at a time.
    - sysexSendBuffer: the block the current protocol's send thread is sending; written only while
      no block is being sent, read only by that send thread.
    - lastReceivedPresetDump / lastReceivedPresetImage: the last whole preset dump received from a
      second-generation processor and its decoded words, written on the MIDI input thread after
      PATCH_END and read after the change message; both under lastReceivedPresetLock.           */
constexpr int sysexBufferSize = 2234567;
constexpr int presetDump2Size = 6487;
constexpr int presetImageWords = 2048;

extern juce::uint8 sysexSendBuffer[sysexBufferSize];
extern juce::uint8 lastReceivedPresetDump[presetDump2Size];
extern juce::uint32 lastReceivedPresetImage[presetImageWords];
juce::CriticalSection& lastReceivedPresetLock();

// The last whole preset dump the protocol received, as its generation sends it (empty when it
// received none): a copy, so that it stays as it was while the next one comes in.
std::vector<juce::uint8> lastPresetDumpOf (iKestrixMidiProtocol* protocol);
