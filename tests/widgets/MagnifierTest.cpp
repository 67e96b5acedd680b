#include "MagnifierTestSupport.h"
#include "WidgetTestSupport.h"
#include "config/AccessibilityColours.h"
#include "widgets/AccessibilityColourFilter.h"
#include "widgets/KestrixReadout.h"
#include "widgets/MagnifiableTextEditor.h"
#include "widgets/WindowedMagnifierComponentPeer.h"

namespace
{
    // The main window's arrangement: a window whose content is the magnifier, the editor (800 x
    // 600, a solid colour) shown through it with one cell at (190, 90).
    struct MagnifierRig
    {
        MagnifierRig()
        {
            editor.setSize (800, 600);
            editor.setOpaque (true);
            cell.setBounds (190, 90, 20, 20);
            editor.addAndMakeVisible (cell);
            editor.setVisible (true);
            wrapper = std::make_unique<WindowedMagnifierComponentPeer> (&editor, &window, false);
            window.addAndMakeVisible (*wrapper);
            wrapper->setBaseSize (800, 600);
        }

        ~MagnifierRig()
        {
            wrapper.reset();
            resetAccessibilityColours();
        }

        // As the window lays out its content after the user made it that wide.
        void setContentWidth (int w)   { wrapper->setSize (w, w * 600 / 800); }
        Wyn_MagnifierComponent& magnifier() const   { return *wrapper->getMagnifier(); }

        struct Plain : juce::Component
        {
            void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (10, 20, 200)); }
        };

        MagnifierTest::RecordingWindow window;
        Plain editor;
        juce::Component cell;
        std::unique_ptr<WindowedMagnifierComponentPeer> wrapper;
    };
}

TEST (Magnifier, TheScaleFollowsTheWindowWidthWithinItsLimits)
{
    struct Case { int width; double factor; int magnifierWidth, magnifierHeight; bool transformed; };
    const Case cases[] = {
        { 1200, 1.5,   1200, 900, true },
        { 800,  1.0,   800,  600, false },   // exactly the base width: the editor is drawn as it is
        { 50,   0.125, 800,  600, true },    // limited; the magnifier keeps the base size
        { 1000000, 1000.0, 800000, 600000, true },
    };
    MagnifierRig rig;
    for (const auto& c : cases)
    {
        rig.setContentWidth (c.width);
        EXPECT_EQ (rig.magnifier().getScaleFactor(), c.factor) << c.width;
        EXPECT_EQ (rig.magnifier().getWidth(), c.magnifierWidth) << c.width;
        EXPECT_EQ (rig.magnifier().getHeight(), c.magnifierHeight) << c.width;
        EXPECT_EQ (rig.editor.isTransformed(), c.transformed) << c.width;
        EXPECT_EQ (rig.editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 600)) << "the editor keeps its own layout";
    }
    EXPECT_EQ (rig.editor.getParentComponent(), &rig.magnifier());
    EXPECT_EQ (rig.wrapper->getHostWindow(), &rig.window);
}

TEST (Magnifier, APressReachesTheEditorAtThePointDividedByTheScale)
{
    struct PressRecorder : juce::MouseListener
    {
        juce::Component* pressed = nullptr;
        juce::Point<int> inEditor;
        void mouseDown (const juce::MouseEvent& e) override
        {
            pressed = e.eventComponent;
            inEditor = e.getEventRelativeTo (e.eventComponent->findParentComponentOfClass<MagnifierRig::Plain>()).getPosition();
        }
    };

    MagnifierRig rig;
    rig.window.show (1200, 900);
    rig.setContentWidth (1200);
    EXPECT_EQ (rig.cell.getScreenBounds(), juce::Rectangle<int> (285, 135, 30, 30));

    // A press at (300, 150) of the window, as the framework hands it to its components.
    PressRecorder recorder;
    rig.cell.addMouseListener (&recorder, false);
    const auto pressAt = [&rig] (juce::Point<float> p, juce::ModifierKeys mods, juce::int64 when)
    {
        rig.window.peer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                             juce::MouseInputSource::defaultPressure, 0.0f, when);
    };
    pressAt ({ 300.0f, 150.0f }, juce::ModifierKeys::leftButtonModifier, 1000);
    pressAt ({ 300.0f, 150.0f }, {}, 1001);
    rig.cell.removeMouseListener (&recorder);
    EXPECT_EQ (recorder.pressed, &rig.cell);
    EXPECT_EQ (recorder.inEditor, juce::Point<int> (200, 100));
}

