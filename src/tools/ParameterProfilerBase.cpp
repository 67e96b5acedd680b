#include "tools/ParameterProfilerBase.h"
#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "device/link/MidiManager.h"
#include "device/protocol/KestrixMidiError.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "device/protocol/ProfilingActive.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The function ids the profilers react to (the same numbers in both generations).
    enum
    {
        parameterFunction = 2,
        placeFunction = 5,
        firstGenerationStatusFunction = 11,
        statusFunction = 100,
        patchEndFunction = 121
    };

    // The number a value text starts with (0 without one).
    double leadingNumber (const juce::String& text)
    {
        return text.trimStart().getDoubleValue();
    }

    iKestrixMidiProtocol* lookUpProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }

    // Digits after the first "." up to the first blank or the end.
    int decimalsOf (const juce::String& text)
    {
        const int dot = text.indexOfChar ('.');
        if (dot < 0)
            return 0;
        const auto rest = text.substring (dot + 1);
        const int blank = rest.indexOfChar (' ');
        return blank < 0 ? rest.length() : blank;
    }
}

ParameterProfilerBase::ParameterProfilerBase (Generation g)
    : generation (g), clock (RealProtocolClock::getShared())
{
}

ParameterProfilerBase::~ParameterProfilerBase()
{
    timers.reset();
    listen (false);
}

void ParameterProfilerBase::setClock (std::shared_ptr<iProtocolClock> c)
{
    jassert (! running.load());
    timers.reset();
    clock = c != nullptr ? std::move (c) : RealProtocolClock::getShared();
}

bool ParameterProfilerBase::isValidText (const juce::String& text, const char* validCharacters)
{
    return text.containsOnly (validCharacters);
}

iKestrixMidiProtocol* ParameterProfilerBase::protocol()
{
    auto* current = lookUpProtocol();
    // Another host took over: go on with its protocol rather than one that may be gone.
    if (listened != nullptr && current != listened)
        listenTo (current);
    return current;
}

void ParameterProfilerBase::listen (bool shouldListen)
{
    listenTo (shouldListen ? lookUpProtocol() : nullptr);
}

void ParameterProfilerBase::listenTo (iKestrixMidiProtocol* p)
{
    if (p == listened)
        return;
    if (listened != nullptr)
        listened->removeChangeListener (this);
    listened = p;
    if (listened != nullptr)
    {
        // Only what the processor says from now on counts.
        presetsTakenHeard = listened->getPresetsTakenCount();
        repliesHeard = listened->getParameterRepliesCount();
        listened->addChangeListener (this);
    }
}

void ParameterProfilerBase::sleep (int ms)
{
    clock->sleep (ms);
}

void ParameterProfilerBase::startTimer (int id, int ms)
{
    if (timers == nullptr)
        timers = clock->createTimers ([this] (int timerId) { timerCallback (timerId); });
    timers->startTimer (id, ms);
}

void ParameterProfilerBase::stopTimer (int id)
{
    if (timers != nullptr)
        timers->stopTimer (id);
}

//==============================================================================

void ParameterProfilerBase::beginRun()
{
    if (hold == nullptr)
        hold = std::make_unique<iKestrixMidiProtocolHost::ScopedReplacementHold>();
    running = true;
    written = false;
    progress = 0.0;
    phase = Phase::starting;
    invalidAnswers = 0;

    // The keep-alive's version queries would interleave with the run's requests, and a version
    // reply can hide the answer the walk waits for: the status polling rests until the end.
    if (auto* midi = MidiManager::getInstanceWithoutCreating(); midi != nullptr && ! quietedStatus)
    {
        midi->pushEnabled (false);
        quietedStatus = true;
    }
}

void ParameterProfilerBase::stopProfiling()
{
    finish();
}

void ParameterProfilerBase::finish()
{
    for (int id : { beginTimer, setTimeout, queryTimeout, answerTimeout })
        stopTimer (id);
    listen (false);
    phase = Phase::idle;
    if (running.exchange (false))
        onRunFinished();
    if (quietedStatus)
    {
        quietedStatus = false;
        if (auto* midi = MidiManager::getInstanceWithoutCreating())
            midi->popEnabled();
    }
    hold.reset();
}

