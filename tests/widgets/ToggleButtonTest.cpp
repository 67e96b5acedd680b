#include "ControlsTestSupport.h"
#include "document/KestrixFilter.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixToggleButton.h"
#include "support/QueuedMessages.h"

using namespace controls_test;

namespace
{
class ToggleButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addSkinImage ("tt_off.png", 30, 30, juce::Colours::darkgrey);
        addSkinImage ("tt_down_off.png", 30, 30, juce::Colours::grey);
        addSkinImage ("tt_on.png", 30, 30, juce::Colours::green);
        addSkinImage ("tt_down_on.png", 30, 30, juce::Colours::lightgreen);
        addSkinImage ("tt_bg.png", 52, 52, juce::Colours::black);
        addSkinImage ("tt_bg_on.png", 52, 52, juce::Colours::red);
    }

    void TearDown() override   { KestrixToggleButton::setGroupValueReader ({}); }

    static std::unique_ptr<KestrixToggleButton> make (juce::Rectangle<int> labelRect = { 0, 0, 52, 12 })
    {
        return std::make_unique<KestrixToggleButton> ("BYPASS", "Bypass", "_widget_light.stf", juce::Colours::white,
                                                      11.0f, juce::Justification::centred, labelRect,
                                                      "tt_off.png", "tt_down_off.png", "tt_on.png", "tt_down_on.png",
                                                      11, 11, "tt_bg.png", "tt_bg_on.png");
    }

    // A click as the button delivers it: its state flips first, then the widget hears of it.
    static void click (KestrixToggleButton& toggle)
    {
        toggle.getButton().triggerClick();
        runMessageLoop (20);
    }
};
}

TEST_F (ToggleButtonTest, FractionalValuesSwitchAtTheMiddleOfTheGenerationsRawScale)
{
    struct Case { int model; double value; bool on; };
    const Case cases[] = {
        { 1, 0.4, false }, { 1, 200.5, true }, { 1, 126.5, false }, { 1, 5.0, true }, { 1, 0.0, false },
        { 3, 0.4, false }, { 3, 200.5, false }, { 3, 40000.5, true }, { 3, 1.0, true },
    };

    for (const auto& c : cases)
    {
        ModelScope model (c.model);
        auto toggle = make();
        toggle->setValue (c.on ? 0.0 : 1.0, false);
        toggle->setValue (c.value, false);
        EXPECT_EQ (toggle->isOn(), c.on) << "model " << c.model << ", value " << c.value;
        EXPECT_EQ (toggle->getValue(), c.on ? 1.0 : 0.0);
    }
}

TEST_F (ToggleButtonTest, NotifiesOnlyWhenAskedAndIncrementFlipsSilently)
{
    auto toggle = make();
    ChangeCounter changes (*toggle);

    toggle->setValue (1.0, false);
    EXPECT_EQ (changes.take(), 0);
    toggle->setValue (0.0, true);
    EXPECT_EQ (changes.take(), 1);

    toggle->increment (5);
    EXPECT_TRUE (toggle->isOn());
    toggle->decrement (1);
    EXPECT_FALSE (toggle->isOn());
    EXPECT_EQ (changes.take(), 0);
}

TEST_F (ToggleButtonTest, BitModeShowsTheOwnedBitOfTheGroupValue)
{
    int groupValue = 0;
    juce::String askedFor;
    KestrixToggleButton::setGroupValueReader ([&] (KestrixToggleButton&, const juce::String& group, int& value)
    {
        askedFor = group;
        value = groupValue;
        return true;
    });

    auto toggle = make();
    toggle->setToggleParameterBit ("DELAY_FLAGS", 3);
    EXPECT_EQ (toggle->getBitMask(), 8);

    for (auto [group, on] : { std::pair { 8, true }, { 12, true }, { 4, false }, { 0, false }, { 255, true } })
    {
        groupValue = group;
        toggle->setValue (1.0, false);   // the value passed in is not used
        EXPECT_EQ (toggle->isOn(), on) << "group " << group;
        EXPECT_EQ (toggle->getValue(), -1.0);
    }
    EXPECT_EQ (askedFor, "DELAY_FLAGS");

    // A click reports the switch's own new state.
    groupValue = 0;
    toggle->setValue (0.0, false);
    click (*toggle);
    EXPECT_TRUE (toggle->isOn());
    EXPECT_EQ (toggle->getValue(), 1.0);
}

TEST_F (ToggleButtonTest, BitModeWithoutAReaderKeepsWhatItShows)
{
    auto toggle = make();
    toggle->setValue (1.0, false);
    toggle->setToggleParameterBit ("DELAY_FLAGS", 3);
    toggle->setValue (0.0, false);
    EXPECT_TRUE (toggle->isOn());
    EXPECT_EQ (toggle->getValue(), -1.0);
}

TEST_F (ToggleButtonTest, MidiControllerModeSends127Or0)
{
    auto toggle = make();
    toggle->setMidiController (20);
    EXPECT_TRUE (toggle->isMidiController());
    EXPECT_EQ (toggle->getMidiControllerNumber(), 20);

    toggle->setValue (1.0, false);
    EXPECT_EQ (toggle->getValue(), 127.0);
    EXPECT_EQ (toggle->getIntValue(), 127);
    toggle->setValue (0.0, false);
    EXPECT_EQ (toggle->getValue(), 0.0);
    EXPECT_EQ (toggle->getIntValue(), 0);

    click (*toggle);
    EXPECT_EQ (toggle->getIntValue(), 127);

    // Bound to a setting, the number is the setting's at the moment it is read.
    const int saved = tempoCC.load();
    toggle->setMidiControllerSetting (tempoCC);
    tempoCC = 71;
    EXPECT_EQ (toggle->getMidiControllerNumber(), 71);
    tempoCC = saved;
}

