// The parameter profilers of both generations against a peer with a small table of parameters.
#include "tools/ToolRig.h"
#include "config/ConfigTestFolder.h"
#include "config/ConfigManager.h"
#include "library/AssetUtilities.h"
#include "library/StructuredPreset.h"
#include "tools/ParameterProfile.h"
#include "tools/ParameterProfiler.h"
#include "tools/ParameterProfiler2.h"
#include "device/protocol/ProfilingActive.h"
#include "tools/RunProfiler.h"
#include "config/XmlReader.h"
#include "platform/SpecialFolders.h"
#include "support/ProfileParameterKinds.h"
#include <cmath>
#include <set>
#include <gtest/gtest.h>

namespace
{
const char* const profilerConfig = R"(<CONFIG name="P">
  <CabPool numUserCabs="0"/>
  <EffectPool>
    <EffectPoolInstance id="100" type="Drive" typeID="2"/>
    <EffectPoolInstance id="101" type="Drive" typeID="2"/>
    <EffectPoolInstance id="102" type="Filter" typeID="3"/>
  </EffectPool>
  <EffectParameterLists>
    <EffectParameters name="Drive" typeID="2" typeParam="0">
      <EffectParameter name="TYPE" id="0"/><EffectParameter name="LEVEL" id="1"/>
      <EffectParameter name="TONE" id="2"/><EffectParameter name="MIX" id="3"/>
    </EffectParameters>
    <EffectParameters name="Filter" typeID="3">
      <EffectParameter name="GAIN" id="0"/><EffectParameter name="MODE" id="1"/>
    </EffectParameters>
  </EffectParameterLists>
  <EffectLayouts/>
</CONFIG>)";

template <class Peer>
struct ProfilerRig
{
    explicit ProfilerRig (int model) : rig (model)
    {
        firmwareMajor = 7;
        firmwareMinor = 10;
        EXPECT_TRUE (ConfigManager::getInstance()->loadDocument (folder.write ("p.orvoml", profilerConfig)).wasOk());
        // The folder's own answerer would hide the rig's.
        ModalRunner::setAnswerer ([this] (const ModalRunner::Question& q) { rig.questions.add (q); return 1; });
        rig.workerMovesClock = false;
        // The profiler's pauses and time-outs are timers of the clock: idle time runs on to them.
        rig.skipIdleTime = true;
    }

    ProfilerOutcome run()   { return runParameterProfiler (rig.clock); }

    std::unique_ptr<juce::XmlElement> written (int model) const
    {
        return juce::parseXML (ParameterProfile::fileFor (model, 7, 10));
    }

    ConfigTestFolder folder;
    ToolRig<Peer> rig;
};

juce::StringArray parameterRows (const juce::XmlElement& root)
{
    juce::StringArray rows;
    std::function<void (const juce::XmlElement&, juce::String)> walk = [&] (const juce::XmlElement& e, juce::String prefix)
    {
        for (auto* child : e.getChildIterator())
        {
            if (child->hasTagName ("Parameter"))
            {
                juce::String row = prefix;
                for (int i = 0; i < child->getNumAttributes(); ++i)
                    row << " " << child->getAttributeName (i) << "=" << child->getAttributeValue (i);
                rows.add (row.trim());
            }
            else
            {
                walk (*child, prefix + child->getTagName() + ":" + child->getAttributeValue (0) + "/");
            }
        }
    };
    walk (root, {});
    return rows;
}

// The firmware model's block records: the filter block holds one parameter more than the
// configuration lists.
struct FilterBlockTables : iPresetBlockTables
{
    bool findGen2Block (int id, Gen2Block& out) override
    {
        if (id != 102)
            return false;
        out.effectId = id;
        out.parameterCount = 3;
        return true;
    }
    void setGen2BlockTag (int, int, int) override {}
    double gen2ParameterDefault (int, int) override   { return 0.0; }
    bool getParameterInfo (int, int, juce::String&, double&) override   { return false; }
    bool findGen1Block (int, int&) override   { return false; }
};
} // namespace

TEST (ProfilerTexts, ValidCharactersDifferByTheApostrophe)
{
    const juce::String text = "IT'S 5 dB";
    EXPECT_TRUE (ParameterProfilerBase::isValidText (text, " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`'{}|[]\\;:<>?./"));
    EXPECT_FALSE (ParameterProfilerBase::isValidText (text, " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~!@#$%^&*()_+-=`{}|[]\\;:<>?./"));
}