TEST (Magnifier, AnEditorRepaintRepaintsItsAreaTimesTheScale)
{
    MagnifierRig rig;
    rig.window.show (1200, 900);
    rig.setContentWidth (1200);
    auto* peer = rig.window.peer();
    ASSERT_NE (peer, nullptr);
    peer->repainted.clear();

    rig.editor.repaint (10, 10, 20, 20);
    ASSERT_EQ (peer->repainted.size(), 1);
    const auto area = peer->repainted.getFirst();
    // The scaled area, at most the one pixel of rounding more.
    EXPECT_TRUE (area.contains (juce::Rectangle<int> (15, 15, 30, 30))) << area.toString();
    EXPECT_TRUE (juce::Rectangle<int> (15, 15, 31, 31).contains (area)) << area.toString();
}

TEST (Magnifier, TheColourFilterAppliesOnlyWhileActiveAndScaled)
{
    MagnifierRig rig;
    auto pixel = [&rig]
    {
        return rig.wrapper->createComponentSnapshot (rig.wrapper->getLocalBounds()).getPixelAt (100, 100);
    };

    rig.setContentWidth (1200);
    EXPECT_FALSE (rig.magnifier().isFilterApplied());
    EXPECT_EQ (pixel(), juce::Colour (10, 20, 200));

    accessibilityInvertColours = true;
    accessibilityAdjustmentsActive = true;
    ++accessibilityChanged;
    rig.magnifier().followAccessibilitySettings();
    EXPECT_TRUE (rig.magnifier().isFilterApplied());
    EXPECT_EQ (pixel(), juce::Colour (245, 235, 55));

    // At exactly the base width the filter is off, though the adjustments stay active.
    rig.setContentWidth (800);
    EXPECT_FALSE (rig.magnifier().isFilterApplied());
    EXPECT_EQ (pixel(), juce::Colour (10, 20, 200));

    rig.setContentWidth (808);
    EXPECT_TRUE (rig.magnifier().isFilterApplied());
    resetAccessibilityColours();
    ++accessibilityChanged;
    rig.magnifier().followAccessibilitySettings();
    EXPECT_FALSE (rig.magnifier().isFilterApplied());
}

TEST (AccessibilityColourFilter, ContrastHueSaturationAndInversion)
{
    EXPECT_DOUBLE_EQ (AccessibilityColourFilter::contrastFactor (100.0f), 4.0);
    EXPECT_DOUBLE_EQ (AccessibilityColourFilter::contrastFactor (0.0f), 1.0);
    EXPECT_DOUBLE_EQ (AccessibilityColourFilter::contrastFactor (-100.0f), 0.0);
    struct Case { juce::uint8 in; float contrast; juce::uint8 out; };
    for (const auto& c : { Case { 160, 100.0f, 255 }, Case { 95, 100.0f, 0 }, Case { 95, 0.0f, 95 }, Case { 30, -100.0f, 128 } })
        EXPECT_EQ (AccessibilityColourFilter::applyContrast (c.in, AccessibilityColourFilter::contrastFactor (c.contrast)), c.out)
            << (int) c.in << " at contrast " << c.contrast;

    using S = AccessibilityColourFilter::Settings;
    S invert;
    invert.invert = true;
    S hue;
    hue.hueShift = 1.0f / 3.0f;   // red turns green
    S grey;
    grey.saturation = 0.0f;
    S contrast;
    contrast.contrast = 100.0f;
    S contrastOff = contrast;
    contrastOff.colourAdjustEnabled = false;

    struct Pixel { S settings; juce::Colour in, out; };
    const Pixel pixels[] = {
        { invert,      juce::Colour (0xff0a141e),                     juce::Colour (0xfff5ebe1) },
        { hue,         juce::Colour (255, 0, 0),                     juce::Colour (0, 255, 0) },
        { grey,        juce::Colour (200, 100, 50),                  juce::Colour (200, 200, 200) },
        { contrast,    juce::Colour (160, 95, 128),                  juce::Colour (255, 0, 130) },
        { contrastOff, juce::Colour (160, 95, 128),                  juce::Colour (160, 95, 128) },
    };
    for (const auto& p : pixels)
        EXPECT_EQ (AccessibilityColourFilter::filterColour (p.in, p.settings).toString(), p.out.toString()) << p.in.toString();
}

TEST (Magnifier, KeysReachAReadoutThroughTheHostWindowWhileScaled)
{
    const auto field = WidgetTest::addImage ("test_magnified_readout.png", 40, 14, juce::Colours::navy);
    MagnifierRig rig;
    KestrixReadout readout ("test_magnified_readout.png", "", 12.0f, juce::Colours::white, false, juce::Justification (36));
    rig.editor.addAndMakeVisible (readout);
    rig.window.show (1200, 900);
    rig.setContentWidth (1200);
    readout.setText ("3");

    readout.mouseDown (WidgetTest::mouseEvent (readout, { 5.0f, 5.0f }));
    ASSERT_TRUE (readout.isEditing());
    EXPECT_EQ (readout.getKeyHost(), &rig.window);

    // The window, not the readout's field, holds the keyboard: the keys come to it.
    rig.window.grabKeyboardFocus();
    readout.getEditor().setText ({}, false);
    for (auto key : { juce::KeyPress ('4', {}, '4'), juce::KeyPress ('2', {}, '2') })
        rig.window.peer()->handleKeyPress (key);
    rig.window.peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (readout.getText(), "42");
    EXPECT_FALSE (readout.isEditing());
    EXPECT_EQ (KestrixReadout::getNumHostRegistrations(), 0);
}

