#include "support/GraniteDevicePeer.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "support/FirmwarePresets.h"

using namespace KestrixSysexFrame1;

namespace
{
    using FirmwarePresets::nameWords, FirmwarePresets::gridWord, FirmwarePresets::recordsWord;
    constexpr int graniteWords = FirmwarePresets::firstGenerationWords;

    // The firmware loads a grid it is sent as it loads a preset: the editor sends no input rows
    // for the first column, which always takes the input (row r of the first column from row r),
    // and a row of a later column that names an empty cell, or a cell that is empty itself,
    // takes nothing.
    void normaliseRouting (std::vector<juce::uint32>& image)
    {
        auto id = [&image] (int cell) { return image[(size_t) (gridWord + 2 * cell)]; };
        auto rows = [&image] (int cell) -> juce::uint32& { return image[(size_t) (gridWord + 2 * cell + 1)]; };
        for (int cell = 47; cell >= 0; --cell)
        {
            if (id (cell) == 0)
                rows (cell) = 0;
            else if (cell < 4)
                rows (cell) = 1u << cell;
            else
                for (int r = 0; r < 4; ++r)
                    if (id ((cell / 4 - 1) * 4 + r) == 0)
                        rows (cell) &= ~(1u << r);
        }
    }

    // The word of an image that holds a block's parameter, as the firmware lays records out:
    // modifier records (rows 1-17, 13 words) first, then block records (id 100-168, count,
    // words); -1 when the image records no such word.
    int parameterWord (const std::vector<juce::uint32>& image, int effectId, int paramId)
    {
        int pos = recordsWord;
        while (pos + 1 < graniteWords && image[(size_t) pos] >= 1 && image[(size_t) pos] <= 17)
            pos += 2 + (int) image[(size_t) pos + 1];
        while (pos + 1 < graniteWords && image[(size_t) pos] >= 100 && image[(size_t) pos] <= 168)
        {
            const int count = (int) image[(size_t) pos + 1];
            if ((int) image[(size_t) pos] == effectId)
                return paramId >= 0 && paramId < count && pos + 2 + paramId < graniteWords ? pos + 2 + paramId : -1;
            pos += 2 + count;
        }
        return -1;
    }
}

GraniteDevicePeer::GraniteDevicePeer (InProcessMidiBackend& backend, int m, juce::String in, juce::String out)
    : DevicePeerTransport (backend, std::move (in), std::move (out)), model (m)
{
    makeFactoryPresets();
}

void GraniteDevicePeer::makeFactoryPresets()
{
    auto blank = FirmwarePresets::firstGeneration ({}, { { 0, 106 } });
    std::lock_guard<std::mutex> g (stateLock);
    blankPreset = std::move (blank);
}

GraniteDevicePeer::~GraniteDevicePeer()
{
    stopListening();
}

juce::String GraniteDevicePeer::valueTextFor (int, int paramId, int value)
{
    if (paramId == 1)
        return "Drive";
    return juce::String (value);
}

std::vector<juce::uint32> GraniteDevicePeer::factoryPreset (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    return factoryPresetLocked (slot);
}

std::vector<juce::uint32> GraniteDevicePeer::factoryPresetLocked (int slot) const
{
    auto words = blankPreset;
    FirmwarePresets::writeName (words, "Sim " + juce::String (slot + 1));
    return words;
}

const std::vector<juce::uint32>* GraniteDevicePeer::heldPreset (int slot) const
{
    auto i = presets.find (slot);
    // Nothing sent into the edit buffer since the last program change: it holds that preset.
    if (i == presets.end() && slot < 0)
        i = presets.find (getCurrentProgram());
    return i == presets.end() ? nullptr : &i->second;
}

std::vector<juce::uint32>& GraniteDevicePeer::editBuffer()
{
    auto i = presets.find (-1);
    if (i != presets.end())
        return i->second;
    const auto* loaded = heldPreset (getCurrentProgram());
    return presets[-1] = loaded != nullptr ? *loaded : factoryPresetLocked (getCurrentProgram());
}

int GraniteDevicePeer::getParameter (int effectId, int paramId) const
{
    std::lock_guard<std::mutex> g (stateLock);
    const auto* edit = heldPreset (-1);
    const auto loaded = edit != nullptr ? *edit : factoryPresetLocked (getCurrentProgram());
    const int word = parameterWord (loaded, effectId, paramId);
    if (word >= 0)
        return (int) loaded[(size_t) word];
    auto i = parameters.find ({ effectId, paramId });
    return i == parameters.end() ? 0 : i->second;
}

std::vector<juce::uint32> GraniteDevicePeer::getPreset (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    if (const auto* held = heldPreset (slot))
        return *held;
    return factoryPresetLocked (slot < 0 ? getCurrentProgram() : slot);
}

