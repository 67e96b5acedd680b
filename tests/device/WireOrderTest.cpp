#include "support/GraniteLink.h"
#include "support/HeldStep.h"
#include "device/link/MidiMergeThread.h"
#include "device/protocol/KestrixSysexFunction.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include <gtest/gtest.h>

/*  One message at a time on the processor's wire. A block (a store) goes out in pieces from the
    protocol's send thread; a parameter set from the message thread and a foot controller's
    message forwarded by the merge thread from the MIDI input thread write the same port. The
    processor must get every message whole and in order: nothing between a block's pieces.    */

namespace
{
using Bytes = DevicePeerTransport::Bytes;

std::vector<juce::uint32> quartzImage (int seed)
{
    std::vector<juce::uint32> image (2048);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint32) (seed * 31 + (int) i * 977) & 0x1fffffu;
    return image;
}

// What differs between the generations: how a store starts, the sizes of the whole messages it
// puts on the wire, whether the processor took it, and the function byte of a parameter set.
struct GraniteWire
{
    using Protocol = KestrixMIDIProtocol;
    using Peer = GraniteDevicePeer;
    using Settings = GraniteSettingsScope;
    static constexpr int parameterSet = KESTRIX_PARAM_SET;

    static void startStore (Protocol& protocol, Peer& peer)
    {
        const auto image = peer.buildPresetDump (0, 7);
        protocol.sendPreset (12, image.data(), (int) image.size(), true);
    }
    static std::vector<size_t> storeSizes()   { return { 2060 }; }
    static bool storeTaken (const Peer& peer)  { return peer.getPreset (11) == peer.getPreset (7); }
};

struct QuartzWire
{
    using Protocol = KestrixMIDIProtocol2;
    using Peer = QuartzDevicePeer;
    using Settings = ProtocolSettingsScope;
    static constexpr int parameterSet = SYSEX_PARAM_SET;

    static void startStore (Protocol& protocol, Peer&)
    {
        const auto image = quartzImage (3);
        protocol.sendPatchDump (11, image.data(), false);
    }
    static std::vector<size_t> storeSizes()
    {
        std::vector<size_t> sizes { 12 };
        sizes.insert (sizes.end(), 32, 202);
        sizes.push_back (11);
        return sizes;
    }
    static bool storeTaken (const Peer& peer)
    {
        const auto image = quartzImage (3);
        const auto stored = peer.getPresetImage (11);
        return std::equal (image.begin(), image.end(), stored.begin());
    }
};

// The foot controller's thread echoes what it gets to the processor's port, and does nothing else.
struct MergeSettingsScope
{
    MergeSettingsScope()    { pedalDeviceID = 2; mergeOutputDevice = 1; listenForPCs = 0; listenForCCs = 0; }
    ~MergeSettingsScope()   { pedalDeviceID = saved[0]; mergeOutputDevice = saved[1]; listenForPCs = saved[2]; listenForCCs = saved[3]; }
    int saved[4] { pedalDeviceID, mergeOutputDevice, listenForPCs, listenForCCs };
};

struct Pedal : DevicePeerTransport
{
    using DevicePeerTransport::DevicePeerTransport;
    ~Pedal() override   { stopListening(); }
    void handleMessage (const Bytes&) override {}
};

template <class Wire>
struct WireOrder : ::testing::Test
{
    typename Wire::Settings settings;
    MergeSettingsScope mergeSettings;
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
};

using Generations = ::testing::Types<GraniteWire, QuartzWire>;
TYPED_TEST_SUITE (WireOrder, Generations);
} // namespace

