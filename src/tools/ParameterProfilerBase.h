#pragma once

#include "device/protocol/KestrixProtocolRecords.h"
#include "device/protocol/iProtocolClock.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "config/iResourceManager.h"
#include "tools/ParameterProfile.h"
#include <juce_events/juce_events.h>
#include <atomic>
#include <memory>
#include <vector>

class iKestrixMidiProtocol;

/*  What both generations' parameter profilers share: the walk over the configuration's effect
    pool, the probe of each parameter (ask, set the top, middle and bottom values, then step a
    stepped parameter through its values), the classification of what the processor answered and
    the profile written at the end. Everything runs on the message thread, driven by the
    protocol's change messages and by the request time-outs of its clock.

    The protocol is the current one at each step; the host is held for the run, so it is not
    replaced under the profiler. Whatever way a run ends (written, aborted, failed), finish()
    gives back what the run changed. The framework deletes the profilers at shut-down, before
    the MIDI manager that owns the protocols.                                                */
class ParameterProfilerBase : public iResourceManager,
                              public juce::ChangeListener
{
public:
    struct Generation
    {
        int model = 3;
        int maximumProbe = 65534, middleProbe = 32767;
        int steppedBelow = 1000;           // a top answer below this is a stepped candidate
        const char* validCharacters = "";
        bool wholeTextsPrecision = true;    // precision over all four probe texts, or the top one only
        bool sixteenBitKind = false;
        bool fixedValueCount = false;       // continuous parameters count 255 values
        int placementSuccess = 0;           // the status result of a placement that succeeded
        bool resendsInvalidAnswers = false; // an unreadable answer asks again rather than going on
        bool restartsOnPatchReceived = false; // a processor that took a preset meanwhile: walk again
    };

    explicit ParameterProfilerBase (Generation generation);
    ~ParameterProfilerBase() override;

    // The waits and time-outs; the real clock unless a test sets its own before starting.
    void setClock (std::shared_ptr<iProtocolClock> clock);

    // 0..1; 1 once the profile has been written (or could not be).
    std::atomic<double>& getProgressValue() noexcept   { return progress; }

    virtual void startProfiling() = 0;
    // An Abort: stops listening and every time-out, and gives back what the run changed.
    void stopProfiling();

    bool isRunning() const noexcept                 { return running.load(); }
    // Whether the last run's profile reached the disk, and where it went.
    bool wasWritten() const noexcept                { return written.load(); }
    juce::File getLastFile() const                  { return lastFile; }
    const std::vector<ProfiledParameter>& getEntries() const noexcept   { return entries; }

    static bool isValidText (const juce::String& text, const char* validCharacters);

    // Invalid answers to one request before the parameter is given up as unreadable.
    static constexpr int maxInvalidAnswers = 3;

    enum TimerIds { beginTimer = 1, setTimeout = 2, queryTimeout = 3, answerTimeout = 4 };
    // How long a request waits for its answer before it is sent again.
    static constexpr int answerWaitMs = 3000;

    // The noise gate, the output and the controllers are there in every preset: the processor
    // refuses to place them, and they are probed all the same.
    static constexpr int noiseGateEffect = 139, controllersEffect = 141;
    static bool isAlwaysProbed (int effectId) noexcept   { return effectId >= noiseGateEffect && effectId <= controllersEffect; }

protected:
    // Generation-specific steps.
    virtual void onPlacementAnswered (int result) = 0;
    virtual void onPatchEnd() {}
    virtual void afterLastParameter() = 0;        // the next variant, or the next effect
    virtual void onRunFinished() {}               // the generation's own give-back
    virtual bool skipsParameter() const           { return false; }
    // A preset dump the generation waits for did not come: ask again, or go on without it.
    virtual void dumpWaitExpired (bool giveUp)    { juce::ignoreUnused (giveUp); }
    virtual bool cutsProbeShort() const           { return false; }
    virtual void writeProfileFile();
    // How many parameters the walk of the current effect asks for: the configuration's list.
    virtual int walkParameterCount() const   { return countParameters (typeName); }

    iKestrixMidiProtocol* protocol();
    void listen (bool shouldListen);
    void listenTo (iKestrixMidiProtocol* protocolToHear);
    void sleep (int ms);
    void startTimer (int id, int ms);
    void stopTimer (int id);

    void beginRun();                                // shared start: hold, flags, progress
    void beginWalk();
    void startEffect (int effectId);
    void nextEffect();
    void startParameterWalk();
    void nextParameter();
    void writeProfile();
    void finish();
    // Arms the wait for a placement's or a dump's answer; each expiry asks again, a few times.
    void awaitAnswer();

    int countParameters (const juce::String& typeName) const;
    int variantParameterOf (const juce::String& typeName) const;
    juce::XmlElement* effectPool() const;
    juce::XmlElement* poolInstance (int effectId) const;

    const Generation generation;
    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;
    std::unique_ptr<iKestrixMidiProtocolHost::ScopedReplacementHold> hold;
    iKestrixMidiProtocol* listened = nullptr;

    juce::String typeName;
    int typeId = 0, variant = 0, variantParameter = -1;
    int effectId = 100, parameterNumber = 0, probeValue = 0, parameterCount = 0, lastEffectId = 100;
    int probeStep = 0, kind = -1, valueCount = 0;
    int defaultRaw = 0, maximumRaw = 0, middleRaw = 0, minimumRaw = 0;
    int invalidAnswers = 0;
    int switchingParameter = -1;          // the set whose answer ends a variant switch
    bool repeated = false;
    bool quietedStatus = false;           // the MIDI manager's keep-alive is held off by this run
    int presetsTakenHeard = 0;            // the protocol's count of taken presets, as last acted on
    int repliesHeard = 0;                 // the protocol's count of parameter replies, as last taken
    enum class Phase { idle, starting, placing, awaitingDump, probing, switching } phase = Phase::idle;

    std::atomic<double> progress { 0.0 };
    std::atomic<bool> running { false }, written { false };
    juce::File lastFile;
    KestrixStatusReply statusA, statusB;
    KestrixParameterValue reply, lastConsumed;
    std::vector<ProfiledParameter> entries;
    juce::StringArray probeTexts, valueTexts;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int id);
    void answerWaitExpired();
    void restartWalk();
    void resetEffectWalk();
    void handleParameterReply (bool withStatus);
    void finishSwitch();
    bool recoverHiddenReply();
    bool takeNewReply (iKestrixMidiProtocol& p);
    void askAgainOrGiveUp();
    void resendLast();
    void runProbeStep (int value, const juce::String& text);
    void classifyParameter();
    void sendProbe (int value);
    void query();
};
