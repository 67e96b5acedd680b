#include "device/protocol/KestrixMIDIProtocol.h"
#include "config/SettingsGlobals.h"

using namespace KestrixSysexFrame1;

/*  Everything the processor sends arrives here, on the MIDI input thread. Replies are recognised
    by their function byte and decoded within the message's own length; preset and bank dumps are
    assembled, checked (end byte, size and data checksum) and kept for the host to read after the
    change message.                                                                             */

namespace
{
    juce::String okOrError (int result)   { return result == 1 ? "OK" : "!ERROR!"; }

    // A data byte, or nothing when the message is too short for that position.
    int byteAt (const juce::uint8* msg, int size, int index)   { return index < size ? msg[index] : -1; }

    bool isChannelStatus (juce::uint8 b)   { return b >= 0x80 && b < 0xf0; }
}

void KestrixMIDIProtocol::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    const auto name = source != nullptr ? source->getName() : getMidiInputName();
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    if (! isOpen || data == nullptr || size <= 0)
        return;

    if (! message.isSysEx() && isChannelStatus (data[0]))
    {
        const bool forDevice = message.isForChannel (juce::jlimit (1, 16, defaultMIDIChan.load()));
        if (forDevice)
            logChannelMessage (message, name);
        receive (name, data, size, true, forDevice ? message.getChannel() : 0);
        return;
    }

    receive (name, data, size, false, 0);
}

void KestrixMIDIProtocol::handleIncomingData (const juce::String& sourceName, const juce::uint8* data, int size)
{
    if (! isOpen || data == nullptr || size <= 0)
        return;
    receive (sourceName, data, size, false, 0);
}

void KestrixMIDIProtocol::logChannelMessage (const juce::MidiMessage& m, const juce::String& port)
{
    const auto ch = "Channel=" + juce::String (m.getChannel());
    if (m.isProgramChange())
        logMidiTraffic ("MIDI : PROGRAM_CHANGE", ch + " Program=" + juce::String (m.getProgramChangeNumber()), true, port);
    else if (m.isController())
        logMidiTraffic ("MIDI : CONTROLLER", ch + " Control=" + juce::String (m.getControllerNumber())
                                                + " Value=" + juce::String (m.getControllerValue()), true, port);
    else if (m.isAftertouch())
        logMidiTraffic ("MIDI : AFTER_TOUCH", ch + " ...", true, port);
    else if (m.isChannelPressure())
        logMidiTraffic ("MIDI : CHANNEL_PRESSURE", ch + " ...", true, port);
    else if (m.isNoteOnOrOff())
        logMidiTraffic ("MIDI : NOTE_ON_OFF", ch + " ...", true, port);
    else if (m.isPitchWheel())
        logMidiTraffic ("MIDI : PITCH_WHEEL", ch + " ...", true, port);
}

void KestrixMIDIProtocol::endReceiveAfter (int delayMs, bool notify)
{
    notifyPending = notify;
    timers->startTimer (8, delayMs);
}

void KestrixMIDIProtocol::receive (const juce::String& port, const juce::uint8* data, int size, bool isChannelMessage, int channel)
{
    receiveError = false;
    exchangeActive = true;
    receivingPatch = false;
    receiving = true;
    timers->startTimer (10, watchdogMs);
    timers->startTimer (13, 1);

    bool assembling;
    {
        const juce::ScopedLock sl (receiveLock);
        assembling = bytesReceived > 0 && receiveBuffer != nullptr;
    }

    if (data[0] == 0xf0)
        logMidiTraffic ("SYSEX : (RECIEVE_DATA)", "// START : Channel=0 Size=" + juce::String (size) + " Byte0="
                          + juce::String (data[0]) + " Byte" + juce::String (size - 1) + "=" + juce::String (data[size - 1]),
                        true, port);

    if (isChannelMessage && channel > 0)
    {
        notifyPending = false;
        if (! assembling)
            timers->startTimer (8, 1);
    }

    if (data[0] != 0xf0)
    {
        // A channel message never belongs to a dump, even while one is being assembled.
        if (assembling && ! isChannelMessage)
        {
            continueDump (data, size, port);
            return;
        }

        logMidiTraffic ("MIDI : RECIEVE", "Channel=" + juce::String (channel) + " Size=" + juce::String (size) + " Byte0="
                          + juce::String (data[0]) + " Byte" + juce::String (size - 1) + "=" + juce::String (data[size - 1]),
                        true, port);
        return;
    }

    // SysEx: the function id is in byte 5; a zero there means the message starts one byte late.
    const auto* msg = data;
    int msgSize = size;
    bool sizeError = false;

    if (msgSize < 6)
    {
        logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (!SIZE ERROR!)", true, port);
        return;
    }

    const int id = readSysExManufacturerId (msg, msgSize);
    logMidiTraffic ("SYSEX : " + getFunctionName (msg[5]), "SysexID=" + juce::String (id), true, port);

    if (msg[5] == 0)
    {
        ++msg;
        --msgSize;
        sizeError = true;
        if (msgSize < 6)
        {
            logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (!SIZE ERROR!)", true, port);
            return;
        }
    }

    decode (msg[5], msg, msgSize, sizeError, port);

    if (sizeError)
        logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (!SIZE ERROR!)", true, port);
}

