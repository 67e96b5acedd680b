#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/KestrixMidiProtocol2Host.h"
#include "device/ports/MidiLogger.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "library/AssetDB.h"
#include "library/SysexCodec.h"
#include "config/SettingsGlobals.h"

/*  A bank file image sent to the processor as it is: one whole-bank dump, with no claim on the
    protocol, no busy flag and no watchdog. It waits only for the processor's answer to the dump,
    which records its outcome as a batch's end does.                                            */

std::vector<juce::uint8> KestrixMidiProtocolHost::buildBankDumpFromImage (int bank, const juce::uint8* image, int size, juce::String& whyNot)
{
    if (! juce::isPositiveAndBelow (bank, 3))
    {
        whyNot = "the processor has no bank " + juce::String (bank);
        return {};
    }
    if (image == nullptr || size < bankImageHeaderSize + bankImageDataSize)
    {
        whyNot = "the image holds " + juce::String (image == nullptr ? 0 : juce::jmax (0, size))
                 + " bytes, not a whole bank";
        return {};
    }

    const auto* data = image + bankImageHeaderSize;
    // A byte above a nibble would be a status byte on the wire (an F7 would end the message early).
    for (int i = 0; i < bankImageDataSize; ++i)
    {
        if (data[i] > 0x0F)
        {
            whyNot = "the image is not a bank: byte " + juce::String (bankImageHeaderSize + i) + " is no data nibble";
            return {};
        }
    }

    std::vector<juce::uint8> dump ((size_t) gen1BankSize, 0);
    const int id = sysexID.load();
    dump[0] = 0xF0;
    dump[1] = (juce::uint8) ((id >> 16) & 0x7F);
    dump[2] = (juce::uint8) ((id >> 8) & 0x7F);
    dump[3] = (juce::uint8) (id & 0x7F);
    // The bank keeps its own model as a saved bank file does: a Basalt bank stays a Basalt bank.
    dump[4] = (juce::uint8) ((image[4] < 2 ? image[4] : DefaultProfile.load()) & 0x7F);
    dump[5] = 0x04;
    dump[6] = (juce::uint8) (bank + 2);
    std::copy (data, data + bankImageDataSize, dump.begin() + bankImageHeaderSize);

    int x = 0;
    for (int i = 0; i < bankImageDataSize / 2; ++i)
        x ^= data[2 * i] | (data[2 * i + 1] << 4);
    dump[(size_t) gen1BankSize - 3] = (juce::uint8) (x & 0x0F);
    dump[(size_t) gen1BankSize - 2] = (juce::uint8) ((x >> 4) & 0x0F);
    dump[(size_t) gen1BankSize - 1] = 0xF7;
    return dump;
}

int KestrixMidiProtocolHost::getBankImageInFlight() const
{
    const juce::ScopedLock sl (batchLock);
    return bankImageInFlight;
}

void KestrixMidiProtocolHost::sendBankImage (int bank, const juce::uint8* image, int size)
{
    sendBankDumpFromImage (bank, image, size);
}

void KestrixMidiProtocol2Host::sendBankImage (int bank, const juce::uint8* image, int size)
{
    if (! checkModel (SysexCodec::getSysExModelByte (image, size)))
    {
        recordBankImageOutcome (KestrixTransferOutcome::faulty, bank,
                                "Bank " + KestrixTransferWords::bankLetter (bank) + " image is of another model; nothing was sent");
        return;
    }
    sendBankDumpFromImage (bank, image, size);
}

void KestrixMidiProtocolHost::sendBankDumpFromImage (int bank, const juce::uint8* image, int size)
{
    const juce::ScopedLock sl (batchLock);
    const auto letter = juce::isPositiveAndBelow (bank, 3) ? KestrixTransferWords::bankLetter (bank) : juce::String (bank);

    juce::String whyNot;
    auto dump = buildBankDumpFromImage (bank, image, size, whyNot);
    if (dump.empty())
    {
        recordBankImageOutcome (KestrixTransferOutcome::faulty, bank, "Bank " + letter + " was not sent: " + whyNot);
        return;
    }

    // Without a claim of its own, the image must not cut into a transfer under way: the protocol
    // sends one block at a time, and a batch's answers would be taken for the image's.
    if (protocol == nullptr || protocol->isSendingSysEx() || transferActive() || currentTransferOwner() != nullptr
        || bankImageInFlight >= 0)
    {
        recordBankImageOutcome (KestrixTransferOutcome::faulty, bank, "Bank " + letter + " was not sent; the link was busy");
        return;
    }

    bankImage = std::move (dump);
    bankImageInFlight = bank;
    protocol->sendSysExBlock (bankImage.data(), gen1BankSize, 256);

    // A block the protocol would not start (no output, refused) is over at once.
    if (bankImageInFlight >= 0 && ! protocol->isSendingSysEx())
        recordBankImageOutcome (KestrixTransferOutcome::faulty, bank, "Bank " + letter + " could not be sent; the MIDI output took nothing");
}

bool KestrixMidiProtocolHost::bankImageAnswered (int answeredFunction, bool success, bool failure)
{
    const juce::ScopedLock sl (batchLock);
    if (bankImageInFlight < 0 || answeredFunction != 4)
        return false;
    if (success)
    {
        // The processor holds the image's bank now: so do the bank's rows and cache files.
        const int bank = bankImageInFlight;
        if (auto* device = deviceBankDb (bank))
            if (bankImage.size() >= (size_t) gen1BankSize && device->importBankSysEx (bankImage.data(), gen1BankSize))
                storeReceivedBank (bank);
        recordBankImageOutcome (KestrixTransferOutcome::done, bank);
    }
    else if (failure)
        recordBankImageOutcome (KestrixTransferOutcome::refused, bankImageInFlight);
    return true;
}

void KestrixMidiProtocolHost::recordBankImageOutcome (KestrixTransferOutcome outcome, int bank, const juce::String& reason)
{
    const juce::ScopedLock sl (batchLock);
    bankImageInFlight = -1;

    KestrixTransferResult result;
    result.outcome = outcome;
    result.bank = bank;
    result.sending = true;
    result.reason = reason.isNotEmpty() ? reason : KestrixTransferWords::reasonFor (outcome, bank, -1, true);
    result.serial = lastOutcome.serial + 1;
    lastOutcome = result;

    if (outcome != KestrixTransferOutcome::done)
        reportFault (result.reason);
    else if (logger != nullptr)
        logger->logMessage ("TRANSFER : " + result.reason);
}
