#include "StripFixture.h"
#include "controlstrip/ControlStripButton.h"
#include "controlstrip/ControlStripSkin.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixReadout.h"

namespace
{
struct StripConstructionTest : ::testing::Test
{
    StripFixture f { fullStripSection() };
};
}

TEST_F (StripConstructionTest, UnitAndStripStartExpandedWithTheirTimersAndAnEmptyStatus)
{
    ASSERT_TRUE (f.loadError.isEmpty()) << f.loadError;
    EXPECT_EQ (f.unit->getName(), "ControlUnit");
    EXPECT_EQ (f.unit->getBounds(), juce::Rectangle<int> (0, 0, 1024, 128));
    EXPECT_EQ (f.strip().getBounds(), juce::Rectangle<int> (0, 0, 1024, 128));
    EXPECT_EQ (f.unit->getTimerInterval(), 50);

    auto& strip = f.strip();
    EXPECT_EQ (strip.getName(), "ControlLayoutManager");
    EXPECT_EQ (strip.getShownPresetName(), "(Select Source)");
    EXPECT_TRUE (strip.isSkinRead());
    EXPECT_FALSE (strip.isCollapsed());

    // Nothing read yet: no levels, no load, no flags.
    EXPECT_EQ (strip.getInputLevels(), nullptr);
    EXPECT_EQ (strip.getOutputLevels(), nullptr);
    EXPECT_EQ (strip.getStatus().cpuLoad, 0.0);
    EXPECT_FALSE (strip.getMidiInActivity() || strip.getInputClip() || strip.getGlobalBypass());
    EXPECT_EQ (strip.getLastController(), -1);

    // The first refresh at the meter rate, later ones at the GUI rate.
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::displayRefreshTimer), 15);
    strip.timerCallback (ControlLayoutManager::displayRefreshTimer);
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::displayRefreshTimer), 50);
    EXPECT_NE (strip.getInputLevels(), nullptr);

    // The remembered 500 ms beat: 120 BPM and the pulse at the beat.
    EXPECT_EQ (strip.getTempo(), 120);
    EXPECT_EQ (strip.getBeatPeriodMs(), 500);
    EXPECT_EQ (strip.getTimerInterval (ControlLayoutManager::tempoPulseTimer), 500);
    EXPECT_EQ (ControlLayoutManager::readEngineTempo(), 120);
}

TEST_F (StripConstructionTest, CpuLoadFillsAThirdPerMeterAndShowsItTimesThreeHundred)
{
    auto& strip = f.strip();
    auto* meter = strip.getCpuMeter();
    ASSERT_NE (meter, nullptr);
    EXPECT_EQ (meter->getScale(), 3);
    EXPECT_EQ (meter->getRefreshInterval(), 666);
    EXPECT_TRUE (meter->hasFixedRefreshInterval());
    EXPECT_EQ (meter->getDecayFactor(), 0.0);
    // Until the meter's first tick the field shows its starting text.
    EXPECT_EQ (strip.getField ("cpuField")->getText(), "50");

    struct Case { double load; const char* text; double getter, fill; };
    for (auto c : { Case { 0.2, "60", 0.2, 0.6 }, Case { 0.5, "150", 0.5, 1.0 }, Case { 1.2, "360", 1.0, 1.0 } })
    {
        ControlStripStatus s;
        s.cpuLoad = c.load;
        strip.setStatusForTest (s);
        const double got = strip.getCpuLoad();
        EXPECT_DOUBLE_EQ (got, c.getter) << c.load;
        EXPECT_EQ (strip.getField ("cpuField")->getText(), c.text) << c.load;
        EXPECT_NEAR (KestrixMeter::fractionFor (got, meter->getScale()), c.fill, 1.0e-9) << c.load;
    }
}

