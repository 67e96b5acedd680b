#include "support/ProtocolTestSupport.h"
#include "support/ProgramPresetManager.h"
#include "device/link/MidiMergeThreadHost.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "document/KestrixFilter.h"
#include "engine/gen2/engine2.h"
#include "engine/gen2/modifier_gen2.h"
#include "engine/gen2/engine2_sync.h"
#include <gtest/gtest.h>

// The two merge threads between a processor and a foot controller, each a recording device at
// the far end of its ports on the in-process backend.

namespace
{
struct RecordingDevice : DevicePeerTransport
{
    RecordingDevice (InProcessMidiBackend& backend, juce::String in, juce::String out)
        : DevicePeerTransport (backend, std::move (in), std::move (out)) {}
    ~RecordingDevice() override   { stopListening(); }
    void handleMessage (const Bytes&) override {}
};

using Bytes = DevicePeerTransport::Bytes;

Bytes deviceFrame (int function)
{
    return { 0xf0, 0x00, 0x2d, 0x49, 0x03, (juce::uint8) function, 0x01, 0x02, 0xf7 };
}

struct Merge : ::testing::Test
{
    ProtocolSettingsScope settings;
    int saved[5] { pedalDeviceID, listenForPCs, listenForCCs, defaultPedalMIDIChan, MIDILogEnabled };
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend>();
    RecordingDevice processor { *backend, "Quartz MIDI In", "Quartz MIDI Out" };
    RecordingDevice pedal { *backend, "Pedal MIDI In", "Pedal MIDI Out" };
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> deviceManager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
    std::unique_ptr<MidiMergeThread> fromPedal, fromProcessor;
    juce::Array<int> recalls;
    int savedSettings[2] = { autoRecallPreset.load(), autoAuditionPreset.load() };
    std::unique_ptr<ProgramPresetManager> presets;

    void SetUp() override
    {
        pedalDeviceID = 2;
        listenForPCs = 1;
        listenForCCs = 1;
        defaultPedalMIDIChan = 1;
        MIDILogEnabled = 0;
        deviceManager->setMidiInputEnabled ("Quartz MIDI In", true, 1);
        deviceManager->setMidiOutputEnabled ("Quartz MIDI Out", true, 1);
        deviceManager->setMidiInputEnabled ("Pedal MIDI In", true, 2);
        deviceManager->setMidiOutputEnabled ("Pedal MIDI Out", true, 2);

        fromPedal = std::make_unique<MidiMergeThread> (2, 1, deviceManager.get());
        fromProcessor = std::make_unique<MidiMergeThread> (1, 2, deviceManager.get());

        // The processor as source, loaded from the library's copy: every recall parses preset n.
        presets = std::make_unique<ProgramPresetManager>();
        (*presets)->openSource (PresetManager::processorSource, false);
        autoRecallPreset = 0;
        autoAuditionPreset = 0;
        (*presets)->getServices().parseDeviceDump = [this] (int, int number, const uint8_t*, size_t) { recalls.add (number); return true; };
    }

    void TearDown() override
    {
        autoRecallPreset = savedSettings[0];
        autoAuditionPreset = savedSettings[1];
        fromPedal.reset();
        fromProcessor.reset();
        deviceManager.reset();
        pedalDeviceID = saved[0];
        listenForPCs = saved[1];
        listenForCCs = saved[2];
        defaultPedalMIDIChan = saved[3];
        MIDILogEnabled = saved[4];
    }

    static void pump (int ms)   { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }
};
} // namespace

TEST_F (Merge, BindsEachThreadToThePortsOfItsDeviceIds)
{
    EXPECT_EQ (fromPedal->getInputName(), "Pedal MIDI In");
    EXPECT_EQ (fromPedal->getOutputName(), "Quartz MIDI Out");
    EXPECT_EQ (fromProcessor->getInputName(), "Quartz MIDI In");
    EXPECT_EQ (fromProcessor->getOutputName(), "Pedal MIDI Out");
    EXPECT_TRUE (fromPedal->isMerging());

    // A push of false lasts until the ports change.
    fromPedal->pushEnabled (false);
    EXPECT_FALSE (fromPedal->isMerging());
    fromPedal->popEnabled();
    EXPECT_TRUE (fromPedal->isMerging());
    fromPedal->pushEnabled (false);
    deviceManager->setMidiOutputEnabled ("Quartz MIDI Out", false, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return fromPedal->getOutputName().isEmpty(); }, eventBoundMs));
    EXPECT_TRUE (fromPedal->isMerging());
}

TEST_F (Merge, FootControllerProgramChangesRecallTheLastCombinationOfABurst)
{
    struct Case { std::vector<Bytes> burst; int preset; };
    const Case cases[] = {
        { { { 0xc0, 5 }, { 0xc0, 6 } }, 7 },             // program changes 5 then 6: one recall
        { { { 0xb0, 0, 1 }, { 0xc0, 3 } }, 132 },        // bank 1, program 3
        { { { 0xb0, 0, 2 } }, 256 },                     // bank 2 before any program
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        fromPedal = std::make_unique<MidiMergeThread> (2, 1, deviceManager.get());
        recalls.clear();
        for (auto& m : c.burst)
            pedal.send (m);

        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! recalls.isEmpty(); }, eventBoundMs));
        pump (500);
        EXPECT_EQ (recalls, juce::Array<int> ({ c.preset }));
    }

    // Another channel is echoed but recalls nothing.
    recalls.clear();
    processor.clearReceived();
    pedal.send ({ 0xc1, 9 });
    ASSERT_TRUE (processor.waitForReceivedCount (1, eventBoundMs));
    pump (600);
    EXPECT_TRUE (recalls.isEmpty());
}

