#include "dialogs/DialogTestSupport.h"
#include "dialogs/LoopbackTest.h"
#include "dialogs/MIDITabComponent.h"

namespace
{
// Counts the loopback test's messages and the injected ones that reach an input, beside the
// test (the protocol's own version queries come back through the cord as well).
struct SysExSpy : juce::MidiInputCallback
{
    std::atomic<int> count { 0 };
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        if (m.isSysEx() && m.getSysExDataSize() >= 5 && m.getSysExData()[3] == 0x7f)
            ++count;
    }
};

struct Loopback : DialogMidiLink
{
    std::shared_ptr<ManualProtocolClock> clock = std::make_shared<ManualProtocolClock>();
    ChangeCounter listener;
    SysExSpy spy;

    // The processor's ports are "Loop In" and "Loop Out"; the protocol takes them from the change message.
    void useLoopPorts (const juce::String& input = "Loop In")
    {
        deviceManager->setMidiInputEnabled (input, true, kestrixDeviceID);
        deviceManager->setMidiOutputEnabled ("Loop Out", true, kestrixDeviceID);
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            auto* protocol = midi().getCurrentProtocol();
            return protocol != nullptr && protocol->getMidiInputName() == input;
        }, 3000));
        deviceManager->addMidiInputCallback (input, &spy);
    }

    // The manager's status ticks are not the clock's here. While nothing answers, each tick
    // probes for the next model, and on a looped cord the probe comes back looking like that
    // model's answer: the program then changes its model and makes a new host, whose own question
    // can land after the test's message and decide the test. A loaded machine (or the run with
    // JUCE's timers sped up) lets a tick fall inside a test's 500 ms.
    void SetUp() override
    {
        DialogMidiLink::SetUp();
        midi().setStatusTicksByHand (true);
    }

    void TearDown() override
    {
        midi().setStatusTicksByHand (false);
        for (auto name : { "Loop In", "Other In" })
            deviceManager->removeMidiInputCallback (name, &spy);
        DialogMidiLink::TearDown();
    }

    // Waits in real time for what the cords carry, until every callback of each delivery has
    // returned (the spy can be told before the test is), then lets the test's own 500 ms pass.
    bool runTest (LoopbackTest& test, int expectedArrivals)
    {
        test.start();
        runMessageLoopUntil ([&] { return spy.count >= expectedArrivals && backend->isQuiet(); }, eventBoundMs);
        pumpMessages (20);
        clock->advance (LoopbackTest::timeoutMs);
        if (! runMessageLoopUntil ([&] { return listener.count > 0; }, eventBoundMs))
            ADD_FAILURE() << "no result announced";
        return test.takeResult();
    }

    void inject (const std::vector<juce::uint8>& bytes)
    {
        auto out = backend->openOutput ("Injector Out");
        out->sendMessageNow (juce::MidiMessage (bytes.data(), (int) bytes.size()));
    }
};
}

TEST_F (Loopback, TheMessageComingBackOnTheProcessorInputPasses)
{
    backend->connect ("Loop Out", "Loop In");
    useLoopPorts();
    LoopbackTest test (&listener, clock);

    // Nobody answers here, so the manager probes every tick; its queries would come back through
    // the cord as well, after the test's message. It stays quiet while the test runs. A query it
    // sent for the new ports before the test began is let go out and back first: the last message
    // heard decides.
    ASSERT_TRUE (runMessageLoopUntil ([&] { auto* p = midi().getCurrentProtocol();
                                           return p != nullptr && ! p->isSendingSysEx() && backend->isQuiet(); }, eventBoundMs));
    pumpMessages (20);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! midi().getCurrentProtocol()->isSendingSysEx() && backend->isQuiet(); }, eventBoundMs));
    const int probesBefore = midi().getProbeCount();
    test.start();
    EXPECT_FALSE (midi().isEnabled());
    midi().updateStatus();
    EXPECT_EQ (midi().getProbeCount(), probesBefore);
    runMessageLoopUntil ([&] { return spy.count >= 1 && backend->isQuiet(); }, eventBoundMs);
    // The test's own input may hear the message a moment after the spy: its time runs out only
    // once it has.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return test.isPassingSoFar(); }, eventBoundMs)) << "the test never heard its message";
    clock->advance (LoopbackTest::timeoutMs);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return listener.count > 0; }, eventBoundMs)) << "no result announced";
    EXPECT_TRUE (test.takeResult());
    EXPECT_TRUE (midi().isEnabled()) << "the manager asks again once the test is over";

    EXPECT_EQ (spy.count.load(), 1);
    EXPECT_FALSE (test.isRunning());
    EXPECT_FALSE (test.takeResult()) << "taken once";
}

