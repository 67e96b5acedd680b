#include "grid/BlockGridTestSupport.h"
#include "engine/core/modifier.h"
#include "engine/gen2/modifier_gen2.h"

/*  The block cell: its drawing per state, the drawn label, the bypass that follows a modifier,
    and what its mouse gestures do to the model.                                                */
using namespace grid_test;

namespace
{
    const juce::Colour bgNormal (0xff101010), bgOver (0xff202020), bgDown (0xff303030), bgBypassed (0xff404040);
    const juce::Colour lineNormal (0xff00ff00), lineOver (0xff00ee00), lineDown (0xff00dd00);

    BlockIconLook testLook()
    {
        BlockIconLook look;
        look.bgFill = { bgNormal, bgOver, bgDown, bgBypassed };
        look.bypassCableColor = { lineNormal, lineOver, lineDown };
        look.fontColor = { juce::Colours::white, juce::Colours::white, juce::Colours::white, juce::Colours::white };
        look.fontFace = juce::Font().getTypefacePtr();
        return look;
    }

    // The cell drawn in a state, as the button would draw it.
    juce::Image drawCell (BlockComponent& cell, bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, cell.getWidth(), cell.getHeight(), true);
        juce::Graphics g (image);
        cell.paintButton (g, over, down);
        return image;
    }

    struct CellFixture : GridFixture
    {
        CellFixture()
        {
            for (int i = 0; i < 48; ++i)
                grid->getBlockComponentAt (i)->setLook (testLook());
        }
    };
}

TEST_F (CellFixture, EachStateFillsItsBackgroundAndOnlyBypassAndShuntDrawTheThroughLine)
{
    struct StateCase { const char* name; bool over, down, toggled, hover, bypassed; juce::Colour background; bool line; };
    const StateCase cases[] = {
        { "normal",        false, false, false, false, false, bgNormal,   false },
        { "over",          true,  false, false, false, false, bgOver,     false },
        { "drag hover",    false, false, false, true,  false, bgOver,     false },
        { "down",          false, true,  false, false, false, bgDown,     false },
        { "selected",      false, false, true,  false, false, bgDown,     false },
        { "bypassed",      false, false, false, false, true,  bgBypassed, true  },
        { "bypassed over", true,  false, false, false, true,  bgOver,     true  },
    };

    auto& cell = cellAt (1, 2);
    const int centreX = 8 + blockW / 2;
    const int lineY = (int) ((float) blockH / 2.0f + 8.0f - 2.5f / 2.0f + 1.0f) + 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        cell.setToggleState (c.toggled, juce::dontSendNotification);
        cell.setDragHover (c.hover);
        cell.setBypassed (c.bypassed);
        const auto image = drawCell (cell, c.over, c.down);
        EXPECT_EQ (image.getPixelAt (12, 12), c.background);
        EXPECT_EQ (image.getPixelAt (centreX, lineY) == c.background, ! c.line);
    }

    // A shunt draws the through-line without being bypassed; an empty cell draws none.
    cell.setBypassed (false);
    cell.setToggleState (false, juce::dontSendNotification);
    cell.setDragHover (false);
    cell.setTypeId (GridBlockRecord::shuntKind);
    EXPECT_EQ (drawCell (cell, false, false).getPixelAt (centreX, lineY), lineNormal);
    cell.setTypeId (GridBlockRecord::emptyKind);
    EXPECT_EQ (drawCell (cell, false, false).getPixelAt (centreX, lineY), bgNormal);
}