void GraniteDevicePeer::programChanged (int)
{
    std::lock_guard<std::mutex> g (stateLock);
    presets.erase (-1);
}

void GraniteDevicePeer::setPreset (int slot, const std::vector<juce::uint32>& words)
{
    std::lock_guard<std::mutex> g (stateLock);
    presets[slot] = words;
}

juce::String GraniteDevicePeer::getPresetName() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return presetName;
}

int GraniteDevicePeer::getCabinetSlotsReceived() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return cabinetSlotsReceived;
}

std::vector<juce::uint8> GraniteDevicePeer::getCabinet (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    auto i = cabinets.find (slot);
    return i == cabinets.end() ? std::vector<juce::uint8>() : i->second;
}

int GraniteDevicePeer::getLastBankModel() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return lastBankModel;
}

std::vector<std::pair<int, int>> GraniteDevicePeer::getPlacements() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return placements;
}

GraniteDevicePeer::Bytes GraniteDevicePeer::frame (int function, std::initializer_list<int> payload) const
{
    Bytes b (6);
    writeHeader (b.data(), 11593, model, function);
    for (auto v : payload)
        b.push_back ((juce::uint8) v);
    b.push_back (0xf7);
    return b;
}

void GraniteDevicePeer::sendTuner (int note, int string, int rawCents)
{
    send (frame (KESTRIX_TUNER, { note & 0x7f, string & 0x7f, rawCents & 0x7f }));
}

void GraniteDevicePeer::answerStatus (int answeredFunction, int result)
{
    send (frame (KESTRIX_CHECKSUM, { answeredFunction, result }));
}

GraniteDevicePeer::Bytes GraniteDevicePeer::buildPresetDump (int kind, int slot) const
{
    auto words = getPreset (kind == 1 ? -1 : slot);
    auto b = dump (11593, model, kind, juce::jmax (0, slot), words.data(), words.size());
    if (corruptNextDump.exchange (false) || corruptEveryDump)
        b[100] ^= 0x01;
    return b;
}

GraniteDevicePeer::Bytes GraniteDevicePeer::buildBankDump (int bank) const
{
    std::vector<juce::uint32> words;
    words.reserve ((size_t) bankDataBytes);
    for (int p = 0; p < 128; ++p)
    {
        auto preset = getPreset (bank * 128 + p);
        words.insert (words.end(), preset.begin(), preset.end());
    }
    auto b = dump (11593, model, 2 + bank, 0, words.data(), words.size());
    if (corruptNextDump.exchange (false) || corruptEveryDump)
        b[1000] ^= 0x01;
    return b;
}

void GraniteDevicePeer::receiveDump (const Bytes& m)
{
    if (silent)
        return;

    if (refuseDumps || checkDump (m.data(), m.size()).isNotEmpty())
    {
        answerStatus (KESTRIX_PATCH_RCV, 0);
        return;
    }

    const int kind = m[6];
    if (kind == 0 || kind == 1)
    {
        std::vector<juce::uint32> words ((size_t) presetDataBytes);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = (juce::uint32) fromNibbles (m[9 + 2 * i], m[10 + 2 * i]);
        // The processor reads the number as byte 7 | byte 8 << 4, unmasked above 256.
        const int slot = kind == 1 ? -1 : (m[7] | (m[8] << 4));
        std::lock_guard<std::mutex> g (stateLock);
        presets[slot] = words;
    }
    else if (kind <= 4)
    {
        // A bank: its 128 presets replace those of the bank the kind names (2 A, 3 B, 4 C).
        const int bank = kind - 2;
        std::lock_guard<std::mutex> g (stateLock);
        for (int p = 0; p < 128; ++p)
        {
            std::vector<juce::uint32> words ((size_t) presetDataBytes);
            const size_t first = 9 + (size_t) p * 2 * (size_t) presetDataBytes;
            for (size_t i = 0; i < words.size(); ++i)
                words[i] = (juce::uint32) fromNibbles (m[first + 2 * i], m[first + 2 * i + 1]);
            presets[bank * 128 + p] = std::move (words);
        }
        lastBankModel = m[4];
    }
    answerStatus (KESTRIX_PATCH_RCV, 1);
}

