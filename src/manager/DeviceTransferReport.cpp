#include "manager/DeviceTransferReport.h"
#include "config/ModalRunner.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"

namespace
{
    juce::String lettersOf (int bits)
    {
        juce::String letters;
        for (int bank = 0; bank < 3; ++bank)
            if ((bits & (1 << bank)) != 0)
                letters << KestrixTransferWords::bankLetter (bank);
        return letters;
    }

    double linkProgress()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        auto* value = midi != nullptr ? midi->getProgress() : nullptr;
        return value != nullptr ? value->load() : -1.0;
    }
}

DeviceTransferReport& DeviceTransferReport::instance()
{
    // Never destroyed: a timer must not outlive the message loop's shutdown.
    static auto* report = new DeviceTransferReport();
    return *report;
}

void DeviceTransferReport::begin (const juce::String& what, iKestrixMidiProtocolHost* host)
{
    auto& r = instance();
    r.what = what;
    r.heldUntilEnd = nullptr;
    // Only the program's hosts record how their batches end; a host that records nothing
    // (a stand-in) would be followed for ever.
    if (dynamic_cast<KestrixMidiProtocolHost*> (host) == nullptr)
        host = nullptr;
    r.host = host;
    r.following = host != nullptr;
    r.holdingEnd = false;
    r.serialBefore = host != nullptr ? host->getLastOutcome().serial : 0;
    if (r.following)
        r.startTimer (50);
    else
        r.stopTimer();
}

void DeviceTransferReport::abandon()
{
    auto& r = instance();
    r.following = false;
    r.host = nullptr;
    r.heldUntilEnd = nullptr;
    r.stopTimer();
}

juce::String DeviceTransferReport::getFollowedWhat()   { return instance().following ? instance().what : juce::String(); }
void DeviceTransferReport::holdUntilEnd (juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> held)   { instance().heldUntilEnd = std::move (held); }

bool DeviceTransferReport::isFollowing()              { return instance().following; }
juce::String DeviceTransferReport::getLastWords()      { return instance().lastWords; }
KestrixTransferResult DeviceTransferReport::getLastResult()   { return instance().lastResult; }

bool DeviceTransferReport::hostIsStillCurrent() const
{
    auto* midi = MidiManager::getInstanceWithoutCreating();
    return midi != nullptr && midi->getCurrentHost() == host;
}

bool DeviceTransferReport::checkNow()
{
    auto& r = instance();
    if (! r.following)
        return false;

    // A host replaced meanwhile (another model, the link reset) took the batch with it.
    if (! r.hostIsStillCurrent())
    {
        KestrixTransferResult gone;
        gone.outcome = KestrixTransferOutcome::cancelled;
        gone.reason = "The connection to the processor changed before the transfer ended";
        r.end (gone);
        return true;
    }

    if (r.host->getLastOutcome().serial == r.serialBefore)
        return false;

    r.end (r.host->getOutcomeAfter (r.serialBefore));
    return true;
}

void DeviceTransferReport::end (const KestrixTransferResult& result)
{
    stopTimer();
    following = false;
    heldUntilEnd = nullptr;
    const int banksWhole = host != nullptr && hostIsStillCurrent() ? host->getBanksReceivedWhole() : 0;
    host = nullptr;

    lastResult = result;
    lastWords = wordsFor (what, result, banksWhole);

    // The bar keeps what the batch reached rather than the link's last block.
    holdingEnd = true;
    linkValueAtEnd = linkProgress();
    const int marked = result.itemsMarked;
    if (result.isDone())
    {
        endValue = 1.0;
        endText = "Done";
    }
    else if (marked > 0)
    {
        endValue = juce::jlimit (0.0, 1.0, (double) result.itemsDone / marked);
        endText = juce::String (result.itemsDone) + " of " + juce::String (marked);
    }
    else
    {
        endValue = 0.0;
        endText = "Stopped";
    }

    ModalRunner::showMessage (result.isDone() ? juce::MessageBoxIconType::NoIcon : juce::MessageBoxIconType::WarningIcon,
                              "MIDI I/O...", lastWords);
}

juce::String DeviceTransferReport::wordsFor (const juce::String& what, const KestrixTransferResult& result, int banksWhole)
{
    juce::String words = what;
    switch (result.outcome)
    {
        case KestrixTransferOutcome::done:      words << " Finished!"; break;
        case KestrixTransferOutcome::cancelled: words << " Stopped!"; break;
        default:                                words << " Failed!"; break;
    }

    juce::String reason = result.reason;
    // Runs of presets or cabinets end with the count of what went, not a bare "done".
    if (result.isDone() && result.bank < 0 && result.itemsMarked > 0)
    {
        const bool cabs = what.containsIgnoreCase ("cab");
        const juce::String noun = cabs ? (result.itemsDone == 1 ? "cabinet" : "cabinets")
                                       : (result.itemsDone == 1 ? "preset" : "presets");
        reason = juce::String (result.itemsDone) + " of " + juce::String (result.itemsMarked) + " " + noun
                 + (result.itemsDone == 1 ? " was " : " were ") + (result.sending ? "sent" : "received");
    }
    else if (result.isDone() && result.bank < 0 && result.itemsMarked == 0)
    {
        reason = "Nothing was marked, so nothing was " + juce::String (what.startsWith ("Send") ? "sent" : "received");
    }

    // Several banks fetched in one run: which arrived, rather than the last one's words alone.
    const auto arrived = lettersOf (banksWhole);
    const bool bankReceive = ! result.sending && what.containsIgnoreCase ("bank") && what.startsWith ("Download");
    if (bankReceive && result.isDone() && arrived.isNotEmpty())
        reason = "Bank(s) " + arrived + " arrived whole";

    if (reason.isNotEmpty())
        words << "\n" << reason << ".";
    if (bankReceive && ! result.isDone() && arrived.isNotEmpty())
        words << "\nBank(s) " << arrived << " arrived whole.";
    if (bankReceive && ! result.isDone() && result.bank >= 0 && result.itemsMarked > 0)
        words << "\nThe presets of bank " << KestrixTransferWords::bankLetter (result.bank)
              << " that did not arrive are kept as they were and marked unknown.";
    return words;
}

bool DeviceTransferReport::getProgress (double& value, juce::String& text)
{
    auto& r = instance();
    if (r.following && r.hostIsStillCurrent())
    {
        // A block that goes whole (a first-generation bank) has only the link's percentage.
        auto* batchHost = dynamic_cast<KestrixMidiProtocolHost*> (r.host);
        if (batchHost == nullptr || ! batchHost->getBatchCount (text, value))
            return false;
        return true;
    }

    if (r.holdingEnd)
    {
        // Another transfer moves the link: the bar is its again. The link's value at nothing
        // (a processor that fell silent reads as not connected, with no progress of its own) is
        // no other transfer: the bar keeps what the batch reached, also once it answers again.
        const double link = linkProgress();
        if (link > 0.0 && link != r.linkValueAtEnd)
        {
            r.holdingEnd = false;
            return false;
        }
        value = r.endValue;
        text = r.endText;
        return true;
    }
    return false;
}
