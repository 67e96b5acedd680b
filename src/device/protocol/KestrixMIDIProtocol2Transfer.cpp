#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/KestrixSysexImages2.h"

// Receiving a preset dump: PATCH_START, 32 PATCH_DATA, PATCH_END, collected into the preset
// receive buffer and checked. Nothing is ever written past that buffer: a dump that would run
// over it is marked as overflowed and ends with the image-size error at PATCH_END.

using namespace KestrixSysexFrame2;

namespace
{
int percentOf (double progress)   { return (int) (progress * 100.0); }

// The status line says what arrives, in words: "Receiving preset 12", "Receiving the edit buffer"
// (-1), "Receiving a preset" (not known yet: -2).
juce::String receivingWords (int preset)
{
    if (preset == -1)
        return "Receiving the edit buffer";
    return preset < 0 ? juce::String ("Receiving a preset") : "Receiving preset " + juce::String (preset);
}
}

int KestrixMIDIProtocol2::handlePatchStart (const juce::uint8* m, int size, const juce::String& device)
{
    const auto title = "SYSEX : " + getFunctionName (SYSEX_PATCH_START);
    currentFunction = SYSEX_PATCH_START;
    receivingPreset = -2;
    presetBytesReceived = 0;
    presetOverflow = false;

    if (size < 12)
    {
        logMidiTraffic (title, " WRONG_SIZE size = " + juce::String (size), true, device);
        timers->startTimer (2, 1);
        return MIDI_ERROR_BAD_MSG_LENGTH;
    }

    const int bank = m[6], number = m[7];
    const int preset = bank == 127 ? -1 : bank * 128 + number;
    receivingPreset = preset;
    if (preset < -1 || preset > 512)
    {
        logMidiTraffic (title, getErrorName (MIDI_ERROR_INVALID_PATCHNUM), true, device);
        return MIDI_ERROR_INVALID_PATCHNUM;
    }

    const int payload = unpack (m + 8, 2);
    if (m[11] != 0xf7 || size > KestrixSysexImages2::presetDumpSize2)
    {
        timers->startTimer (2, 1);
        return MIDI_ERROR_BAD_MSG_LENGTH;
    }

    logMidiTraffic (title, " patchnum = " + juce::String (preset) + " banknum = " + juce::String (bank) + " payload = " + juce::String (payload),
                    true, device);
    downloading = true;
    return MIDI_ERROR_OK;
}

int KestrixMIDIProtocol2::handlePatchData (const juce::uint8* m, int size, const juce::String& device)
{
    currentFunction = SYSEX_PATCH_DATA;

    const int words = size >= 8 ? unpack (m + 6, 2) : 0;
    const int checksumAt = 8 + 3 * words;
    if (size < 8 || checksumAt + 1 >= size || m[checksumAt + 1] != 0xf7)
    {
        logMidiTraffic ("SYSEX : " + getFunctionName (SYSEX_PATCH_DATA), getErrorName (MIDI_ERROR_BAD_MSG_LENGTH), true, device);
        timers->startTimer (2, 1);
        return MIDI_ERROR_BAD_MSG_LENGTH;
    }
    return MIDI_ERROR_OK;
}

int KestrixMIDIProtocol2::handlePatchEnd (const juce::uint8* m, int size, const juce::String& device)
{
    const auto title = "SYSEX : " + getFunctionName (SYSEX_PATCH_END);
    currentFunction = SYSEX_PATCH_END;
    logMidiTraffic (title, "downloading = " + juce::String (downloading ? 1 : 0) + " buffPosition = " + juce::String (presetBytesReceived.load()),
                    true, device);

    if (presetOverflow || presetBytesReceived != KestrixSysexImages2::presetDumpSize2 || size < overhead + 3)
    {
        logMidiTraffic (title, getErrorName (MIDI_ERROR_IMAGE_SIZE_INCORRECT), true, device);
        return MIDI_ERROR_IMAGE_SIZE_INCORRECT;
    }

    juce::uint32 image[KestrixSysexImages2::imageWords];
    const bool wellFormed = KestrixSysexImages2::decodePresetSysex (presetReceiveBuffer, KestrixSysexImages2::presetDumpSize2, image);
    {
        const juce::ScopedLock sl (lastReceivedPresetLock());
        std::copy (std::begin (image), std::end (image), std::begin (lastReceivedPresetImage));
        std::memcpy (lastReceivedPresetDump, presetReceiveBuffer, sizeof (lastReceivedPresetDump));
    }

    if (! wellFormed)
    {
        logMidiTraffic (title, getErrorName (MIDI_ERROR_IMAGE_SIZE_INCORRECT), true, device);
        return MIDI_ERROR_IMAGE_SIZE_INCORRECT;
    }

    juce::uint32 computed = 0;
    for (auto word : image)
        computed ^= (word & 0xffffu);
    const auto sent = (juce::uint32) unpack (m + headerSize, 3) & 0xffffu;

    logMidiTraffic (title, "checksum = " + juce::String (computed == sent ? 1 : 0), true, device);
    if (computed != sent)
    {
        logMidiTraffic (title, getErrorName (MIDI_ERROR_BAD_IMAGE_CHKSUM), true, device);
        return MIDI_ERROR_BAD_IMAGE_CHKSUM;
    }

    lastError = MIDI_ERROR_OK;
    presetBytesReceived = 0;
    editBufferPatchFlag = presetReceiveBuffer[6] == 127 ? 1 : 0;
    downloading = false;
    notifyOnReceiveEnd = true;
    timers->startTimer (2, 5);
    requestCpuUsage();
    return MIDI_ERROR_OK;
}

