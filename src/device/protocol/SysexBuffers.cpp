#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/KestrixMIDIProtocol2.h"

juce::uint8 sysexSendBuffer[sysexBufferSize] {};
juce::uint8 lastReceivedPresetDump[presetDump2Size] {};
juce::uint32 lastReceivedPresetImage[presetImageWords] {};

juce::CriticalSection& lastReceivedPresetLock()
{
    static juce::CriticalSection lock;
    return lock;
}

std::vector<juce::uint8> lastPresetDumpOf (iKestrixMidiProtocol* protocol)
{
    if (dynamic_cast<KestrixMIDIProtocol2*> (protocol) != nullptr)
    {
        const juce::ScopedLock sl (lastReceivedPresetLock());
        return { lastReceivedPresetDump, lastReceivedPresetDump + presetDump2Size };
    }
    if (auto* first = dynamic_cast<KestrixMIDIProtocol*> (protocol))
        return first->getReceivedDump();
    return {};
}
