/*  What a protocol host of one generation (ORVO_FUZZ_GENERATION 1 or 2) does with what the
    processor sends during the librarian's transfers: received presets and banks stored into the
    processor's device banks, cabinet names kept, status replies ending items. The real host
    owns its real protocol; the processor's side is the fuzzer's.
      byte 0  the transfer started first: a bank, a preset, the cabinet names (second generation;
              every bank on the first), the user cabinets' names
      byte 1  the bank or preset number it asks for
      rest    what arrives, as whole messages: SysEx from F0 to its F7 (or the end), or a status
              byte and its data; data bytes where a status byte should be are dropped
    After every message the protocol's change message is delivered to the host at once (it
    would arrive on the message thread), and the protocol clock moves on; at the end the clock
    runs until the stall watchdog has ended whatever is left. The device banks live in a
    workspace of the target's own.                                                            */
#include "FuzzJuceSupport.h"
#include "support/ProtocolTestSupport.h"
#include "support/ManualProtocolClock.h"
#include "library/AssetDB.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include <juce_audio_devices/juce_audio_devices.h>
#include "device/protocol/KestrixSysexFrame1.h"
#include "device/protocol/KestrixSysexFrame2.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/KestrixSysexImages2.h"
#include <juce_events/juce_events.h>

namespace
{
using FuzzSupport::Bytes;

constexpr int model = ORVO_FUZZ_GENERATION == 1 ? 1 : 3;
juce::File work;

void append (Bytes& out, const Bytes& message)   { out.insert (out.end(), message.begin(), message.end()); }

std::vector<Bytes> seeds()
{
    std::vector<Bytes> out;
#if ORVO_FUZZ_GENERATION == 1
    namespace F = KestrixSysexFrame1;
    std::vector<juce::uint32> preset (1024), bank ((size_t) F::bankDataBytes);
    for (size_t i = 0; i < preset.size(); ++i)
        preset[i] = (juce::uint32) ((i * 37) & 0xff);
    for (size_t i = 0; i < bank.size(); ++i)
        bank[i] = (juce::uint32) ((i * 13) & 0xff);

    Bytes presetSeed { 1, 5 };
    append (presetSeed, F::dump (11593, model, 0, 5, preset.data(), preset.size()));
    out.push_back (presetSeed);

    Bytes bankSeed { 0, 1 };
    append (bankSeed, F::dump (11593, model, 3, 0, bank.data(), bank.size()));
    out.push_back (bankSeed);
#else
    namespace F = KestrixSysexFrame2;
    std::vector<juce::uint32> image (2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) (i * 1237) & 0x1fffffu;
    Bytes dump ((size_t) KestrixSysexImages2::presetDumpSize2);

    // A bank's first two presets, each acknowledged as the processor does.
    Bytes bankSeed { 0, 1 };
    for (int slot : { 128, 129 })
    {
        KestrixSysexImages2::buildPresetSysex (image.data(), slot, false, dump.data());
        append (bankSeed, dump);
        append (bankSeed, F::buildBytes (SYSEX_STATUS_MSG, std::vector<juce::uint8> { SYSEX_PATCH_END, 0 }.data(), 2));
    }
    out.push_back (bankSeed);

    Bytes presetSeed { 1, 7 };
    KestrixSysexImages2::buildPresetSysex (image.data(), 6, false, dump.data());
    append (presetSeed, dump);
    out.push_back (presetSeed);

    for (const uint8_t transfer : { 2, 3 })
    {
        Bytes names { transfer, 0 };
        for (int cab = 0; cab < 4; ++cab)
        {
            Bytes reply { (juce::uint8) cab, 'C', 'a', 'b', (juce::uint8) ('0' + cab), 0 };
            append (names, F::buildBytes (SYSEX_CABNAME, reply.data(), (int) reply.size()));
        }
        out.push_back (names);
    }
#endif
    return out;
}

void deliver (juce::MidiInputCallback& input, iKestrixMidiProtocol& protocol, ManualProtocolClock& clock,
              const uint8_t* data, size_t size)
{
    input.handleIncomingMidiMessage (nullptr, juce::MidiMessage (data, (int) size));
    protocol.dispatchPendingMessages();
    clock.advance (2);
    protocol.dispatchPendingMessages();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    work = FuzzJuceSupport::startTarget ("host", [] (const juce::File&) { return seeds(); });
    setenv ("HOME", work.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", work.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    MIDILogEnabled = 1;
    MIDIBufferDelay = 1;
    MIDIRequestTimeout = 0;
    MIDIResponseTimeout = 0;
    MIDIBufferSize = 256;
    sysexID = 11593;
    DefaultProfile = model;
    kestrixDeviceID = 1;
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });

    // The processor's device banks, complete, in the target's own workspace.
    const auto workspace = work.getChildFile ("Workspace");
    AssetLibraryEnvironment::setWorkspaceFolderProvider ([workspace] { return workspace; });
    AssetLibraryEnvironment::setNumUserCabsProvider ([] { return 4; });
    OMXMLParserHelper::getInstance()->createLibraryFolders();
    auto* assets = AssetManager::getInstance();
    assets->openLibraryDBs (true);
    for (int b = 0; b < 3; ++b)
        if (! runMessageLoopUntil ([assets, b] { return assets->getBankDB (b)->getNumAssets() == 128; }, 20000))
            abort();    // the device banks never opened: nothing below would be fuzzed
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    sysexID = 11593;
    DefaultProfile = model;

    auto clock = std::make_shared<ManualProtocolClock>();
#if ORVO_FUZZ_GENERATION == 1
    auto host = std::make_unique<KestrixMidiProtocolHost> (1, clock);
#else
    auto host = std::make_unique<KestrixMidiProtocol2Host> (clock);
#endif
    host->setModel (model);
    MidiManager::getInstance()->setCurrentHost (host.get());

    const int number = data[1];
    switch (data[0] % 4)
    {
        case 0:  host->receiveBank (number % 3, nullptr); break;
        case 1:  host->receivePreset (1 + number, nullptr); break;
        case 2:
            if (ORVO_FUZZ_GENERATION == 1)
                host->receiveAllBanks();
            else
                host->requestCabNames (-1);
            break;
        default: host->requestUserCabNames(); break;
    }

    auto* protocol = host->getProtocol();
    auto* input = dynamic_cast<juce::MidiInputCallback*> (protocol);
    if (protocol != nullptr && input != nullptr)
    {
        size_t length = 0;
        for (size_t pos = 2; (length = FuzzJuceSupport::nextMessage (data, size, pos)) > 0; pos += length)
            deliver (*input, *protocol, *clock, data + pos, length);

        // Whatever is left ends by the watchdog.
        for (int i = 0; i < 4 && host->isBusy(); ++i)
        {
            clock->advance (KestrixMidiProtocolHost::watchdogMs + 1);
            protocol->dispatchPendingMessages();
        }
    }

    host->finishTransfer();
    MidiManager::getInstance()->setCurrentHost (nullptr);
    host.reset();
    if (auto* logger = MidiManager::getInstance()->getLogger())
        logger->clearShownText();
    return 0;
}