TEST_F (Merge, DumpsAreNeverEchoedEverythingElseIs)
{
    for (int function : { 4, 119, 120, 121 })
        processor.send (deviceFrame (function));
    processor.send (deviceFrame (2));
    ASSERT_TRUE (pedal.waitForReceivedCount (1, eventBoundMs));
    pump (100);
    ASSERT_EQ (pedal.getReceivedCount(), 1u);
    EXPECT_EQ (pedal.getReceived()[0], deviceFrame (2));

    // Short messages carry no function byte and pass unchanged, both ways.
    for (auto& m : std::vector<Bytes> { { 0xf8 }, { 0xc0, 4 }, { 0xf0, 0x01, 0xf7 } })
        pedal.send (m);
    ASSERT_TRUE (processor.waitForReceivedCount (3, eventBoundMs));
    EXPECT_EQ (processor.getReceived()[0], Bytes ({ 0xf8 }));
    EXPECT_EQ (processor.getReceived()[1], Bytes ({ 0xc0, 4 }));
}

TEST (MergeFunctionByte, IsReadFromSysExOfSixBytesOrMoreOnly)
{
    struct Case { std::vector<juce::uint8> bytes; int function; };
    const Case cases[] = {
        { { 0xf8 }, -1 },
        { { 0xc0, 0x05 }, -1 },
        { { 0x90, 0x40, 0x7f }, -1 },
        { { 0xf0, 0x00, 0x2d, 0x49, 0xf7 }, -1 },
        { { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x79, 0xf7 }, 0x79 },
    };
    for (auto& c : cases)
        EXPECT_EQ (MidiMergeThread::functionByteOf (juce::MidiMessage (c.bytes.data(), (int) c.bytes.size())), c.function);
}

TEST_F (Merge, FootControllerControllersMoveEveryExternalControllerAssignedToThem)
{
    KestrixFilter document;   // the software processor the controllers drive
    DefaultProfile = 3;
    // The pedal's input thread writes these while this thread reads them: every access here is
    // the engine's own atomic one.
    int32_t* globals = engine2_globals();
    float* sources = getModifierSourceValues();
    const int32_t savedAssignments[3] { engine2_load (globals[217]), engine2_load (globals[218]), engine2_load (globals[220]) };
    engine2_store (globals[217], 0);      // bank select is never an external controller
    engine2_store (globals[218], 20);
    engine2_store (globals[220], 20);
    for (int i = 13; i <= 16; ++i)
        engine2_storef (sources[i], 0.0f);

    pedal.send ({ 0xb0, 20, 64 });
    pedal.send ({ 0xb0, 0, 99 });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return engine2_loadf (sources[16]) != 0.0f; }, eventBoundMs));
    EXPECT_FLOAT_EQ (engine2_loadf (sources[14]), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ (engine2_loadf (sources[16]), 64.0f / 127.0f);
    EXPECT_EQ (engine2_loadf (sources[13]), 0.0f);
    EXPECT_EQ (engine2_loadf (sources[15]), 0.0f);

    engine2_store (globals[217], savedAssignments[0]);
    engine2_store (globals[218], savedAssignments[1]);
    engine2_store (globals[220], savedAssignments[2]);
}

TEST_F (Merge, OfTheLinesQueuedWithinOneWindowOnlyTheLastIsLogged)
{
    MIDILogEnabled = 1;
    auto* logger = MidiManager::getInstance()->getLogger();
    logger->clearShownText();
    processor.send (deviceFrame (2));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return logger->getShownText().contains ("MERGE : "); }, eventBoundMs));
    pump (50);
    const auto text = logger->getShownText();
    EXPECT_TRUE (text.contains ("MERGE : Quartz MIDI In --> MIDI : MERGE : Quartz MIDI In --> Pedal MIDI Out")) << text;
    EXPECT_FALSE (text.contains ("handleIncomingMidiMessage")) << text;
}

TEST_F (Merge, StoppedThreadsEchoNothingAndTheHostStopsThemAll)
{
    auto& host = *MidiMergeThreadHost::getInstance();
    const int before = host.getNumThreads();
    auto* a = host.createMergeThread ({ 2, 1 }, deviceManager.get());
    auto* b = host.createMergeThread ({ 1, 2 }, deviceManager.get());
    EXPECT_EQ (a->getInputDeviceId(), 2);
    EXPECT_EQ (a->getOutputDeviceId(), 1);
    fromPedal->stopMerging();
    fromProcessor->stopMerging();

    host.pushEnabledAll (false);
    EXPECT_FALSE (a->isMerging());
    host.popEnabledAll();
    EXPECT_TRUE (b->isMerging());

    host.stopAllMerging();
    EXPECT_FALSE (a->isMerging());
    EXPECT_FALSE (b->isMerging());
    pedal.send ({ 0xc0, 1 });
    pump (300);
    EXPECT_EQ (processor.getReceivedCount(), 0u);
    EXPECT_TRUE (recalls.isEmpty());
    EXPECT_EQ (host.getNumThreads(), before + 2);
}
