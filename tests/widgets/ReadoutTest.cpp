#include "WidgetTestSupport.h"
#include "widgets/KestrixReadout.h"
#include <memory>

namespace
{
    // A window-like parent: the readout's top-level component, which is its key and mouse host.
    struct ReadoutHost : juce::Component
    {
        ReadoutHost()
        {
            background = WidgetTest::addImage ("test_readout_field.png", 40, 14, juce::Colours::navy);
            readout = std::make_unique<KestrixReadout> ("test_readout_field.png", "", 12.0f, juce::Colours::white,
                                                        false, juce::Justification (36));
            addAndMakeVisible (*readout);
            addAndMakeVisible (elsewhere);
            setSize (200, 100);
            readout->setTopLeftPosition (10, 10);
            elsewhere.setBounds (100, 10, 50, 50);
        }

        void startTyping (const juce::String& typed)
        {
            readout->mouseDown (WidgetTest::mouseEvent (*readout, { 5.0f, 5.0f }));
            readout->getEditor().setText (typed, false);
        }

        juce::Image background;
        std::unique_ptr<KestrixReadout> readout;
        juce::Component elsewhere;
    };
}

TEST (KestrixReadout, ReturnAppliesTheTypedTextAndSendsOneChange)
{
    ReadoutHost host;
    auto& readout = *host.readout;
    readout.setText ("3.0");
    WidgetTest::ChangeCounter changes;
    readout.addChangeListener (&changes);

    host.startTyping ("12.5");
    EXPECT_TRUE (readout.isEditing());
    EXPECT_EQ (readout.getKeyHost(), &host);
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 1);

    EXPECT_TRUE (readout.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &readout.getEditor()));
    readout.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1);
    EXPECT_EQ (readout.getText(), "12.5");
    EXPECT_FALSE (readout.isEditing());
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 0);
    readout.removeChangeListener (&changes);
}

TEST (KestrixReadout, EscapeOrAPressElsewhereDropsTheTypedText)
{
    ReadoutHost host;
    auto& readout = *host.readout;
    readout.setText ("3.0");
    WidgetTest::ChangeCounter changes;
    readout.addChangeListener (&changes);

    host.startTyping ("99");
    // A press inside the inline editor keeps the typing going.
    readout.mouseDown (WidgetTest::mouseEvent (readout.getEditor(), { 2.0f, 2.0f }));
    EXPECT_TRUE (readout.isEditing());
    // The readout hears the window's presses while typing: one on another component ends it.
    readout.mouseDown (WidgetTest::mouseEvent (host.elsewhere, { 5.0f, 5.0f }));
    EXPECT_FALSE (readout.isEditing());
    EXPECT_EQ (readout.getText(), "3.0");

    host.startTyping ("77");
    EXPECT_FALSE (readout.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &readout.getEditor()));
    EXPECT_FALSE (readout.isEditing());
    EXPECT_EQ (readout.getText(), "3.0");

    readout.dispatchPendingMessages();
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 0);
    readout.removeChangeListener (&changes);
}

TEST (KestrixReadout, DestroyedWhileTypingLeavesNothingOnTheWindow)
{
    ReadoutHost host;
    host.startTyping ("5");
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 1);

    host.readout.reset();
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 0);

    // The window lives on and still takes presses and listeners.
    host.elsewhere.mouseDown (WidgetTest::mouseEvent (host.elsewhere, { 1.0f, 1.0f }));
    SUCCEED();
}

TEST (KestrixReadout, RefusesTypingWhenNotAllowedAndStopsWithinOneBlink)
{
    ReadoutHost host;
    auto& readout = *host.readout;
    readout.setEditingAllowed (false);
    readout.mouseDown (WidgetTest::mouseEvent (readout, { 5.0f, 5.0f }));
    EXPECT_FALSE (readout.isEditing());

    readout.setEditingAllowed (true);
    host.startTyping ("1");
    ASSERT_TRUE (readout.isEditing());
    readout.setEditingAllowed (false);
    ASSERT_TRUE (readout.isTimerRunning());
    readout.timerCallback();   // the next blink
    EXPECT_FALSE (readout.isEditing());
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 0);
}

TEST (KestrixReadout, CaretBlinksWhileTyping)
{
    ReadoutHost host;
    host.startTyping ("1");
    const auto before = host.readout->isCaretOn();
    ASSERT_TRUE (host.readout->isTimerRunning());
    host.readout->timerCallback();
    EXPECT_NE (host.readout->isCaretOn(), before);
    host.readout->timerCallback();
    EXPECT_EQ (host.readout->isCaretOn(), before);
    host.readout->endEditing();
    EXPECT_FALSE (host.readout->isCaretOn());
}

TEST (KestrixReadout, TextAreaFollowsJustificationOrIsGiven)
{
    auto field = WidgetTest::addImage ("test_readout_area.png", 50, 16, juce::Colours::navy);
    KestrixReadout centred ("test_readout_area.png", "", 12.0f, juce::Colours::white, false, juce::Justification (36));
    EXPECT_EQ (centred.getTextArea(), juce::Rectangle<int> (0, 0, 50, 16));
    EXPECT_EQ (centred.getBounds().getWidth(), 50);

    KestrixReadout left ("test_readout_area.png", "", 12.0f, juce::Colours::white, false, juce::Justification (33));
    EXPECT_EQ (left.getTextArea(), juce::Rectangle<int> (6, 0, 44, 16));

    KestrixReadout given ("test_readout_area.png", "", 12.0f, juce::Colours::white, true,
                          juce::Justification (34), { 3, 2, 20, 10 });
    EXPECT_EQ (given.getTextArea(), juce::Rectangle<int> (3, 2, 20, 10));
    EXPECT_EQ (given.getName(), "test_readout_area.png");
}

TEST (KestrixReadout, StretchedBackgroundFillsTheReadout)
{
    juce::Image field (juce::Image::ARGB, 10, 10, true);
    juce::Graphics (field).fillAll (juce::Colours::red);
    juce::ImageCache::addImageToCache (field, juce::String ("test_readout_small.png").hashCode64());

    for (bool stretch : { false, true })
    {
        KestrixReadout readout ("test_readout_small.png", "", 12.0f, juce::Colours::white, stretch,
                                juce::Justification (36), {});
        readout.setSize (30, 20);
        const auto snapshot = readout.createComponentSnapshot (readout.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (snapshot.getPixelAt (25, 15).getRed() > 200, stretch) << stretch;
        EXPECT_GT (snapshot.getPixelAt (5, 5).getRed(), 200);
    }
}
