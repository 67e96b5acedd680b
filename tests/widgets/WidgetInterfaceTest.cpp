#include "KnobTestFixture.h"
#include "document/KestrixFilterTestSupport.h"
#include <limits>
#include "widgets/KestrixSlider.h"

namespace
{
    // The least widget: only what every implementer must give; the rest is the interface's.
    struct PlainWidget : iKestrixWidget
    {
        const juce::String& getParameterName() const override   { return name; }
        int getParameterId() const override                      { return -1; }
        void setParameterId (int) override                       {}
        int getModifierParameterId() const override              { return -1; }
        void setModifierParameterId (int) override               {}
        void setValue (double v, bool) override                  { value = v; }
        double getValue() override                               { return value; }
        juce::String getWidgetType() const override              { return "Plain"; }
        double getRawMinimum() const override                    { return 0.0; }
        double getRawMaximum() const override                    { return 1.0; }
        double getMinimum() const override                       { return 0.0; }
        double getMaximum() const override                       { return 1.0; }
        double getInterval() const override                      { return 1.0; }

        juce::String name { "plain" };
        double value = 0.0;
    };

    // Hosts widgets outside the editor, as the modifier dialogs do.
    struct DialogLikeHost : juce::Component, iKestrixWidget::DocumentSource
    {
        KestrixFilter* getModifierDocument() override   { return document; }
        KestrixFilter* document = nullptr;
    };

    struct DialogSeamScope
    {
        ~DialogSeamScope()
        {
            iKestrixWidget::setModifierDialogFactory ({});
            iKestrixWidget::setModifierDialogRunner ({});
        }
    };
}

TEST_F (KnobTest, FreshKnobHasNoIdsFlagsOrLock)
{
    auto knob = makeKnob();
    iKestrixWidget& widget = *knob;
    EXPECT_EQ (widget.getParameterName(), "Gain");
    EXPECT_EQ (knob->getName(), "Gain");
    for (auto id : { widget.getParameterId(), widget.getSecondaryParameterId(), widget.getModifierParameterId(),
                     widget.getModifierIndex(), widget.getEffectId() })
        EXPECT_EQ (id, -1);
    EXPECT_FALSE (widget.isBeingDragged());
    EXPECT_FALSE (widget.is16Bit());
    EXPECT_FALSE (widget.isMidiController());
    EXPECT_EQ (widget.getMidiControllerNumber(), 0);
    EXPECT_FALSE (widget.consumeResetRequest());
    EXPECT_TRUE (widget.getLockParameter().isEmpty());
    EXPECT_EQ (widget.getWidgetType(), "Knob");
}

TEST_F (KnobTest, ModifierAttachesFromIndexZeroOnlyOnTheFirstGeneration)
{
    auto knob = makeKnob();
    const struct { bool second; int index; bool attached; } cases[] = {
        { false, 0, true }, { false, -1, false }, { false, 3, true },
        { true, 0, false }, { true, -1, false }, { true, 1, true },
    };
    for (auto c : cases)
    {
        WidgetTest::SettingsScope::secondGeneration (c.second);
        knob->setModifierIndex (c.index);
        EXPECT_EQ (knob->getModifierIndex(), c.index);
        EXPECT_EQ (knob->isModifierAttached(), c.attached) << c.second << " " << c.index;
        EXPECT_EQ (iKestrixWidget::isModifierAttached (c.index), c.attached);
    }
}

TEST (IKestrixWidget, DefaultsOfAWidgetWithoutTheCapabilities)
{
    PlainWidget widget;
    widget.setValue (2.9, false);
    EXPECT_EQ (widget.getIntValue(), 2);
    widget.setValue (-2.9, false);
    EXPECT_EQ (widget.getIntValue(), -2);
    widget.setValue (1.0e12, false);
    EXPECT_EQ (widget.getIntValue(), std::numeric_limits<int>::max());

    EXPECT_EQ (widget.getSecondaryParameterId(), -1);
    EXPECT_EQ (widget.getModifierIndex(), -1);
    EXPECT_EQ (widget.getEffectId(), -1);
    EXPECT_EQ (widget.getValueLowByte(), -1);
    EXPECT_FALSE (widget.consumeResetRequest());
    EXPECT_TRUE (widget.getUnitText().isEmpty());
    EXPECT_TRUE (widget.getScaleType().isEmpty());
    EXPECT_TRUE (widget.getLockParameter().isEmpty());
}

