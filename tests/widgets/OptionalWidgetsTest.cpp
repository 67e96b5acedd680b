#include "WidgetTestSupport.h"
#include "config/ModalRunner.h"
#include "config/SkinManager.h"
#include "widgets/KestrixButton.h"
#include "widgets/KestrixDial.h"
#include "widgets/KestrixLabel.h"
#include "widgets/KestrixTab.h"

/*  The push button, dial and tab that no page builds yet, made from the shipped skin's images:
    their sizes, values and a drawing.                                                         */
namespace
{
    void loadShippedSkin()
    {
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        defaultSkinFile.set ("OE.sorvy");
        ASSERT_TRUE (SkinManager::getInstance()->loadDefaultSkin());
    }

    bool drawsSomething (juce::Component& c)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return true;
        return false;
    }
}

TEST (OptionalWidgets, APushButtonFromTheShippedSkinKeepsItsValueAndReportsClicks)
{
    loadShippedSkin();
    const auto toggle = getSkinImageByHash (juce::String ("toggle_off.png").hashCode64());
    ASSERT_TRUE (toggle.isValid());

    struct Case { juce::Justification just; juce::String heading; int buttonY, height; };
    const Case cases[] = {
        { juce::Justification (12), "toggle_off.png", 14, 60 },   // caption centred on top: heading unused
        { juce::Justification (36), "toggle_off.png", 9 + toggle.getHeight() + 2, 60 + toggle.getHeight() },
        { juce::Justification (36), "", 9, 60 },
    };
    for (const auto& c : cases)
    {
        KestrixButton button ("pushButton", "PUSH", "_ssb.stf", juce::Colours::white, 11.0f, c.just,
                              "toggle_off.png", "toggle_down_off.png", c.heading);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 68, c.height)) << c.heading;
        EXPECT_EQ (button.getButton().getBounds(), juce::Rectangle<int> (17, c.buttonY, 36, 36)) << c.heading;
        EXPECT_EQ (button.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 68, c.height));
    }

    KestrixButton button ("pushButton", "PUSH", "_ssb.stf", juce::Colours::white, 11.0f, juce::Justification (12),
                          "toggle_off.png", "toggle_down_off.png", "");
    EXPECT_EQ (button.getWidgetType(), "Button");
    WidgetTest::ChangeCounter changes;
    button.addChangeListener (&changes);
    button.setValue (3.9, false);
    button.dispatchPendingMessages();
    EXPECT_EQ (button.getIntValue(), 3);
    EXPECT_EQ (changes.count, 0);
    button.setValue (-2.5, true);
    button.dispatchPendingMessages();
    EXPECT_EQ (button.getIntValue(), -2);
    EXPECT_EQ (changes.count, 1);

    // The framework delivers the click from its message loop, and the change message after it.
    button.getButton().triggerClick();
    for (int i = 0; i < 100000 && changes.count < 2; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    EXPECT_EQ (changes.count, 2);
    EXPECT_FALSE (button.getButton().getToggleState()) << "a click does not latch";

    // A right-click without a handler does nothing; with one, the handler hears of it.
    struct Handler : KestrixButton::PopupHandler
    {
        int* calls;
        explicit Handler (int* c) : calls (c) {}
        void buttonPopupRequested (KestrixButton&) override   { ++*calls; }
    };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    button.mouseDown (WidgetTest::mouseEvent (button.getButton(), { 5.0f, 5.0f }, right));
    int calls = 0;
    button.setPopupHandler (std::make_unique<Handler> (&calls));
    button.mouseDown (WidgetTest::mouseEvent (button.getButton(), { 5.0f, 5.0f }));
    button.mouseDown (WidgetTest::mouseEvent (button.getButton(), { 5.0f, 5.0f }, right));
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (drawsSomething (button));
    button.removeChangeListener (&changes);
}

TEST (OptionalWidgets, ADialTurnsItsPointerWithItsValue)
{
    loadShippedSkin();
    const auto face = getSkinImageByHash (juce::String ("knob_bg.png").hashCode64());
    const auto pointer = getSkinImageByHash (juce::String ("led_on.png").hashCode64());
    ASSERT_TRUE (face.isValid() && pointer.isValid());

    KestrixDial dial ("dial", "kept", "knob_bg.png", "led_on.png", 3);
    EXPECT_EQ (dial.getBounds(), face.getBounds());
    EXPECT_EQ (dial.getWidgetType(), "Dial");
    EXPECT_EQ (dial.getText(), "kept");

    dial.setRange (0.0, 100.0, 0.01);
    EXPECT_EQ (dial.getDecimals(), 2);
    dial.setRange (0.0, 100.0, 1.0);
    EXPECT_EQ (dial.getDecimals(), 0);

    // The pointer circles: at the minimum on top, at half way at the bottom.
    const int r = (95 - pointer.getWidth() - 9) / 2;
    dial.setValue (0.0, false);
    EXPECT_EQ (dial.getPointerPosition(), juce::Point<int> (3 + r + 5, 3 + 5));
    dial.setValue (50.0, false);
    EXPECT_EQ (dial.getPointerPosition(), juce::Point<int> (3 + r + 5, 3 + 2 * r + 5));
    EXPECT_NEAR (dial.getAngle(), juce::MathConstants<double>::pi, 1e-9);

    WidgetTest::ChangeCounter changes;
    dial.addChangeListener (&changes);
    dial.setValue (150.0, true);
    EXPECT_EQ (dial.getValue(), 100.0);
    dial.decrement (1);
    EXPECT_EQ (dial.getIntValue(), 99);
    dial.increment (3);
    EXPECT_EQ (dial.getValue(), 100.0);
    dial.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1) << "change messages coalesce into one";
    EXPECT_TRUE (drawsSomething (dial));
    dial.removeChangeListener (&changes);

    KestrixDial none ("dial", "", "knob_bg.png", "led_on.png", 7);
    EXPECT_EQ (none.getWidth(), 0) << "an unknown layout fetches no images";
}

TEST (OptionalWidgets, ATabTakesItsBackgroundsSizeAndShowsItsNameOnlyInTheEditor)
{
    loadShippedSkin();
    const auto background = getSkinImageByHash (juce::String ("tab.png").hashCode64());
    ASSERT_TRUE (background.isValid());

    KestrixTab tab ("AMP", "_ssb.stf", juce::Colours::white, "tab.png");
    EXPECT_EQ (tab.getBounds(), background.getBounds());
    EXPECT_EQ (tab.getName(), "AMP");

    // Outside the editor only the background is drawn.
    const auto drawn = tab.createComponentSnapshot (tab.getLocalBounds());
    int differing = 0;
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            differing += drawn.getPixelAt (x, y) != background.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
