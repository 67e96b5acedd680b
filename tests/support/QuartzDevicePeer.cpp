#include "support/QuartzDevicePeer.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/protocol/KestrixMidiError.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "support/FirmwarePresets.h"

using namespace KestrixSysexFrame2;

namespace
{
    using FirmwarePresets::gridWord, FirmwarePresets::recordsWord;
    constexpr size_t quartzWords = FirmwarePresets::secondGenerationWords;

    // The word of an image that holds a parameter of a block's current set, as the firmware lays
    // chunks out: modifier chunks (rows 1-24, 13 words) first, then block chunks (header = id +
    // 0x8000 when the Y set is current, length, the X set's values then the Y set's); -1 when the
    // image records no such word.
    int parameterWord (const QuartzDevicePeer::Image& image, int effectId, int paramId)
    {
        size_t pos = recordsWord;
        while (pos + 1 < quartzWords && image[pos] >= 1 && image[pos] <= 24)
            pos += 2 + image[pos + 1];
        while (pos + 1 < quartzWords && image[pos] != 0)
        {
            const int header = (int) image[pos], count = (int) image[pos + 1];
            int id = header & 0xfff;
            if (id > 169)
                id = header & 0xff;
            if (id < 100 || id > 169 || count < 0)
                break;
            if (id == effectId)
            {
                // With the Y set current the chunk holds both sets, the Y set in its second half.
                const int word = ((header & 0x8000) != 0 ? count / 2 : 0) + paramId;
                return paramId >= 0 && word < count && pos + 2 + (size_t) word < quartzWords ? (int) (pos + 2) + word : -1;
            }
            pos += 2 + (size_t) count;
        }
        return -1;
    }
}

QuartzDevicePeer::QuartzDevicePeer (InProcessMidiBackend& backend, juce::String in, juce::String out)
    : DevicePeerTransport (backend, std::move (in), std::move (out))
{
    makeFactoryPresets();
}

QuartzDevicePeer::~QuartzDevicePeer()
{
    stopListening();
}

juce::String QuartzDevicePeer::valueTextFor (int, int, int value)
{
    return juce::String (value / 10.0, 1) + " dB";
}

QuartzDevicePeer::Image QuartzDevicePeer::factoryImage (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    return factoryImageLocked (slot);
}

QuartzDevicePeer::Image QuartzDevicePeer::factoryImageLocked (int slot) const
{
    auto image = blankPreset;
    FirmwarePresets::writeName (image, "Sim " + juce::String (slot + 1));
    return image;
}

void QuartzDevicePeer::makeFactoryPresets()
{
    const auto blank = FirmwarePresets::secondGeneration ({}, { { 0, 106 }, { 1, 108 } });
    std::lock_guard<std::mutex> g (stateLock);
    blankPreset = blank;
}

const QuartzDevicePeer::Image* QuartzDevicePeer::heldPreset (int slot) const
{
    auto i = presets.find (slot);
    // Nothing sent into the edit buffer since the last program change: it holds that preset.
    if (i == presets.end() && slot < 0)
        i = presets.find (getCurrentProgram());
    return i == presets.end() ? nullptr : &i->second;
}

QuartzDevicePeer::Image& QuartzDevicePeer::editBuffer()
{
    auto i = presets.find (-1);
    if (i != presets.end())
        return i->second;
    const auto* loaded = heldPreset (getCurrentProgram());
    return presets[-1] = loaded != nullptr ? *loaded : factoryImageLocked (getCurrentProgram());
}

int QuartzDevicePeer::getParameter (int effectId, int paramId) const
{
    std::lock_guard<std::mutex> g (stateLock);
    const auto* edit = heldPreset (-1);
    const auto loaded = edit != nullptr ? *edit : factoryImageLocked (getCurrentProgram());
    const int word = parameterWord (loaded, effectId, paramId);
    if (word >= 0)
        return (int) loaded[(size_t) word];
    auto i = parameters.find ({ effectId, paramId });
    return i == parameters.end() ? 0 : i->second;
}