void ParameterProfilerBase::awaitAnswer()
{
    invalidAnswers = 0;
    startTimer (answerTimeout, answerWaitMs);
}

void ParameterProfilerBase::beginWalk()
{
    stopTimer (beginTimer);
    resetEffectWalk();
    typeName = {};
    typeId = 0;
    valueTexts.clear();
    probeTexts.clear();
    entries.clear();
    listen (true);

    lastEffectId = 100;
    if (auto* pool = effectPool())
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            lastEffectId = juce::jmax (lastEffectId, instance->getIntAttribute ("id"));

    startEffect (100);
}

juce::XmlElement* ParameterProfilerBase::effectPool() const
{
    auto* config = ConfigManager::getInstanceWithoutCreating();
    auto* root = config != nullptr ? config->getConfigXml() : nullptr;
    return root != nullptr ? root->getChildByName ("EffectPool") : nullptr;
}

juce::XmlElement* ParameterProfilerBase::poolInstance (int id) const
{
    if (auto* pool = effectPool())
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            if (instance->getIntAttribute ("id", -1) == id)
                return instance;
    return nullptr;
}

namespace
{
    juce::XmlElement* effectParameters (const juce::String& typeName)
    {
        auto* config = ConfigManager::getInstanceWithoutCreating();
        auto* root = config != nullptr ? config->getConfigXml() : nullptr;
        auto* lists = root != nullptr ? root->getChildByName ("EffectParameterLists") : nullptr;
        return lists != nullptr ? lists->getChildByAttribute ("name", typeName) : nullptr;
    }
}

int ParameterProfilerBase::countParameters (const juce::String& name) const
{
    auto* list = effectParameters (name);
    return list != nullptr ? list->getNumChildElements() : 0;
}

int ParameterProfilerBase::variantParameterOf (const juce::String& name) const
{
    auto* list = effectParameters (name);
    return list != nullptr ? list->getIntAttribute ("typeParam", -1) : -1;
}

void ParameterProfilerBase::startEffect (int id)
{
    // Iterative: a run of types already profiled must not nest one call per effect id.
    for (;;)
    {
        if (auto* instance = poolInstance (id))
        {
            typeName = instance->getStringAttribute ("type");
            typeId = instance->getIntAttribute ("typeID");
            const bool done = std::any_of (entries.begin(), entries.end(), [&] (const ProfiledParameter& e) { return e.typeName == typeName; });
            if (done && id <= lastEffectId)
            {
                variant = 0;
                variantParameter = -1;
                ++id;
                continue;
            }
        }
        break;
    }

    effectId = id;
    if (effectId > lastEffectId)
    {
        writeProfile();
        return;
    }

    phase = Phase::placing;
    awaitAnswer();
    if (auto* p = protocol())
        p->placeEffect (effectId, 0);
}

void ParameterProfilerBase::nextEffect()
{
    variant = 0;
    variantParameter = -1;
    startEffect (effectId + 1);
}

void ParameterProfilerBase::startParameterWalk()
{
    stopTimer (answerTimeout);
    phase = Phase::probing;
    parameterNumber = 0;
    probeStep = 0;
    invalidAnswers = 0;
    parameterCount = walkParameterCount();
    if (parameterCount <= 0)
    {
        afterLastParameter();
        return;
    }
    query();
}

void ParameterProfilerBase::nextParameter()
{
    probeStep = 0;
    invalidAnswers = 0;
    ++parameterNumber;
    if (parameterNumber >= parameterCount)
    {
        afterLastParameter();
        return;
    }
    query();
}

void ParameterProfilerBase::query()
{
    repeated = false;
    startTimer (queryTimeout, 3000);
    if (auto* p = protocol())
        p->queryParameter (effectId, parameterNumber, 0);
}

void ParameterProfilerBase::sendProbe (int value)
{
    repeated = false;
    probeValue = value;
    startTimer (setTimeout, 3000);
    if (auto* p = protocol())
        p->setParameter (effectId, parameterNumber, value, true);
}

