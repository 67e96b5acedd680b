#include "tools/KestrixUpdateFirmware.h"
#include "tools/FirmwareFile.h"
#include "library/AssetUtilities.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/link/MidiMergeThreadHost.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/KestrixSysexFunction2.h"
#include "device/protocol/SysexBuffers.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "platform/FolderScan.h"
#include "platform/ReadRefusal.h"
#include "platform/SpecialFolders.h"

const juce::String KestrixUpdateFirmware::waitText =
    "Firmware Send Finished...\nDO NOT reboot the Kestrix or use the front panel\nwhile it is installing the new firmware!\n\nPlease wait";

KestrixUpdateFirmware::KestrixUpdateFirmware (Services s, KestrixVersionInfo b)
    : services (std::move (s)), before (b)
{
    if (services.clock == nullptr)
        services.clock = RealProtocolClock::getShared();
}

KestrixUpdateFirmware::Verdict KestrixUpdateFirmware::judge (const KestrixVersionInfo& b, const KestrixVersionInfo& a, Result& r)
{
    if (a.version == -1)
        return Verdict::keepWaiting;

    // An answer came; until a whole one from the same model arrives it proves nothing.
    if (a.revision == -1 || a.model == -1 || b.model == -1 || b.version == -1 || a.model != b.model)
    {
        r = unclearAnswer;
        return Verdict::keepWaiting;
    }

    r = (a.version == b.version && a.revision == b.revision) ? sameVersion : success;
    return Verdict::decided;
}

void KestrixUpdateFirmware::run (ProgressWork& work)
{
    auto sendProgress = [this] { return services.progress != nullptr ? services.progress->load() : 0.0; };

    work.setProgress (sendProgress());
    work.setStatus ("Sending update...");
    if (work.waitAndCheck (3000))
        return;

    while (sendProgress() < 1.0)
    {
        if (work.shouldExit())
            return;
        work.setProgress (sendProgress());
        work.setStatus ("Sending... Please wait...");
        work.wait (500);
    }

    work.setProgress (sendProgress());
    work.setStatus ("Firmware Send Finished...");
    if (work.waitAndCheck (2000))
        return;

    // The processor installs and restarts: a busy bar while it does.
    work.setProgress (2.0);
    work.setStatus (waitText + "...");
    if (work.waitAndCheck (10000))
        return;

    const auto start = services.clock->getMillisecondCounter();
    Result decided = noAnswer;
    result = noAnswer;
    int dots = 6;

    for (;;)
    {
        // A cycle already started runs to its end; no new one starts after the waiting time.
        if ((int) (services.clock->getMillisecondCounter() - start) > restartWaitMs)
            return;
        if (work.shouldExit())
            return;

        for (int i = 0; i < dots; ++i)
            for (auto* tail : { "", ".", "..", "..." })
            {
                work.setStatus (waitText + tail);
                if (work.waitAndCheck (1000))
                    return;
            }

        work.setStatus (waitText + "....");
        if (work.waitAndCheck (2000))
            return;

        if (services.postVersionQuery)
            services.postVersionQuery();
        if (work.waitAndCheck (2000))
            return;

        after = services.readVersion ? services.readVersion() : KestrixVersionInfo();
        const auto verdict = judge (before, after, decided);
        result = decided;
        if (verdict == Verdict::decided)
            return;
        // After the first wait the processor is asked every 8 s, answered or not, so that one
        // that comes back is seen soon.
        dots = 1;
    }
}

//==============================================================================

namespace FirmwareUpdate
{
juce::String versionLine (const KestrixVersionInfo& info)
{
    return "Model : " + AssetUtilities::getModelName (info.model) + " : Version = " + juce::String (info.version) + "."
         + juce::String (info.revision).paddedLeft ('0', 2);
}

juce::String fileModelName (const juce::MemoryBlock& image)
{
    return AssetUtilities::getModelName (image.getSize() > 4 ? (int) image[4] : -1);
}

juce::String fileTypeText (const juce::MemoryBlock& image)
{
    const int function = image.getSize() > 5 ? (int) (juce::uint8) image[5] : -1;
    return function == SYSEX_FW_UPDATE_START || function == SYSEX_FW_UPDATE_END ? "firmware" : "unknown";
}

juce::String summary (const juce::String& outputName, const KestrixVersionInfo& info, const juce::String& fileName,
                      const juce::MemoryBlock& image)
{
    return "MIDI Output : " + outputName + "\n" + versionLine (info) + "\n" + "Firmware : " + fileName + " : Model = "
         + fileModelName (image) + " : File Type = " + fileTypeText (image) + "\n\n";
}

namespace
{
    juce::String refusal (const juce::String& why)
    {
        return "Firmware Update Canceled!\n(" + why + ")\nNothing was sent to the Kestrix.";
    }