// A store under way, its send thread waiting for the clock between two pieces (the clock stands,
// so it cannot go on before the test says); meanwhile a block's bypass switch is set on the
// message thread and a foot controller's program change arrives on the MIDI input thread and is
// forwarded to the processor's port. Both wait for the store's last piece; the processor gets the
// store whole and takes it, then the two messages, each whole.
TYPED_TEST (WireOrder, MessagesSentDuringAStoreGoOutAfterItsLastPiece)
{
    using Wire = TypeParam;
    {
        ProtocolLink<typename Wire::Protocol, typename Wire::Peer> link (this->clock);
        Pedal pedal { *link.backend, "Pedal MIDI In", "Pedal MIDI Out" };
        link.deviceManager->setMidiInputEnabled ("Pedal MIDI In", true, 2);
        MidiMergeThread fromPedal (2, kestrixDeviceID.load(), link.deviceManager.get());
        auto wire = link.deviceManager->getMidiOutputByName (link.peer.getProgramOutputName());
        ASSERT_NE (wire, nullptr);

        auto& protocol = *link.protocol;
        ASSERT_FALSE (Wire::storeTaken (link.peer));
        Wire::startStore (protocol, link.peer);
        ASSERT_TRUE (wire->isHeldForBlock());

        protocol.setParameter (106, 255, 1, true);
        pedal.send ({ 0xc0, 0x05 });
        ASSERT_TRUE (runMessageLoopUntil ([&] { return wire->getWaitingCount() == 2; }));

        const auto sizes = Wire::storeSizes();
        ASSERT_TRUE (advanceUntil (*this->clock, protocol, [&] { return link.peer.getReceivedCount() >= sizes.size() + 2; }));
        ASSERT_TRUE (link.peer.waitForReceivedCount (sizes.size() + 2));

        const auto received = link.peer.getReceived();
        ASSERT_EQ (received.size(), sizes.size() + 2);
        for (size_t i = 0; i < sizes.size(); ++i)
        {
            EXPECT_EQ (received[i].size(), sizes[i]) << i;
            EXPECT_EQ (received[i].front(), 0xf0) << i;
            EXPECT_EQ (received[i].back(), 0xf7) << i;
        }
        const auto& bypass = received[sizes.size()];
        ASSERT_GT (bypass.size(), 6u);
        EXPECT_EQ (bypass.front(), 0xf0);
        EXPECT_EQ ((int) bypass[5], Wire::parameterSet);
        EXPECT_EQ (bypass.back(), 0xf7);
        EXPECT_EQ (received.back(), (Bytes { 0xc0, 0x05 }));
        EXPECT_EQ (link.peer.getUnfinishedSysExBytes(), 0u);
        EXPECT_TRUE (Wire::storeTaken (link.peer));
        EXPECT_FALSE (wire->isHeldForBlock());
    }
}

namespace
{
// An output that takes every piece at once except the block's last one (the piece that ends it
// with F7) on the send thread: that write is held, as a port slow to take data holds it, until the
// thread is asked to end.
class SlowLastPieceOutput : public MidiOutputPort
{
public:
    explicit SlowLastPieceOutput (HeldStep& h) : held (h) {}

    juce::String getName() const override   { return "Slow Out"; }
    bool sendMessageNow (const juce::MidiMessage& message, bool, int) override
    {
        const auto* data = message.getRawData();
        if (juce::Thread::getCurrentThread() != nullptr && message.getRawDataSize() > 0 && data[message.getRawDataSize() - 1] == 0xf7)
            held.hold();
        return true;
    }
    bool isPortOpen() const override   { return true; }
    void close() override {}

private:
    HeldStep& held;
};

struct SlowBackend : iMidiBackend
{
    explicit SlowBackend (HeldStep& held) : output (std::make_shared<SlowLastPieceOutput> (held)) {}