TEST (ProfilerSecondGeneration, TheProfileWrittenMatchesTheProcessorsParameters)
{
    ProfilerRig<QuartzDevicePeer> p (3);
    auto& peer = p.rig.peer;
    using Kind = QuartzDevicePeer::ParameterKind;
    peer.setParameterKind (100, 0, Kind { 1, [] (int v) { return v == 0 ? juce::String ("CLEAN") : juce::String ("DIRTY"); } });
    peer.setParameterKind (100, 1, Kind { 65534, [] (int v) { return juce::String (v * 10.0 / 65534.0, 2) + " dB"; } });
    peer.setParameterKind (100, 2, Kind { 65534, [] (int v) { return juce::String (juce::roundToInt (20.0 * std::pow (1000.0, v / 65534.0))) + " Hz"; } });
    peer.setParameterKind (100, 3, Kind { 20, [] (int v) { return juce::String (v) + " %"; } });
    peer.setParameterKind (102, 0, Kind { 65534, [] (int v) { return "(" + juce::String (v * 12.5 / 65534.0, 1) + " dB)"; } });
    peer.setParameterKind (102, 1, Kind { 2, [] (int v) { return juce::StringArray ({ "LOW", "MID", "HIGH" })[v]; } });
    peer.setParameterKind (102, 2, Kind { 1, [] (int v) { return "Q" + juce::String (v); } });
    FilterBlockTables tables;
    auto* utilities = AssetUtilities::getInstance();
    auto* savedTables = utilities->getBlockTables();
    utilities->setBlockTables (&tables);

    const int savedPolling = ParamPolling.load();
    ParamPolling = 1;
    bool flagDuringRun = false;
    ProgressWindowRun::setRunner ([&] (const ProgressWindowRun::Window& w, ProgressWindowRun::Body body)
    {
        p.rig.windowTitles.add (w.title);
        flagDuringRun = profilingActive.load() && ParamPolling.load() == 0;
        return p.rig.runWorker (std::move (body));
    });

    const auto outcome = p.run();
    utilities->setBlockTables (savedTables);
    EXPECT_TRUE (outcome.completed);
    EXPECT_TRUE (outcome.written);
    EXPECT_TRUE (flagDuringRun);
    EXPECT_FALSE (profilingActive.load());
    EXPECT_EQ (ParamPolling.load(), 1);
    ParamPolling = savedPolling;
    EXPECT_EQ (p.rig.windowTitles, juce::StringArray ({ "Kestrix Profiler..." }));
    juce::StringArray titles;
    for (auto& q : p.rig.questions)
        titles.add (q.title);
    EXPECT_LT (titles.indexOf ("Kestrix Profiler..."), titles.indexOf ("Profile Complete..."));
    EXPECT_TRUE (p.rig.statuses.contains ("Done!"));

    // The second instance of a type is never placed.
    for (auto [effect, cell] : peer.getPlacements())
        EXPECT_NE (effect, 101);

    const auto root = p.written (3);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (outcome.file.getFileName(), "Quartz_7_10.profile");
    EXPECT_EQ (parameterRows (*root), juce::StringArray ({
        "Effect:Drive/Variant:0/ paramID=0 paramType=INT default=0 minimum=0 maximum=1 precision=0 unit= numVals=2 item0=CLEAN item1=DIRTY",
        "Effect:Drive/Variant:0/ paramID=1 paramType=LIN default=0 minimum=0 maximum=10 precision=2 unit=dB numVals=65534",
        "Effect:Drive/Variant:0/ paramID=2 paramType=LOG default=0 minimum=20 maximum=20000 precision=0 unit=Hz numVals=65534",
        "Effect:Drive/Variant:0/ paramID=3 paramType=LIN default=0 minimum=0 maximum=100 precision=0 unit=% numVals=20",
        "Effect:Drive/Variant:1/ paramID=1 paramType=LIN default=0 minimum=0 maximum=10 precision=2 unit=dB numVals=65534",
        "Effect:Drive/Variant:1/ paramID=2 paramType=LOG default=0 minimum=20 maximum=20000 precision=0 unit=Hz numVals=65534",
        "Effect:Drive/Variant:1/ paramID=3 paramType=LIN default=20 minimum=0 maximum=100 precision=0 unit=% numVals=20",
        "Effect:Filter/Variant:0/ paramID=0 paramType=LIN default=0 minimum=0 maximum=12.5 precision=1 unit=dB numVals=65534",
        "Effect:Filter/Variant:0/ paramID=1 paramType=INT default=0 minimum=0 maximum=2 precision=0 unit= numVals=3 item0=LOW item1=MID item2=HIGH",
        "Effect:Filter/Variant:0/ paramID=2 paramType=INT default=0 minimum=0 maximum=1 precision=0 unit= numVals=2 item0=Q0 item1=Q1" }))
        << parameterRows (*root).joinIntoString ("\n");
    EXPECT_EQ (root->getChildElement (0)->getIntAttribute ("variantParamID"), 0);
    EXPECT_EQ (root->getChildElement (1)->getIntAttribute ("variantParamID"), -1);
}

