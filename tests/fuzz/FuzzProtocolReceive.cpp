/*  The receive path of one protocol generation (ORVO_FUZZ_GENERATION 1 or 2): arbitrary bytes as
    incoming MIDI, through the MIDI input callback the in-process backend and the real ports call.
    The first byte chooses the delivery: 0 hands the rest over as one message; otherwise it is the
    size of the pieces a driver cuts SysEx into, handed on in growing partial deliveries and then
    whole, with channel messages between them. The protocol's timers then run out, so that the
    end-of-receive handling runs over what was assembled.                                        */
#include "FuzzSupport.h"
#include "support/ManualProtocolClock.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/KestrixSysexImages2.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/link/MidiManager.h"
#include "config/SettingsGlobals.h"
#include <juce_events/juce_events.h>

#if ORVO_FUZZ_GENERATION == 1
using Protocol = KestrixMIDIProtocol;
#else
using Protocol = KestrixMIDIProtocol2;
#endif

namespace
{
using FuzzSupport::Bytes;

struct Host : iKestrixMidiProtocolHost {};

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
    auto add = [&out] (int delivery, const Bytes& message)
    {
        Bytes seed { (uint8_t) delivery };
        seed.insert (seed.end(), message.begin(), message.end());
        out.push_back (seed);
    };

#if ORVO_FUZZ_GENERATION == 1
    namespace F = KestrixSysexFrame1;
    const int id = 11593, model = 1;
    std::vector<juce::uint32> words (1024);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = (juce::uint32) ((i * 37) & 0xff);
    std::array<std::pair<int, int>, 48> cells {};
    for (int i = 0; i < 48; ++i)
        cells[(size_t) i] = { 100 + i % 20, i % 4 };

    const Bytes messages[] = {
        F::paramSet (id, model, 106, 3, 250, true), F::modifierSet (id, model, 106, 3, 1, 20, true),
        F::placeEffect (id, model, 106, 7), F::connectEffect (id, model, 3, 4, 1), F::queryVersion (id, model),
        F::setGrid (id, model, cells), F::setName (id, model, "SEED NAME"), F::patchDumpRequest (id, model, 1, 5),
        F::dump (id, model, 1, 5, words.data(), words.size()),
    };
    for (const auto& m : messages)
    {
        add (0, m);
        add (7, m);
    }
#else
    namespace F = KestrixSysexFrame2;
    auto frame = [] (int fn, Bytes payload) { return F::buildBytes (fn, payload.data(), (int) payload.size()); };
    Bytes parameter;
    F::pack (parameter, 106, 2);
    F::pack (parameter, 3, 2);
    F::pack (parameter, 250, 3);
    parameter.push_back (64);
    for (char c : std::string ("25.0 dB"))
        parameter.push_back ((uint8_t) c);
    parameter.push_back (0);

    std::vector<juce::uint32> image (2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) (i * 1237) & 0x1fffffu;
    Bytes dump (KestrixSysexImages2::presetDumpSize2);
    KestrixSysexImages2::buildPresetSysex (image.data(), 5, false, dump.data());

    const Bytes messages[] = {
        frame (SYSEX_PARAM_SET, parameter), frame (SYSEX_MODIFIER_SET, Bytes (12, 3)),
        frame (SYSEX_QUERY_VERSION, { 2, 5 }), frame (SYSEX_TUNER, { 40, 3, 63 }), frame (SYSEX_TEMPO, {}),
        frame (SYSEX_XY, { 6, 0, 1 }), frame (SYSEX_CABNAME, { 7, 'C', 'A', 'B', 0 }), frame (SYSEX_CPU, { 42 }),
        frame (SYSEX_PATCHNUM, { 1, 5 }), frame (SYSEX_STATUS_MSG, { SYSEX_PARAM_SET, 0 }),
        Bytes { 0xf0, 0x00, 0x2d, 0x49, 0x01, SYSEX_QUERY_VERSION, 9, 3, 0xf7 },
        Bytes { 0xb0, 14, 64 }, dump,
    };
    for (const auto& m : messages)
        add (0, m);
    add (202, dump);
#endif
    return out;
}

void deliver (Protocol& protocol, const uint8_t* data, size_t size)
{
    protocol.handleIncomingMidiMessage (nullptr, juce::MidiMessage (data, (int) size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    juce::MessageManager::getInstance();
    MIDILogEnabled = 1;
    MIDIBufferDelay = 1;
    MIDIRequestTimeout = 0;
    defaultMIDIChan = 1;
    kestrixDeviceID = 1;
    MidiManager::getInstance()->setDeviceManager (nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    sysexID = 11593;
    DefaultProfile = ORVO_FUZZ_GENERATION == 1 ? 1 : 3;

    auto clock = std::make_shared<ManualProtocolClock>();
    Host host;
    Protocol protocol (clock);
    protocol.open (&host, MidiManager::getInstance()->getProtocolServices());

    const int pieceSize = data[0];
    const uint8_t* p = data + 1;
    const size_t n = size - 1;

    if (pieceSize == 0)
    {
        if (n > 0)
            deliver (protocol, p, n);
    }
    else
    {
        juce::MemoryBlock sysex;
        size_t pos = 0;
        while (pos < n)
        {
            if (sysex.isEmpty() && p[pos] != 0xf0)
            {
                // A driver drops a byte that cannot start a message (a data byte, a lone F7).
                if (p[pos] < 0x80 || p[pos] == 0xf7)
                {
                    ++pos;
                    continue;
                }
                const auto length = (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (p[pos]);
                const auto take = std::min (length, n - pos);
                deliver (protocol, p + pos, take);
                pos += take;
                continue;
            }

            auto take = std::min ((size_t) pieceSize, n - pos);
            bool ends = false;
            for (size_t i = 0; i < take; ++i)
                if (p[pos + i] == 0xf7)
                {
                    take = i + 1;
                    ends = true;
                    break;
                }

            sysex.append (p + pos, take);
            pos += take;
            if (ends)
            {
                deliver (protocol, static_cast<const uint8_t*> (sysex.getData()), sysex.getSize());
                sysex.reset();
            }
            else
            {
                protocol.handlePartialSysexMessage (nullptr, static_cast<const uint8_t*> (sysex.getData()),
                                                    (int) sysex.getSize(), 0.0);
            }
        }
        if (! sysex.isEmpty())
            deliver (protocol, static_cast<const uint8_t*> (sysex.getData()), sysex.getSize());
    }

    clock->advance (700);
    protocol.close();
    if (auto* logger = MidiManager::getInstance()->getLogger())
    {
        logger->getShownText();
        logger->clearShownText();
    }
    return 0;
}
