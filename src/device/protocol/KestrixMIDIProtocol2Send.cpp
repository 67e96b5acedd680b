#include "device/protocol/KestrixMIDIProtocol2.h"
#include "device/protocol/SysexBuffers.h"
#include "device/ports/WynAudioFilterStreamingDeviceManager.h"
#include "device/ports/MidiLogger.h"
#include "library/AssetUtilities.h"
#include "config/SettingsGlobals.h"
#include "platform/ThreadStop.h"

// The send paths, the send thread, the timers, the status line and the MIDI log.

void KestrixMIDIProtocol2::markSending()
{
    sendingFlag = true;
    if (! timers->isTimerRunning (7))
        timers->startTimer (7, juce::jmax (1, guiUpdateRate.load()));
}

void KestrixMIDIProtocol2::sendMidiMessage (const juce::MidiMessage& message)
{
    sendOrdered (message, 0);
}

void KestrixMIDIProtocol2::sendOrdered (const juce::MidiMessage& message, juce::int64 replaceKey)
{
    if (! isOpen)
        return;

    auto output = ports.findOutput();
    // While a block holds the wire the message waits for its last piece (see MidiOutputPort::send),
    // and the block keeps what it awaits: its sending flag and the status reply that answers it.
    const bool blockOnWire = output != nullptr && output->isHeldForBlock();

    timers->startTimer (6, 1);
    if (! blockOnWire)
    {
        const juce::ScopedLock sl (lock);
        statusReply = {};
    }

    logOut ("SYSEX : (SEND_DATA)", "// START : Size=" + juce::String (message.getRawDataSize()));

    if (output != nullptr)
    {
        markSending();
        if (! blockOnWire)
            sendingSysEx = true;
        if (output->send (message, replaceKey) == MidiOutputPort::Sent::waiting)
            logOut ("SYSEX : (SEND_DATA)", "// WAITS FOR THE BLOCK UNDER WAY");
    }

    if (! blockOnWire)
        sendingSysEx = false;
    logOut ("SYSEX : (SEND_DATA)", "\\\\ END");
}

void KestrixMIDIProtocol2::releaseWire()
{
    // Called by the send thread itself, or once it has stopped: never while it writes a piece.
    if (auto output = blockOutput)
        output->releaseBlock (this);
}

int KestrixMIDIProtocol2::pieceLengthAt (int start) const noexcept
{
    const int limit = blockPieceLimit;
    const int available = blockSize - start;
    const int span = juce::jmin (limit, available);
    for (int i = 0; i < span; ++i)
        if (sysexSendBuffer[start + i] == 0xf7)
            return i + 1;
    return span;
}

void KestrixMIDIProtocol2::stopSendThread()
{
    suppressThreadEnd = true;
    platform::stopThread (*this);
    suppressThreadEnd = false;
}

void KestrixMIDIProtocol2::failBlock (int functionByte, int errorCode, const juce::String& reason)
{
    // A block cut short lets the wire go, and what waited for it goes out.
    releaseWire();
    ++blocksCut;
    blockFailed = true;
    blockActive = false;
    lastPieceQueued = true;
    {
        const juce::ScopedLock sl (lock);
        statusReply = { functionByte, errorCode };
    }
    logOut ("SYSEX : (SEND_DATA)", reason + " : " + getErrorName (errorCode));
    setStatus ("Status : Sysex Send : " + getErrorName (errorCode), 10);
    timers->startTimer (1, 5);
}

void KestrixMIDIProtocol2::refuseBlock (int functionByte, int errorCode, const juce::String& why, const juce::String& statusWord)
{
    logOut ("SYSEX : (SEND_DATA)", "// REFUSED : " + getFunctionName (functionByte) + " : " + why);
    {
        const juce::ScopedLock sl (lock);
        statusReply = { functionByte, errorCode };
    }
    setStatus ("Status : Sysex Send : " + statusWord, 10);
    ++blocksCut;
    sendChangeMessage();
}

void KestrixMIDIProtocol2::sendSysExBlock (const juce::uint8* data, int size, int pieceLimit)
{
    startBlock (nullptr, data, size, pieceLimit);
}

