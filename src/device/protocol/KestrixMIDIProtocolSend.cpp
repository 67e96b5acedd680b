#include "device/protocol/KestrixMIDIProtocol.h"
#include "device/protocol/SysexBuffers.h"
#include "config/SettingsGlobals.h"
#include "config/SysexBytes.h"
#include "platform/ThreadStop.h"

/*  Block sends: a buffer of one or more whole SysEx messages, sent one piece at a time at least
    "MIDIBufferDelay" ms apart on the "Wyn MIDI" thread. A piece ends at the first F7 within
    "MIDIBufferSize" bytes, else is that long.                                                   */

static int pieceLimit()
{
    // A limit of zero or less would make pieces of no bytes and never finish the block.
    return juce::jmax (KestrixMIDIProtocol::minimumPieceSize, MIDIBufferSize.load());
}

int KestrixMIDIProtocol::pieceLengthAt (int start) const noexcept
{
    const int total = bytesTotal;
    const int limit = juce::jmin (pieceLimit(), total - start);
    for (int i = 0; i < limit; ++i)
        if (sysexSendBuffer[start + i] == 0xf7)
            return i + 1;
    return limit;
}

void KestrixMIDIProtocol::failBlock (const juce::String& reason)
{
    logOut ("SYSEX : (SEND_DATA)", "\\\\ END (!" + reason + "!)");
    setStatus ("Status : Sysex Send : ERROR : " + reason, 50);
    {
        const juce::ScopedLock sl (lock);
        statusReply = { currentFunctionId.load(), 0 };
    }
    ++blocksCut;
    sendChangeMessage();
}

std::shared_ptr<MidiOutputPort> KestrixMIDIProtocol::getSendOutput() const
{
    const juce::ScopedLock sl (lock);
    return sendOutput;
}

void KestrixMIDIProtocol::releaseWire()
{
    // Called by the send thread itself, or once it has stopped: never while it writes a piece.
    if (auto out = getSendOutput())
        out->releaseBlock (this);
}

void KestrixMIDIProtocol::sendSysExBlock (const juce::uint8* data, int size, int option)
{
    if (! isOpen)
        return;

    const juce::ScopedLock startOrEnd (sendLock);

    if (data == nullptr || size <= 0 || size > sysexBufferSize)
    {
        failBlock ("BLOCK TOO LARGE");
        return;
    }

    // One block at a time: the send buffer belongs to the block under way until its last piece.
    if (blockActive)
    {
        failBlock ("BUSY");
        return;
    }

    auto output = ports.findOutput();
    if (output == nullptr || ! output->isPortOpen())
    {
        failBlock ("NO MIDI OUTPUT");
        return;
    }

    platform::stopThread (*this);
    releaseWire();

    // The block holds the wire from its first piece to its last: a message sent meanwhile, by this
    // protocol or by anyone else writing the port, waits for the last piece.
    if (! output->holdForBlock (this))
    {
        failBlock ("BUSY");
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        statusReply = { -1, -1 };
    }
    bytesSent = 0;
    bytesTotal = size;

    logOut ("SYSEX : (SEND_DATA)", "// START : " + getFunctionName (size > 5 ? data[5] : 0) + " : Size=" + juce::String (size));

    std::fill (std::begin (sysexSendBuffer), std::end (sysexSendBuffer), (juce::uint8) 0);
    std::copy (data, data + size, sysexSendBuffer);

    if (option <= 0 && size > 3)
    {
        SysexBytes::writeId (sysexSendBuffer + 1, sysexID.load());
    }

    {
        const juce::ScopedLock sl (lock);
        sendOutput = output;
    }
    blockActive = true;

    const int first = pieceLengthAt (0);
    bytesSent = first;
    progress = juce::jlimit (0.0, 1.0, (double) first / (double) size);
    logOut ("SYSEX : (SEND_DATA)", "Progress=" + juce::String (progress.load()) + " Buffer=" + juce::String (first)
                                      + " Size=" + juce::String (pieceLimit()));

    sendingSysEx = true;
    if (! output->sendPiece (this, juce::MidiMessage (sysexSendBuffer, first)))
    {
        blockActive = false;
        sendingSysEx = false;
        progress = 0.0;
        releaseWire();
        failBlock ("SEND FAILED");
        return;
    }

    lastSendTime = clock->getMillisecondCounter();
    if (first >= size)
    {
        releaseWire();
        progress = 1.0;
    }
    sendFinished = first >= size;

    startThread (juce::Thread::Priority::high);
}

