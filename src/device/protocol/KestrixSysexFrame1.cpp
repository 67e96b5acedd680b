#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "config/SysexBytes.h"
#include <cstring>

namespace KestrixSysexFrame1
{

void writeHeader (juce::uint8* dest, int sysexId, int model, int function)
{
    SysexBytes::writeFrameStart (dest, sysexId, model);
    dest[5] = SysexBytes::dataByte (function);
}

int nibbleChecksum (const juce::uint8* nibblePairs, int count) noexcept
{
    // The XOR of the rebuilt bytes is the XOR of the low nibbles beside that of the high ones, so
    // the two are gathered apart, eight bytes at a time: a bank's checksum covers 128 K pairs.
    uint64_t lanes = 0;
    const size_t pairs = count > 0 ? (size_t) count : 0;
    const size_t whole = pairs - pairs % 4;
    for (size_t i = 0; i < whole; i += 4)
    {
        uint64_t eight;
        std::memcpy (&eight, nibblePairs + 2 * i, sizeof (eight));
        lanes ^= eight;
    }

    juce::uint8 low = 0, high = 0;
    for (int k = 0; k < 8; ++k)
    {
        const auto byte = (juce::uint8) (juce::ByteOrder::swapIfBigEndian (lanes) >> (8 * k));
        if ((k & 1) == 0)
            low ^= byte;
        else
            high ^= byte;
    }
    for (size_t i = whole; i < pairs; ++i)
    {
        low ^= nibblePairs[2 * i];
        high ^= nibblePairs[2 * i + 1];
    }
    return fromNibbles (low, high);
}

static Bytes frame (int sysexId, int model, int function, size_t totalSize)
{
    Bytes b (totalSize, 0);
    writeHeader (b.data(), sysexId, model, function);
    b.back() = 0xf7;
    return b;
}

static void putNibbles (Bytes& b, size_t offset, int value)
{
    b[offset] = lowNibble (value);
    b[offset + 1] = highNibble (value);
}

Bytes paramSet (int sysexId, int model, int effectId, int paramId, int value, bool set)
{
    auto b = frame (sysexId, model, KESTRIX_PARAM_SET, 14);
    putNibbles (b, 6, effectId);
    putNibbles (b, 8, paramId);
    putNibbles (b, 10, set ? juce::jlimit (0, 255, value) : value);
    b[12] = set ? 1 : 0;
    return b;
}

Bytes modifierSet (int sysexId, int model, int effectId, int paramId, int modifierParam, int value, bool set)
{
    auto b = frame (sysexId, model, KESTRIX_MODIFIER_SET, 16);
    putNibbles (b, 6, effectId);
    putNibbles (b, 8, paramId);
    putNibbles (b, 10, modifierParam);
    putNibbles (b, 12, value);
    b[14] = set ? 1 : 0;
    return b;
}

Bytes placeEffect (int sysexId, int model, int effectId, int cell)
{
    auto b = frame (sysexId, model, KESTRIX_PLACE_EFFECT, 10);
    putNibbles (b, 6, effectId);
    b[8] = (juce::uint8) (cell & 0x7f);
    return b;
}

Bytes connectEffect (int sysexId, int model, int source, int destination, int mode)
{
    auto b = frame (sysexId, model, KESTRIX_CONNECT_EFFECT, 10);
    b[6] = (juce::uint8) (source & 0x7f);
    b[7] = (juce::uint8) (destination & 0x7f);
    b[8] = (juce::uint8) (mode & 0x7f);
    return b;
}

Bytes queryVersion (int sysexId, int model)
{
    return frame (sysexId, model, KESTRIX_QUERY_VERSION, 9);
}

Bytes queryVersionSecondGeneration()
{
    Bytes b { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x08, 0x0a, 0x00, 0x00 };
    juce::uint8 sum = 0;
    for (auto v : b)
        sum ^= v;
    b.push_back ((juce::uint8) (sum & 0x7f));
    b.push_back (0xf7);
    return b;
}

Bytes setGrid (int sysexId, int model, const std::array<std::pair<int, int>, 48>& cells)
{
    auto b = frame (sysexId, model, KESTRIX_SET_GRID, 204);
    int sum = 0;
    for (size_t k = 0; k < cells.size(); ++k)
    {
        putNibbles (b, 9 + 4 * k, cells[k].first);
        putNibbles (b, 11 + 4 * k, cells[k].second);
        sum ^= cells[k].first & 0xff;
        sum ^= cells[k].second & 0xff;
    }
    putNibbles (b, 201, sum);
    return b;
}

std::array<juce::uint8, nameFieldLength> nameField (const juce::String& name)
{
    std::array<juce::uint8, nameFieldLength> field {};
    auto trimmed = name.trimEnd();
    for (int i = 0; i < nameFieldLength && i < trimmed.length(); ++i)
        field[(size_t) i] = (juce::uint8) (trimmed[i] & 0x7f);
    return field;
}

Bytes setName (int sysexId, int model, const juce::String& name)
{
    auto b = frame (sysexId, model, KESTRIX_SET_NAME, 30);
    auto field = nameField (name);
    std::copy (field.begin(), field.end(), b.begin() + 6);
    return b;
}

Bytes patchDumpRequest (int sysexId, int model, int kind, int number)
{
    auto b = frame (sysexId, model, KESTRIX_PATCH_DUMP, 10);
    b[6] = (juce::uint8) (kind & 0x7f);
    b[7] = lowNibble (number);
    // The processor reads the number back as byte 7 | byte 8 << 4; preset numbers stay below 384.
    b[8] = (juce::uint8) ((number >> 4) & 0x7f);
    return b;
}

// Whether any byte has its top bit set; eight at a time, as it reads every byte of a bank.
static bool hasStatusByte (const juce::uint8* bytes, size_t count) noexcept
{
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint64_t eight;
        std::memcpy (&eight, bytes + i, sizeof (eight));
        any |= eight;
    }
    for (; i < count; ++i)
        any |= bytes[i];
    return (any & 0x8080808080808080ull) != 0;
}