void KestrixMIDIProtocol2::startBlock (const juce::MidiMessage* head, const juce::uint8* data, int size, int pieceLimit)
{
    if (! isOpen)
        return;

    const int functionByte = (data != nullptr && size > 5) ? data[5] : 0;

    if (data == nullptr || size <= 0 || size > sysexBufferSize)
    {
        refuseBlock (functionByte, MIDI_ERROR_BUFFER_OVERRUN, "Size=" + juce::String (size), getErrorName (MIDI_ERROR_BUFFER_OVERRUN));
        return;
    }

    // One block at a time: the send buffer belongs to the block under way until its last piece.
    if (blockActive)
    {
        refuseBlock (functionByte, MIDI_ERROR_FUNCTION_FAIL, "BUSY", "BUSY");
        return;
    }

    // The previous block's thread may still be waiting to be stopped; its end was already told.
    stopSendThread();
    timers->stopTimer (12);
    releaseWire();

    const int limit = pieceLimit == -1 ? MIDIBufferSize.load() : pieceLimit;
    blockPieceLimit = juce::jmax ((int) minimumPieceLimit, limit);
    {
        const juce::ScopedLock sl (lock);
        statusReply = {};
    }
    blockBytesSent = 0;
    blockSize = size;
    blockFunction = functionByte;
    blockFailed = false;
    progress = 0.0;

    logOut ("SYSEX : (SEND_DATA)", "// START : " + getFunctionName (functionByte) + " : Size=" + juce::String (size));

    std::memset (sysexSendBuffer, 0, sizeof (sysexSendBuffer));
    std::memcpy (sysexSendBuffer, data, (size_t) size);
    KestrixSysexFrame2::rewriteManufacturerId (sysexSendBuffer, size, sysexID.load());

    const int length = pieceLengthAt (0);
    blockOutput = ports.findOutput();

    if (blockOutput == nullptr)
    {
        failBlock (functionByte, MIDI_ERROR_FUNCTION_FAIL, "// NO MIDI OUTPUT");
        return;
    }

    // The block holds the wire from its head to its last piece: a message sent meanwhile, by this
    // protocol or by anyone else writing the port, waits for the last piece.
    if (! blockOutput->holdForBlock (this))
    {
        blockOutput = nullptr;
        refuseBlock (functionByte, MIDI_ERROR_FUNCTION_FAIL, "BUSY", "BUSY");
        return;
    }

    // A transfer's start frame leads its block on the wire, with nothing between them.
    if (head != nullptr)
    {
        logOut ("SYSEX : (SEND_DATA)", "// START : Size=" + juce::String (head->getRawDataSize()));
        markSending();
        if (! blockOutput->sendPiece (this, *head))
        {
            failBlock (functionByte, MIDI_ERROR_FUNCTION_FAIL, "// MIDI OUTPUT CLOSED");
            return;
        }
        logOut ("SYSEX : (SEND_DATA)", "\\\\ END");
    }

    blockActive = true;
    blockBytesSent = length;
    progress = (double) length / (double) size;
    logOut ("SYSEX : (SEND_DATA)", "Progress=" + juce::String (progress.load()) + " Buffer=" + juce::String (length)
                                       + " Size=" + juce::String (length));

    markSending();
    sendingSysEx = true;
    if (! blockOutput->sendPiece (this, juce::MidiMessage (sysexSendBuffer, length)))
    {
        failBlock (functionByte, MIDI_ERROR_FUNCTION_FAIL, "// MIDI OUTPUT CLOSED");
        return;
    }

    lastPieceTime = clock->getMillisecondCounter();

    if (length >= size)
    {
        releaseWire();
        lastPieceQueued = true;
        blockActive = false;
        timers->startTimer (1, 5);
        return;
    }

    lastPieceQueued = false;
    startThread (juce::Thread::Priority::high);
}

void KestrixMIDIProtocol2::sendNextPiece()
{
    const int start = blockBytesSent;
    int length = pieceLengthAt (start);
    const bool last = start + length >= blockSize;
    if (last)
        length = blockSize - start;

    if (auto output = blockOutput)
    {
        markSending();
        sendingSysEx = true;
        if (! output->sendPiece (this, juce::MidiMessage (sysexSendBuffer + start, length)))
        {
            lastPieceQueued = last;
            failBlock (blockFunction, MIDI_ERROR_FUNCTION_FAIL, "// MIDI OUTPUT CLOSED");
            return;
        }
    }
    // The last piece counts as queued only once the output has it: until then the piece is
    // still due (isPieceDue), so a clock stepped by hand waits for it rather than running the
    // processor's answer bound out before the piece has even gone. What waited for the block
    // goes out right after its last piece, before that.
    if (last)
    {
        releaseWire();
        lastPieceQueued = true;
    }

    const double p = juce::jlimit (0.0, 1.0, (double) (start + length) / (double) blockSize);
    progress = p;
    logOut ("SYSEX : (SEND_DATA)", "Progress=" + juce::String (p) + " Buffer=" + juce::String (start) + " Size=" + juce::String (length));
    setStatus ("Status : Sysex Send : " + juce::String ((int) (p * 100.0)) + "%", 3);
    blockBytesSent = start + length;

    if (lastPieceQueued)
    {
        blockActive = false;
        timers->startTimer (1, 5);
    }
    else
    {
        lastPieceTime = clock->getMillisecondCounter();
    }
}