TEST (ProfilerSecondGeneration, AbortGivesBackTheSettingsAndTheFlag)
{
    ProfilerRig<QuartzDevicePeer> p (3);
    p.rig.peer.silent = true;
    const auto settings = ParameterProfiler2::overriddenSettings();
    std::vector<int> before;
    for (auto* s : settings)
        before.push_back (s->load());

    ProgressWindowRun::setRunner ([&] (const ProgressWindowRun::Window&, ProgressWindowRun::Body body)
    {
        EXPECT_TRUE (profilingActive.load());
        p.rig.abortNow = true;
        return p.rig.runWorker (std::move (body));
    });
    const auto outcome = p.run();
    EXPECT_TRUE (outcome.started);
    EXPECT_FALSE (outcome.completed);
    EXPECT_FALSE (profilingActive.load());
    EXPECT_FALSE (ParameterProfiler2::getInstance()->isRunning());
    for (size_t i = 0; i < settings.size(); ++i)
        EXPECT_EQ (settings[i]->load(), before[i]) << i;
    for (auto& q : p.rig.questions)
        EXPECT_NE (q.title, "Profile Complete...");
    // The Abort is answered in words, as the last thing the user is told.
    ASSERT_FALSE (p.rig.questions.isEmpty());
    EXPECT_EQ (p.rig.questions.getLast().title, "Kestrix Profiler...");
    EXPECT_EQ (p.rig.questions.getLast().message, "Profiler stopped; the profile was not written.");
    EXPECT_FALSE (ParameterProfile::fileFor (3, 7, 10).existsAsFile());

    // Cancelled at the question: nothing is overridden at all.
    ParamPolling = 1;
    p.rig.questions.clear();
    ModalRunner::setAnswerer ([&] (const ModalRunner::Question& q) { p.rig.questions.add (q); return 0; });
    EXPECT_FALSE (p.run().started);
    EXPECT_EQ (ParamPolling.load(), 1);
    ParamPolling = before[0];
}

TEST (ProfilerSecondGeneration, AHostChangeMidRunMovesTheProfilerToTheNewProtocol)
{
    ProfilerRig<QuartzDevicePeer> p (3);
    p.rig.peer.silent = true;
    KestrixMidiProtocol2Host other (p.rig.clock);
    ProgressWindowRun::setRunner ([&] (const ProgressWindowRun::Window&, ProgressWindowRun::Body body)
    {
        // The reference preset never comes; meanwhile another host takes over.
        MidiManager::getInstance()->setCurrentHost (&other);
        p.rig.clock->advance (5000);
        auto* profiler = ParameterProfiler2::getInstance();
        profiler->stopProfiling();
        p.rig.abortNow = true;
        return p.rig.runWorker (std::move (body));
    });
    p.run();
    MidiManager::getInstance()->setCurrentHost (p.rig.host.get());
    EXPECT_FALSE (profilingActive.load());
}

