// Reading an effect's values back from a second-generation peer: every parameter once, the page's
// first; other broadcasts during a pass; a lost reply; a new selection in the middle of a pass.
#include "editor/EffectRoadTestSupport.h"
#include "engine/gen2/engine2.h"
#include <set>

namespace
{
constexpr int pollAmp = 106;

struct PollRoad : QuartzRoad
{
    PollRoad() : QuartzRoad (pollAmp, true) {}

    // The block is placed: the panel asks its type, shows the page and starts a pass.
    bool placeAndStartPass()
    {
        select (pollAmp, 1);
        return stepUntil ([this] { return panel().isPollArmed() && ! questions().empty(); }, 2000);
    }

    bool passEnded() { return panel().isPollingIdle() && ! panel().isPollArmed(); }
};
}

TEST (ParameterPoll, APassAsksEveryParameterOnceThePagesFirstAndStoresTheAnswers)
{
    PollRoad road;
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    auto* block = findEngineBlockById (pollAmp);
    ASSERT_NE (block, nullptr);
    const int count = block->param_count;
    ASSERT_GT (count, 1);

    // The processor holds values the editor does not know yet.
    road.select (pollAmp, 2);
    auto* shown = road.findWidget ([] (iKestrixWidget& w) { return w.getWidgetType() == "Knob" && w.getParameterId() >= 0; });
    ASSERT_NE (shown, nullptr);
    const int shownId = shown->getParameterId();
    // A value the knob can show: a second-generation knob shows its 16-bit value to a thousandth
    // of its range, so a raw value is first put through the knob (the page is built again below).
    shown->setValue (iKestrixWidget::truncateToInt (shown->getRawMaximum()) / 2 + 1, false);
    const int processorValue = shown->getIntValue();
    road.link.peer.setParameterValue (pollAmp, shownId, processorValue);
    road.link.peer.clearReceived();

    ASSERT_TRUE (road.placeAndStartPass());
    ASSERT_TRUE (road.stepUntil ([&] { return road.passEnded(); }, 20000));

    // The first question is the type; the pass asks every other parameter exactly once.
    auto questions = road.questions();
    ASSERT_FALSE (questions.empty());
    const int typeParam = questions.front().paramId;
    questions.erase (questions.begin());
    std::set<int> asked;
    for (auto& q : questions)
    {
        EXPECT_EQ (q.effectId, pollAmp);
        EXPECT_TRUE (asked.insert (q.paramId).second) << "asked twice: " << q.paramId;
    }
    EXPECT_EQ ((int) asked.size(), count - 1);
    EXPECT_EQ (asked.count (typeParam), 0u);

    // The page's parameters come first, in the page's order.
    std::vector<int> paged;
    for (auto* w : road.panel().getWidgets())
    {
        const int id = w->getParameterId();
        if (w->getWidgetType() != "Meter" && id >= 0 && id < count && id != typeParam
            && std::find (paged.begin(), paged.end(), id) == paged.end())
            paged.push_back (id);
    }
    ASSERT_LE (paged.size(), questions.size());
    for (size_t i = 0; i < paged.size(); ++i)
        EXPECT_EQ (questions[i].paramId, paged[i]) << "question " << i;

    EXPECT_EQ ((int) block2_get_param_value (pollAmp, shownId), processorValue);
    auto* after = road.findWidget ([&] (iKestrixWidget& w) { return w.getParameterId() == shownId; });
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getIntValue(), processorValue);
}

TEST (ParameterPoll, StatusBroadcastsDuringAPassDoNotEndIt)
{
    PollRoad road;
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    ASSERT_TRUE (road.placeAndStartPass());
    road.step (20);

    // A question stays open while the processor says other things: a status answer and a
    // version answer. The pass keeps waiting for its answer.
    road.link.peer.silent = true;
    road.step (30);
    const int open = road.panel().getPolledParameterId();
    ASSERT_GE (open, 0);
    road.link.peer.sendFrame (SYSEX_STATUS_MSG, { (juce::uint8) SYSEX_PARAM_SET, 0 });
    road.link.peer.sendFrame (SYSEX_QUERY_VERSION, { 2, 5 });
    road.step (30);
    EXPECT_FALSE (road.panel().isPollingIdle());
    EXPECT_EQ (road.panel().getPolledParameterId(), open);

    // The answer comes after all: the pass goes on to the next question.
    road.link.peer.silent = false;
    std::vector<juce::uint8> answer;
    KestrixSysexFrame2::pack (answer, pollAmp, 2);
    KestrixSysexFrame2::pack (answer, open, 2);
    KestrixSysexFrame2::pack (answer, 0, 3);
    answer.push_back (0);
    answer.push_back (0);
    const auto asked = road.questions().size();
    road.link.peer.sendFrame (SYSEX_PARAM_SET, answer);
    ASSERT_TRUE (road.stepUntil ([&] { return road.questions().size() > asked; }, 200));
    EXPECT_NE (road.panel().getPolledParameterId(), open);
}

TEST (ParameterPoll, ALostReplyEndsThePassAfterTheTimeOutAndTheNextEditIsSent)
{
    PollRoad road;
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    ASSERT_TRUE (road.placeAndStartPass());
    road.step (40);

    road.link.peer.silent = true;
    const int timeout = EffectsLayoutManager::getPollTimeoutMs();
    road.step (timeout / 2);
    EXPECT_FALSE (road.panel().isPollingIdle()) << "the pass waits for its answer a while";
    ASSERT_TRUE (road.stepUntil ([&] { return road.passEnded(); }, timeout));

    auto* knob = road.findWidget ([] (iKestrixWidget& w)
                                  { return w.getWidgetType() == "Knob" && w.getParameterId() >= 0 && w.getRawMaximum() > 2; });
    ASSERT_NE (knob, nullptr);
    road.link.peer.clearReceived();
    knob->setValue (knob->getIntValue() > 1 ? 1.0 : 2.0, true);
    ASSERT_TRUE (road.stepUntil ([&] { return ! road.sets().empty(); }, 200));
    EXPECT_EQ (road.sets().front().paramId, knob->getParameterId());
}

TEST (ParameterPoll, SelectingAnotherBlockStopsAPass)
{
    PollRoad road;
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    ASSERT_TRUE (road.placeAndStartPass());
    road.step (30);
    ASSERT_FALSE (road.passEnded());

    road.select (pollAmp + 1, 2);
    EXPECT_TRUE (road.passEnded());
    road.step (50);
    road.link.peer.clearReceived();
    road.step (200);
    EXPECT_TRUE (road.questions().empty());
}