void KestrixMIDIProtocol::decode (int functionId, const juce::uint8* msg, int size, bool& sizeError, const juce::String& port)
{
    const auto name = "SYSEX : " + getFunctionName (functionId);
    const int previousFunction = currentFunctionId;
    if (functionId != KESTRIX_TEMPO && functionId != 129)
        currentFunctionId = functionId;

    switch (functionId)
    {
        case KESTRIX_PARAM_DUMP:
            sizeError = true;
            decodeStatusReply (msg, size, sizeError, port);
            break;

        case KESTRIX_CHECKSUM:
            decodeStatusReply (msg, size, sizeError, port);
            break;

        case KESTRIX_PARAM_SET:
        {
            if (size < 13)
            {
                sizeError = true;
                endReceiveAfter (5, true);
                break;
            }
            KestrixParameterValue reply;
            reply.effectId = fromNibbles (msg[6], msg[7]);
            reply.paramId = fromNibbles (msg[8], msg[9]);
            reply.value = fromNibbles (msg[10], msg[11]);
            reply.valueText = replyText (msg + 12, juce::jmin (size, 24) - 12);
            {
                const juce::ScopedLock sl (lock);
                reply.knobValue = parameterReply.knobValue;
                parameterReply = reply;
                parameterReplies.fetch_add (1);
            }
            logMidiTraffic (name, "Param=" + juce::String (reply.paramId) + " Value=" + juce::String (reply.value)
                                    + " String=" + reply.valueText, true, port);
            endReceiveAfter (5, true);
            break;
        }

        case KESTRIX_PATCH_DUMP:
        case KESTRIX_SET_NAME:
        case KESTRIX_SET_GRID:
        case KESTRIX_QUERY_STATES:
            logMidiTraffic (name, "...", true, port);
            endReceiveAfter (50, false);
            break;

        case KESTRIX_PATCH_RCV:
            startDump (msg, size, port);
            break;

        case KESTRIX_PLACE_EFFECT:
        case KESTRIX_CONNECT_EFFECT:
        case KESTRIX_MODIFIER_SET:
        {
            const int result = byteAt (msg, size, 6);
            if (functionId == KESTRIX_PLACE_EFFECT)
                placingEffect = false;
            {
                const juce::ScopedLock sl (lock);
                statusReply = { functionId, result };
            }
            logMidiTraffic (name, "Status=" + okOrError (result), true, port);
            endReceiveAfter (50, functionId != KESTRIX_MODIFIER_SET);
            break;
        }

        case KESTRIX_QUERY_VERSION:
            decodeVersionReply (msg, size, port);
            break;

        case KESTRIX_CAB_IR:
            logMidiTraffic (name, "...", true, port);
            sendChangeMessage();
            endReceiveAfter (50, false);
            break;

        case KESTRIX_TUNER:
        {
            if (size < 9)
            {
                sizeError = true;
                break;
            }
            {
                const juce::ScopedLock sl (lock);
                tunerInfo = { msg[6], msg[7], msg[8] };
            }
            logMidiTraffic (name, "Note=" + juce::String (msg[6]), true, port);
            endReceiveAfter (1, true);
            break;
        }

        case KESTRIX_TEMPO:
        case 129:
            stampTempo();
            currentFunctionId = previousFunction;
            exchangeActive = false;
            logMidiTraffic (name, "...", true, port);
            break;

        default:
            break;   // logged by name above; the exchange stays open
    }
}