TEST (ProfilerFirstGeneration, ClassifiesAndGivesUpUnreadableParametersAfterTheRetries)
{
    ProfilerRig<GraniteDevicePeer> p (1);
    auto& peer = p.rig.peer;
    using Kind = GraniteDevicePeer::ParameterKind;
    peer.setParameterKind (100, 0, Kind { 254, [] (int v) { return juce::String (31 + v * (20000 - 31) / 254) + " Hz"; } });
    peer.setParameterKind (100, 1, Kind { 2, [] (int v) { return juce::StringArray ({ "A", "B", "C" })[v]; } });
    peer.setParameterKind (100, 2, Kind { 254, [] (int) { return juce::String ("IT'S"); } });
    peer.setParameterKind (100, 3, Kind { 10, [] (int v) { return juce::String (v) + " %"; } });
    peer.setParameterKind (102, 0, Kind { 254, [] (int v) { return juce::String (30 + v) + " Hz"; } });
    peer.setParameterKind (102, 1, Kind { 5, [] (int v) { return juce::String (v); } });

    const auto outcome = p.run();
    EXPECT_TRUE (outcome.written);
    EXPECT_EQ (outcome.file.getFileName(), "Granite_7_10.profile");
    EXPECT_EQ (outcome.file.getParentDirectory().getFileName(), "Granite");

    const auto root = p.written (1);
    ASSERT_NE (root, nullptr);
    const auto rows = parameterRows (*root);
    ASSERT_EQ (rows.size(), 5) << rows.joinIntoString ("\n");
    EXPECT_EQ (rows[0], "effectType=Drive effectID=100 paramType=16B paramID=0 default=0 minimum=31 maximum=20000 precision=0 unit=Hz numVals=255");
    EXPECT_EQ (rows[1], "effectType=Drive effectID=100 paramType=INT paramID=1 default=0 minimum=0 maximum=2 precision=0 unit= numVals=3 item0=A item1=B item2=C");
    EXPECT_EQ (rows[2], "effectType=Drive effectID=100 paramType=LIN paramID=3 default=0 minimum=0 maximum=100 precision=0 unit=% numVals=255");
    EXPECT_TRUE (rows[3].startsWith ("effectType=Filter effectID=102 paramType=LIN paramID=0 default=0 minimum=30 maximum=284")) << rows[3];
    EXPECT_TRUE (rows[4].contains ("paramType=INT paramID=1")) << rows[4];

    // The unreadable parameter: its query asked again a bounded number of times, never a set
    // with a value left from the parameter before.
    int queries = 0, sets = 0;
    for (auto& m : peer.getReceived())
        if (m.size() >= 14 && m[5] == 2 && m[6] == 4 && m[7] == 6 && m[8] == 2 && m[9] == 0)
            (m[12] == 1 ? sets : queries)++;
    EXPECT_EQ (queries, 1 + ParameterProfilerBase::maxInvalidAnswers);
    EXPECT_EQ (sets, 0);
}

TEST (ProfilerFirstGeneration, AProfileThatCannotBeWrittenIsReported)
{
    ProfilerRig<GraniteDevicePeer> p (1);
    // A file where the model's folder should be made.
    ASSERT_TRUE (p.folder.folder().getChildFile ("Profiles").createDirectory().wasOk());
    ASSERT_TRUE (p.folder.folder().getChildFile ("Profiles/Granite").replaceWithText ("not a folder"));

    const auto outcome = p.run();
    EXPECT_TRUE (outcome.completed);
    EXPECT_FALSE (outcome.written);
    bool reported = false;
    for (auto& q : p.rig.questions)
        if (q.title == "Profile Complete...")
            reported = q.message.startsWith ("The profile could not be written:") && q.icon == juce::MessageBoxIconType::WarningIcon;
    EXPECT_TRUE (reported);
}

namespace
{
// The peers' messages by function id (byte 5 in both generations' frames).
int functionOf (const DevicePeerTransport::Bytes& m)   { return m.size() > 5 ? m[5] : -1; }

// Loses the listed occurrences (1 = the first) of the messages the test picks.
struct Losses
{
    std::function<bool (const DevicePeerTransport::Bytes&)> picks;
    std::set<int> occurrences;
    int seen = 0, lost = 0;

