#include "device/protocol/KestrixSysexFrame2.h"
#include "config/SysexBytes.h"

namespace KestrixSysexFrame2
{
void pack (std::vector<juce::uint8>& out, int value, int groups)
{
    SysexBytes::appendGroups (out, value, groups);
}

void packByte (std::vector<juce::uint8>& out, int value)
{
    out.push_back ((juce::uint8) (value & 0xff));
}

int unpack (const juce::uint8* data, int groups) noexcept
{
    return SysexBytes::readGroups (data, groups);
}

juce::uint8 computeChecksum (const juce::uint8* data, int count) noexcept
{
    if (count > 1 && data[count - 1] == 0xf7)
        count -= 2;

    juce::uint8 x = 0;
    for (int i = 0; i < count; ++i)
        x ^= data[i];
    return (juce::uint8) (x & 0x7f);
}

std::vector<juce::uint8> makeHeader (int functionId)
{
    return { 0xf0, manufacturerId[0], manufacturerId[1], manufacturerId[2], model, SysexBytes::dataByte (functionId) };
}

std::vector<juce::uint8> buildBytes (int functionId, const juce::uint8* payload, int length)
{
    auto bytes = makeHeader (functionId);
    bytes.reserve ((size_t) (length + overhead));
    if (payload != nullptr && length > 0)
        bytes.insert (bytes.end(), payload, payload + length);
    bytes.push_back (computeChecksum (bytes.data(), (int) bytes.size()));
    bytes.push_back (0xf7);
    return bytes;
}

juce::MidiMessage buildSysExMessage (int functionId, const juce::uint8* payload, int length)
{
    auto bytes = buildBytes (functionId, payload, length);
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}

bool checksumMatches (const juce::uint8* message, int size) noexcept
{
    if (size < 3)
        return false;
    return computeChecksum (message, size - 2) == message[size - 2];
}

void rewriteManufacturerId (juce::uint8* block, int size, int sysexId) noexcept
{
    juce::uint8 id[3];
    SysexBytes::writeId (id, sysexId);

    int start = 0;
    while (start < size)
    {
        if (block[start] != 0xf0)
        {
            ++start;
            continue;
        }

        int end = start + 1;
        while (end < size && block[end] != 0xf7)
            ++end;

        const int length = end - start + 1;   // past the block's end when no F7 closes the frame
        if (length >= 4 && start + 3 < size)
        {
            const bool differs = block[start + 1] != id[0] || block[start + 2] != id[1] || block[start + 3] != id[2];
            if (differs)
            {
                std::memcpy (block + start + 1, id, 3);
                if (end < size && length >= overhead)
                    block[end - 1] = computeChecksum (block + start, length - 2);
            }
        }

        start = end + 1;
    }
}
} // namespace KestrixSysexFrame2