void KestrixMIDIProtocol::decodeStatusReply (const juce::uint8* msg, int size, bool& sizeError, const juce::String& port)
{
    int answered = byteAt (msg, size, 6);
    int result = byteAt (msg, size, 7);
    if (answered == 0 || answered == KESTRIX_CHECKSUM)
    {
        answered = byteAt (msg, size, 7);
        result = byteAt (msg, size, 8);
        sizeError = true;
    }

    currentFunctionId = KESTRIX_CHECKSUM;
    timers->stopTimer (11);
    exchangeActive = true;
    sendingSysEx = false;

    juce::String text = "Status : ";
    int hold = 20;
    if (answered == KESTRIX_PATCH_RCV || answered == KESTRIX_SET_GRID)
    {
        text += answered == KESTRIX_PATCH_RCV ? "Patch Send : " : "Grid Send : ";
        hold = result == 1 ? 30 : 50;
    }

    logMidiTraffic ("SYSEX : " + getFunctionName (msg[5]),
                    "Function=" + getFunctionName (answered) + " Status=" + okOrError (result), true, port);

    // The send is ended before the reply is published: whoever waits for the reply may start
    // the next block at once.
    endSysExSend (true);

    if (answered == KESTRIX_PATCH_RCV && result == 1)
        presetsTaken.fetch_add (1);
    if (answered == KESTRIX_PATCH_RCV && (result == 1 || result == 0))
        presetAnswers.fetch_add (1);
    {
        const juce::ScopedLock sl (lock);
        statusReply = { answered, result };
        statusHoldCount = hold;
        if (! sizeError)
            pendingStatusText = text + (result == 1 ? "Checksum OK" : "ERROR : BAD CHECKSUM");
    }

    timers->startTimer (8, 1);
}

void KestrixMIDIProtocol::decodeVersionReply (const juce::uint8* msg, int size, const juce::String& port)
{
    if (size < 8)
    {
        logMidiTraffic ("SYSEX : QUERY_VERSION", "\\\\ END (!SIZE ERROR!)", true, port);
        endReceiveAfter (50, true);
        return;
    }

    KestrixVersionInfo info;
    info.sysexId = readSysExManufacturerId (msg, size);
    info.model = msg[4];
    info.version = msg[6];
    info.revision = msg[7];
    {
        const juce::ScopedLock sl (lock);
        versionInfo = info;
    }

    // Only a model this program knows and an id that can stand in SysEx are taken over: the
    // values go into the settings and from there into every later message.
    const bool idIsValid = msg[1] < 0x80 && msg[2] < 0x80 && msg[3] < 0x80;
    const bool modelIsValid = info.model >= 0 && info.model <= 3;
    const bool differs = info.sysexId != sysexID.load() || (info.model != DefaultProfile.load() && info.version > 0);

    if (differs)
    {
        if (idIsValid && modelIsValid)
        {
            sysexID = info.sysexId;
            DefaultProfile = info.model;
        }
        else
        {
            logMidiTraffic ("SYSEX : QUERY_VERSION", "!IGNORED! ID=" + juce::String (info.sysexId) + " MODEL=" + juce::String (info.model),
                            true, port);
        }
    }

    setStatus ("Status : Get Version Info...", 10);
    logMidiTraffic ("SYSEX : QUERY_VERSION", "ID=" + juce::String (info.sysexId) + " MODEL=" + juce::String (info.model)
                                               + " VERSION=" + juce::String (info.version) + " REVISON=" + juce::String (info.revision),
                    true, port);
    endReceiveAfter (50, true);
}

void KestrixMIDIProtocol::stampTempo()
{
    const double now = (double) clock->getMillisecondCounter();
    const juce::ScopedLock sl (lock);
    tempoTiming.tempoInterval = now - tempoTiming.lastTempoTime;
    tempoTiming.lastTempoTime = (double) clock->getMillisecondCounter();
}

// --- dumps ---------------------------------------------------------------------------------------

void KestrixMIDIProtocol::startDump (const juce::uint8* msg, int size, const juce::String& port)
{
    receivingPatch = true;
    const int kind = byteAt (msg, size, 6);

    const juce::ScopedLock sl (receiveLock);
    bytesReceived = 0;
    receiveBuffer = nullptr;
    dumpOverflowed = false;
    expectedSize = 0;
    dumpKind = kind;

    if (kind == 0 || kind == 1)
    {
        receiveBuffer = presetDumpBuffer.data();
        expectedSize = presetDumpSize;
    }
    else if (kind >= 2 && kind <= 4)
    {
        receiveBuffer = bankDumpBuffer.data();
        expectedSize = bankDumpSize;
    }
    else
    {
        logMidiTraffic ("SYSEX : PATCH_RCV", "!UNKNOWN KIND! Kind=" + juce::String (kind), true, port);
        return;
    }

    // The buffer holds exactly one dump: anything beyond is counted, never stored.
    const int stored = juce::jmin (size, expectedSize.load());
    std::copy (msg, msg + stored, receiveBuffer);
    bytesReceived = size;
    dumpOverflowed = size > expectedSize;
    progress = juce::jlimit (0.0, 1.0, (double) bytesReceived / (double) expectedSize);

    logMidiTraffic ("SYSEX : PATCH_RCV", "// START : Progress=" + juce::String (progress.load())
                                           + " (expectedSize=" + juce::String (expectedSize.load()) + ")", true, port);

    const bool sawEnd = msg[size - 1] == 0xf7;
    if (bytesReceived >= expectedSize || sawEnd)
        finishDump (sawEnd, port);
}