void QuartzDevicePeer::setParameterValue (int effectId, int paramId, int value)
{
    value = kinds.limit (effectId, paramId, value);
    std::lock_guard<std::mutex> g (stateLock);
    parameters[{ effectId, paramId }] = value;
    // The processor plays the edit buffer: a set value is the preset's from now on.
    auto& edit = editBuffer();
    const int word = parameterWord (edit, effectId, paramId);
    if (word >= 0)
        edit[(size_t) word] = (juce::uint32) value & 0x1fffffu;
}

QuartzDevicePeer::Image QuartzDevicePeer::getPresetImage (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    if (const auto* held = heldPreset (slot))
        return *held;
    return factoryImageLocked (slot < 0 ? getCurrentProgram() : slot);
}

void QuartzDevicePeer::programChanged (int)
{
    std::lock_guard<std::mutex> g (stateLock);
    presets.erase (-1);
}

void QuartzDevicePeer::setPresetImage (int slot, const Image& image)
{
    std::lock_guard<std::mutex> g (stateLock);
    presets[slot] = image;
}

QuartzDevicePeer::Image QuartzDevicePeer::getCabinet (int slot) const
{
    std::lock_guard<std::mutex> g (stateLock);
    auto i = cabinets.find (slot);
    return i == cabinets.end() ? Image {} : i->second;
}

juce::String QuartzDevicePeer::getPresetName() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return presetName;
}

std::vector<std::pair<int, int>> QuartzDevicePeer::getPlacements() const
{
    std::lock_guard<std::mutex> g (stateLock);
    return placements;
}

void QuartzDevicePeer::sendFrame (int functionId, const Bytes& payload)
{
    send (buildBytes (functionId, payload.data(), (int) payload.size()));
}

void QuartzDevicePeer::sendTuner (int note, int string, int rawCents)
{
    sendFrame (SYSEX_TUNER, { (juce::uint8) (note & 0x7f), (juce::uint8) (string & 0x7f), (juce::uint8) (rawCents & 0x7f) });
}

void QuartzDevicePeer::answerStatus (int functionId, int result)
{
    if (silent)
        return;
    sendFrame (SYSEX_STATUS_MSG, { (juce::uint8) functionId, (juce::uint8) result });
}

QuartzDevicePeer::Bytes QuartzDevicePeer::buildPresetDump (int slot) const
{
    const auto image = getPresetImage (slot);
    Bytes dump ((size_t) KestrixSysexImages2::presetDumpSize2);
    KestrixSysexImages2::buildPresetSysex (image.data(), juce::jmax (0, slot), slot < 0, dump.data());
    return dump;
}

void QuartzDevicePeer::sendPresetDump (int slot)
{
    auto dump = buildPresetDump (slot);

    if (corruptNextDumpWord.exchange (false))
    {
        // One group of one word in the fifth data frame: the frame stays well formed.
        auto& byte = dump[12 + 4 * 202 + 8 + 3 * 10];
        byte = (juce::uint8) ((byte ^ 0x05) & 0x7f);
        auto* frame = dump.data() + 12 + 4 * 202;
        frame[200] = computeChecksum (frame, 200);
    }

    send (dump.data(), 12);
    for (int i = 0; i < 32; ++i)
        send (dump.data() + 12 + i * 202, 202);
    send (dump.data() + 12 + 32 * 202, 11);
}

