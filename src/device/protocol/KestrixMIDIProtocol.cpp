#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/SysexBuffers.h"
#include "device/ports/MidiLogger.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "library/AssetUtilities.h"
#include "config/SettingsGlobals.h"
#include "platform/ThreadStop.h"

using namespace KestrixSysexFrame1;

KestrixMIDIProtocol::KestrixMIDIProtocol (std::shared_ptr<iProtocolClock> c)
    : juce::Thread ("Wyn MIDI"),
      clock (c != nullptr ? std::move (c) : RealProtocolClock::getShared()),
      deviceId (kestrixDeviceID.load()),
      presetDumpBuffer ((size_t) presetDumpSize, 0),
      bankDumpBuffer ((size_t) bankDumpSize, 0)
{
    timers = clock->createTimers ([this] (int id) { timerCallback (id); });
    timers->startTimer (13, 100);
}

KestrixMIDIProtocol::~KestrixMIDIProtocol()
{
    // The send thread first: a piece it has under way may still start a timer when it ends.
    // Then no timer fires into a half-destroyed object.
    platform::stopThread (*this);
    releaseWire();
    timers.reset();

    ports.detach();

    midiLogger = nullptr;
}

// --- life ------------------------------------------------------------------------------------

void KestrixMIDIProtocol::open (iKestrixMidiProtocolHost* host, const ProtocolServices& services)
{
    ownerHost = host;
    midiLogger = services.logger;
    processor = services.document;
    ports.attach (services.deviceManager);
    changeListenerCallback (ports.getDeviceManager());

    isOpen = true;
}

void KestrixMIDIProtocol::close()
{
    isOpen = false;
    cancel();
    platform::stopThread (*this);

    ports.detach();
}

void KestrixMIDIProtocol::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (! ports.isFrom (source))
        return;

    deviceId = kestrixDeviceID.load();
    ports.rebind (deviceId);
}

// --- queries -----------------------------------------------------------------------------------

void KestrixMIDIProtocol::getVersionInfo (KestrixVersionInfo& info)     { const juce::ScopedLock sl (lock); info = versionInfo; }
void KestrixMIDIProtocol::getTunerInfo (KestrixTunerInfo& info)         { const juce::ScopedLock sl (lock); info = tunerInfo; }
void KestrixMIDIProtocol::getTempoTiming (KestrixTempoTiming& timing)   { const juce::ScopedLock sl (lock); timing = tempoTiming; }
void KestrixMIDIProtocol::getStatusMessage (KestrixStatusReply& reply)  { const juce::ScopedLock sl (lock); reply = statusReply; }
// The line is made when it is read, from the record as it stands: a line kept from the last poll
// could describe the record a keep-alive query had just emptied, and be read after the reply
// had filled it again ("Hardware not detected." for a processor that has just answered).
juce::String KestrixMIDIProtocol::getStatusText()
{
    const juce::ScopedLock sl (lock);
    return statusHoldCount > 0 ? pendingStatusText : connectionLine (versionInfo);
}
juce::String KestrixMIDIProtocol::getMidiInputName()                    { return ports.getInputName(); }
juce::String KestrixMIDIProtocol::getMidiOutputName()                   { return ports.getOutputName(); }

void KestrixMIDIProtocol::getParameterValue (KestrixParameterValue& value)
{
    // The first generation never reports a knob value: the caller's stays as it was.
    const juce::ScopedLock sl (lock);
    const int knob = value.knobValue;
    value = parameterReply;
    value.knobValue = knob;
}

bool KestrixMIDIProtocol::isOnline()
{
    // Open, and the document mirrors a device.
    return isOpen && processor != nullptr && processor->isHardwareMode();
}

bool KestrixMIDIProtocol::setTransferOwner (void* owner)
{
    if (transferOwner.load() == owner)
        return false;
    transferOwner = owner;
    return true;
}

std::vector<juce::uint8> KestrixMIDIProtocol::getReceivedDump() const
{
    const juce::ScopedLock sl (receiveLock);
    return lastDump;
}

int KestrixMIDIProtocol::readSysExManufacturerId (const juce::uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return -1;
    if (data[0] == 0xf0)
    {
        ++data;
        --size;
    }
    if (size < 3)
        return -1;
    return data[0] * 65536 + data[1] * 256 + data[2];
}

// --- cancel ------------------------------------------------------------------------------------