    juce::StringArray getInputNames() override    { return {}; }
    juce::StringArray getOutputNames() override   { return { "Slow Out" }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override   { return {}; }
    std::shared_ptr<MidiOutputPort> openOutput (const juce::String& name) override   { return name == "Slow Out" ? output : nullptr; }

    std::shared_ptr<SlowLastPieceOutput> output;
};
} // namespace

// The send thread held between taking a block's last piece and the output having it: the piece is
// still due, so a clock stepped by hand (as the test rigs step it) stands for it rather than
// running the processor's answer bound out before the piece has even gone.
TYPED_TEST (WireOrder, ALastPieceTheOutputHasNotTakenIsStillDue)
{
    using Wire = TypeParam;
    HeldStep held (0);
    auto backend = std::make_shared<SlowBackend> (held);
    WynAudioFilterStreamingDeviceManager deviceManager (backend);
    deviceManager.setMidiOutputEnabled ("Slow Out", true, kestrixDeviceID);
    MidiManager::getInstance()->setDeviceManager (&deviceManager);
    struct Detach { ~Detach() { MidiManager::getInstance()->setDeviceManager (nullptr); } } detach;
    MIDIBufferDelay = 5;

    TestProtocolHost host;
    auto protocol = std::make_unique<typename Wire::Protocol> (this->clock);
    protocol->open (&host, MidiManager::getInstance()->getProtocolServices());

    // One 600-byte message: pieces of 256, 256 and 88 bytes, the first on this thread.
    Bytes block (600, 0x10);
    block.front() = 0xf0;
    block.back() = 0xf7;
    protocol->sendSysExBlock (block.data(), (int) block.size(), 256);
    ASSERT_TRUE (advanceUntil (*this->clock, *protocol, [&] { return held.reached.wait (0); }));

    EXPECT_TRUE (protocol->isPieceDue());
    EXPECT_TRUE (protocol->isSendingSysEx());

    protocol.reset();
    EXPECT_EQ (held.steps(), 1);
}

// The wire's own order, whoever writes: a message sent while a block holds the port waits, in
// order, and goes out after the block's last piece; a later value of the same key takes the
// waiting one's place at the end; a second block is refused while one holds the wire.
TEST (WireOrder, WaitingMessagesKeepTheirOrderAndTheLatestValueOfAKey)
{
    struct Recording : MidiOutputPort
    {
        juce::String getName() const override   { return "Out"; }
        bool sendMessageNow (const juce::MidiMessage& m, bool, int) override
        {
            written.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
            return true;
        }
        bool isPortOpen() const override   { return true; }
        void close() override {}
        std::vector<Bytes> written;
    } port;

    const int block = 0, other = 0;
    auto cc = [] (int n, int v) { return juce::MidiMessage::controllerEvent (1, n, v); };
    auto bytesOf = [] (const juce::MidiMessage& m) { return Bytes (m.getRawData(), m.getRawData() + m.getRawDataSize()); };
    auto piece = [] (Bytes b) { return juce::MidiMessage (b.data(), (int) b.size()); };

    ASSERT_TRUE (port.holdForBlock (&block));
    EXPECT_FALSE (port.holdForBlock (&other));
    EXPECT_TRUE (port.sendPiece (&block, piece ({ 0xf0, 0x01, 0x02 })));
    EXPECT_EQ (port.send (cc (7, 1), 42), MidiOutputPort::Sent::waiting);
    EXPECT_EQ (port.send (cc (8, 1)), MidiOutputPort::Sent::waiting);
    EXPECT_EQ (port.send (cc (7, 2), 42), MidiOutputPort::Sent::waiting);
    EXPECT_FALSE (port.sendPiece (&other, piece ({ 0x10, 0x11, 0x12 })));
    EXPECT_TRUE (port.sendPiece (&block, piece ({ 0x03, 0x04, 0xf7 })));
    ASSERT_EQ (port.written.size(), 2u);

    port.releaseBlock (&other);     // not the holder's: nothing moves
    EXPECT_EQ (port.written.size(), 2u);
    port.releaseBlock (&block);
    ASSERT_EQ (port.written.size(), 4u);
    EXPECT_EQ (port.written[2], bytesOf (cc (8, 1)));
    EXPECT_EQ (port.written[3], bytesOf (cc (7, 2)));

    EXPECT_EQ (port.send (cc (9, 1), 42), MidiOutputPort::Sent::now);
    EXPECT_EQ (port.written.size(), 5u);
}
