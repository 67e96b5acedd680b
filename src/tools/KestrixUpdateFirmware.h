#pragma once

#include "device/protocol/KestrixProtocolRecords.h"
#include "device/protocol/iProtocolClock.h"
#include "tools/ProgressWindowRun.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <functional>
#include <memory>

/*  Follows a firmware file on its way to the processor: the send, the processor's install and its
    restart, until it answers a version query again. It runs behind the "Updating Firmware..."
    progress window and decides the update's result:
      success       a whole answer (version and revision) from the model that was there before,
                    with another version than before
      sameVersion   that answer, with the version from before
      unclearAnswer an answer, but without a revision, from another model, or when no processor
                    had answered before the update: nothing shows that the new firmware runs
      noAnswer      no answer within the waiting time                                      */
class KestrixUpdateFirmware
{
public:
    enum Result { noAnswer = 0, success = 1, sameVersion = 2, unclearAnswer = 3 };

    struct Services
    {
        const std::atomic<double>* progress = nullptr;        // the protocol's send progress
        std::function<void()> postVersionQuery;               // on the message thread
        std::function<KestrixVersionInfo()> readVersion;      // the protocol's version record
        std::shared_ptr<iProtocolClock> clock;                // the waiting time's counter
    };

    KestrixUpdateFirmware (Services services, KestrixVersionInfo before);

    void run (ProgressWork& work);

    Result getResult() const noexcept                { return result.load(); }
    KestrixVersionInfo getVersionAfter() const       { return after; }

    // What a version answer says about the update; keepWaiting while the answer is incomplete.
    enum class Verdict { keepWaiting, decided };
    static Verdict judge (const KestrixVersionInfo& before, const KestrixVersionInfo& after, Result& result);

    static const juce::String waitText;

    static constexpr int restartWaitMs = 100000;

private:
    Services services;
    KestrixVersionInfo before, after;
    std::atomic<Result> result { noAnswer };
};

/*  The whole update as the utilities menu runs it: silences the program's other MIDI traffic,
    chooses the file in the program's "Firmware" folder, shows what it is and where it goes, asks,
    sends it and follows it, then says how it ended. Every way out gives the traffic back.       */
namespace FirmwareUpdate
{
    struct Outcome
    {
        bool sent = false;
        bool aborted = false;
        int result = -1;               // KestrixUpdateFirmware::Result once a send ran to its end
        juce::String refusal;          // why the chosen file was not sent
    };

    Outcome run (juce::Component* editor, std::function<void()> reconnectStrip,
                 std::shared_ptr<iProtocolClock> clock = nullptr);

    // "Model : Quartz : Version = 10.03"
    juce::String versionLine (const KestrixVersionInfo& info);
    // The model the file's first message names ("Unknown" for none) and its kind.
    juce::String fileModelName (const juce::MemoryBlock& image);
    juce::String fileTypeText (const juce::MemoryBlock& image);
    juce::String summary (const juce::String& outputName, const KestrixVersionInfo& info,
                          const juce::String& fileName, const juce::MemoryBlock& image);
    // Reads the chosen file into image, never more than a firmware file can hold and never a
    // pipe, a device or a folder (nothing is opened that could wait or run on without end).
    // Empty when it was read whole, else the words that say why nothing will be sent.
    juce::String readFile (const juce::File& file, juce::MemoryBlock& image);
    // Empty when the image can be sent to the processor of `connectedModel` (-1: none answered),
    // else the words that say why not.
    juce::String refusalFor (const juce::MemoryBlock& image, int connectedModel);
    juce::String resultText (int result);
}