    juce::String tooLargeToSend (juce::int64 size)
    {
        return refusal ("The file is too large to send: " + juce::String (size) + " bytes, at most "
                        + juce::String (FirmwareFile::maxBytes) + ".");
    }
}

juce::String readFile (const juce::File& file, juce::MemoryBlock& image)
{
    const auto read = platform::readRegularFile (file, FirmwareFile::maxBytes, image);
    return read.wasRead() ? juce::String() : refusal (platform::refusedReadSentence (read, file, "firmware file", FirmwareFile::maxBytes));
}

juce::String refusalFor (const juce::MemoryBlock& image, int connectedModel)
{
    const auto size = image.getSize();
    if (size < 6)
        return refusal ("The file is too short to be a firmware file: " + juce::String ((int) size) + " bytes.");
    if (size > (size_t) FirmwareFile::maxBytes)
        return tooLargeToSend ((juce::int64) size);
    // A firmware cut short or damaged can leave the processor unusable: only a whole one goes.
    const auto whole = FirmwareFile::check (image);
    if (! whole.whole)
        return refusal (whole.problem);
    // Nor does one built for another model: the processor would install it all the same. Without
    // a processor's answer the model is not known, and the user is asked before anything goes.
    if (connectedModel != -1 && whole.model != connectedModel)
        return refusal ("The file is a firmware for the " + AssetUtilities::getModelName (whole.model)
                        + ", and the Kestrix connected is a " + AssetUtilities::getModelName (connectedModel)
                        + ": a firmware goes only to its own model.");
    return {};
}

juce::String resultText (int result)
{
    const juce::String retry = "\nPlease check your MIDI settings and try again.";
    switch (result)
    {
        case KestrixUpdateFirmware::success:       return "Firmware Update Success!";
        case KestrixUpdateFirmware::sameVersion:   return "Firmware Update Unknown!\n(Hardware is still at same version.)" + retry;
        case KestrixUpdateFirmware::unclearAnswer: return "Firmware Update Unknown!\n(The hardware's answer does not show a new version of the same model.)" + retry;
        default:                                   return "Firmware Update Unknown!\n(Did not get a response from the hardware.)" + retry;
    }
}

namespace
{
    // The merge threads and the MIDI manager's status polling stay quiet while the update runs,
    // and get back their own state on every way out.
    struct QuietTraffic
    {
        QuietTraffic()
        {
            if (merge != nullptr)
                merge->pushEnabledAll (false);
            if (midi != nullptr)
                midi->pushEnabled (false);
        }
        ~QuietTraffic()
        {
            if (merge != nullptr)
                merge->popEnabledAll();
            if (midi != nullptr)
                midi->popEnabled();
        }
        MidiMergeThreadHost* merge = MidiMergeThreadHost::getInstance();
        MidiManager* midi = MidiManager::getInstance();
    };

    iKestrixMidiProtocol* currentProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }
}