void KestrixMIDIProtocol2::receivePatchStart (int size, const juce::String& device)
{
    const auto* m = incomingCopy.get();
    const int result = handlePatchStart (m, size, device);

    if (result != MIDI_ERROR_OK)
    {
        setStatus ("Status : " + receivingWords (receivingPreset) + " : " + getKestrixMidiErrorWords (result), 3);
        return;
    }

    std::memcpy (presetReceiveBuffer, m, (size_t) size);
    presetBytesReceived = size;
    const double p = juce::jlimit (0.0, 1.0, (double) size / KestrixSysexImages2::presetDumpSize2);
    progress = p;
    setStatus ("Status : " + receivingWords (receivingPreset) + " : " + juce::String (percentOf (p)) + "%", 3);
}

void KestrixMIDIProtocol2::receivePatchData (int size, const juce::String& device)
{
    const auto* m = incomingCopy.get();
    const auto name = getFunctionName (SYSEX_PATCH_DATA);
    const int result = handlePatchData (m, size, device);

    if (result != MIDI_ERROR_OK)
    {
        setStatus ("Status : " + receivingWords (receivingPreset) + " : " + getKestrixMidiErrorWords (result), 3);
        return;
    }

    const int received = presetBytesReceived;
    if (presetOverflow || received + size > KestrixSysexImages2::presetDumpSize2)
    {
        presetOverflow = true;
        logMidiTraffic ("SYSEX : " + name, getErrorName (MIDI_ERROR_BUFFER_OVERRUN), true, device);
        setStatus ("Status : " + receivingWords (receivingPreset) + " : " + getKestrixMidiErrorWords (MIDI_ERROR_BUFFER_OVERRUN), 3);
        return;
    }

    std::memcpy (presetReceiveBuffer + received, m, (size_t) size);
    presetBytesReceived = received + size;
    const double p = juce::jlimit (0.0, 1.0, (double) (received + size) / KestrixSysexImages2::presetDumpSize2);
    progress = p;
    setStatus ("Status : " + receivingWords (receivingPreset) + " : " + juce::String (percentOf (p)) + "%", 3);
}

void KestrixMIDIProtocol2::receivePatchEnd (int size, const juce::String& device)
{
    const auto* m = incomingCopy.get();
    const int received = presetBytesReceived;

    if (! presetOverflow && received == KestrixSysexImages2::presetDumpSize2 - size)
    {
        std::memcpy (presetReceiveBuffer + received, m, (size_t) size);
        presetBytesReceived = received + size;
        const double p = (double) (received + size) / KestrixSysexImages2::presetDumpSize2;
        progress = p;
        setStatus ("Status : " + receivingWords (receivingPreset) + " : " + juce::String (percentOf (p)) + "%", 3);
    }

    const int result = handlePatchEnd (m, size, device);
    lastError = result;
    presetDumpsReceived.fetch_add (1);

    if (result != MIDI_ERROR_OK)
    {
        setStatus ("Status : " + receivingWords (receivingPreset) + " : " + getKestrixMidiErrorWords (result), 3);
        notifyOnReceiveEnd = true;
        presetBytesReceived = 0;
        presetOverflow = false;
        timers->startTimer (2, 5);
    }
}