TEST_F (ToggleButtonTest, PopupClickModeKeepsTheStateButStillReports)
{
    auto toggle = make();
    toggle->setPopupClickMode (true);
    ChangeCounter changes (*toggle);

    toggle->mouseDown (rightClick (toggle->getButton()));
    click (*toggle);
    EXPECT_TRUE (toggle->wasPopupClick());
    EXPECT_FALSE (toggle->isOn());
    EXPECT_EQ (changes.take(), 1);

    toggle->mouseDown (leftClick (toggle->getButton()));
    click (*toggle);
    EXPECT_FALSE (toggle->wasPopupClick());
    EXPECT_TRUE (toggle->isOn());
    EXPECT_EQ (changes.take(), 1);

    // Without the mode a popup click switches like any other.
    toggle->setPopupClickMode (false);
    toggle->mouseDown (rightClick (toggle->getButton()));
    click (*toggle);
    EXPECT_FALSE (toggle->isOn());
}

TEST_F (ToggleButtonTest, LockedSwitchIgnoresClicksAndIsDimmedToHalf)
{
    auto toggle = make();
    ChangeCounter changes (*toggle);

    toggle->setLocked (true);
    auto* effect = dynamic_cast<ReduceOpacityEffect*> (toggle->getComponentEffect());
    ASSERT_NE (effect, nullptr);
    EXPECT_FLOAT_EQ (effect->getOpacity(), 0.5f);

    toggle->mouseDown (rightClick (*toggle));
    click (*toggle);
    EXPECT_FALSE (toggle->isOn());
    EXPECT_FALSE (toggle->wasPopupClick());
    EXPECT_EQ (changes.take(), 0);

    toggle->setLocked (false);
    EXPECT_EQ (toggle->getComponentEffect(), nullptr);
    click (*toggle);
    EXPECT_TRUE (toggle->isOn());
    EXPECT_EQ (changes.take(), 1);
}

TEST_F (ToggleButtonTest, RightClickOpensTheModifierDialogOnlyForParametersThatTakeModifiers)
{
    struct Host : juce::Component, iKestrixWidget::DocumentSource
    {
        KestrixFilter document;
        KestrixFilter* getModifierDocument() override   { return &document; }
    } host;

    int opened = 0;
    iKestrixWidget::setModifierDialogFactory ([&] (iKestrixWidget&, KestrixFilter&, bool)
    {
        ++opened;
        return std::unique_ptr<juce::Component>();
    });

    auto toggle = make();
    host.addAndMakeVisible (*toggle);

    toggle->setModifierParameterId (199);
    toggle->mouseDown (rightClick (*toggle));
    EXPECT_EQ (opened, 0);

    toggle->setModifierParameterId (200);
    toggle->mouseDown (leftClick (*toggle));
    EXPECT_EQ (opened, 0);
    toggle->mouseDown (rightClick (toggle->getButton()));
    EXPECT_EQ (opened, 1);

    iKestrixWidget::setModifierDialogFactory ({});
}

TEST_F (ToggleButtonTest, LayoutMovesEverythingRightOfALabelThatReachesLeft)
{
    auto plain = make ({ 0, 0, 52, 12 });
    EXPECT_EQ (plain->getBounds().getWidth(), 52);
    EXPECT_EQ (plain->getButton().getPosition(), juce::Point<int> (11, 11));

    auto shifted = make ({ -20, 0, 100, 12 });
    EXPECT_EQ (shifted->getLabel().getX(), 0);
    EXPECT_EQ (shifted->getButton().getPosition(), juce::Point<int> (31, 11));
    EXPECT_EQ (shifted->getWidth(), 100);   // the label's right edge beats 52 + 20
    EXPECT_EQ (shifted->getHeight(), 52);

    // The background is drawn 20 pixels in: black there, nothing left of it.
    EXPECT_EQ (pixelAt (*shifted, 25, 20), juce::Colour (juce::Colours::black));
    EXPECT_EQ (pixelAt (*shifted, 15, 40).getAlpha(), 0);
}

TEST_F (ToggleButtonTest, ModifierMarkerFollowsTheGenerationsAttachRule)
{
    for (auto [model, index, shown] : { std::tuple { 1, 0, true }, { 1, -1, false }, { 3, 0, false }, { 3, 1, true } })
    {
        ModelScope scope (model);
        auto toggle = make();
        toggle->setModifierParameterId (200);
        toggle->setModifierIndex (index);
        EXPECT_EQ (toggle->isModifierMarkerShown(), shown) << "model " << model << ", index " << index;
        EXPECT_EQ (toggle->getModifierIndex(), index);
        // The modifier background replaces the plain one while shown.
        EXPECT_EQ (pixelAt (*toggle, 2, 40), shown ? juce::Colour (juce::Colours::red) : juce::Colour (juce::Colours::black));
    }
}

TEST_F (ToggleButtonTest, FlashLightsForOneRefreshPeriod)
{
    auto toggle = make();
    ChangeCounter changes (*toggle);
    toggle->flash();
    EXPECT_TRUE (toggle->isOn());
    ASSERT_TRUE (toggle->isTimerRunning());
    toggle->timerCallback();
    EXPECT_FALSE (toggle->isTimerRunning());
    EXPECT_FALSE (toggle->isOn());
    EXPECT_EQ (changes.take(), 0);
}