void KestrixMIDIProtocol::cancel()
{
    for (int id = 1; id <= 14; ++id)
        timers->stopTimer (id);
    // The stopped transfer's last words ("Sysex Send : 12%") are no longer held: the line is the
    // processor's again at once. The status poll stopped with the rest and starts again, or a
    // text held later would never be counted down.
    {
        const juce::ScopedLock sl (lock);
        statusHoldCount = 0;
    }
    timers->startTimer (13, 1);

    bytesSent = 0;
    {
        const juce::ScopedLock sl (receiveLock);
        bytesReceived = 0;
        receiveBuffer = nullptr;
    }
    {
        const juce::ScopedLock sl (lock);
        heldChanges.clear();
    }

    logMidiTraffic ("SYSEX : ", "\\\\ END (!SYSEX_CANCELED!)", false, getMidiOutputName());

    if (blockActive && ! sendFinished)
        ++blocksCut;
    currentFunctionId = 128;
    transferOwner = nullptr;
    exchangeActive = false;
    sendingSysEx = false;

    endSysExReceive (true);
    endSysExSend (true);
}

// --- status ------------------------------------------------------------------------------------

void KestrixMIDIProtocol::setStatus (const juce::String& text, int holdPolls)
{
    const juce::ScopedLock sl (lock);
    pendingStatusText = text;
    statusHoldCount = holdPolls;
}

juce::String KestrixMIDIProtocol::connectionLine (const KestrixVersionInfo& info) const
{
    if (info.model < 0 || info.version <= 0)
        return "Status : Hardware not detected.";

    const auto id = info.sysexId;
    auto hexByte = [] (int v) { return juce::String::toHexString (v & 0xff).paddedLeft ('0', 2); };
    return "Status : Kestrix : " + AssetUtilities::getModelName (info.model) + " : "
             + juce::String (info.version) + "." + (info.revision < 10 ? "0" : "") + juce::String (info.revision)
             + " : ID = " + hexByte (id >> 16) + " " + hexByte (id >> 8) + " " + hexByte (id);
}

void KestrixMIDIProtocol::statusPoll()
{
    timers->startTimer (13, 100);
    {
        const juce::ScopedLock sl (lock);
        if (statusHoldCount > 0)
            --statusHoldCount;
    }

    if (! timers->isTimerRunning (9991))
        timers->startTimer (9991, juce::jmax (1, guiUpdateRate.load()));
}

// --- timers ------------------------------------------------------------------------------------

void KestrixMIDIProtocol::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 2:
            timers->stopTimer (2);
            sendHeldChanges();
            break;

        case 7:
            timers->stopTimer (7);
            if (currentFunctionId == KESTRIX_PATCH_DUMP || currentFunctionId == KESTRIX_SET_GRID
                 || currentFunctionId == KESTRIX_CAB_IR)
                timers->startTimer (11, 100);   // the processor's status reply ends this send
            else
                endSysExSend (true);
            break;

        case 8:
            timers->stopTimer (8);
            endSysExReceive (notifyPending);
            break;

        case 9:
            timers->stopTimer (9);
            {
                const juce::ScopedLock sl (lock);
                pendingStatusText = "Query Version : No Response From Hardware... Check MIDI I/O.";
            }
            endSysExReceive (true);
            break;

        case 10:
            timers->stopTimer (10);
            transferOwner = nullptr;
            break;

        case 11:
            timers->stopTimer (11);
            sendingSysEx = false;
            break;

        case 12:
            timers->stopTimer (12);
            settingGrid = false;
            break;

        case 13:
            statusPoll();
            break;

        case 14:
            timers->stopTimer (14);
            sendChangeMessage();
            break;

        case 9991:
            timers->stopTimer (9991);
            receiving = false;
            break;

        case 111111:
            timers->stopTimer (111111);
            flushLog();
            break;

        default:
            timers->stopTimer (timerId);
            break;
    }
}

void KestrixMIDIProtocol::endSysExReceive (bool notify)
{
    timers->stopTimer (9);

    if (exchangeActive)
        logMidiTraffic ("SYSEX : " + getFunctionName (currentFunctionId), "\\\\ END", true, getMidiOutputName());
    else
        logMidiTraffic ("SYSEX : ", "\\\\ END (!TIMEOUT!)", true, getMidiOutputName());

    exchangeActive = false;
    receivingPatch = false;

    if (notify)
        sendChangeMessage();
}

// --- log ---------------------------------------------------------------------------------------

void KestrixMIDIProtocol::logMidiTraffic (const juce::String& text, const juce::String& detail, bool incoming,
                                          const juce::String& port)
{
    if (MIDILogEnabled.load() == 0)
        return;

    const auto line = juce::Time::getCurrentTime().toString (false, true, true, true) + " : " + port
                        + (incoming ? " --> " : " <-- ") + text + " : " + detail + "\n";
    {
        const juce::ScopedLock sl (lock);
        pendingLogText += line;
    }

    if (timers != nullptr && ! timers->isTimerRunning (111111))
        timers->startTimer (111111, 10);
}

void KestrixMIDIProtocol::flushLog()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        text.swapWith (pendingLogText);
    }

    if (midiLogger != nullptr && text.isNotEmpty())
        midiLogger->logMessage (text);
}