TEST (MagnifiableTextEditor, ReturnThroughTheHostWindowReachesTheListenersAndInsertsNothing)
{
    struct ReturnCounter : juce::TextEditor::Listener
    {
        int count = 0;
        void textEditorReturnKeyPressed (juce::TextEditor&) override   { ++count; }
    };

    MagnifierRig rig;
    rig.window.show (1200, 900);
    rig.setContentWidth (1200);
    MagnifiableTextEditor entry;
    entry.setBounds (10, 10, 120, 24);
    rig.editor.addAndMakeVisible (entry);
    ReturnCounter returns;
    entry.getTextEditor()->addListener (&returns);
    entry.getTextEditor()->setText ("Clean", false);

    // A blink finds the host window and listens to it.
    entry.timerCallback();
    EXPECT_EQ (entry.getKeyTarget(), &rig.window);

    rig.window.grabKeyboardFocus();
    rig.window.peer()->handleKeyPress (juce::KeyPress ('s', {}, 's'));
    rig.window.peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (returns.count, 1) << "told at once, not through a posted message";
    EXPECT_EQ (entry.getTextEditor()->getText(), "Cleans");

    // Closed, the entry leaves the window's keys alone.
    entry.setVisible (false);
    rig.window.peer()->handleKeyPress (juce::KeyPress ('x', {}, 'x'));
    rig.window.peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (entry.getTextEditor()->getText(), "Cleans");
    EXPECT_EQ (returns.count, 1);

    // Return in the entry's own field tells the listeners once.
    entry.setVisible (true);
    EXPECT_TRUE (entry.keyPressed (juce::KeyPress (juce::KeyPress::returnKey), entry.getTextEditor()));
    EXPECT_EQ (returns.count, 2);
    entry.getTextEditor()->removeListener (&returns);

    // An entry that goes leaves the window's keys: the window outlives it.
    entry.setVisible (false);
    {
        MagnifiableTextEditor shortLived;
        rig.editor.addAndMakeVisible (shortLived);
        shortLived.timerCallback();
        ASSERT_EQ (shortLived.getKeyTarget(), &rig.window);
    }
    rig.window.grabKeyboardFocus();
    EXPECT_FALSE (rig.window.peer()->handleKeyPress (juce::KeyPress ('y', {}, 'y')));
}

TEST (MagnifiableTextEditor, PaintsItsCaretAtTheInnerEditorsCaret)
{
    MagnifiableTextEditor entry;
    entry.setBounds (0, 0, 120, 24);
    entry.getTextEditor()->setText ("ab", false);
    entry.getTextEditor()->setCaretPosition (2);
    const auto caret = entry.getCaretArea();
    EXPECT_EQ (caret.getWidth(), 1);
    EXPECT_EQ (caret.getPosition(), entry.getTextEditor()->getCaretRectangle().getPosition());

    // The blink paints the caret black and then clears it.
    const auto shown = entry.isCaretVisible();
    entry.timerCallback();
    EXPECT_NE (entry.isCaretVisible(), shown);
    if (! entry.isCaretVisible())
        entry.timerCallback();
    const auto image = entry.createComponentSnapshot (entry.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (caret.getX(), caret.getCentreY()), juce::Colours::black);
}

TEST (Magnifier, ADeletedContainerHearsNoMoreFocusChanges)
{
    struct FocusProbe : juce::FocusChangeListener
    {
        int heard = 0;
        void globalFocusChanged (juce::Component*) override   { ++heard; }
    };

    MagnifierTest::RecordingWindow window;
    window.show (400, 300);
    {
        juce::Component editor;
        editor.setSize (200, 150);
        WindowedMagnifierComponentPeer wrapper (&editor, &window, false);
    }

    FocusProbe probe;
    juce::Desktop::getInstance().addFocusChangeListener (&probe);
    window.grabKeyboardFocus();
    // The desktop tells its listeners from the message loop; it reaches the probe, and a deleted
    // container still among them would be called on the way.
    for (int i = 0; i < 100000 && probe.heard == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    juce::Desktop::getInstance().removeFocusChangeListener (&probe);
    EXPECT_GT (probe.heard, 0);
}