    bool operator() (const DevicePeerTransport::Bytes& m)
    {
        if (! picks (m))
            return false;
        const bool lose = occurrences.count (++seen) > 0;
        lost += lose ? 1 : 0;
        return lose;
    }
};

struct RunResult
{
    ProfilerOutcome outcome;
    juce::StringArray rows;
    std::vector<std::pair<int, int>> placements;
    int lost = 0;
    int probesDuringRun = -1, probesAfterRun = -1;
};

void setQuartzKinds (QuartzDevicePeer& peer)
{
    using Kind = QuartzDevicePeer::ParameterKind;
    peer.setParameterKind (100, 0, Kind { 1, [] (int v) { return v == 0 ? juce::String ("CLEAN") : juce::String ("DIRTY"); } });
    peer.setParameterKind (100, 1, Kind { 65534, [] (int v) { return juce::String (v * 10.0 / 65534.0, 2) + " dB"; } });
    peer.setParameterKind (100, 2, Kind { 3, [] (int v) { return "M" + juce::String (v); } });
    peer.setParameterKind (100, 3, Kind { 20, [] (int v) { return juce::String (v) + " %"; } });
    peer.setParameterKind (102, 0, Kind { 65534, [] (int v) { return "(" + juce::String (v * 12.5 / 65534.0, 1) + " dB)"; } });
    peer.setParameterKind (102, 1, Kind { 2, [] (int v) { return juce::StringArray ({ "LOW", "MID", "HIGH" })[v]; } });
}

void setGraniteKinds (GraniteDevicePeer& peer)
{
    using Kind = GraniteDevicePeer::ParameterKind;
    peer.setParameterKind (100, 0, Kind { 254, [] (int v) { return juce::String (31 + v * (20000 - 31) / 254) + " Hz"; } });
    peer.setParameterKind (100, 1, Kind { 2, [] (int v) { return juce::StringArray ({ "A", "B", "C" })[v]; } });
    peer.setParameterKind (100, 2, Kind { 254, [] (int v) { return juce::String (v) + " ms"; } });
    peer.setParameterKind (100, 3, Kind { 10, [] (int v) { return juce::String (v) + " %"; } });
    peer.setParameterKind (102, 0, Kind { 254, [] (int v) { return juce::String (30 + v) + " Hz"; } });
    peer.setParameterKind (102, 1, Kind { 5, [] (int v) { return juce::String (v); } });
}

// One whole run against a peer of the generation, the clock driven by the message loop; a run
// that stalls is aborted once the clock has passed ten minutes, so a hang fails quickly.
template <class Peer>
RunResult profileWith (int model, std::function<void (Peer&)> setKinds, Losses losses,
                       std::function<void (ToolRig<Peer>&)> duringRun = {})
{
    ProfilerRig<Peer> p (model);
    setKinds (p.rig.peer);
    auto shared = std::make_shared<Losses> (std::move (losses));
    if (shared->picks)
        p.rig.peer.setLossFilter ([shared] (const DevicePeerTransport::Bytes& m) { return (*shared) (m); });
    p.rig.clockStep = 5;

    RunResult r;
    auto* midi = MidiManager::getInstance();
    p.rig.afterWait = [&] (int)
    {
        if (p.rig.clock->getMillisecondCounter() > 600000)
            p.rig.abortNow = true;
        if (duringRun)
            duringRun (p.rig);
    };
    ProgressWindowRun::setRunner ([&] (const ProgressWindowRun::Window& w, ProgressWindowRun::Body body)
    {
        p.rig.windowTitles.add (w.title);
        // The status ticks of the whole run, as the manager's timer would make them.
        const int probes = midi->getProbeCount();
        for (int i = 0; i < 3 * MidiManager::keepAliveTicks; ++i)
            midi->updateStatus();
        const bool ended = p.rig.runWorker (std::move (body));
        r.probesDuringRun = midi->getProbeCount() - probes;
        return ended;
    });

    r.outcome = p.run();
    p.rig.peer.setLossFilter ({});
    // Given back afterwards: the next ticks ask again.
    const int probes = midi->getProbeCount();
    for (int i = 0; i < 2 * MidiManager::keepAliveTicks; ++i)
        midi->updateStatus();
    r.probesAfterRun = midi->getProbeCount() - probes;
    if (auto root = p.written (model))
        r.rows = parameterRows (*root);
    r.placements = p.rig.peer.getPlacements();
    r.lost = shared->lost;
    EXPECT_TRUE (midi->isEnabled());
    return r;
}
} // namespace