bool KestrixMIDIProtocol::isPieceDue()
{
    // As run() decides to send the next piece.
    const int sinceLast = (int) (clock->getMillisecondCounter() - lastSendTime.load());
    return blockActive && ! sendFinished && isThreadRunning() && sinceLast > juce::jmax (0, MIDIBufferDelay.load());
}

void KestrixMIDIProtocol::run()
{
    bool failed = false;

    while (! threadShouldExit())
    {
        const auto now = clock->getMillisecondCounter();

        if (sendFinished || failed || (int) (now - lastSendTime.load()) <= juce::jmax (0, MIDIBufferDelay.load()))
        {
            if (sendFinished && ! timers->isTimerRunning (7) && blockActive)
            {
                blockActive = false;
                timers->startTimer (7, 5);
            }
            wait (1);
            continue;
        }

        const int start = bytesSent;
        int length = pieceLengthAt (start);
        // The send counts as finished only once the output has its last piece: until then the
        // piece is still due (isPieceDue), so a clock stepped by hand waits for it.
        const bool last = start + length >= bytesTotal;
        if (last)
            length = bytesTotal - start;

        if (length > 0)
        {
            const juce::MidiMessage piece (sysexSendBuffer + start, length);
            sendingSysEx = true;

            auto out = getSendOutput();
            if (out == nullptr || ! out->sendPiece (this, piece))
            {
                // The port went away mid-send: the block ends as failed, short of 100%, and what
                // waited for it may go.
                releaseWire();
                failed = true;
                sendFinished = true;
                blockActive = false;
                setStatus ("Status : Sysex Send : ERROR : MIDI output lost", 50);
                logOut ("SYSEX : (SEND_DATA)", "\\\\ END (!SEND FAILED!)");
                {
                    const juce::ScopedLock sl (lock);
                    statusReply = { currentFunctionId.load(), 0 };
                }
                ++blocksCut;
                sendChangeMessage();
                timers->startTimer (7, 5);
                continue;
            }

            progress = juce::jlimit (0.0, 1.0, (double) (start + length) / (double) bytesTotal.load());
            logOut ("SYSEX : (SEND_DATA)", "Progress=" + juce::String (progress.load()) + " Buffer=" + juce::String (start)
                                              + " Size=" + juce::String (length));
            logOut ("SYSEX : (SEND_DATA)", "byte[0] =" + juce::String (sysexSendBuffer[start]) + " byte["
                                              + juce::String (length - 1) + "] =" + juce::String (sysexSendBuffer[start + length - 1]));
            setStatus ("Status : Sysex Send : " + juce::String ((int) (progress.load() * 100.0)) + "%", 3);
        }

        bytesSent = start + length;
        lastSendTime = clock->getMillisecondCounter();
        if (last)
        {
            // What waited for the block goes out right after its last piece, before the block
            // counts as sent: until then something is still on its way.
            releaseWire();
            sendFinished = true;
        }
    }

    blockActive = false;
}

void KestrixMIDIProtocol::endSysExSend (bool announce)
{
    const juce::ScopedLock startOrEnd (sendLock);
    logOut ("SYSEX : (SEND_DATA) ", "\\\\ END");

    // The status reply can end a send from the MIDI input thread; never wait on ourselves.
    if (juce::Thread::getCurrentThread() != this)
        platform::stopThread (*this);
    else
        signalThreadShouldExit();

    // A block cut short lets the wire go, and what waited for it goes out.
    releaseWire();
    blockActive = false;
    sendingSysEx = false;
    {
        const juce::ScopedLock sl (lock);
        sendOutput = nullptr;
    }

    if (announce)
        timers->startTimer (14, juce::jmax (0, MIDIResponseTimeout.load()) + 1);
}