TEST_F (StripConstructionTest, EveryWidgetIsBuiltNamedAndPlacedFromItsElement)
{
    auto& strip = f.strip();
    const std::pair<const char*, const char*> names[] = {
        { "powerButton", "Power" }, { "midiInLed", "MIDI_MESSAGE_IN_LED" }, { "tempoLed", "TEMPO_LED" },
        { "outputClipLed", "OUTPUT_CLIP_LED" }, { "tunerButton", "tunerButton" }, { "sourceButton", "SOURCE" },
        { "saveAsButton", "SAVE AS" }, { "inputMeter", "INPUT_LEVEL_METER" }, { "cpuMeter", "CPU_METER" } };
    for (auto [skinName, componentName] : names)
    {
        auto* w = strip.findWidget (skinName);
        ASSERT_NE (w, nullptr) << skinName;
        EXPECT_EQ (w->getName(), componentName) << skinName;
        EXPECT_EQ (w->getPosition(), strip.getExpandedPosition (skinName)) << skinName;
        EXPECT_TRUE (w->isVisible()) << skinName;
    }

    // Buttons take the size of their up image, fields the size the skin gives.
    EXPECT_EQ (strip.getButton ("presetUpButton")->getBounds().getWidth(), 30);
    EXPECT_EQ (strip.getButton ("presetUpButton")->getBounds().getHeight(), 25);
    EXPECT_EQ (strip.getField ("tempoField")->getBounds().getWidth(), 40);
    EXPECT_EQ (strip.getField ("tempoField")->getText(), "120");
    EXPECT_FALSE (strip.getField ("cpuField")->isEditingAllowed());
    EXPECT_FALSE (strip.getField ("sourceField")->isEditingAllowed());
    EXPECT_TRUE (strip.getField ("tempoField")->isEditingAllowed());

    // A text button: a font cut to whole pixels, the skin's up colour in the off normal state.
    auto* source = strip.getButton ("sourceButton");
    EXPECT_TRUE (source->drawsText());
    EXPECT_EQ (source->getTextFont().getHeight(), 11.0f);
    EXPECT_EQ (source->getTextColour (ControlStripButton::offNormal), juce::Colour (0xff112233));
    EXPECT_EQ (source->getTextColour (ControlStripButton::onDisabled), juce::Colours::transparentBlack);
    EXPECT_TRUE (strip.getButton ("tunerButton")->getClickingTogglesState());
    // The skin draws no keyboard focus: no strip button takes it, not even by a click.
    int buttons = 0;
    for (auto* child : strip.getChildren())
        if (auto* button = dynamic_cast<ControlStripButton*> (child))
        {
            ++buttons;
            EXPECT_FALSE (button->getWantsKeyboardFocus()) << button->getName();
            EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus()) << button->getName();
        }
    EXPECT_EQ (buttons, 14) << "ten picture buttons, the power button and three text buttons";

    // The collapsed section's places are kept and change nothing on screen.
    EXPECT_EQ (strip.getCollapsedPosition ("midiLed"), juce::Point<int> (700, 9));
    EXPECT_EQ (strip.findWidget ("midiInLed")->getPosition(), strip.getExpandedPosition ("midiInLed"));

    // Without a real audio device the power button is disabled and the level pins show one image.
    EXPECT_FALSE (strip.getButton ("powerButton")->isEnabled());
    EXPECT_FALSE (strip.getStereoMeter ("inputMeter")->arePinImagesActive());
}

