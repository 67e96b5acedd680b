#include "dialogs/LoopbackTest.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include <cstring>

const juce::uint8 LoopbackTest::testData[5] { 0x00, 0x2d, 0x49, 0x7f, 0x13 };

namespace
{
    constexpr int loopbackTimerId = 0;

    iKestrixMidiProtocol* loopbackProtocol()
    {
        auto* midi = MidiManager::getInstance();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }
}

LoopbackTest::LoopbackTest (juce::ChangeListener* listenerToUse, std::shared_ptr<iProtocolClock> clockToUse)
    : listener (listenerToUse),
      clock (clockToUse != nullptr ? std::move (clockToUse) : RealProtocolClock::getShared())
{
    timers = clock->createTimers ([this] (int) { timeOut(); });
    if (listener != nullptr)
        addChangeListener (listener);
    protocol = loopbackProtocol();
}

LoopbackTest::~LoopbackTest()
{
    // A test still running ends here, unannounced.
    timers.reset();
    unregisterInput();
    resumeStatusQueries();
    removeAllChangeListeners();
}

bool LoopbackTest::isRunning() const
{
    return timers->isTimerRunning (loopbackTimerId);
}

void LoopbackTest::start()
{
    protocol = loopbackProtocol();
    if (isRunning())
        return;

    const juce::MidiMessage message = juce::MidiMessage::createSysExMessage (testData, (int) sizeof (testData));

    if (protocol != nullptr)
        if (auto* manager = protocol->getDeviceManager())
        {
            unregisterInput();
            listeningTo = protocol->getMidiInputName();
            listeningWith = manager;
            manager->addMidiInputCallback (listeningTo, this);
        }

    passed = false;
    started = true;
    if (auto* midi = MidiManager::getInstanceWithoutCreating(); midi != nullptr && ! statusQueriesPaused)
    {
        midi->pushEnabled (false);
        statusQueriesPaused = true;
    }
    timers->startTimer (loopbackTimerId, timeoutMs);
    if (listener != nullptr)
        addChangeListener (listener);   // a listener is kept once, however often it is added

    if (protocol != nullptr)
        protocol->sendMidiMessage (message);
}

bool LoopbackTest::takeResult()
{
    const bool result = passed.exchange (false);
    removeAllChangeListeners();
    return result;
}

void LoopbackTest::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (! started)
        return;

    // Only the processor's input counts, even when the message also comes back elsewhere.
    if (source != nullptr && source->getName() != listeningTo)
        return;

    if (! message.isSysEx())
        return;

    // The last SysEx message before the time-out decides.
    const bool same = message.getSysExDataSize() == (int) sizeof (testData)
                   && std::memcmp (message.getSysExData(), testData, sizeof (testData)) == 0;
    passed = same;
}

void LoopbackTest::timeOut()
{
    timers->stopTimer (loopbackTimerId);
    unregisterInput();
    resumeStatusQueries();
    sendChangeMessage();
}

void LoopbackTest::resumeStatusQueries()
{
    if (! std::exchange (statusQueriesPaused, false))
        return;
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        midi->popEnabled();
}

void LoopbackTest::unregisterInput()
{
    if (listeningWith != nullptr)
        listeningWith->removeMidiInputCallback (listeningTo, this);
    listeningWith = nullptr;
    listeningTo.clear();
}
