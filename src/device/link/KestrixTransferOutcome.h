#pragma once

#include <juce_core/juce_core.h>

/*  How a protocol host's batch (a bank, a run of presets or cabinets, a cabinet-name walk)
    ended. Every end of a batch records exactly one of these, with the host's own words for it,
    so whoever started the batch (bank sync, the bank-send window, the asset manager) can tell a
    bank that arrived whole from one that did not, and say which and why.                      */
enum class KestrixTransferOutcome
{
    none,        // no batch of this host has ended yet
    done,        // every item arrived or was acknowledged
    faulty,      // what arrived was damaged and could not be mended by asking again, or could not be staged
    noAnswer,    // the processor fell silent: the stall watchdog ended the batch
    cancelled,   // ended from outside (Abort, Quit, a new sync, the protocol's own cancel)
    refused      // the processor answered with a failure (a refused bank or preset)
};

struct KestrixTransferResult
{
    KestrixTransferOutcome outcome = KestrixTransferOutcome::none;
    int bank = -1;          // bank 0 A, 1 B, 2 C the batch was on when it ended; -1 none
    int item = -1;          // preset or cabinet index in progress when it ended; -1 none
    bool sending = false;   // the batch sent to the processor (else it received)
    juce::String reason;    // the host's words, without a closing full stop
    int itemsDone = 0;      // items acknowledged (sends) or stored (receives) before it ended
    int itemsMarked = 0;    // items the batch was marked to move (128 for a bank); 0 for a block
    int serial = 0;         // how many batches of this host have ended; a waiter compares it

    bool isDone() const noexcept   { return outcome == KestrixTransferOutcome::done; }
    bool hasEnded() const noexcept { return outcome != KestrixTransferOutcome::none; }
};

namespace KestrixTransferWords
{
    // "A", "B" or "C" (any other bank is C, as the processor numbers them).
    juce::String bankLetter (int bank);

    // The host's words for an outcome: "The processor refused bank A", "The processor did not
    // answer; bank B was not received", "The transfer of bank C was cancelled", ...
    juce::String reasonFor (KestrixTransferOutcome outcome, int bank, int item, bool sending);

    /*  The words for a bank sent preset by preset that ended before its last preset: the preset
        it stopped at, how many went and that the processor's bank is now partly written.    */
    juce::String partlySentBank (KestrixTransferOutcome outcome, int bank, int item, int presetsSent);

    /*  The words for a bank that goes as one dump (the first generation) stopped from outside:
        the processor writes the bank only from a whole dump, so before the dump's last piece
        went its bank is left as it was; after, only the acknowledgement was still to come.    */
    juce::String stoppedBankDump (int bank, bool dumpWentWhole);

    // The name of an outcome as the MIDI log writes it ("done", "faulty", "no answer", ...).
    juce::String nameOf (KestrixTransferOutcome outcome);
}