void QuartzDevicePeer::handleMessage (const Bytes& m)
{
    if (m.size() < 8 || m[0] != 0xf0 || m[1] != manufacturerId[0] || m[2] != manufacturerId[1] || m[3] != manufacturerId[2] || m[4] != model)
        return;

    const int function = m[5];
    const auto* p = m.data() + headerSize;
    const int n = (int) m.size() - overhead;

    if (function >= SYSEX_PATCH_START && function <= SYSEX_PATCH_END)
        return receivePresetFrame (function, m);
    if (function >= SYSEX_CABIR_START && function <= SYSEX_CABIR_END)
        return receiveCabFrame (function, m);
    if (function >= SYSEX_FW_UPDATE_START && function <= SYSEX_FW_UPDATE_END)
        return receiveFirmwareFrame (function, m);

    if (! checksumMatches (m.data(), (int) m.size()))
        return answerStatus (function, MIDI_ERROR_BAD_CHKSUM);

    if (silent)
        return;

    switch (function)
    {
        case SYSEX_QUERY_VERSION:
            if (restarts.load() > 0 && restartModel.load() >= 0)
                send ({ 0xf0, manufacturerId[0], manufacturerId[1], manufacturerId[2], (juce::uint8) restartModel.load(),
                        (juce::uint8) SYSEX_QUERY_VERSION, (juce::uint8) version, (juce::uint8) revision, 0xf7 });
            else
                sendFrame (SYSEX_QUERY_VERSION, { (juce::uint8) version, (juce::uint8) revision });
            break;

        case SYSEX_PARAM_SET:
        {
            if (n < 8)
                return answerStatus (function, MIDI_ERROR_BAD_MSG_LENGTH);
            const int effect = unpack (p, 2), param = unpack (p + 2, 2), value = unpack (p + 4, 3);
            if (p[7] == 1)
                setParameterValue (effect, param, value);
            const int current = getParameter (effect, param);
            Bytes reply;
            pack (reply, effect, 2);
            pack (reply, param, 2);
            pack (reply, current, 3);
            reply.push_back ((juce::uint8) (current & 0x7f));
            for (auto c : answerText (effect, param, current))
                reply.push_back ((juce::uint8) (c & 0x7f));
            reply.push_back (0);
            sendFrame (SYSEX_PARAM_SET, reply);
            break;
        }

        case SYSEX_MODIFIER_SET:
        {
            if (n < 10)
                return answerStatus (function, MIDI_ERROR_BAD_MSG_LENGTH);
            Bytes reply (p, p + 9);
            for (auto c : juce::String ("Mod ") + juce::String (unpack (p + 6, 3)))
                reply.push_back ((juce::uint8) (c & 0x7f));
            reply.push_back (0);
            sendFrame (SYSEX_MODIFIER_SET, reply);
            break;
        }

        case SYSEX_PLACE_EFFECT:
            if (n >= 3)
            {
                std::lock_guard<std::mutex> g (stateLock);
                placements.emplace_back (unpack (p, 2), p[2]);
                if (p[2] < 48)
                    editBuffer()[(size_t) (gridWord + 2 * p[2])] = (juce::uint32) unpack (p, 2);
            }
            answerStatus (function, n >= 3 ? MIDI_ERROR_OK : MIDI_ERROR_BAD_MSG_LENGTH);
            break;

        case SYSEX_SET_NAME:
            if (n >= 32)
            {
                std::lock_guard<std::mutex> g (stateLock);
                presetName = juce::String::fromUTF8 ((const char*) p, (int) strnlen ((const char*) p, 32));
                auto& edit = editBuffer();
                for (size_t k = 0; k < 32; ++k)
                    edit[2 + k] = p[k];
            }
            answerStatus (function, n >= 32 ? MIDI_ERROR_OK : MIDI_ERROR_BAD_MSG_LENGTH);
            break;

        case SYSEX_SET_GRID:
            if (n == 192)
            {
                // 48 cells of (effect id, input rows), each in two 7-bit groups.
                std::lock_guard<std::mutex> g (stateLock);
                auto& edit = editBuffer();
                for (int k = 0; k < 96; ++k)
                    edit[(size_t) (gridWord + k)] = (juce::uint32) unpack (p + 2 * k, 2);
            }
            answerStatus (function, n == 192 ? MIDI_ERROR_OK : MIDI_ERROR_WRONG_COUNT);
            break;

        case SYSEX_CONNECT_EFFECT:
        case SYSEX_XY:
        case SYSEX_QUERY_NAME:
            answerStatus (function, MIDI_ERROR_OK);
            break;

        case SYSEX_PATCH_DUMP:
            if (n < 2)
                return answerStatus (function, MIDI_ERROR_BAD_MSG_LENGTH);
            if (p[0] != 127 && p[0] * 128 + p[1] >= 384)
                return answerStatus (function, MIDI_ERROR_INVALID_PATCHNUM);
            if (p[0] != 127 && silentFromPreset.load() >= 0 && p[0] * 128 + p[1] >= silentFromPreset.load())
            {
                silent = true;
                return;
            }
            sendPresetDump (p[0] == 127 ? -1 : p[0] * 128 + p[1]);
            break;

        case SYSEX_CPU:
            sendFrame (SYSEX_CPU, { (juce::uint8) cpuLoad });
            break;

        case SYSEX_PATCHNUM:
        {
            // The preset it has loaded: its bank, then its number in the bank.
            const int program = getCurrentProgram();
            sendFrame (SYSEX_PATCHNUM, { (juce::uint8) (program / 128), (juce::uint8) (program % 128) });
            break;
        }

        case SYSEX_CABNAME:
        {
            if (n < 1)
                return answerStatus (function, MIDI_ERROR_BAD_MSG_LENGTH);
            Bytes reply { (juce::uint8) (p[0] & 0x7f) };
            for (auto c : cabNameFor (p[0]))
                reply.push_back ((juce::uint8) (c & 0x7f));
            reply.push_back (0);
            cabNamesAsked.fetch_add (1);
            sendFrame (SYSEX_CABNAME, reply);
            break;
        }

        default:
            answerStatus (function, MIDI_ERROR_MSG_NOT_RECOGNIZED);
            break;
    }
}

