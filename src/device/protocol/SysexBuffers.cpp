#include "device/protocol/SysexBuffers.h"

juce::uint8 sysexSendBuffer[sysexBufferSize] {};
juce::uint8 lastReceivedPresetDump[presetDump2Size] {};
juce::uint32 lastReceivedPresetImage[presetImageWords] {};

juce::CriticalSection& lastReceivedPresetLock()
{
    static juce::CriticalSection lock;
    return lock;
}