bool KestrixMIDIProtocol2::isPieceDue()
{
    // As run() decides to send the next piece.
    const int sinceLast = (int) (clock->getMillisecondCounter() - lastPieceTime.load());
    return blockActive && ! lastPieceQueued && isThreadRunning() && sinceLast > juce::jmax (0, MIDIBufferDelay.load());
}

void KestrixMIDIProtocol2::run()
{
    while (! threadShouldExit())
    {
        const auto now = clock->getMillisecondCounter();
        const int sinceLast = (int) (now - lastPieceTime.load());

        if (! lastPieceQueued && sinceLast > juce::jmax (0, MIDIBufferDelay.load()))
            sendNextPiece();
        else if (lastPieceQueued && sinceLast > watchdogMs && ! timers->isTimerRunning (12))
            timers->startTimer (12, 5);

        wait (1);
    }

    if (! suppressThreadEnd)
    {
        markSending();
        timers->startTimer (1, 5);
    }
}

void KestrixMIDIProtocol2::endSysExSend (bool notify)
{
    logOut ("SYSEX : (SEND_DATA) ", blockFailed ? "\\\\ END (!SEND_FAILED!)" : "\\\\ END");
    sendingSysEx = false;
    clock->sleep (MIDIRequestTimeout.load());
    if (notify)
        sendChangeMessage();
}

// --- timers ------------------------------------------------------------------------------------

void KestrixMIDIProtocol2::timerCallback (int timerId)
{
    if (timerId != 6)
        timers->stopTimer (timerId);

    switch (timerId)
    {
        case 1:  endSysExSend (true); break;
        case 2:  endSysExReceive (notifyOnReceiveEnd); break;
        case 3:
            setStatus ("Query Version : No Hardware Detected... Check MIDI I/O.", 10);
            endSysExReceive (true);
            break;
        case 4:
            transferOwner = nullptr;
            endSysExReceive (false);
            break;
        case 5:
            transferOwner = nullptr;
            endSysExSend (false);
            break;
        case 6:  statusPoll(); break;
        case 7:  sendingFlag = false; break;
        case 8:  receivingFlag = false; break;
        case 9:  flushLog(); break;
        case 10:
        {
            std::optional<juce::MidiMessage> held;
            {
                const juce::ScopedLock sl (lock);
                held.swap (heldParameterMessage);
            }
            if (held.has_value())
                sendMidiMessage (*held);
            break;
        }
        case 11:
            // While a transfer holds the link, its owner may still have to read the status this
            // timer follows: the query would empty it before it was read.
            if (! sendingSysEx && ! downloading && transferOwner.load() == nullptr)
                requestCpuUsage();
            break;
        case 12:
            platform::stopThread (*this);
            lastPieceQueued = false;
            break;
        default: break;
    }
}

// --- status line -------------------------------------------------------------------------------

void KestrixMIDIProtocol2::setStatus (const juce::String& text, int holdPolls)
{
    const juce::ScopedLock sl (lock);
    pendingStatusText = text;
    statusHoldCount = holdPolls;
}

juce::String KestrixMIDIProtocol2::connectionLine (const KestrixVersionInfo& info) const
{
    const int id = info.sysexId;
    return "Status : Kestrix : " + AssetUtilities::getModelName (info.model) + " : " + juce::String (info.version) + "."
           + (info.revision < 10 ? "0" : "") + juce::String (info.revision) + " : ID = "
           + juce::String::toHexString ((id >> 16) & 0xff).paddedLeft ('0', 2) + " "
           + juce::String::toHexString ((id >> 8) & 0xff).paddedLeft ('0', 2) + " "
           + juce::String::toHexString (id & 0xff).paddedLeft ('0', 2);
}

void KestrixMIDIProtocol2::statusPoll()
{
    timers->startTimer (6, 100);
    {
        const juce::ScopedLock sl (lock);
        if (statusHoldCount > 0)
            --statusHoldCount;
    }

    if (! timers->isTimerRunning (8))
        timers->startTimer (8, juce::jmax (1, guiUpdateRate.load()));
}

// --- MIDI log ----------------------------------------------------------------------------------

void KestrixMIDIProtocol2::logMidiTraffic (const juce::String& title, const juce::String& text, bool incoming, const juce::String& deviceName)
{
    if (MIDILogEnabled.load() == 0)
        return;

    const juce::String line = deviceName + (incoming ? " --> " : " <-- ") + title + " : " + text + "\r\n";
    {
        const juce::ScopedLock sl (lock);
        pendingLogText << line;
    }

    if (timers != nullptr && ! timers->isTimerRunning (9))
        timers->startTimer (9, 10);
}

void KestrixMIDIProtocol2::flushLog()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        text.swapWith (pendingLogText);
    }

    if (text.isNotEmpty() && logger != nullptr)
        logger->logMessage (text);
}