TEST (ProfilerSecondGeneration, LostAnswersAreAskedForAgainAndTheProfileIsTheSame)
{
    const auto clean = profileWith<QuartzDevicePeer> (3, setQuartzKinds, {});
    ASSERT_TRUE (clean.outcome.written);
    ASSERT_EQ (clean.rows.size(), 9) << clean.rows.joinIntoString ("\n");

    // Lost: the reference preset's end, the first placement's answer, the working preset's end,
    // and two parameter answers (a query's and a set's).
    // Lost: the reference preset's end and the first working preset's end, the first placement's
    // answer, two parameter answers (a query's and a set's), and every answer about the filter's
    // second parameter (bytes 6-9: effect and parameter, low 7 bits first).
    std::set<int> always;
    for (int i = 1; i <= 50; ++i)
        always.insert (i);
    struct Case { const char* what; std::function<bool (const DevicePeerTransport::Bytes&)> picks; std::set<int> occurrences; bool givenUp; };
    const Case cases[] = {
        { "dump ends", [] (auto& m) { return functionOf (m) == 121; }, { 1, 2 }, false },
        { "placement answers", [] (auto& m) { return functionOf (m) == 100 && m.size() > 6 && m[6] == 5; }, { 1 }, false },
        { "parameter answers", [] (auto& m) { return functionOf (m) == 2; }, { 1, 6 }, false },
        // Within one parameter's probe: the record still holds the answer before, about the same
        // parameter, while the lost one is asked for again.
        { "answers within a probe", [] (auto& m) { return functionOf (m) == 2; }, { 2, 9 }, false },
        { "one parameter's answers, every time",
          [] (auto& m) { return functionOf (m) == 2 && m.size() > 9 && m[6] == 102 && m[7] == 0 && m[8] == 1 && m[9] == 0; }, always, true },
    };
    for (auto& c : cases)
    {
        const auto r = profileWith<QuartzDevicePeer> (3, setQuartzKinds, Losses { c.picks, c.occurrences });
        EXPECT_TRUE (r.outcome.completed) << c.what;
        EXPECT_TRUE (r.outcome.written) << c.what;
        if (! c.givenUp)
        {
            EXPECT_EQ (r.lost, (int) c.occurrences.size()) << c.what;
            EXPECT_EQ (r.rows, clean.rows) << c.what << "\n" << r.rows.joinIntoString ("\n");
            continue;
        }
        // Asked once and again a bounded number of times, then left out; the run goes on.
        EXPECT_EQ (r.lost, 1 + ParameterProfilerBase::maxInvalidAnswers) << c.what;
        auto expected = clean.rows;
        expected.removeString ("Effect:Filter/Variant:0/ paramID=1 paramType=INT default=0 minimum=0 maximum=2 precision=0 unit= numVals=3 item0=LOW item1=MID item2=HIGH");
        EXPECT_EQ (expected.size(), clean.rows.size() - 1);
        EXPECT_EQ (r.rows, expected) << c.what << "\n" << r.rows.joinIntoString ("\n");
    }
}

// The protocol also sends change messages that bring no new reply (the end of a block's send, a
// cancel, a refused send), while its record still holds the last reply. When that is the answer
// before about the same parameter, it must not stand for the answer to the request just sent.
TEST (ProfilerSecondGeneration, AChangeMessageWithoutANewReplyIsNoAnswer)
{
    const auto clean = profileWith<QuartzDevicePeer> (3, setQuartzKinds, {});
    ASSERT_TRUE (clean.outcome.written);

    // The answer to the first set of the drive's level is lost; right after that set, a change
    // message comes with the query's answer still in the record.
    auto levelAnswer = [] (const DevicePeerTransport::Bytes& m)
    {
        return functionOf (m) == 2 && m.size() > 9 && m[6] == 100 && m[7] == 0 && m[8] == 1 && m[9] == 0;
    };
    auto topSet = [levelAnswer] (const DevicePeerTransport::Bytes& m)
    {
        return levelAnswer (m) && m.size() > 13 && m[10] == 0x7e && m[11] == 0x7f && m[12] == 0x03 && m[13] == 1;
    };
    bool announced = false;
    const auto r = profileWith<QuartzDevicePeer> (3, setQuartzKinds, Losses { levelAnswer, { 2 } },
                                                  [&] (ToolRig<QuartzDevicePeer>& rig)
    {
        if (announced)
            return;
        for (auto& m : rig.peer.getReceived())
            if (topSet (m))
            {
                announced = true;
                rig.protocol().sendChangeMessage();
                return;
            }
    });
    ASSERT_TRUE (announced);
    EXPECT_EQ (r.lost, 1);
    EXPECT_TRUE (r.outcome.written);
    EXPECT_EQ (r.rows, clean.rows) << r.rows.joinIntoString ("\n");
}

TEST (ProfilerSecondGeneration, TheKeepAliveStaysSilentWhileAProfileRuns)
{
    const auto r = profileWith<QuartzDevicePeer> (3, setQuartzKinds, {});
    EXPECT_TRUE (r.outcome.written);
    EXPECT_EQ (r.probesDuringRun, 0);
    EXPECT_GT (r.probesAfterRun, 0);
}

