#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/ports/InProcessMidiBackend.h"
#include "support/ProtocolTestSupport.h"
#include <gtest/gtest.h>

namespace
{
struct Recorder : juce::MidiInputCallback
{
    std::mutex lock;
    std::vector<int> partialSizes;
    std::vector<std::vector<juce::uint8>> complete;
    std::atomic<int> completeCount { 0 };

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        std::lock_guard<std::mutex> g (lock);
        complete.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
        ++completeCount;
    }

    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int n, double) override
    {
        std::lock_guard<std::mutex> g (lock);
        partialSizes.push_back (n);
    }
};

struct Ports
{
    std::shared_ptr<InProcessMidiBackend> backend = std::make_shared<InProcessMidiBackend> (100);
    std::unique_ptr<WynAudioFilterStreamingDeviceManager> manager;
    ChangeCounter changes;

    Ports()
    {
        for (auto name : { "Alpha", "Beta", "Gamma" })
        {
            backend->addInput (juce::String (name) + " In");
            backend->addOutput (juce::String (name) + " Out");
        }
        manager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        manager->addChangeListener (&changes);
    }

    ~Ports()   { manager->removeChangeListener (&changes); }

    std::unique_ptr<juce::XmlElement> state() const   { return manager->createStateXml(); }

    void restart (const juce::XmlElement& saved)
    {
        manager->removeChangeListener (&changes);
        manager = std::make_unique<WynAudioFilterStreamingDeviceManager> (backend);
        manager->restoreMidiState (saved);
    }
};
} // namespace

TEST (MidiPortRegistry, PortsCarryDeviceIdsAndAnswerLookups)
{
    Ports p;
    auto& m = *p.manager;

    EXPECT_EQ (m.getMidiInputDeviceId ("Alpha In"), -1);
    m.setMidiInputEnabled ("Alpha In", true, 0);
    EXPECT_EQ (m.getMidiInputDeviceId ("Alpha In"), 0);

    m.setMidiOutputEnabled ("Beta Out", true, 1);
    m.setMidiOutputEnabled ("Gamma Out", true, 2);
    EXPECT_TRUE (m.isMidiOutputEnabled ("Beta Out"));
    EXPECT_TRUE (m.isMidiOutputEnabled ("Gamma Out"));    // any number of outputs open at once
    EXPECT_TRUE (m.isMidiOutputEnabledForDevice ("Gamma Out", 2));
    EXPECT_FALSE (m.isMidiOutputEnabledForDevice ("Gamma Out", 1));
    EXPECT_FALSE (m.isMidiOutputEnabled ("beta out"));    // names compare exactly

    // Enabling again under another id changes nothing and sends no change message.
    runMessageLoopUntil ([] { return false; }, 20);
    const int before = p.changes.count;
    m.setMidiOutputEnabled ("Beta Out", true, 2);
    runMessageLoopUntil ([] { return false; }, 20);
    EXPECT_EQ (p.changes.count, before);
    EXPECT_EQ (m.getMidiOutputDeviceId ("Beta Out"), 1);

    // A name the system does not list adds nothing but still tells the listeners.
    m.setMidiOutputEnabled ("Nowhere", true, 1);
    runMessageLoopUntil ([&] { return p.changes.count > before; }, eventBoundMs);
    EXPECT_GT (p.changes.count, before);
    EXPECT_EQ (m.getMidiOutputDeviceId ("Nowhere"), -1);
    EXPECT_EQ (m.getMidiOutputByName ("Nowhere"), nullptr);
}

TEST (MidiPortRegistry, ADisabledOutputIsClosedUnderItsHolders)
{
    Ports p;
    p.manager->setMidiOutputEnabled ("Alpha Out", true, 1);
    auto held = p.manager->getMidiOutputByName ("Alpha Out");
    ASSERT_NE (held, nullptr);

    p.manager->setMidiOutputEnabled ("Alpha Out", false, 0);
    EXPECT_EQ (p.manager->getMidiOutputByName ("Alpha Out"), nullptr);
    EXPECT_FALSE (held->isPortOpen());
    EXPECT_FALSE (held->sendMessageNow (juce::MidiMessage::programChange (1, 3)));
}

TEST (MidiPortRegistry, SavedStateRestoresPortsWithTheirIdsAndRemembersAbsentOnes)
{
    Ports p;
    juce::XmlElement saved ("DEVICESETUP");
    auto add = [&saved] (const char* tag, const char* name, int id)
    {
        auto* e = saved.createNewChildElement (tag);
        e->setAttribute ("name", name);
        if (id >= 0)
            e->setAttribute ("device", id);
    };
    add ("MIDIINPUT", "Beta In", 2);
    add ("MIDIINPUT", "Beta In", 1);          // the first entry of a name wins
    add ("MIDIINPUT", "Gamma In", -1);        // no device attribute: id 0
    add ("MIDIOUTPUT", "Alpha Out", 2);
    add ("MIDIOUTPUT", "Unplugged Out", 5);
    saved.setAttribute ("defaultMidiOutput", "Alpha Out");

    p.manager->restoreMidiState (saved);
    EXPECT_EQ (p.manager->getMidiInputDeviceId ("Beta In"), 2);
    EXPECT_EQ (p.manager->getMidiInputDeviceId ("Gamma In"), 0);
    EXPECT_EQ (p.manager->getMidiOutputDeviceId ("Alpha Out"), 2);
    EXPECT_FALSE (p.manager->isMidiOutputEnabled ("Unplugged Out"));

    auto state = p.state();
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->hasAttribute ("defaultMidiOutput"));
    juce::StringArray written;
    for (auto* c : state->getChildIterator())
        written.add (c->getTagName() + ":" + c->getStringAttribute ("name") + ":" + c->getStringAttribute ("device"));
    // Enabled ports stand in the reverse of the system's order after a restore.
    EXPECT_EQ (written.joinIntoString (","),
               "MIDIINPUT:Gamma In:0,MIDIINPUT:Beta In:2,MIDIOUTPUT:Alpha Out:2,MIDIOUTPUT:Unplugged Out:5");

    // When the port comes back, a later start opens it under its remembered id.
    p.backend->addOutput ("Unplugged Out");
    p.restart (*state);
    EXPECT_EQ (p.manager->getMidiOutputDeviceId ("Unplugged Out"), 5);
}