TEST (StripSkinReading, AttributeValuesReadByTheirTypes)
{
    auto xml = juce::parseXML ("<Widget name=\"x\" a=\"#ff102030\" b=\"123456789a\" c=\"TRUE\" d=\"true\" e=\"11.7\" "
                               "r=\"1;2 3,4\" positionX=\"7\"/>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (ControlStripSkin::readColour (*xml, "a"), juce::Colour (0xff102030));
    EXPECT_EQ (ControlStripSkin::readColour (*xml, "b"), juce::Colour (0x3456789a)) << "the last eight digits count";
    EXPECT_EQ (ControlStripSkin::readColour (*xml, "missing"), juce::Colours::transparentBlack);
    EXPECT_FALSE (ControlStripSkin::readFlag (*xml, "c"));
    EXPECT_TRUE (ControlStripSkin::readFlag (*xml, "d"));
    EXPECT_EQ (ControlStripSkin::wholeFontHeight (ControlStripSkin::readReal (*xml, "e")), 11);
    EXPECT_EQ (ControlStripSkin::readRectangle (*xml, "r"), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (ControlStripSkin::readPosition (*xml), juce::Point<int> (7, 0));
    EXPECT_EQ (ControlStripSkin::expandedWidgetNames().size(), 27);
    EXPECT_EQ (ControlStripSkin::collapsedWidgetNames().size(), 8);
}

TEST (StripSkinReading, MissingSectionsNamesAndPositionsStillBuildAStrip)
{
    {
        // No ControlUnitSkin at all: no widgets, but a strip that is laid out and runs its timers.
        StripFixture f ("<GridUnitSkin/>");
        auto& strip = f.strip();
        EXPECT_TRUE (strip.isSkinRead());
        EXPECT_EQ (strip.findWidget ("powerButton"), nullptr);
        EXPECT_EQ (f.unit->getBounds(), juce::Rectangle<int> (0, 0, 1024, 128));
        strip.timerCallback (ControlLayoutManager::displayRefreshTimer);
        strip.timerCallback (ControlLayoutManager::tempoPulseTimer);
        strip.stepPreset (1);
        f.unit->setCollapsed (true);
        f.unit->setCollapsed (false);
        strip.applySkin();
    }
    {
        // A name in another case is skipped; a repeated name keeps its first widget; a button
        // without a position sits at (0, 0) with its up image's size.
        StripFixture f ("<ControlUnitSkin>" + stripWidget ("PowerButton", "imageOff=\"up.png\"")
                        + stripWidget ("presetUpButton", "upImage=\"wide.png\"")
                        + stripWidget ("presetUpButton", "upImage=\"up.png\" positionX=\"300\"")
                        + stripWidget ("powerButton", "imageOff=\"off.png\" imageOn=\"on.png\"")
                        + "<Other name=\"tempoButton\"/></ControlUnitSkin>");
        auto& strip = f.strip();
        EXPECT_EQ (strip.getButton ("presetUpButton")->getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
        EXPECT_EQ (strip.getButton ("powerButton")->getBounds(), juce::Rectangle<int> (0, 0, 12, 12));
        EXPECT_EQ (strip.findWidget ("tempoButton"), nullptr);
        EXPECT_EQ (strip.getNumChildComponents(), 2);
    }
}

TEST_F (StripConstructionTest, ASkinChangeRebuildsEveryWidgetAndKeepsTheCollapsedState)
{
    auto& strip = f.strip();
    juce::Component::SafePointer<juce::Component> oldTuner (strip.findWidget ("tunerButton"));
    f.unit->setCollapsed (true);
    strip.applySkin();
    EXPECT_EQ (oldTuner.getComponent(), nullptr);
    EXPECT_NE (strip.findWidget ("tunerButton"), nullptr);
    EXPECT_TRUE (strip.isCollapsed());
    EXPECT_EQ (f.unit->getHeight(), 64);
    EXPECT_EQ (strip.getHeight(), 64);

    f.unit->setCollapsed (false);
    EXPECT_EQ (f.unit->getHeight(), 128);
    EXPECT_EQ (strip.findWidget ("saveButton")->getPosition(), strip.getExpandedPosition ("saveButton"));
}

TEST_F (StripConstructionTest, TheUnitDeletesItsStripAndTheStripLeavesNoRegistrationBehind)
{
    juce::Component::SafePointer<juce::Component> strip (&f.strip());
    juce::Component::SafePointer<juce::Component> tuner (f.strip().findWidget ("tunerButton"));
    f.unit.reset();
    EXPECT_EQ (strip.getComponent(), nullptr);
    EXPECT_EQ (tuner.getComponent(), nullptr);

    // The document and the preset manager no longer reach the gone unit or strip.
    f.document->sendSynchronousChangeMessage();
    PresetManager::getInstance()->sendSynchronousChangeMessage();
    f.protocol.sendSynchronousChangeMessage();
}