TEST (ProfilerFirstGeneration, LostAnswersAreAskedForAgainAndTheKeepAliveStaysSilent)
{
    const auto clean = profileWith<GraniteDevicePeer> (1, setGraniteKinds, {});
    ASSERT_TRUE (clean.outcome.written);
    ASSERT_EQ (clean.rows.size(), 6) << clean.rows.joinIntoString ("\n");
    EXPECT_EQ (clean.probesDuringRun, 0);

    const auto r = profileWith<GraniteDevicePeer> (1, setGraniteKinds,
        Losses { [] (auto& m) { return functionOf (m) == 5 || functionOf (m) == 2; }, { 1, 4, 9 } });
    EXPECT_EQ (r.lost, 3);
    EXPECT_TRUE (r.outcome.written);
    EXPECT_EQ (r.rows, clean.rows) << r.rows.joinIntoString ("\n");
    EXPECT_EQ (r.probesDuringRun, 0);
    EXPECT_GT (r.probesAfterRun, 0);
}

TEST (ProfilerFirstGeneration, AProcessorThatTookAPresetMeanwhileIsWalkedAgain)
{
    const auto clean = profileWith<GraniteDevicePeer> (1, setGraniteKinds, {});
    ASSERT_TRUE (clean.outcome.written);

    // While the first effect's second parameter is probed, the processor says it took a preset.
    // Its answer to that query is held back once, so that nothing else comes between. Then either
    // the status is the last thing the profiler hears, or another status follows it at once: the
    // change messages merge and the later status stands in the protocol's record instead.
    struct Case { const char* what; bool followedAtOnce; };
    for (auto c : { Case { "the status heard last", false }, Case { "another status right behind it", true } })
    {
        auto secondParameter = [] (const DevicePeerTransport::Bytes& m)
        {
            return m.size() > 9 && m[5] == 2 && m[6] == 4 && m[7] == 6 && m[8] == 1 && m[9] == 0;
        };
        bool told = false;
        const auto r = profileWith<GraniteDevicePeer> (1, setGraniteKinds, Losses { secondParameter, { 1 } },
                                                       [&] (ToolRig<GraniteDevicePeer>& rig)
        {
            if (told)
                return;
            for (auto& m : rig.peer.getReceived())
                if (secondParameter (m))
                {
                    told = true;
                    rig.peer.sendStatus (4, 1);
                    if (c.followedAtOnce)
                        rig.peer.sendStatus (5, 1);
                    return;
                }
        });
        ASSERT_TRUE (told) << c.what;
        EXPECT_TRUE (r.outcome.written) << c.what;
        // The first effect placed again, its parameters walked again from the first: each once.
        EXPECT_EQ (std::count (r.placements.begin(), r.placements.end(), std::make_pair (100, 0)), 2) << c.what;
        EXPECT_EQ (r.rows, clean.rows) << c.what << "\n" << r.rows.joinIntoString ("\n");
    }
}

namespace
{
// The shipped configuration with only the pool instances of the given types, and the shipped
// profile of the model: a peer answering from that profile is profiled back into it.
struct ShippedModel
{
    ShippedModel (const juce::String& modelName, const juce::StringArray& typeNames)
    {
        const auto program = platform::programFolder();
        config = XmlReader::parse (program.getChildFile ("Configs").getChildFile (modelName).getChildFile ("default.orvoml"));
        profile = XmlReader::parse (program.getChildFile ("Profiles").getChildFile (modelName).getChildFile ("default.profile"));
        if (config == nullptr || profile == nullptr)
            return;
        // The other types keep their pool instances (an id without one would be walked as the
        // type before it) but lose their parameter lists: they are placed, and nothing is asked.
        if (auto* lists = config->getChildByName ("EffectParameterLists"))
            for (int i = lists->getNumChildElements(); --i >= 0;)
                if (! typeNames.contains (lists->getChildElement (i)->getStringAttribute ("name")))
                    lists->removeChildElement (lists->getChildElement (i), true);
        types = typeNames;
    }

