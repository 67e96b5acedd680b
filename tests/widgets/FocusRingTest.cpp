// The keyboard focus is drawn: a button, a toggle, a text field and a combo box holding the
// keyboard differ from the same control without it by a ring in the skin's accent, wide and
// contrasting enough to be seen at a glance (a focus only a few corner pixels showed let Tab move
// the keyboard onto a Send button unseen).
#include "support/WindowedRun.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
    int grey (juce::Colour c)   { return (c.getRed() * 30 + c.getGreen() * 59 + c.getBlue() * 11) / 100; }

    // The pixels that differ by at least the grey levels given, and the largest difference.
    struct Difference { int pixels = 0, largest = 0; };
    Difference differenceOf (const juce::Image& a, const juce::Image& b, int atLeast)
    {
        Difference d;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto by = std::abs (grey (a.getPixelAt (x, y)) - grey (b.getPixelAt (x, y)));
                d.largest = std::max (d.largest, by);
                if (by >= atLeast)
                    ++d.pixels;
            }
        return d;
    }

    // Lets the window system's answers in until the condition holds, within a bound of turns far
    // above any real delay.
    bool dispatchUntil (const std::function<bool()>& condition)
    {
        for (int turn = 0; turn < 2000 && ! condition(); ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        return condition();
    }
}

TEST (FocusRing, TheKeyboardFocusIsDrawnOnButtonsTogglesAndTextFields)
{
    if (! windowedrun::hasDisplay())
    {
        if (windowedrun::displayRequired())
            FAIL() << "no display: the focus ring was not tested";
        GTEST_SKIP() << "the keyboard focus needs a window on a display (run under xvfb-run)";
    }
    Wyn_LookAndFeel lf;
    juce::Component holder;
    holder.setLookAndFeel (&lf);
    holder.setOpaque (true);
    holder.setBounds (100, 100, 300, 200);

    juce::TextButton button ("Send");
    juce::ToggleButton toggle ("Strip Preset Numbers");
    juce::TextEditor field;
    field.setText ("My Crunch", false);
    juce::ComboBox box;
    box.addItem ("A", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setEditableText (true);
    juce::Component* controls[] = { &button, &toggle, &field, &box };
    int y = 10;
    for (auto* control : controls)
    {
        holder.addAndMakeVisible (*control);
        control->setBounds (10, y, 120, 26);
        y += 40;
    }
    holder.addToDesktop (0);
    holder.setVisible (true);
    holder.toFront (true);

    const auto accent = lf.getFocusRingColour();
    for (auto* control : controls)
    {
        SCOPED_TRACE (typeid (*control).name());
        holder.grabKeyboardFocus();
        holder.unfocusAllComponents();
        ASSERT_TRUE (dispatchUntil ([&] { return ! control->hasKeyboardFocus (true); }));
        const auto without = control->createComponentSnapshot (control->getLocalBounds(), true, 1.0f);
        control->grabKeyboardFocus();
        ASSERT_TRUE (dispatchUntil ([&] { return control->hasKeyboardFocus (true); }));
        const auto with = control->createComponentSnapshot (control->getLocalBounds(), true, 1.0f);

        // A ring all round (120 x 26 has a border of 288 pixels), far in grey from what was
        // there; on the ring's middle, the accent itself.
        const auto d = differenceOf (without, with, 40);
        EXPECT_GE (d.pixels, 288) << "largest difference " << d.largest;
        EXPECT_EQ (with.getPixelAt (1, 13), accent) << without.getPixelAt (1, 13).toString();
        EXPECT_EQ (with.getPixelAt (60, 1), accent);
    }
    holder.removeFromDesktop();
    holder.setLookAndFeel (nullptr);
}