TEST_F (KnobTest, RightClickOpensNothingUntilADialogIsRegistered)
{
    DocumentGlobalsScope globals;
    DialogSeamScope seam;
    KestrixFilter document;
    DialogLikeHost host;
    host.document = &document;

    auto knob = makeKnob (66, 0, "test_knob_face_mod.png");
    host.addAndMakeVisible (*knob);
    knob->setModifierParameterId (210);
    auto& overlay = knob->getOverlay();
    overlay.setRealValue (0.5, false);
    const auto rightClick = [&] { overlay.mouseDown (WidgetTest::mouseEvent (overlay, around (1.0),
                                                                             juce::ModifierKeys::rightButtonModifier)); };

    int shown = 0;
    juce::String title;
    bool centredOnEditor = true;
    iKestrixWidget::setModifierDialogRunner ([&] (juce::DialogWindow::LaunchOptions& options)
    {
        ++shown;
        title = options.dialogTitle;
        centredOnEditor = options.componentToCentreAround != nullptr;
        EXPECT_FALSE (options.resizable);
        EXPECT_TRUE (options.escapeKeyTriggersCloseButton);
        EXPECT_EQ (options.dialogBackgroundColour, juce::Colour (0xFFD3D3D3));
    });

    rightClick();
    EXPECT_EQ (shown, 0);
    // A right-click on a knob that can carry a modifier does not turn it.
    EXPECT_FLOAT_EQ (overlay.getAngle(), 0.0f);

    iKestrixWidget* askedFor = nullptr;
    bool askedSecond = false;
    iKestrixWidget::setModifierDialogFactory ([&] (iKestrixWidget& widget, KestrixFilter& doc, bool second)
    {
        askedFor = &widget;
        askedSecond = second;
        EXPECT_EQ (&doc, &document);
        return std::make_unique<juce::Component>();
    });

    rightClick();
    EXPECT_EQ (shown, 1);
    EXPECT_EQ (title, "Parameter Modifier...");
    EXPECT_FALSE (centredOnEditor);
    EXPECT_EQ (askedFor, knob.get());
    EXPECT_TRUE (askedSecond);

    // Without a document nothing opens.
    host.document = nullptr;
    rightClick();
    EXPECT_EQ (shown, 1);
    host.removeChildComponent (knob.get());
}

TEST_F (KnobTest, SliderRightClickNeedsAModifierParameter)
{
    DialogSeamScope seam;
    int made = 0;
    iKestrixWidget::setModifierDialogFactory ([&] (iKestrixWidget&, KestrixFilter&, bool)
    {
        ++made;
        return std::make_unique<juce::Component>();
    });
    iKestrixWidget::setModifierDialogRunner ([] (juce::DialogWindow::LaunchOptions&) {});

    auto thumb = WidgetTest::addImage ("test_rc_thumb.png", 20, 10, juce::Colours::white);
    KestrixSlider slider ("Mix", "", "", juce::Colour(), 0.0f, 0, {}, { 0, 0, 0, 100 }, "test_rc_thumb.png",
                          "test_rc_thumb.png", "test_rc_thumb.png", "", "test_knob_readout.png", 0, 112, "",
                          juce::Colours::white, 12.0f, 0, {}, false, "", juce::Colour(), 12.0f, -1, -1, "", "");
    auto* readout = slider.getReadout();
    readout->mouseDown (WidgetTest::mouseEvent (*readout, { 2.0f, 2.0f }));
    ASSERT_TRUE (readout->isEditing());

    // No modifier parameter: the press only ends the typing.
    slider.mouseDown (WidgetTest::mouseEvent (slider, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (readout->isEditing());
    EXPECT_EQ (made, 0);
}
