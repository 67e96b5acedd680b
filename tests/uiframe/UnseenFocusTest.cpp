// The walk behind the rule that no control holds the keyboard unseen: it finds a control that
// takes the keyboard and draws nothing for it, whatever its kind, and passes over one that draws
// the ring and one that takes no keyboard. The running program's windows are walked by the
// windowed check run_keyboard_focus_check.sh through the check channel's "unseen".
#include "dialogs/SettingsPageParts.h"
#include "support/WindowedRun.h"
#include "uiframe/NoKeyboard.h"
#include "uiframe/OrvoTextButton.h"
#include "uiframe/UnseenFocus.h"
#include "widgets/Wyn_LookAndFeel.h"
#include <gtest/gtest.h>

namespace
{
    bool dispatchUntil (const std::function<bool()>& condition)
    {
        for (int turn = 0; turn < 2000 && ! condition(); ++turn)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        return condition();
    }

    juce::Image picture()
    {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::darkgrey);
        return image;
    }

    // A control of a kind nobody listed: a component that wants the keyboard and paints the same
    // whether it has it or not.
    struct Swatch : juce::Component
    {
        Swatch()                                   { setWantsKeyboardFocus (true); }
        void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::teal); }
    };
}

TEST (UnseenFocus, FindsEveryControlThatHoldsTheKeyboardWithNoRingAndOnlyThose)
{
    if (! windowedrun::hasDisplay())
    {
        if (windowedrun::displayRequired())
            FAIL() << "no display: the walk was not tested";
        GTEST_SKIP() << "the keyboard focus needs a window on a display (run under xvfb-run)";
    }
    Wyn_LookAndFeel lf;
    juce::Component window;
    window.setLookAndFeel (&lf);
    window.setOpaque (true);
    window.setBounds (100, 100, 400, 200);

    juce::ImageButton arrow ("arrow"), keptOff ("keptOff"), disabled ("disabled");
    for (auto* b : { &arrow, &keptOff, &disabled })
        b->setImages (true, true, true, picture(), 1.0f, {}, picture(), 1.0f, {}, picture(), 1.0f, {});
    NoKeyboard::keepOff (keptOff);
    disabled.setEnabled (false);
    OrvoTextButton send ("Send");
    juce::TextEditor field;
    Swatch swatch;
    juce::Component* controls[] = { &arrow, &keptOff, &disabled, &send, &field, &swatch };
    int x = 10;
    for (auto* c : controls)
    {
        window.addAndMakeVisible (*c);
        c->setBounds (x, 20, 50, 30);
        x += 62;
    }
    // A slider's editable value box keeps the keyboard after an edit: the settings pages' slider
    // rings it, a plain slider does not.
    juce::Slider plainSlider ("plainSlider");
    SettingsPageParts::ValueBoxSlider ringedSlider ("ringedSlider");
    x = 10;
    for (juce::Slider* slider : { &plainSlider, static_cast<juce::Slider*> (&ringedSlider) })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
        window.addAndMakeVisible (*slider);
        slider->setBounds (x, 100, 170, 30);
        x += 190;
    }
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);
    ASSERT_TRUE (dispatchUntil ([&] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); }));

    swatch.setName ("swatch");
    juce::StringArray names;
    for (const auto& finding : UnseenFocus::findIn (window))
    {
        auto* c = finding.component.getComponent();
        ASSERT_NE (c, nullptr);
        names.add (c->getName().isEmpty() && c->getParentComponent() != nullptr ? c->getParentComponent()->getName() + ".box"
                                                                                 : c->getName());
    }
    EXPECT_EQ (names.joinIntoString (" "), "arrow swatch plainSlider.box");

    // The walk hands the keyboard back to the control that had it.
    field.grabKeyboardFocus();
    ASSERT_TRUE (dispatchUntil ([&] { return field.hasKeyboardFocus (false); }));
    UnseenFocus::findIn (window);
    EXPECT_TRUE (field.hasKeyboardFocus (false));

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
