// The road from a turned knob to the processor, end to end over the in-process MIDI link: the
// document's value, what each generation's peer receives and when, and the cases that send nothing.
#include "editor/EffectRoadTestSupport.h"
#include "engine/gen2/engine2.h"

namespace
{
constexpr int roadAmp = 106;
}

TEST (EffectRoad, SecondGenerationKnobSendsItsWholeValueInOneMessageAndTheDocumentHoldsIt)
{
    QuartzRoad road (roadAmp, false);
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    road.select (roadAmp, 2);
    ASSERT_TRUE (road.panel().isPageBuilt());
    ASSERT_TRUE (road.panel().isPollingIdle());

    auto* knob = road.findWidget (isPlainKnob);
    ASSERT_NE (knob, nullptr);
    const int p = knob->getParameterId();
    road.link.peer.clearReceived();

    knob->setValue (roadTurnTarget (*knob, 0.7), true);
    ASSERT_TRUE (road.stepUntil ([&] { return ! road.sets().empty(); }, 500));
    road.step (300);

    const auto sets = road.sets();
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].effectId, roadAmp);
    EXPECT_EQ (sets[0].paramId, p);
    EXPECT_EQ (sets[0].value, knob->getIntValue());
    EXPECT_EQ (road.link.peer.getParameter (roadAmp, p), knob->getIntValue());

    EXPECT_EQ (iKestrixWidget::truncateToInt (road.document->getParameter (p)), knob->getIntValue());
    // A block parameter's text is the firmware model's, shown by the knob's readout.
    auto* readout = dynamic_cast<KestrixKnob&> (*knob).getReadout();
    ASSERT_NE (readout, nullptr);
    EXPECT_FALSE (readout->getText().isEmpty());
    EXPECT_EQ (road.panel().getLastChangedParameterId(), p);
}

TEST (EffectRoad, FirstGenerationSixteenBitKnobSendsTheNewestLowByteOneHundredMillisecondsLater)
{
    GraniteRoad road (roadAmp, false);
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    auto* knob = road.findEffectWith ([] (int) { return true; }, isSixteenBitKnob);
    ASSERT_NE (knob, nullptr) << "no first-generation page has a 16-bit knob";
    const int effect = road.panel().getEffectId();
    const int high = knob->getParameterId(), low = knob->getSecondaryParameterId();
    road.step (400);
    road.link.peer.clearReceived();

    // Two turns 30 ms apart: each high byte goes (the second as the protocol's pacing passes it
    // on), the low byte only once, the second turn's, 100 ms after that turn.
    knob->setValue (roadTurnTarget (*knob, 0.3), true);
    road.step (30);
    knob->setValue (roadTurnTarget (*knob, 0.8), true);
    const int lastHigh = knob->getIntValue(), lastLow = knob->getValueLowByte();
    road.step (95);
    {
        const auto sets = road.sets();
        ASSERT_EQ (sets.size(), 2u);
        for (auto& s : sets)
            EXPECT_EQ (s.paramId, high);
        EXPECT_EQ (sets[1].value, lastHigh);
    }

    road.step (40);
    const auto sets = road.sets();
    ASSERT_EQ (sets.size(), 3u);
    EXPECT_EQ (sets[2].effectId, effect);
    EXPECT_EQ (sets[2].paramId, low);
    EXPECT_EQ (sets[2].value, lastLow);

    road.step (300);
    EXPECT_EQ (road.sets().size(), 3u);
}

TEST (EffectRoad, ALooperToggleSendsItsControlChangeAndNothingElse)
{
    // The looper's switches are on the looper page of the first generation's delay.
    constexpr int delay = 112;
    GraniteRoad road (delay, false);
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    road.select (delay, 2);
    road.panel().buildVariantPages ("LOOPER");
    road.panel().buildPage ("LOOPER");
    auto* toggle = road.findWidget ([] (iKestrixWidget& w) { return w.isMidiController(); });
    ASSERT_NE (toggle, nullptr) << "the looper page has no controller toggle";
    road.step (400);
    road.link.peer.clearReceived();

    toggle->setValue (toggle->getValue() > 0.5 ? 0.0 : 1.0, true);
    ASSERT_TRUE (road.stepUntil ([&] { return ! road.received().empty(); }, 500));
    road.step (100);

    const auto messages = road.received();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_TRUE (messages[0].controlChange);
    EXPECT_EQ (messages[0].paramId, toggle->getMidiControllerNumber());
    EXPECT_EQ (messages[0].value, iKestrixWidget::truncateToInt (toggle->getValue()));
}

