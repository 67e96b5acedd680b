/*  The merge threads' handling of what arrives: one thread from the foot controller to the
    processor, one from the processor to the foot controller, on the in-process backend with a
    device at the far end of each output.
      byte 0  settings: bit 0 the generation, bit 1 program changes listened to, bit 2 controller
              changes listened to, bit 3 the MIDI log, bits 4-7 the foot controller's channel
      rest    messages, each a byte choosing the input (even: the foot controller's) and then
              the message: a status byte and its data, or SysEx up to its F7 (or the end);
              data bytes where a status byte should be are dropped, as a driver drops them
    The software processor's external controllers move for real. The preset recall that ends a
    burst of program changes runs 400 ms later on the message thread and is left out.            */
#include "FuzzJuceSupport.h"
#include "support/DevicePeerTransport.h"
#include "config/SettingsGlobals.h"
#include "device/ports/InProcessMidiBackend.h"
#include "device/link/MidiMergeThread.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "document/KestrixFilter.h"

namespace
{
using FuzzSupport::Bytes;

struct FarEnd : DevicePeerTransport
{
    FarEnd (InProcessMidiBackend& backend, juce::String in, juce::String out)
        : DevicePeerTransport (backend, std::move (in), std::move (out)) {}
    ~FarEnd() override   { stopListening(); }
    void handleMessage (const Bytes&) override {}
};

struct Rig
{
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    FarEnd processor { *backend, "Quartz MIDI In", "Quartz MIDI Out" };
    FarEnd pedal { *backend, "Pedal MIDI In", "Pedal MIDI Out" };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
    std::unique_ptr<MidiMergeThread> fromPedal, fromProcessor;

    Rig()
    {
        deviceManager->setMidiInputEnabled ("Quartz MIDI In", true, 1);
        deviceManager->setMidiOutputEnabled ("Quartz MIDI Out", true, 1);
        deviceManager->setMidiInputEnabled ("Pedal MIDI In", true, 2);
        deviceManager->setMidiOutputEnabled ("Pedal MIDI Out", true, 2);
        fromPedal = std::make_unique<MidiMergeThread> (2, 1, deviceManager.get());
        fromProcessor = std::make_unique<MidiMergeThread> (1, 2, deviceManager.get());
    }
};

Rig* rig = nullptr;
KestrixFilter* document = nullptr;

std::vector<Bytes> seeds()
{
    const Bytes sysex { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x02, 0x01, 0x02, 0xf7 };
    const Bytes dump { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x77, 0x01, 0x02, 0xf7 };
    std::vector<Bytes> out;
    for (const uint8_t settings : { 0x17, 0x1e })
    {
        Bytes seed { settings };
        for (const auto& m : std::vector<Bytes> { { 0xc0, 5 }, { 0xb0, 0, 1 }, { 0xb0, 20, 99 }, { 0x90, 60, 100 },
                                                  { 0xe0, 0, 64 }, { 0xa0, 60, 3 }, { 0xd0, 7 }, sysex, dump })
        {
            seed.push_back (0);
            seed.insert (seed.end(), m.begin(), m.end());
            seed.push_back (1);
            seed.insert (seed.end(), m.begin(), m.end());
        }
        out.push_back (seed);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::writeSeedsIfAsked (seeds);
    juce::MessageManager::getInstance();
    kestrixDeviceID = 1;
    pedalDeviceID = 2;
    mergeInputDevice = 1;
    mergeOutputDevice = 1;
    // The software processor whose external controllers the foot controller moves.
    document = new KestrixFilter();
    rig = new Rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    const auto settings = data[0];
    DefaultProfile = (settings & 1) != 0 ? 3 : 1;
    listenForPCs = (settings >> 1) & 1;
    listenForCCs = (settings >> 2) & 1;
    MIDILogEnabled = (settings >> 3) & 1;
    defaultPedalMIDIChan = 1 + (settings >> 4);

    for (size_t pos = 1; pos < size;)
    {
        auto& thread = (data[pos] & 1) == 0 ? *rig->fromPedal : *rig->fromProcessor;
        const auto length = FuzzJuceSupport::nextMessage (data, size, ++pos);
        if (length == 0)
            break;
        thread.handleIncomingMidiMessage (nullptr, juce::MidiMessage (data + pos, (int) length));
        pos += length;
    }

    rig->processor.clearReceived();
    rig->pedal.clearReceived();
    return 0;
}