TEST_F (CellFixture, FeedbackIsLeftOutOfTheDrawnLabelOnly)
{
    struct LabelCase { const char* label; const char* drawn; };
    const LabelCase cases[] = {
        { "Feedback Delay", " Delay" },
        { "FEEDBACK 2", " 2" },
        { "feedbackfeedback X", " X" },
        { "DELAY 1", "DELAY 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (BlockComponent::labelForDrawing (c.label), juce::String (c.drawn)) << c.label;

    // Drawing keeps the label whole, so the skin's BlockIcon of that name is still found.
    model.applyEffectToBlock (blockIdAt (1, 2), GridBlockRecord (&model, "Feedback Delay", 0, GridBlockRecord::effectKind,
                                                                 0, 130, "delay", false, -1), true);
    grid->refreshBlocks (false);
    auto& cell = cellAt (1, 2);
    ASSERT_EQ (cell.getLabel(), "Feedback Delay");
    cell.setLook (testLook());
    drawCell (cell, false, false);
    drawCell (cell, true, false);
    EXPECT_EQ (cell.getLabel(), "Feedback Delay");
    EXPECT_EQ (model.getBlockById (blockIdAt (1, 2))->name, "Feedback Delay");
}

TEST_F (CellFixture, TheBypassLookFollowsItsModifierAcrossTheThreshold)
{
    struct ModifierCase { bool lookBefore; float value; bool lookAfter; };
    const ModifierCase cases[] = {
        { false, 0.4f, true }, { false, 0.5f, false }, { false, 0.6f, false },
        { true, 0.6f, false }, { true, 0.5f, true },   { true, 0.4f, true },
    };

    auto& cell = cellAt (1, 2);
    cell.setBypassModifier (5);
    EXPECT_TRUE (cell.isTimerRunning (BlockComponent::modifierTimer));
    for (const auto& c : cases)
    {
        cell.setBypassed (c.lookBefore);
        modifier2_table()[5].output = c.value;
        cell.timerCallback (BlockComponent::modifierTimer);
        EXPECT_EQ (cell.isBypassedLook(), c.lookAfter) << c.lookBefore << " " << c.value;
    }
    modifier2_table()[5].output = 0.0f;
}

TEST_F (CellFixture, ASecondGenerationModifierAbove100IsStoredBackWithout100)
{
    auto& cell = cellAt (1, 2);
    model.setBlockBypassModifier (blockIdAt (1, 2), 105, false);
    cell.timerCallback (BlockComponent::modifierRecordTimer);
    EXPECT_EQ (model.getBlockById (blockIdAt (1, 2))->bypassModifier, 5);
    EXPECT_EQ (cell.getBypassModifier(), 5);
    EXPECT_TRUE (cell.isTimerRunning (BlockComponent::modifierTimer));
    EXPECT_TRUE (cell.isTimerRunning (BlockComponent::modifierRecordTimer));

    // Modifier 0 is no modifier on the second generation, the first row on the first.
    model.setBlockBypassModifier (blockIdAt (1, 2), 0, false);
    cell.timerCallback (BlockComponent::modifierRecordTimer);
    EXPECT_FALSE (cell.isTimerRunning (BlockComponent::modifierTimer));

    DefaultProfile = 1;
    auto& firstGeneration = cellAt (1, 3);
    model.setBlockBypassModifier (blockIdAt (1, 3), 0, false);
    firstGeneration.timerCallback (BlockComponent::modifierRecordTimer);
    EXPECT_TRUE (firstGeneration.isTimerRunning (BlockComponent::modifierTimer));
}

TEST_F (CellFixture, APressSelectsWithNotificationAKeyboardClickWithout)
{
    auto& cell = cellAt (1, 3);
    cell.mouseDown (mouseAt (cell, { 20.0f, 20.0f }));
    EXPECT_EQ (model.getSelectedBlockId(), blockIdAt (1, 3));
    EXPECT_TRUE (model.getSelectionByte());
    cell.mouseUp (mouseAt (cell, { 20.0f, 20.0f }));

    auto& other = cellAt (1, 2);
    other.triggerClick();
    runMessageLoop();
    EXPECT_EQ (model.getSelectedBlockId(), blockIdAt (1, 2));
    EXPECT_FALSE (model.getSelectionByte());
}

TEST_F (CellFixture, MiddleClickAndDoubleClickToggleTheBypass)
{
    auto& cell = cellAt (1, 3);
    const auto middle = juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier);
    cell.mouseUp (mouseAt (cell, { 20.0f, 20.0f }, middle));
    EXPECT_TRUE (model.getBlockById (blockIdAt (1, 3))->bypass);

    const int snapshots = model.getNumUndoSnapshots();
    cell.mouseDoubleClick (mouseAt (cell, { 20.0f, 20.0f }));
    EXPECT_FALSE (model.getBlockById (blockIdAt (1, 3))->bypass);
    EXPECT_EQ (model.getNumUndoSnapshots(), snapshots + 1);

    // No press time recorded, or the menu button: ignored.
    cell.mouseDoubleClick (mouseAt (cell, { 20.0f, 20.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false, nullptr, 0));
    cell.mouseDoubleClick (mouseAt (cell, { 20.0f, 20.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE (model.getBlockById (blockIdAt (1, 3))->bypass);
}

TEST (IOComponent, APressAnnouncesTheInputOrOutputAndPaintsItsStates)
{
    struct Panel : juce::Component, juce::ActionBroadcaster {};
    struct Listener : juce::ActionListener
    {
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& m) override   { messages.add (m); }
    };

    Panel panel;
    Listener listener;
    panel.addActionListener (&listener);
    IOComponent input ("I N P U T"), output ("O U T P U T"), other ("IN");
    for (auto* b : { &input, &output, &other })
    {
        panel.addAndMakeVisible (b);
        b->setBounds (0, 0, 16, 182);
        b->mouseDown (mouseAt (*b, { 4.0f, 4.0f }));
    }
    runMessageLoop (50);
    EXPECT_EQ (listener.messages, juce::StringArray ({ "Message_GridFilterSelected_Effect_139",
                                                       "Message_GridFilterSelected_Effect_140" }));

    juce::Image image (juce::Image::ARGB, 16, 182, true);
    {
        juce::Graphics g (image);
        input.paintButton (g, false, false);
    }
    const auto fill = image.getPixelAt (8, 90), expected = juce::Colour (IOComponent::normalColour);
    EXPECT_EQ (fill.getAlpha(), expected.getAlpha());
    EXPECT_NEAR (fill.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (fill.getRed(), expected.getRed(), 2);
    panel.removeActionListener (&listener);
}

TEST_F (CellFixture, AClickOnASecondCellSelectsItHoweverQuicklyTheButtonComesUp)
{
    // A hand holds the button a moment (the model's message arrives before the release); a
    // touchpad's tap sends press and release together. Either way the radio group switches the
    // first cell off with a click of its own, which must not select it again.
    for (bool messagesBetween : { true, false })
    {
        SCOPED_TRACE (messagesBetween ? "held press" : "tap");
        auto click = [&] (BlockComponent& cell)
        {
            cell.mouseDown (mouseAt (cell, { 20.0f, 20.0f }));
            if (messagesBetween)
                runMessageLoop();
            cell.mouseUp (mouseAt (cell, { 20.0f, 20.0f }, juce::ModifierKeys()));
            runMessageLoop();
        };

        click (cellAt (1, 2));
        ASSERT_EQ (model.getSelectedBlockId(), blockIdAt (1, 2));
        click (cellAt (1, 3));
        EXPECT_EQ (model.getSelectedBlockId(), blockIdAt (1, 3));
        EXPECT_TRUE (model.getSelectionByte());
        EXPECT_TRUE (cellAt (1, 3).getToggleState());
        EXPECT_FALSE (cellAt (1, 2).getToggleState());
        EXPECT_EQ (grid->getSelectedBlockComponent(), &cellAt (1, 3));
    }

    // The next Delete empties the cell the second click selected, not the first.
    EXPECT_TRUE (grid->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), &panel));
    EXPECT_TRUE (model.getBlockById (blockIdAt (1, 3))->isEmptyCell());
    EXPECT_EQ (model.getBlockById (blockIdAt (1, 2))->id, 116);
}

// After a press and release on a cell's jack the cell is lit again as under the pointer (the
// press gives it the keyboard, and the button then finds the pointer over its jack). The
// pointer then leaving through the jack must take that look away, as leaving anywhere else does.
TEST_F (CellFixture, ThePointerLeavingThroughAJackLeavesTheCellInItsPlainLook)
{
    auto& cell = cellAt (1, 2);
    auto* jack = cell.getJack (false, 0);
    ASSERT_NE (jack, nullptr);
    const auto onJack = jackCentre (1, 2, false);
    jack->mouseDown (mouseAtGridPoint (*jack, *grid, onJack));
    jack->mouseUp (mouseAtGridPoint (*jack, *grid, onJack));
    runMessageLoop();
    const auto plain = cell.createComponentSnapshot (cell.getLocalBounds());

    static_cast<juce::Component&> (cell).mouseEnter (mouseAtGridPoint (cell, *grid, onJack));
    ASSERT_TRUE (cell.isOver());
    ASSERT_NE (cell.createComponentSnapshot (cell.getLocalBounds()).getPixelAt (12, 12), plain.getPixelAt (12, 12));

    // Out to the right of the jack, outside the cell.
    jack->mouseExit (mouseAtGridPoint (*jack, *grid, onJack + juce::Point<float> (12.0f, 0.0f)));
    EXPECT_FALSE (cell.isOver());
    const auto after = cell.createComponentSnapshot (cell.getLocalBounds());
    int differing = 0;
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            differing += after.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