TEST_F (Loopback, FailsWithoutTheExactMessageOnTheProcessorInput)
{
    backend->addInput ("Other In");
    backend->addOutput ("Injector Out");

    struct Row
    {
        const char* what;
        std::function<void (Loopback&)> wire;
        std::vector<juce::uint8> injected;   // sent after the test message, when not empty
        int loopedBack;                      // test messages the processor input sees
    };
    const Row rows[] {
        { "no cord", [] (Loopback&) {}, {}, 0 },
        { "looped to another input", [] (Loopback& f) { f.backend->connect ("Loop Out", "Other In"); }, {}, 0 },
        { "another SysEx comes last", [] (Loopback& f) { f.backend->connect ("Loop Out", "Loop In"); f.backend->connect ("Injector Out", "Loop In"); },
          { 0xf0, 0x00, 0x2d, 0x49, 0x7f, 0x14, 0xf7 }, 1 },
        { "the right bytes and more", [] (Loopback& f) { f.backend->connect ("Injector Out", "Loop In"); },
          { 0xf0, 0x00, 0x2d, 0x49, 0x7f, 0x13, 0x00, 0xf7 }, 0 },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        row.wire (*this);
        useLoopPorts();
        listener.count = 0;
        spy.count = 0;
        LoopbackTest test (&listener, clock);
        test.start();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return spy.count >= row.loopedBack && backend->isQuiet(); }, eventBoundMs));
        if (! row.injected.empty())
        {
            inject (row.injected);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return spy.count >= row.loopedBack + 1 && backend->isQuiet(); }, eventBoundMs));
        }
        pumpMessages (50);
        clock->advance (LoopbackTest::timeoutMs);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return listener.count > 0; }, eventBoundMs));
        EXPECT_FALSE (test.takeResult());

        backend->disconnect ("Loop Out", "Loop In");
        backend->disconnect ("Loop Out", "Other In");
        backend->disconnect ("Injector Out", "Loop In");
        deviceManager->removeMidiInputCallback ("Loop In", &spy);
    }
}

TEST_F (Loopback, TwoPressesWithinTheTimeOutSendOneMessageAndShowOneResult)
{
    backend->connect ("Loop Out", "Loop In");
    useLoopPorts();
    MIDITabComponent page (*deviceManager, clock);
    pumpMessages (30);

    page.getLoopbackButton().triggerClick();
    pumpMessages (10);
    EXPECT_EQ (page.getLoopbackResultLabel().getText(), "Testing...");
    clock->advance (200);
    page.getLoopbackButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return spy.count >= 1 && backend->isQuiet(); }, eventBoundMs));
    pumpMessages (50);
    EXPECT_EQ (spy.count.load(), 1) << "one message sent";
    EXPECT_EQ (page.getLoopbackResultLabel().getText(), "Testing...");

    clock->advance (300);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.getLoopbackResultLabel().getText() != "Testing..."; }, eventBoundMs));
    EXPECT_EQ (page.getLoopbackResultLabel().getText(), "Loopback test passed.");

    // A second test after the first has ended is a test of its own.
    backend->disconnect ("Loop Out", "Loop In");
    page.getLoopbackButton().triggerClick();
    pumpMessages (50);
    clock->advance (LoopbackTest::timeoutMs);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return page.getLoopbackResultLabel().getText() != "Testing..."; }, eventBoundMs));
    EXPECT_EQ (page.getLoopbackResultLabel().getText(), "Loopback test failed!");
}

TEST_F (Loopback, APageClosedDuringATestEndsItQuietly)
{
    backend->connect ("Loop Out", "Loop In");
    useLoopPorts();
    {
        MIDITabComponent page (*deviceManager, clock);
        page.getLoopbackButton().triggerClick();
        pumpMessages (10);
        EXPECT_TRUE (page.getLoopbackTest().isRunning());
    }
    clock->advance (LoopbackTest::timeoutMs);
    pumpMessages (30);   // nothing left to fire into
}