TEST (MidiPortRegistry, NothingEnabledSavesNoPortChildren)
{
    Ports p;
    auto state = p.state();
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "DEVICESETUP");
    EXPECT_EQ (state->getNumChildElements(), 0);
}

TEST (MidiPortRegistry, CallbacksGetPartialAndWholeSysExOfTheirInputOnly)
{
    Ports p;
    p.backend->addOutput ("Feed");
    p.backend->connect ("Feed", "Alpha In");
    p.manager->setMidiInputEnabled ("Alpha In", true, 1);
    p.manager->setMidiInputEnabled ("Beta In", true, 2);

    Recorder alpha, beta, unnamed;
    p.manager->addMidiInputCallback ("Alpha In", &alpha);
    p.manager->addMidiInputCallback ("Beta In", &beta);
    p.manager->addMidiInputCallback ({}, &unnamed);      // an empty name registers nothing
    EXPECT_EQ (p.manager->getMidiInputByName ("Alpha In"), p.manager->getMidiPorts().getMidiInputByName ("Alpha In"));
    EXPECT_NE (p.manager->getMidiInputByName ("Alpha In"), nullptr);

    std::vector<juce::uint8> sysex (250, 0x11);
    sysex.front() = 0xf0;
    sysex.back() = 0xf7;
    auto feed = p.backend->openOutput ("Feed");
    feed->sendMessageNow (juce::MidiMessage (sysex.data(), (int) sysex.size()));
    feed->sendMessageNow (juce::MidiMessage (0xfe, 0.0));
    feed->sendMessageNow (juce::MidiMessage::controllerEvent (1, 7, 100));

    ASSERT_TRUE (runMessageLoopUntil ([&] { return alpha.completeCount >= 2; }, eventBoundMs));
    std::lock_guard<std::mutex> g (alpha.lock);
    EXPECT_EQ (alpha.partialSizes, (std::vector<int> { 100, 200 }));
    EXPECT_EQ (alpha.complete.front(), sysex);
    EXPECT_EQ (alpha.complete.size(), 2u);               // active sensing is dropped
    EXPECT_EQ (beta.completeCount, 0);
    EXPECT_EQ (unnamed.completeCount, 0);
}

TEST (InProcessMidiBackend, ReassemblesSysExSentInPiecesAndStopsWhenUnplugged)
{
    auto backend = std::make_shared<InProcessMidiBackend> (1000);
    backend->addOutput ("Out");
    backend->addInput ("In");
    backend->connect ("Out", "In");

    Recorder r;
    auto input = backend->openInput ("In", &r);
    input->start();
    auto output = backend->openOutput ("Out");

    const std::vector<juce::uint8> first { 0xf0, 0x00, 0x2d, 0x49 }, second { 0x03, 0x08, 0x01, 0xf7 };
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage (first.data(), 4)));
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage (second.data(), 4)));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return r.completeCount >= 1; }, eventBoundMs));
    {
        std::lock_guard<std::mutex> g (r.lock);
        EXPECT_EQ (r.complete.front(), (std::vector<juce::uint8> { 0xf0, 0x00, 0x2d, 0x49, 0x03, 0x08, 0x01, 0xf7 }));
        EXPECT_EQ (r.partialSizes, (std::vector<int> { 4 }));
    }

    // A message that never ended (a block stopped in the middle) is dropped when the next one
    // starts, as a driver does; the next messages arrive as they were sent.
    const std::vector<juce::uint8> query { 0xf0, 0x00, 0x2d, 0x49, 0x01, 0x08, 0xf7 };
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage (first.data(), 4)));
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage (query.data(), (int) query.size())));
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage (first.data(), 4)));
    EXPECT_TRUE (output->sendMessageNow (juce::MidiMessage::programChange (1, 5)));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return r.completeCount >= 3; }, eventBoundMs));
    {
        std::lock_guard<std::mutex> g (r.lock);
        ASSERT_EQ (r.complete.size(), 3u);
        EXPECT_EQ (r.complete[1], query);
        EXPECT_EQ (r.complete[2], (std::vector<juce::uint8> { 0xc0, 0x05 }));
    }

    backend->removeOutput ("Out");
    EXPECT_FALSE (output->sendMessageNow (juce::MidiMessage::programChange (1, 1)));
    EXPECT_FALSE (backend->getOutputNames().contains ("Out"));
}
