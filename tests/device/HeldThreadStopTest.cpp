#include "support/ProtocolTestSupport.h"
#include "support/HeldStep.h"
#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/ports/InProcessMidiBackend.h"
#include <gtest/gtest.h>

/*  A thread of the link destroyed while its step is held, as a silent port or a busy machine
    holds it: the destruction waits for the step and the thread takes no step after it. A stop
    with a bound killed the thread there and ended the program.                                */

namespace
{
    // How long a held step goes on after its thread was asked to end: past the longest bound
    // the link's stops were given on the way (2 s).
    constexpr int pastTheBoundMs = 2500;

    // A port that hands on the first piece at once and holds the send thread's first piece, as
    // a port that stopped taking data does, then takes it.
    class SilentOutput : public MidiOutputPort
    {
    public:
        explicit SilentOutput (HeldStep& h) : held (h) {}

        juce::String getName() const override   { return "Silent Out"; }
        bool sendMessageNow (const juce::MidiMessage&, bool, int) override
        {
            if (juce::Thread::getCurrentThread() != nullptr)
                held.hold();
            return true;
        }
        bool isPortOpen() const override   { return open; }
        void close() override              { open = false; }

    private:
        HeldStep& held;
        std::atomic<bool> open { true };
    };

    struct SilentBackend : iMidiBackend
    {
        explicit SilentBackend (HeldStep& held) : output (std::make_shared<SilentOutput> (held)) {}

        juce::StringArray getInputNames() override    { return {}; }
        juce::StringArray getOutputNames() override   { return { "Silent Out" }; }
        std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override   { return {}; }
        std::shared_ptr<MidiOutputPort> openOutput (const juce::String& name) override
        {
            return name == "Silent Out" ? output : nullptr;
        }

        std::shared_ptr<SilentOutput> output;
    };

    // A protocol of either generation sending a block of several pieces into the silent port.
    template <class Protocol>
    void destroyWhileASendIsHeld()
    {
        ProtocolSettingsScope settings;
        HeldStep held (pastTheBoundMs);
        auto backend = std::make_shared<SilentBackend> (held);
        WynAudioFilterStreamingDeviceManager deviceManager (backend);
        deviceManager.setMidiOutputEnabled ("Silent Out", true, kestrixDeviceID);
        MidiManager::getInstance()->setDeviceManager (&deviceManager);

        TestProtocolHost host;
        auto protocol = std::make_unique<Protocol>();
        protocol->open (&host, MidiManager::getInstance()->getProtocolServices());

        // Four pieces of 256 bytes: the first goes out on this thread, the rest on the send thread.
        std::vector<juce::uint8> block (1024, 0x10);
        block.front() = 0xf0;
        block.back() = 0xf7;
        protocol->sendSysExBlock (block.data(), (int) block.size(), 256);
        ASSERT_TRUE (held.waitUntilReached());

        protocol.reset();
        EXPECT_TRUE (held.sawStop.load());
        EXPECT_EQ (held.steps(), 1) << "the send thread went on after it was asked to end";
        MidiManager::getInstance()->setDeviceManager (nullptr);
    }

    struct HeldCallback : juce::MidiInputCallback
    {
        explicit HeldCallback (HeldStep& h) : held (h) {}
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override   { held.hold(); }
        HeldStep& held;
    };
}

TEST (HeldThreadStop, AFirstGenerationProtocolDestroyedWhileItsSendIsHeld)
{
    destroyWhileASendIsHeld<KestrixMIDIProtocol>();
}

TEST (HeldThreadStop, ASecondGenerationProtocolDestroyedWhileItsSendIsHeld)
{
    destroyWhileASendIsHeld<KestrixMIDIProtocol2>();
}

// An in-process input closed while its delivery is held by the program's callback: the close
// waits for the delivery, and the next message waiting in its queue is not delivered.
TEST (HeldThreadStop, AnInProcessInputClosedMidDelivery)
{
    HeldStep held (pastTheBoundMs);
    HeldCallback callback (held);
    InProcessMidiBackend backend;
    backend.addInput ("In");
    backend.addOutput ("Out");
    backend.connect ("Out", "In");

    auto input = backend.openInput ("In", &callback);
    ASSERT_NE (input, nullptr);
    input->start();
    auto output = backend.openOutput ("Out");
    ASSERT_NE (output, nullptr);
    ASSERT_TRUE (output->sendMessageNow (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
    ASSERT_TRUE (held.waitUntilReached());
    ASSERT_TRUE (output->sendMessageNow (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100)));

    input.reset();
    EXPECT_TRUE (held.sawStop.load());
    EXPECT_EQ (held.steps(), 1) << "a message was delivered after the input was closed";
}
