#pragma once

#include "device/link/KestrixTransferOutcome.h"
#include <juce_events/juce_events.h>

class iKestrixMidiProtocolHost;

/*  The manager's batches (banks, presets and cabinets sent or fetched) run on the device host
    and end there, often long after the command returned. This follows the one batch the user
    started last: while it runs it gives the footer bar its "preset n of m", and when the host
    says how it ended it tells the user in words, as bank sync does ("Download Bank Failed!
    The processor did not answer at preset 31 of bank B ..."). Message thread only.           */
class DeviceTransferReport : private juce::Timer
{
public:
    // Before a command starts a batch on the host: what the user asked for ("Send Bank"), and
    // the host's count of ended batches, so the next end is this batch's.
    static void begin (const juce::String& what, iKestrixMidiProtocolHost* host);
    // The command started nothing after all (the user cancelled, nothing to send).
    static void abandon();

    // Looks at the host now (the timer does it every 50 ms): true when the batch has ended and
    // its words were shown.
    static bool checkNow();

    // While a batch is followed, its progress for the footer: the share of items done and the
    // words ("Preset 36 of 128"). False when nothing is followed (the bar then shows the link's
    // own percentage).
    static bool getProgress (double& value, juce::String& text);

    // The words shown last (tests read them).
    static juce::String getLastWords();
    static KestrixTransferResult getLastResult();
    static bool isFollowing();
    // What the followed batch is ("Download Bank"); empty when nothing is followed.
    static juce::String getFollowedWhat();
    // Something the followed batch reads from (a staging container) lives until its end.
    static void holdUntilEnd (juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> held);

    // The words for a batch's end: "<what> Finished!", "<what> Failed!" or "<what> Stopped!",
    // then the host's reason and, for bank receives, the banks that arrived whole.
    static juce::String wordsFor (const juce::String& what, const KestrixTransferResult& result, int banksWhole);

private:
    DeviceTransferReport() = default;
    static DeviceTransferReport& instance();
    void timerCallback() override   { checkNow(); }
    bool hostIsStillCurrent() const;
    void end (const KestrixTransferResult& result);

    juce::String what;
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> heldUntilEnd;
    iKestrixMidiProtocolHost* host = nullptr;
    int serialBefore = 0;
    bool following = false;
    // After the end: the bar keeps the batch's last state until another transfer moves the link.
    bool holdingEnd = false;
    double endValue = 0.0, linkValueAtEnd = 0.0;
    juce::String endText;
    juce::String lastWords;
    KestrixTransferResult lastResult;
};