void GraniteDevicePeer::handleMessage (const Bytes& m)
{
    if (m.size() < 7 || m[0] != 0xf0)
        return;

    const int function = m[5];

    switch (function)
    {
        case KESTRIX_QUERY_VERSION:
            if (! silent)
                send (frame (KESTRIX_QUERY_VERSION, { version, revision }));
            break;

        case KESTRIX_PARAM_SET:
        {
            if (m.size() < 14 || silent)
                break;
            const int e = fromNibbles (m[6], m[7]), p = fromNibbles (m[8], m[9]);
            int v = fromNibbles (m[10], m[11]);
            if (m[12] == 1)
            {
                v = kinds.limit (e, p, v);
                std::lock_guard<std::mutex> g (stateLock);
                parameters[{ e, p }] = v;
                // The processor plays the edit buffer: a set value is the preset's from now on.
                auto& edit = editBuffer();
                const int word = parameterWord (edit, e, p);
                if (word >= 0)
                    edit[(size_t) word] = (juce::uint32) (v & 0xff);
            }
            else
            {
                v = getParameter (e, p);
            }
            Bytes reply (6);
            writeHeader (reply.data(), 11593, model, KESTRIX_PARAM_SET);
            for (int x : { e, p, v })
            {
                reply.push_back (lowNibble (x));
                reply.push_back (highNibble (x));
            }
            auto text = answerText (e, p, v).substring (0, 12);
            for (int i = 0; i < text.length(); ++i)
                reply.push_back ((juce::uint8) (text[i] & 0x7f));
            reply.push_back (0);
            reply.push_back (0xf7);
            send (reply);
            break;
        }

        case KESTRIX_PLACE_EFFECT:
            if (m.size() >= 10)
            {
                {
                    std::lock_guard<std::mutex> g (stateLock);
                    const int id = fromNibbles (m[6], m[7]), cell = m[8];
                    placements.push_back ({ id, cell });
                    if (cell < 48)
                        editBuffer()[(size_t) (gridWord + 2 * cell)] = (juce::uint32) id;
                }
                if (! silent)
                    send (frame (KESTRIX_PLACE_EFFECT, { 1 }));
            }
            break;

        case KESTRIX_CONNECT_EFFECT:
        case KESTRIX_MODIFIER_SET:
            if (! silent)
                send (frame (function, { 1 }));
            break;

        case KESTRIX_SET_GRID:
        {
            // 48 cells of (id, input rows) as nibble pairs from byte 9, their XOR, F7.
            const bool whole = m.size() == 204 && nibbleChecksum (m.data() + 9, 96) == fromNibbles (m[201], m[202]);
            if (whole)
            {
                std::lock_guard<std::mutex> g (stateLock);
                auto& edit = editBuffer();
                for (int k = 0; k < 96; ++k)
                    edit[(size_t) (gridWord + k)] = (juce::uint32) fromNibbles (m[(size_t) (9 + 2 * k)], m[(size_t) (10 + 2 * k)]);
                normaliseRouting (edit);
            }
            if (! silent)
                answerStatus (KESTRIX_SET_GRID, whole ? 1 : 0);
            break;
        }

        case KESTRIX_SET_NAME:
            if (m.size() == 30)
            {
                std::lock_guard<std::mutex> g (stateLock);
                presetName = juce::String ((const char*) m.data() + 6, 20).trimEnd();
                // The name as the firmware keeps it: up to 20 characters, ending at the first zero.
                auto& edit = editBuffer();
                for (int k = 0; k < nameWords; ++k)
                    edit[(size_t) (2 + k)] = 0;
                for (int k = 0; k < nameFieldLength && m[(size_t) (6 + k)] != 0; ++k)
                    edit[(size_t) (2 + k)] = m[(size_t) (6 + k)];
            }
            break;

        case KESTRIX_PATCH_DUMP:
        {
            const int kind = m[6];
            const int number = fromNibbles (m[7], 0) | (m.size() > 8 ? m[8] << 4 : 0);
            if (kind == 0 || kind == 1)
            {
                if (! silent)
                    send (buildPresetDump (kind, number));
            }
            else if (kind >= 2 && kind <= 4 && ! silent)
                send (buildBankDump (kind - 2));
            break;
        }

        case KESTRIX_PATCH_RCV:
            receiveDump (m);
            break;

        case KESTRIX_CAB_IR:
            if (m.size() == (size_t) cabImageSize)
            {
                const int sum = nibbleChecksum (m.data() + 9, cabDataBytes);
                const bool ok = sum == fromNibbles (m[8201], m[8202]);
                if (ok)
                {
                    std::vector<juce::uint8> data ((size_t) cabDataBytes);
                    for (size_t i = 0; i < data.size(); ++i)
                        data[i] = (juce::uint8) fromNibbles (m[9 + 2 * i], m[10 + 2 * i]);
                    std::lock_guard<std::mutex> g (stateLock);
                    ++cabinetSlotsReceived;
                    cabinets[m[6]] = std::move (data);
                }
                answerStatus (KESTRIX_CAB_IR, ok ? 1 : 0);
            }
            break;

        default:
            break;
    }
}