    // One line per parameter of each type's first variant, as the profile file gives it, without
    // the default (the peer's parameters all start at 0); numbers to the parameter's decimals.
    juce::StringArray rows (const juce::XmlElement& root) const
    {
        juce::StringArray out;
        auto line = [] (const juce::String& type, const juce::XmlElement& p)
        {
            const int precision = p.getIntAttribute ("precision");
            auto number = [&] (const char* name)
            {
                const double v = p.getDoubleAttribute (name);
                return p.getStringAttribute ("paramType") == "INT" ? juce::String (juce::roundToInt (v))
                                                                   : ProfileParameterKinds::numberText (v, precision);
            };
            juce::String row = type + " " + p.getStringAttribute ("paramID") + " " + p.getStringAttribute ("paramType")
                               + " " + number ("minimum") + ".." + number ("maximum") + " " + juce::String (precision)
                               + " '" + p.getStringAttribute ("unit") + "' " + p.getStringAttribute ("numVals");
            for (int i = 0; p.hasAttribute ("item" + juce::String (i)); ++i)
                row << " " << p.getStringAttribute ("item" + juce::String (i));
            return row;
        };
        for (auto* effect : root.getChildWithTagNameIterator ("Effect"))
            if (types.contains (effect->getStringAttribute ("effectType")))
                if (auto* variant = effect->getChildByName ("Variant"))
                    for (auto* p : variant->getChildWithTagNameIterator ("Parameter"))
                        out.add (line (effect->getStringAttribute ("effectType"), *p));
        for (auto* p : root.getChildWithTagNameIterator ("Parameter"))
            if (types.contains (p->getStringAttribute ("effectType")))
                out.add (line (p->getStringAttribute ("effectType"), *p));
        return out;
    }

    static int variantCount (const juce::XmlElement& root, const juce::String& type)
    {
        for (auto* effect : root.getChildWithTagNameIterator ("Effect"))
            if (effect->getStringAttribute ("effectType") == type)
                return effect->getNumChildElements();
        return 0;
    }

    std::unique_ptr<juce::XmlElement> config, profile;
    juce::StringArray types;
};

template <class Peer>
std::unique_ptr<juce::XmlElement> profileFromShippedKinds (int model, ShippedModel& shipped)
{
    ProfilerRig<Peer> p (model);
    EXPECT_TRUE (ConfigManager::getInstance()->loadDocument (p.folder.write ("shipped.orvoml", shipped.config->toString())).wasOk());
    ProfileParameterKinds::install (p.rig.peer.getParameterKinds(), *shipped.profile, shipped.config->getChildByName ("EffectPool"));
    p.rig.clockStep = 5;
    p.rig.afterWait = [&] (int) { if (p.rig.clock->getMillisecondCounter() > 3600000) p.rig.abortNow = true; };
    const auto outcome = p.run();
    EXPECT_TRUE (outcome.written);
    return p.written (model);
}
} // namespace

// The simulated processors answer from the table their model's shipped profile gives: profiled,
// they give that profile back, so a page read from it shows the model's ranges and texts.
TEST (ProfilerSecondGeneration, AProcessorAnsweringFromTheShippedProfileIsProfiledBackIntoIt)
{
    ShippedModel shipped ("Quartz", { "Enhancer", "Rotary", "Wah", "Feedback Return" });
    ASSERT_NE (shipped.profile, nullptr);
    const auto written = profileFromShippedKinds<QuartzDevicePeer> (3, shipped);
    ASSERT_NE (written, nullptr);
    const auto expected = shipped.rows (*shipped.profile);
    EXPECT_EQ (expected.size(), 6 + 13 + 13 + 6);
    EXPECT_EQ (shipped.rows (*written), expected) << shipped.rows (*written).joinIntoString ("\n");
    EXPECT_EQ (ShippedModel::variantCount (*written, "Wah"), ShippedModel::variantCount (*shipped.profile, "Wah"));
}

TEST (ProfilerFirstGeneration, AProcessorAnsweringFromTheShippedProfileIsProfiledBackIntoIt)
{
    ShippedModel shipped ("Granite", { "Enhancer", "Rotary", "Wah", "Feedback Return" });
    ASSERT_NE (shipped.profile, nullptr);
    const auto written = profileFromShippedKinds<GraniteDevicePeer> (1, shipped);
    ASSERT_NE (written, nullptr);
    const auto expected = shipped.rows (*shipped.profile);
    EXPECT_GT (expected.size(), 20);
    EXPECT_EQ (shipped.rows (*written), expected) << shipped.rows (*written).joinIntoString ("\n");
}