Outcome run (juce::Component* editor, std::function<void()> reconnectStrip, std::shared_ptr<iProtocolClock> clock)
{
    juce::ignoreUnused (editor);
    Outcome outcome;
    if (reconnectStrip)
        reconnectStrip();

    QuietTraffic quiet;
    // The host, and with it the protocol, stays for the whole update.
    iKestrixMidiProtocolHost::ScopedReplacementHold hold;
    auto* protocol = currentProtocol();
    if (protocol == nullptr)
        return outcome;

    // What the record holds may be older than the processor: ask it while the user chooses.
    protocol->queryVersion (-1, -1);

    ModalRunner::FileRequest request;
    request.title = "Select a Firmware File...";
    request.initial = platform::programFolder().getChildFile ("Firmware");
    request.pattern = "*.syx";
    const auto chosen = ModalRunner::chooseFile (request);
    if (! chosen.chosen)
        return outcome;

    // Whatever was chosen (a link to a device, a pipe, a file larger than any firmware) is looked
    // at before it is read, and read no further than a firmware can be.
    juce::MemoryBlock image;
    outcome.refusal = readFile (chosen.file, image);

    KestrixVersionInfo before;
    protocol->getVersionInfo (before);

    if (outcome.refusal.isEmpty())
        outcome.refusal = refusalFor (image, before.model);
    if (outcome.refusal.isNotEmpty())
    {
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Updating Firmware...", outcome.refusal);
        return outcome;
    }

    const auto text = summary (protocol->getMidiOutputName(), before, chosen.file.getFileName(), image);

    // A firmware replaces the processor's own program: both questions that let it go have Cancel
    // (No) on the keyboard, so that Return pressed out of habit sends nothing.
    if (before.model == -1
         && ! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "No hardware detected!",
                                               "This can be caused if your unit is already in 'AWAITING  FILE' mode, if your unit model is not recognized, "
                                               "if you have a midi connection problem, or if you are upgrading from a firmware that is too old to detect."
                                               "\n\nAttempt to send the firmware anyway?",
                                               "Yes", "No"))
        return outcome;

    if (! ModalRunner::confirmDestructive (juce::MessageBoxIconType::WarningIcon, "Ready to send firmware...",
                                           text + "Go to the firmware tab in the utility menu on the Kestrix, and press the Enter key so that it is "
                                                  "'AWAITING  FILE'.  Then click the send button below to send the firmware.",
                                           "Send", "Cancel"))
        return outcome;

    KestrixUpdateFirmware::Services services;
    services.progress = &protocol->getProgressValue();
    // The query leaves from the message thread, like every other request; the follower goes on
    // once it is out, so that the record it reads next belongs to this query.
    services.postVersionQuery = []
    {
        auto sent = std::make_shared<juce::WaitableEvent>();
        juce::MessageManager::callAsync ([sent]
        {
            if (auto* p = currentProtocol())
                p->queryVersion (-1, -1);
            sent->signal();
        });
        sent->wait (10000);
    };
    services.readVersion = [protocol]
    {
        KestrixVersionInfo info;
        protocol->getVersionInfo (info);
        return info;
    };
    services.clock = clock;
    KestrixUpdateFirmware follower (services, before);

    protocol->sendSysExBlock (static_cast<const juce::uint8*> (image.getData()), (int) image.getSize(), MIDIBufferSize.load());
    // A protocol that cannot start the block (no output, a port that closed) sends nothing and
    // returns as quietly as one that started it: waiting for a new version would then take
    // minutes to end in words that suggest the processor was reached.
    if (! protocol->isSendingSysEx() && protocol->getProgressValue().load() < 1.0)
    {
        outcome.refusal = "Firmware Update Canceled!\n(The MIDI output did not take the firmware: " + protocol->getStatusText()
                        + ")\nNothing was sent to the Kestrix. Please check your MIDI settings and try again.";
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Updating Firmware...", outcome.refusal);
        return outcome;
    }
    outcome.sent = true;

    ProgressWindowRun::Window window;
    window.title = "Updating Firmware...";
    const bool ended = ProgressWindowRun::run (window, [&follower] (ProgressWork& work) { follower.run (work); });

    if (! ended)
    {
        outcome.aborted = true;
        protocol->cancel();
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Updating Firmware...", "Firmware Update Canceled!");
        return outcome;
    }

    outcome.result = follower.getResult();
    ModalRunner::showMessage (outcome.result == KestrixUpdateFirmware::success ? juce::MessageBoxIconType::NoIcon
                                                                               : juce::MessageBoxIconType::WarningIcon,
                              "Updating Firmware...", resultText (outcome.result));
    protocol->queryVersion (-1, -1);
    return outcome;
}
} // namespace FirmwareUpdate
