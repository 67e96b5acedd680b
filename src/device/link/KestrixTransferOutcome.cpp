#include "device/link/KestrixTransferOutcome.h"

namespace KestrixTransferWords
{
juce::String bankLetter (int bank)
{
    return bank == 0 ? "A" : bank == 1 ? "B" : "C";
}

juce::String reasonFor (KestrixTransferOutcome outcome, int bank, int item, bool sending)
{
    const bool hasBank = bank >= 0;
    const juce::String theBank = "bank " + bankLetter (bank);
    // Within a bank the item counts from the bank's first preset; outside one it is the
    // processor's own preset index.
    const juce::String preset = "preset " + juce::String (item + 1);

    switch (outcome)
    {
        case KestrixTransferOutcome::done:
            if (hasBank)
                return sending ? "Bank " + bankLetter (bank) + " was sent and acknowledged"
                               : "Bank " + bankLetter (bank) + " arrived whole";
            return "The transfer is done";

        case KestrixTransferOutcome::faulty:
            if (hasBank)
                return sending ? "Bank " + bankLetter (bank) + " could not be sent"
                               : "Bank " + bankLetter (bank) + " arrived faulty; it was not received whole";
            return item >= 0 ? (sending ? "The " + preset + " could not be sent" : "The " + preset + " arrived faulty")
                             : juce::String ("The transfer arrived faulty");

        case KestrixTransferOutcome::noAnswer:
            if (hasBank && item >= 0)
                return "The processor did not answer at " + preset + " of " + theBank + "; "
                       + (sending ? "the bank was not sent whole" : "the bank was not received whole");
            if (hasBank)
                return "The processor did not answer; " + theBank + (sending ? " was not acknowledged" : " was not received");
            if (item >= 0)
                return "The processor did not answer at " + preset;
            return "The processor did not answer";

        case KestrixTransferOutcome::cancelled:
            return hasBank ? "The transfer of " + theBank + " was cancelled" : juce::String ("The transfer was cancelled");

        case KestrixTransferOutcome::refused:
            if (hasBank && item < 0)
                return "The processor refused " + theBank;
            if (hasBank)
                return "The processor refused " + preset + " of " + theBank;
            return item >= 0 ? "The processor refused " + preset : juce::String ("The processor refused the transfer");

        case KestrixTransferOutcome::none:
        default:
            return {};
    }
}

juce::String partlySentBank (KestrixTransferOutcome outcome, int bank, int item, int presetsSent)
{
    const juce::String letter = bankLetter (bank);
    const juce::String preset = "preset " + juce::String (item + 1);
    juce::String words;
    switch (outcome)
    {
        case KestrixTransferOutcome::noAnswer:  words = "The processor did not answer at " + preset + " of bank " + letter; break;
        case KestrixTransferOutcome::cancelled: words = "The send of bank " + letter + " was stopped at " + preset; break;
        case KestrixTransferOutcome::refused:   words = "The processor refused " + preset + " of bank " + letter; break;
        default:                                words = "The send of bank " + letter + " ended at " + preset; break;
    }
    if (presetsSent <= 0)
        return words + "; no preset of bank " + letter + " was acknowledged";
    return words + "; " + juce::String (presetsSent) + " of 128 presets were sent and bank " + letter
           + " on the processor is now partly written";
}

juce::String stoppedBankDump (int bank, bool dumpWentWhole)
{
    const juce::String letter = bankLetter (bank);
    if (dumpWentWhole)
        return "The send of bank " + letter + " was stopped before the processor acknowledged it; bank " + letter
               + " on the processor may already hold it";
    return "The send of bank " + letter + " was stopped before the whole bank had gone; bank " + letter
           + " on the processor is left as it was";
}

juce::String nameOf (KestrixTransferOutcome outcome)
{
    switch (outcome)
    {
        case KestrixTransferOutcome::done:      return "done";
        case KestrixTransferOutcome::faulty:    return "faulty";
        case KestrixTransferOutcome::noAnswer:  return "no answer";
        case KestrixTransferOutcome::cancelled: return "cancelled";
        case KestrixTransferOutcome::refused:   return "refused";
        case KestrixTransferOutcome::none:
        default:                                return "none";
    }
}
}