TEST (EffectRoad, ATransferOwnerOrARunningPollKeepsTheEditInTheDocumentOnly)
{
    // The first generation's protocol reports its transfer owner to the panel (the second's
    // keeps it for its host and reports none).
    GraniteRoad road (roadAmp, false);
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    road.select (roadAmp, 2);
    auto* knob = road.findWidget (isPlainKnob);
    ASSERT_NE (knob, nullptr);
    const int p = knob->getParameterId();
    road.step (400);
    road.link.peer.clearReceived();

    int owner = 0;
    ASSERT_TRUE (road.link.protocol->setTransferOwner (&owner));
    knob->setValue (roadTurnTarget (*knob, 0.25), true);
    road.step (200);
    EXPECT_TRUE (road.sets().empty());
    EXPECT_EQ (iKestrixWidget::truncateToInt (road.document->getParameter (p)), knob->getIntValue());
    road.link.protocol->setTransferOwner (nullptr);

    road.panel().setPollingIdle (false);
    knob->setValue (roadTurnTarget (*knob, 0.9), true);
    road.step (200);
    EXPECT_TRUE (road.sets().empty());
    EXPECT_EQ (iKestrixWidget::truncateToInt (road.document->getParameter (p)), knob->getIntValue());
}

TEST (EffectRoad, TheTypeMenuSendsTheTypeAndArmsAPoll)
{
    QuartzRoad road (roadAmp, true);
    ASSERT_TRUE (road.configLoaded && road.skinLoaded);
    road.select (roadAmp, 2);
    auto* menu = road.bar->getTypeMenu();
    ASSERT_NE (menu, nullptr);
    ASSERT_GE (menu->getNumItems(), 2);
    ASSERT_GE (menu->getParameterId(), 0);
    road.step (50);
    road.link.peer.clearReceived();

    const int target = menu->getSelectedIndex() == 1 ? 0 : 1;
    menu->setValue (target, true);
    ASSERT_TRUE (road.stepUntil ([&] { return ! road.sets().empty(); }, 200));
    EXPECT_TRUE (road.panel().isPollArmed());
    EXPECT_FALSE (road.panel().isPollingIdle());

    // Polling is on: the widget road sends nothing more, and the pass starts 733 ms later.
    const auto sets = road.sets();
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].paramId, menu->getParameterId());
    EXPECT_EQ (sets[0].value, iKestrixWidget::truncateToInt (menu->getValue()));
    EXPECT_TRUE (road.questions().empty());
    road.step (760);
    EXPECT_FALSE (road.questions().empty());
}

TEST (EffectRoad, DelayedRefreshTriggersFollowEachGenerationsTable)
{
    struct Row { int effect, p; bool controller, gen2, gen1; };
    const Row rows[] = {
        { 112, 5, false, true, true },   { 113, 4, false, false, false }, { 112, 9, true, true, true },
        { 114, 13, false, true, true },  { 115, 84, false, true, false }, { 115, 83, false, false, true },
        { 130, 45, false, true, false }, { 153, 44, false, false, true },
        { 124, 5, false, false, true },  { 125, 3, false, false, false },
        { 108, 14, false, false, true }, { 109, 1, false, false, true },
        { 169, 77, false, true, false }, { 106, 1, true, true, false },  { 106, 1, false, false, false },
    };
    for (auto& r : rows)
    {
        EXPECT_EQ (EffectsLayoutManager::isDelayedRefreshTrigger (r.effect, r.p, r.controller, true), r.gen2) << r.effect << "/" << r.p;
        EXPECT_EQ (EffectsLayoutManager::isDelayedRefreshTrigger (r.effect, r.p, r.controller, false), r.gen1) << r.effect << "/" << r.p;
    }
}

TEST (EffectRoad, ControllersWordsOutsideTheirTablesAreRefused)
{
    // A controllers parameter of 100 or more lives in an engine word; a number from the
    // configuration beyond the table must not write past it.
    QuartzRoad road (roadAmp, false);
    auto* globals = engine2_globals();
    ASSERT_NE (globals, nullptr);
    const int before = globals[ENGINE2_GLOBAL_WORDS - 1];
    struct Probe : EffectsLayoutManager
    {
        using EffectsLayoutManager::EffectsLayoutManager;
        bool store (int p, int v)   { effectId = 141; return storeControllerWord (p, v); }
    } probe (road.document.get(), ConfigManager::getInstance(), road.skin.get());

    EXPECT_TRUE (probe.store (100, 77));
    EXPECT_EQ (globals[217], 77);
    EXPECT_TRUE (probe.store (ENGINE2_GLOBAL_WORDS - 118, 5));
    EXPECT_FALSE (probe.store (ENGINE2_GLOBAL_WORDS - 117, 6));
    EXPECT_FALSE (probe.store (100000, 6));
    EXPECT_EQ (globals[ENGINE2_GLOBAL_WORDS - 1], 5);
    globals[ENGINE2_GLOBAL_WORDS - 1] = before;
}