static size_t dataBytesForKind (int kind)
{
    if (kind == 0 || kind == 1)
        return presetDataBytes;
    if (kind >= 2 && kind <= 5)
        return bankDataBytes;
    return 0;
}

Bytes dump (int sysexId, int model, int kind, int number, const juce::uint32* words, size_t wordCount)
{
    const auto n = dataBytesForKind (kind);
    if (n == 0 || words == nullptr || wordCount != n)
        return {};

    auto b = frame (sysexId, model, KESTRIX_PATCH_RCV, 9 + 2 * n + 3);
    b[6] = (juce::uint8) kind;
    b[7] = lowNibble (number);
    b[8] = (juce::uint8) ((number >> 4) & 0x0f);

    int sum = 0;
    for (size_t i = 0; i < n; ++i)
    {
        putNibbles (b, 9 + 2 * i, (int) words[i]);
        sum ^= (int) (words[i] & 0xff);
    }
    putNibbles (b, 9 + 2 * n, sum);
    return b;
}

bool dumpChecksumMatches (const juce::uint8* message, size_t size)
{
    if (message == nullptr || size < 12)
        return false;

    const auto n = (size - 12) / 2;
    if (9 + 2 * n + 3 != size)
        return false;

    const int computed = nibbleChecksum (message + 9, (int) n);
    const int stored = fromNibbles (message[9 + 2 * n], message[10 + 2 * n]);
    return computed == stored;
}

juce::String checkDump (const juce::uint8* message, size_t size)
{
    if (message == nullptr || size < 12)
        return "too short";
    if (message[0] != 0xf0 || message[5] != KESTRIX_PATCH_RCV)
        return "not a dump";

    const auto n = dataBytesForKind (message[6]);
    if (n == 0)
        return "unknown dump kind " + juce::String (message[6]);
    if (size != 9 + 2 * n + 3)
        return "wrong length " + juce::String ((juce::int64) size);
    if (message[size - 1] != 0xf7)
        return "no end byte";

    if (hasStatusByte (message + 1, size - 2))
        return "status byte inside the data";

    if (! dumpChecksumMatches (message, size))
        return "bad checksum";

    return {};
}

} // namespace KestrixSysexFrame1