// The request that opened the current step once more: the query for step 0, else the last set.
void ParameterProfilerBase::resendLast()
{
    auto* p = protocol();
    if (p == nullptr)
        return;
    if (probeStep == 0)
    {
        p->queryParameter (effectId, parameterNumber, 0);
        return;
    }
    p->resetParameterCache();
    p->setParameter (effectId, parameterNumber, probeValue, true);
}

//==============================================================================

void ParameterProfilerBase::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr || source != listened || ! running.load())
        return;

    auto* p = listened;
    // A first-generation processor that took a preset meanwhile has a new grid: walk again, once
    // for each time it said so, also when a later answer came at once behind that status (the
    // change messages merge and the later answer replaces the status record).
    const int taken = p->getPresetsTakenCount();
    if (taken != presetsTakenHeard)
    {
        presetsTakenHeard = taken;
        if (generation.restartsOnPatchReceived && phase != Phase::starting && phase != Phase::idle)
        {
            restartWalk();
            return;
        }
    }

    switch (p->getCurrentFunctionId())
    {
        case patchEndFunction:
            onPatchEnd();
            break;

        case placeFunction:
            p->getStatusMessage (statusB);
            if (statusB.functionId == placeFunction && phase == Phase::placing)
            {
                stopTimer (answerTimeout);
                onPlacementAnswered (statusB.result);
            }
            break;

        case firstGenerationStatusFunction:
            p->getStatusMessage (statusA);
            break;

        case statusFunction:
            p->getStatusMessage (statusA);
            if (statusA.functionId == placeFunction && phase == Phase::placing)
            {
                stopTimer (answerTimeout);
                onPlacementAnswered (statusA.result);
            }
            else if (statusA.functionId == parameterFunction && phase == Phase::probing)
                handleParameterReply (true);
            else if (phase == Phase::probing)
                recoverHiddenReply();
            break;

        case parameterFunction:
            if (phase == Phase::probing)
            {
                handleParameterReply (false);
            }
            else if (phase == Phase::switching)
            {
                // The variant is set: only now does an answer belong to the walk.
                if (! takeNewReply (*p))
                    break;
                p->getParameterValue (reply);
                lastConsumed = reply;
                if (reply.effectId == effectId && reply.paramId == switchingParameter)
                {
                    stopTimer (setTimeout);
                    startParameterWalk();
                }
            }
            break;

        default:
            break;
    }
}

void ParameterProfilerBase::timerCallback (int id)
{
    if (id == beginTimer)
    {
        stopTimer (beginTimer);
        beginWalk();
        return;
    }

    stopTimer (id);
    if (id == answerTimeout)
    {
        answerWaitExpired();
        return;
    }
    if (phase == Phase::switching)
    {
        finishSwitch();
        return;
    }
    if (phase != Phase::probing)
        return;

    if (recoverHiddenReply())
        return;

    // The request or its answer was lost: ask again, and after a few tries give the parameter up,
    // so that one lost message never stops the run.
    repeated = true;
    askAgainOrGiveUp();
}

// A placement or a preset dump went unanswered (or its change message hid behind another).
void ParameterProfilerBase::answerWaitExpired()
{
    const bool giveUp = ++invalidAnswers > maxInvalidAnswers;
    if (phase == Phase::placing)
    {
        if (giveUp)
        {
            // Taken as refused: the walk goes on with the next effect.
            onPlacementAnswered (-1);
            return;
        }
        startTimer (answerTimeout, answerWaitMs);
        if (auto* p = protocol())
            p->placeEffect (effectId, 0);
        return;
    }
    if (phase == Phase::starting || phase == Phase::awaitingDump)
    {
        if (! giveUp)
            startTimer (answerTimeout, answerWaitMs);
        dumpWaitExpired (giveUp);
    }
}

// From the first effect again; the types profiled whole are kept and skipped, the one under way
// is walked again from its start.
void ParameterProfilerBase::restartWalk()
{
    for (int id : { setTimeout, queryTimeout, answerTimeout })
        stopTimer (id);
    const int interrupted = effectId;
    entries.erase (std::remove_if (entries.begin(), entries.end(), [&] (const ProfiledParameter& e) { return e.effectId == interrupted; }),
                   entries.end());
    resetEffectWalk();
    startEffect (100);
}