void KestrixMIDIProtocol::continueDump (const juce::uint8* data, int size, const juce::String& port)
{
    exchangeActive = true;
    receivingPatch = true;

    bool sawEnd = false;
    {
        const juce::ScopedLock sl (receiveLock);
        if (receiveBuffer == nullptr)
            return;

        for (int i = 0; i < size; ++i)
        {
            const auto b = data[i];
            if (b >= 0x80 && b != 0xf7)
            {
                logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (!GARBAGE!)", true, port);
                continue;
            }

            if (bytesReceived < expectedSize)
                receiveBuffer[bytesReceived] = b;
            else
                dumpOverflowed = true;
            ++bytesReceived;

            if (b == 0xf7)
            {
                logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (OK)", true, port);
                sawEnd = true;
                break;
            }
        }

        progress = juce::jlimit (0.0, 1.0, (double) bytesReceived / (double) expectedSize);
        logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "... Progress=" + juce::String (progress.load())
                                                    + " Buffer=" + juce::String (bytesReceived), true, port);
        setStatus ("Status : Sysex Receive : " + juce::String ((int) (progress.load() * 100.0)) + "%", 3);

        if (! sawEnd && bytesReceived < expectedSize)
            return;
    }

    finishDump (sawEnd, port);
}

void KestrixMIDIProtocol::finishDump (bool sawEnd, const juce::String& port)
{
    const juce::ScopedLock sl (receiveLock);
    const int expected = expectedSize;

    logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (OK)", true, port);
    juce::String status = "Status : Sysex Receive : Checksum OK";
    int hold = 30;
    bool failed = false;

    auto fail = [&] (const juce::String& detail, const juce::String& text)
    {
        failed = true;
        logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "\\\\ END (!" + detail + "!)", true, port);
        status = "Status : Sysex Receive : ERROR : " + text;
        hold = 50;
    };

    if (! sawEnd)
        fail ("BAD CHECKSUM", "BAD CHECKSUM");
    if (bytesReceived > expected || dumpOverflowed)
        fail ("BUFFER OVERFLOW", "Buffer Overflow...");
    if (sawEnd && bytesReceived < expected)
        fail ("BUFFER UNDERFLOW", "Buffer Underflow...");

    // The end byte alone proves nothing about the data: the checksum it carries must match.
    if (! failed && ! dumpChecksumMatches (receiveBuffer, (size_t) expected))
        fail ("BAD CHECKSUM", "BAD CHECKSUM");

    receiveError = failed;
    receivedDumpSound = ! failed;
    if (failed)
        lastDump.clear();
    else
        lastDump.assign (receiveBuffer, receiveBuffer + expected);

    setStatus (status, hold);

    bytesReceived = 0;
    receiveBuffer = nullptr;
    currentFunctionId = KESTRIX_PATCH_RCV;
    ++dumpsFinished;
    endReceiveAfter (failed ? 1 : 50, true);
}

void KestrixMIDIProtocol::handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data, int numBytesSoFar, double)
{
    if (! isOpen || data == nullptr || numBytesSoFar <= 0)
        return;

    const auto port = source != nullptr ? source->getName() : getMidiInputName();
    const int requested = requestedSize;
    const double p = requested > 0 ? juce::jlimit (0.0, 1.0, (double) numBytesSoFar / (double) requested) : 1.0;
    logMidiTraffic ("SYSEX : (RECEIVE_DATA)", "... Progress=" + juce::String (p) + " Buffer=" + juce::String (numBytesSoFar), true, port);

    if (numBytesSoFar < 6 || data[5] >= 13)
        return;

    receiving = true;
    progress = p;
    setStatus ("Status : Sysex Receive : " + juce::String ((int) (p * 100.0)) + "%", 3);
    timers->startTimer (10, watchdogMs);
    timers->startTimer (13, 1);
}