void QuartzDevicePeer::receiveFirmwareFrame (int function, const Bytes& m)
{
    firmwareMessages.fetch_add (1);
    firmwareBytes.fetch_add (m.size());
    if (function == SYSEX_FW_UPDATE_END && silentAfterFirmware.load())
        silent = true;
    else if (function == SYSEX_FW_UPDATE_END && restartVersion.load() >= 0)
    {
        version = restartVersion.load();
        revision = juce::jmax (0, restartRevision.load());
        restarts.fetch_add (1);
    }
}

void QuartzDevicePeer::receivePresetFrame (int function, const Bytes& m)
{
    if (function == SYSEX_PATCH_START)
        incomingPreset.clear();

    incomingPreset.insert (incomingPreset.end(), m.begin(), m.end());

    if (function == SYSEX_PATCH_DATA)
        return answerStatus (function, MIDI_ERROR_OK);
    if (function == SYSEX_PATCH_START)
        return answerStatus (function, MIDI_ERROR_OK);

    Image image {};
    const bool whole = KestrixSysexImages2::decodePresetSysex (incomingPreset.data(), (int) incomingPreset.size(), image.data());
    if (! whole)
        return answerStatus (function, MIDI_ERROR_IMAGE_SIZE_INCORRECT);

    juce::uint32 x = 0;
    for (auto w : image)
        x ^= w;
    if ((juce::uint32) unpack (m.data() + headerSize, 3) != (x & 0x1fffffu))
        return answerStatus (function, MIDI_ERROR_BAD_IMAGE_CHKSUM);

    const int bank = incomingPreset[6], number = incomingPreset[7];
    {
        std::lock_guard<std::mutex> g (stateLock);
        presets[bank == 127 ? -1 : bank * 128 + number] = image;
    }
    answerStatus (function, MIDI_ERROR_OK);
}

void QuartzDevicePeer::receiveCabFrame (int function, const Bytes& m)
{
    if (function == SYSEX_CABIR_START)
        incomingCab.clear();

    incomingCab.insert (incomingCab.end(), m.begin(), m.end());
    if (function != SYSEX_CABIR_END)
        return;

    Image image {};
    if (! KestrixSysexImages2::decodeCabSysex (incomingCab.data(), (int) incomingCab.size(), image.data()))
        return answerStatus (function, MIDI_ERROR_IMAGE_SIZE_INCORRECT);

    const int slot = incomingCab[6];
    {
        std::lock_guard<std::mutex> g (stateLock);
        cabinets[slot] = image;
    }
    answerStatus (function, MIDI_ERROR_OK);
}