// Where the walk through one effect stands: back to its start.
void ParameterProfilerBase::resetEffectWalk()
{
    probeStep = 0;
    kind = -1;
    parameterNumber = 0;
    parameterCount = 0;
    variant = 0;
    variantParameter = -1;
}

// Asks again a few times, then gives the parameter up as unreadable and goes on.
void ParameterProfilerBase::askAgainOrGiveUp()
{
    if (++invalidAnswers > maxInvalidAnswers)
    {
        nextParameter();
        return;
    }
    startTimer (probeStep == 0 ? queryTimeout : setTimeout, 3000);
    resendLast();
}

// Whether a parameter reply has arrived since the last one taken. The end of a request's send is
// announced too, while the record still holds the answer before, often about the same parameter:
// taken, it would stand for the answer to the request just sent.
bool ParameterProfilerBase::takeNewReply (iKestrixMidiProtocol& p)
{
    const int replies = p.getParameterRepliesCount();
    if (replies >= 0 && replies == repliesHeard)
        return false;
    repliesHeard = replies;
    return true;
}

// A change message can hide behind a later one: the answer may already be there.
bool ParameterProfilerBase::recoverHiddenReply()
{
    auto* p = protocol();
    if (p == nullptr || listened == nullptr)
        return false;
    KestrixParameterValue now;
    p->getParameterValue (now);
    const bool fresh = now.effectId != lastConsumed.effectId || now.paramId != lastConsumed.paramId
                    || now.value != lastConsumed.value || now.valueText != lastConsumed.valueText;
    if (! fresh || now.effectId != effectId || now.paramId != parameterNumber)
        return false;
    handleParameterReply (false);
    return true;
}

// The variant's set went unanswered, or its answer hid behind a later change message.
void ParameterProfilerBase::finishSwitch()
{
    auto* p = protocol();
    KestrixParameterValue now;
    if (p != nullptr)
        p->getParameterValue (now);

    if (p == nullptr || (now.effectId == effectId && now.paramId == switchingParameter) || ++invalidAnswers > maxInvalidAnswers)
    {
        lastConsumed = now;
        startParameterWalk();
        return;
    }
    startTimer (setTimeout, 3000);
    p->resetParameterCache();
    p->setParameter (effectId, switchingParameter, variant, true);
}

void ParameterProfilerBase::handleParameterReply (bool withStatus)
{
    auto* p = listened;
    if (p == nullptr)
        return;

    if (withStatus)
    {
        stopTimer (setTimeout);
        stopTimer (queryTimeout);
        // The processor has no more parameters here.
        if (statusA.result == MIDI_ERROR_INVALID_PARAMID)
        {
            variantParameter = -1;
            afterLastParameter();
            return;
        }
        // Another refusal.
        askAgainOrGiveUp();
        return;
    }

    if (! takeNewReply (*p))
        return;
    p->getParameterValue (reply);
    lastConsumed = reply;

    // An answer about another parameter leaves the request's time-out running.
    if (reply.paramId != parameterNumber || reply.effectId != effectId)
        return;

    stopTimer (setTimeout);
    stopTimer (queryTimeout);

    if (generation.resendsInvalidAnswers && ! isValidText (reply.valueText, generation.validCharacters))
    {
        // An answer that cannot be read.
        askAgainOrGiveUp();
        return;
    }

    runProbeStep (reply.value, reply.valueText);
}

void ParameterProfilerBase::runProbeStep (int value, const juce::String& text)
{
    if (skipsParameter())
    {
        nextParameter();
        return;
    }

    if (cutsProbeShort() && probeStep == 2)
    {
        // This parameter takes no bottom probe: its middle answer stands for the whole range.
        probeStep = 4;
        middleRaw = maximumRaw;
        minimumRaw = 0;
        value = 0;
    }

    switch (probeStep)
    {
        case 0:
            valueTexts.clear();
            probeTexts = juce::StringArray (text, juce::String(), juce::String(), juce::String());
            valueCount = 0;
            kind = -1;
            defaultRaw = value;
            probeStep = 1;
            sendProbe (generation.maximumProbe);
            return;

        case 1:
            if (value < generation.steppedBelow)
                kind = ParameterProfile::stepped;
            maximumRaw = value;
            probeTexts.set (1, text);
            probeStep = 2;
            sendProbe (generation.middleProbe);
            return;

        case 2:
            middleRaw = value;
            probeTexts.set (2, text);
            probeStep = 3;
            sendProbe (0);
            return;

        case 3:
            minimumRaw = value;
            probeTexts.set (3, text);
            probeStep = 4;
            if (kind != ParameterProfile::stepped)
            {
                probeStep = 0;
                classifyParameter();
                nextParameter();
                return;
            }
            valueTexts = juce::StringArray (text);
            valueCount = maximumRaw - minimumRaw + 1;
            sendProbe (value + 1);
            return;

        default:
        {
            valueTexts.add (text);
            ++probeStep;
            const bool allEqual = defaultRaw == maximumRaw && maximumRaw == middleRaw && middleRaw == minimumRaw;
            if (probeStep < valueCount + 3 && ! allEqual)
            {
                sendProbe (value + 1);
                return;
            }
            probeStep = 0;
            classifyParameter();
            nextParameter();
            return;
        }
    }
}

void ParameterProfilerBase::classifyParameter()
{
    progress = juce::jlimit (0.0, 0.999, (double) (effectId - 100) / (double) juce::jmax (1, lastEffectId - 100));

    ProfiledParameter e;
    e.numValues = generation.fixedValueCount ? 255 : 0;

    if (kind == ParameterProfile::stepped && probeTexts[0].contains (" %"))
    {
        kind = ParameterProfile::linear;
        e.maximumShown = 100.0;
        e.unit = "%";
    }
    else if (kind != ParameterProfile::stepped)
    {
        auto texts = probeTexts;
        if (texts[1].startsWithChar ('('))
            for (auto& t : texts)
                t = t.removeCharacters ("()");

        auto top = texts[1];
        if (top.containsChar (' '))
        {
            e.unit = top.fromFirstOccurrenceOf (" ", false, false);
            top = top.upToFirstOccurrenceOf (" ", false, false);
        }

        if (generation.wholeTextsPrecision)
            for (auto& t : texts)
                e.precision = juce::jmax (e.precision, decimalsOf (t));
        else
            e.precision = decimalsOf (top);

        e.maximumShown = leadingNumber (top);
        e.minimumShown = leadingNumber (texts[3]);
        const double middle = leadingNumber (texts[2]);

        if (generation.sixteenBitKind && e.minimumShown == 31.0 && e.maximumShown >= 1000.0)
        {
            kind = ParameterProfile::sixteenBit;
        }
        else
        {
            const double half = (e.maximumShown - e.minimumShown) / 2.0;
            const double step = std::pow (10.0, -e.precision);
            const double rise = middle - e.minimumShown;
            kind = (half - step < rise && rise < half + step) ? ParameterProfile::linear : ParameterProfile::logarithmic;
        }
    }
    else
    {
        e.items = valueTexts;
    }

    if (! generation.fixedValueCount || kind == ParameterProfile::stepped)
        e.numValues = kind == ParameterProfile::stepped ? e.items.size() : maximumRaw;

    e.typeName = typeName;
    e.typeId = typeId;
    e.variant = variant;
    e.effectId = effectId;
    e.kind = kind;
    e.paramId = parameterNumber;
    e.defaultRaw = defaultRaw;
    e.minimumRaw = minimumRaw;
    e.middleRaw = middleRaw;
    e.maximumRaw = maximumRaw;
    entries.push_back (std::move (e));
}

void ParameterProfilerBase::writeProfile()
{
    listen (false);
    writeProfileFile();
    progress = 1.0;
    finish();
}

void ParameterProfilerBase::writeProfileFile()
{
    const int model = DefaultProfile.load();
    lastFile = ParameterProfile::fileFor (model, firmwareMajor.load(), firmwareMinor.load());
    const auto xml = model == 3
        ? ParameterProfile::buildSecondGeneration (entries, firmwareMajor.load(), firmwareMinor.load(),
                                                   [this] (const juce::String& name) { return variantParameterOf (name); })
        : ParameterProfile::buildFirstGeneration (model, entries, firmwareMajor.load(), firmwareMinor.load());
    written = ParameterProfile::write (*xml, lastFile);
}
