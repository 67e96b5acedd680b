#include "WidgetArt.h"
#include "SkinArt.h"

namespace widgetart
{
namespace
{
    using juce::Colour;
    using juce::Rectangle;

    // The modifier form wears a cool blue ring; a modifier attached lights it in the amber accent.
    const Colour modifierRing { 0xff4c8fc7 };
    const Colour silverLight { 0xffe4e6ea }, silverDark { 0xff8c9098 };

    enum class Ring { none, modifier, modifierOn };

    juce::Image blank (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    Colour ringColour (Ring ring)
    {
        return ring == Ring::modifierOn ? skinart::palette().accent : modifierRing;
    }

    // A knob face: a shaded disc with a pointer from the centre straight up, so that the overlay's
    // rotation shows. The image is square; the disc sits in its middle.
    juce::Image drawKnobFace (int size, Colour top, Colour bottom, Colour pointer, Ring ring)
    {
        const auto& pal = skinart::palette();
        auto image = blank (size, size);
        juce::Graphics g (image);
        const auto c = juce::Point<float> ((float) size * 0.5f, (float) size * 0.5f);
        const auto r = (float) size * 0.36f;
        const auto disc = Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c);

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillEllipse (disc.translated (0.0f, 1.5f).expanded (1.0f));
        if (ring != Ring::none)
        {
            g.setColour (ringColour (ring).withAlpha (ring == Ring::modifierOn ? 0.95f : 0.8f));
            g.drawEllipse (disc.expanded (2.5f), 2.0f);
        }
        g.setGradientFill (juce::ColourGradient (top, c.x, disc.getY(), bottom, c.x, disc.getBottom(), false));
        g.fillEllipse (disc);
        g.setColour (pal.edge.darker (0.6f));
        g.drawEllipse (disc, 1.0f);

        // Knurled edge: short radial ticks all round.
        g.setColour (bottom.darker (0.35f).withAlpha (0.7f));
        for (int i = 0; i < 36; ++i)
        {
            const auto a = juce::MathConstants<float>::twoPi * (float) i / 36.0f;
            g.drawLine ({ c.getPointOnCircumference (r - 2.5f, a), c.getPointOnCircumference (r - 0.5f, a) }, 1.0f);
        }

        g.setColour (pointer);
        g.drawLine ({ c.x, c.y - r * 0.25f, c.x, c.y - r + 3.0f }, 3.0f);
        g.fillEllipse (Rectangle<float> (3.0f, 3.0f).withCentre ({ c.x, c.y - r + 3.5f }));
        return image;
    }

    // The scale behind a knob: ticks over the knob's travel (-2.4 .. 2.4 radians from straight up).
    juce::Image drawKnobScale (int w, int h, juce::Point<float> centre, float radius, Colour tick, Ring ring, Colour plate)
    {
        auto image = blank (w, h);
        juce::Graphics g (image);
        if (! plate.isTransparent())
        {
            g.setColour (plate);
            g.fillRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 5.0f);
        }
        for (int i = 0; i <= 10; ++i)
        {
            const auto a = -2.4f + 4.8f * (float) i / 10.0f;
            const auto outer = radius + (i % 5 == 0 ? 1.0f : 0.0f);
            g.setColour (i % 5 == 0 ? tick : tick.withAlpha (0.6f));
            g.drawLine ({ centre.getPointOnCircumference (radius - 3.5f, a), centre.getPointOnCircumference (outer, a) },
                        i % 5 == 0 ? 1.6f : 1.0f);
        }
        if (ring != Ring::none)
        {
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, radius + 0.5f, radius + 0.5f, 0.0f, 2.55f, juce::MathConstants<float>::pi * 2.0f - 2.55f, true);
            g.setColour (ringColour (ring));
            g.strokePath (arc, juce::PathStrokeType (ring == Ring::modifierOn ? 2.5f : 1.5f));
        }
        return image;
    }

    // A recessed LCD-like field for readouts, menus and the controller listener.
    juce::Image drawField (int w, int h, Colour tint = skinart::palette().background)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat().reduced (0.5f);
        g.setGradientFill (juce::ColourGradient (tint.darker (0.5f), 0.0f, 0.0f, tint.brighter (0.08f), 0.0f, (float) h, false));
        g.fillRoundedRectangle (area, 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawLine (2.0f, 1.0f, (float) w - 2.0f, 1.0f, 1.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (area, 3.0f, 1.0f);
        return image;
    }

    enum class Press { normal, over, down };

    Colour pressColour (Press p, Colour base)
    {
        return p == Press::over ? base.brighter (0.25f) : p == Press::down ? base.darker (0.35f) : base;
    }

    juce::Image drawSliderThumb (Press press, Ring ring)
    {
        auto image = blank (28, 14);
        juce::Graphics g (image);
        const auto area = Rectangle<float> (1.0f, 1.0f, 26.0f, 12.0f);
        const auto top = pressColour (press, silverLight), bottom = pressColour (press, silverDark);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 1.0f, bottom, 0.0f, 13.0f, false));
        g.fillRoundedRectangle (area, 2.5f);
        g.setColour (ring == Ring::none ? juce::Colours::black.withAlpha (0.7f) : ringColour (ring));
        g.drawRoundedRectangle (area, 2.5f, ring == Ring::none ? 1.0f : 1.6f);
        g.setColour (skinart::palette().accent);
        g.fillRect (3.0f, 6.0f, 22.0f, 2.0f);
        return image;
    }

    // The toggle: a round push button whose lamp shows the state; pressed looks pushed in.
    juce::Image drawToggle (bool on, bool down)
    {
        const auto& pal = skinart::palette();
        auto image = blank (30, 30);
        juce::Graphics g (image);
        const auto body = Rectangle<float> (2.0f, 2.0f, 26.0f, 26.0f).reduced (down ? 1.0f : 0.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillEllipse (body.translated (0.0f, down ? 0.5f : 1.5f));
        const auto top = down ? silverDark : silverLight, bottom = down ? silverLight.darker (0.2f) : silverDark;
        g.setGradientFill (juce::ColourGradient (top, 0.0f, body.getY(), bottom, 0.0f, body.getBottom(), false));
        g.fillEllipse (body);
        g.setColour (pal.edge.darker (0.5f));
        g.drawEllipse (body, 1.0f);

        const auto lamp = Rectangle<float> (10.0f, 10.0f).withCentre (body.getCentre());
        if (on)
        {
            g.setColour (pal.accent.withAlpha (0.35f));
            g.fillEllipse (lamp.expanded (3.0f));
        }
        g.setColour (on ? pal.accent.brighter (down ? 0.0f : 0.3f) : pal.panel);
        g.fillEllipse (lamp);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (lamp, 1.0f);
        return image;
    }

    juce::Image drawPlate (int size, Ring ring)
    {
        const auto& pal = skinart::palette();
        auto image = blank (size, size);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat().reduced (2.0f);
        g.setColour (pal.panelLight.withAlpha (0.6f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (ring == Ring::none ? pal.edge : ringColour (ring));
        g.drawRoundedRectangle (area, 6.0f, ring == Ring::modifierOn ? 2.0f : 1.0f);
        return image;
    }

    // A small triangle button for stepping a menu up or down.
    juce::Image drawStepButton (bool up, Press press)
    {
        const auto& pal = skinart::palette();
        auto image = blank (14, 10);
        juce::Graphics g (image);
        g.setColour (pressColour (press, pal.panelLight));
        g.fillRoundedRectangle (Rectangle<float> (0.5f, 0.5f, 13.0f, 9.0f), 2.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (Rectangle<float> (0.5f, 0.5f, 13.0f, 9.0f), 2.0f, 1.0f);
        juce::Path arrow;
        if (up)
            arrow.addTriangle (7.0f, 2.5f, 10.5f, 7.0f, 3.5f, 7.0f);
        else
            arrow.addTriangle (3.5f, 3.0f, 10.5f, 3.0f, 7.0f, 7.5f);
        g.setColour (press == Press::normal ? pal.text : pal.accent);
        g.fillPath (arrow);
        return image;
    }

    juce::Image drawMarker (bool attached)
    {
        auto image = blank (10, 10);
        juce::Graphics g (image);
        const auto dot = Rectangle<float> (1.0f, 1.0f, 8.0f, 8.0f);
        if (attached)
        {
            g.setColour (skinart::palette().accent);
            g.fillEllipse (dot);
        }
        g.setColour (attached ? skinart::palette().accent.brighter (0.4f) : modifierRing);
        g.drawEllipse (dot, 1.5f);
        return image;
    }

    // A horizontal bar of segments, unlit or lit; the lit one runs green to amber to red.
    juce::Image drawBar (int w, int h, bool lit)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.fillRect (image.getBounds());
        for (int x = 1; x + 2 < w; x += 4)
        {
            const auto fraction = (float) x / (float) w;
            auto colour = fraction < 0.7f ? Colour (0xff4caf50) : fraction < 0.88f ? pal.accent : pal.warning;
            g.setColour (lit ? colour : colour.withMultipliedBrightness (0.22f));
            g.fillRect (x, 1, 3, h - 2);
        }
        return image;
    }

    juce::Image drawStereoScale()
    {
        const auto& pal = skinart::palette();
        auto image = blank (120, 20);
        juce::Graphics g (image);
        g.setColour (pal.edge);
        g.drawRect (0, 0, 120, 12, 1);
        g.drawLine (0.0f, 6.0f, 120.0f, 6.0f, 1.0f);
        for (int i = 0; i <= 10; ++i)
        {
            const auto x = juce::jmin (119.0f, 0.5f + 11.9f * (float) i);
            g.setColour (i % 5 == 0 ? pal.text : pal.textDim);
            g.drawLine (x, 13.0f, x, i % 5 == 0 ? 19.0f : 16.0f, 1.0f);
        }
        return image;
    }

    juce::Image drawPin (Press press)
    {
        auto image = blank (9, 14);
        juce::Graphics g (image);
        juce::Path p;
        p.startNewSubPath (0.5f, 0.5f);
        p.lineTo (8.5f, 0.5f);
        p.lineTo (8.5f, 8.0f);
        p.lineTo (4.5f, 13.5f);
        p.lineTo (0.5f, 8.0f);
        p.closeSubPath();
        g.setColour (pressColour (press, silverLight));
        g.fillPath (p);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.strokePath (p, juce::PathStrokeType (1.0f));
        return image;
    }

    juce::Image drawLed (bool lit)
    {
        const auto& pal = skinart::palette();
        auto image = blank (12, 12);
        juce::Graphics g (image);
        const auto lamp = Rectangle<float> (1.0f, 1.0f, 10.0f, 10.0f);
        const auto colour = Colour (0xff5ad15a);
        g.setColour (lit ? colour : colour.withMultipliedBrightness (0.25f));
        g.fillEllipse (lamp);
        if (lit)
        {
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.fillEllipse (Rectangle<float> (3.0f, 3.0f, 3.0f, 3.0f));
        }
        g.setColour (pal.edge.darker (0.4f));
        g.drawEllipse (lamp, 1.0f);
        return image;
    }

    enum class TabState { normal, over, down, active };

    juce::Image drawTab (TabState state)
    {
        const auto& pal = skinart::palette();
        auto image = blank (88, 22);
        juce::Graphics g (image);
        const auto area = Rectangle<float> (0.5f, 0.5f, 87.0f, 22.0f);
        auto fill = state == TabState::active ? pal.panelLight.brighter (0.1f)
                  : state == TabState::over   ? pal.panelLight
                  : state == TabState::down   ? pal.background
                                              : pal.panel;
        g.setColour (fill);
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (area, 4.0f, 1.0f);
        if (state == TabState::active)
        {
            g.setColour (pal.accent);
            g.fillRect (4.0f, 1.0f, 80.0f, 2.0f);
        }
        return image;
    }

    // The graph frames: a dark screen with a bezel; the graph draws its own grid inside.
    juce::Image drawGraphFrame (int w, int h, Rectangle<int> screen)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setColour (pal.panelLight);
        g.fillRoundedRectangle (image.getBounds().toFloat(), 6.0f);
        g.setColour (Colour (0xff0b0c0e));
        g.fillRect (screen);
        g.setColour (pal.edge);
        g.drawRect (screen.expanded (1), 1);
        return image;
    }

    juce::Image drawCommonKnobBackground()
    {
        const auto& pal = skinart::palette();
        auto image = drawKnobScale (80, 68, { 40.0f, 34.0f }, 29.0f, pal.text, Ring::none, pal.panel);
        juce::Graphics g (image);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 5.0f, 1.0f);
        return image;
    }
}

std::vector<NamedImage> drawWidgetKit (const skindocs::Names::WidgetImages& n)
{
    const auto& pal = skinart::palette();
    const auto knobTop = pal.panelLight.brighter (0.35f), knobBottom = pal.background;
    const juce::Point<float> knobCentre (26.0f, 26.0f);
    std::vector<NamedImage> kit;
    auto add = [&kit] (const juce::String& name, juce::Image image) { kit.push_back ({ name, std::move (image) }); };

    // The first generation's silver knob and the second generation's dark one.
    add (n.knobGrip, drawKnobFace (52, silverLight, silverDark, juce::Colours::black, Ring::none));
    add (n.knobSilverBg, drawKnobScale (52, 52, knobCentre, 25.5f, Colour (0xff555555), Ring::none, {}));
    add (n.knobReadout, drawField (45, 18));
    add (n.commonKnob, drawKnobFace (52, silverLight, silverDark, pal.warning, Ring::none));
    add (n.commonKnobBg, drawCommonKnobBackground());
    add (n.graph, drawGraphFrame (150, 150, { 0, 0, 150, 150 }));
    add (n.gen2KnobTop, drawKnobFace (52, knobTop, knobBottom, pal.accent, Ring::none));
    add (n.gen2KnobBase, drawKnobScale (56, 62, { 28.0f, 31.0f }, 27.5f, pal.text, Ring::none, {}));
    add (n.gen2Field, drawField (45, 18));
    add (n.gen2ModifierGraph, drawGraphFrame (186, 183, { 12, 10, 159, 150 }));
    add (n.empty, blank (1, 1));

    add (n.knob, drawKnobFace (52, knobTop, knobBottom, pal.accent, Ring::none));
    add (n.knobModifier, drawKnobFace (52, knobTop, knobBottom, pal.accent, Ring::modifier));
    add (n.knobModifierOn, drawKnobFace (52, knobTop, knobBottom, pal.accent, Ring::modifierOn));
    add (n.knobBg, drawKnobScale (52, 52, knobCentre, 25.5f, pal.textDim, Ring::none, {}));
    add (n.knobBgModifier, drawKnobScale (52, 52, knobCentre, 25.5f, pal.textDim, Ring::modifier, {}));
    add (n.knobBgModifierOn, drawKnobScale (52, 52, knobCentre, 25.5f, pal.textDim, Ring::modifierOn, {}));
    add (n.field, drawField (45, 18));

    add (n.sliderThumb, drawSliderThumb (Press::normal, Ring::none));
    add (n.sliderThumbModifier, drawSliderThumb (Press::normal, Ring::modifier));
    add (n.sliderThumbModifierOn, drawSliderThumb (Press::normal, Ring::modifierOn));

    add (n.toggleOff, drawToggle (false, false));
    add (n.toggleDownOff, drawToggle (false, true));
    add (n.toggleOn, drawToggle (true, false));
    add (n.toggleDownOn, drawToggle (true, true));
    add (n.toggleBg, drawPlate (52, Ring::none));
    add (n.toggleBgModifier, drawPlate (52, Ring::modifier));
    add (n.toggleBgModifierOn, drawPlate (52, Ring::modifierOn));

    add (n.menuField, drawField (124, 20));
    add (n.menuFieldSmall, drawField (80, 20));
    add (n.menuFieldLarge, drawField (180, 20));
    add (n.menuFieldHuge, drawField (124, 30));
    add (n.menuUp, drawStepButton (true, Press::normal));
    add (n.menuUpOver, drawStepButton (true, Press::over));
    add (n.menuUpDown, drawStepButton (true, Press::down));
    add (n.menuDown, drawStepButton (false, Press::normal));
    add (n.menuDownOver, drawStepButton (false, Press::over));
    add (n.menuDownDown, drawStepButton (false, Press::down));
    add (n.modifierMarker, drawMarker (false));
    add (n.modifierMarkerOn, drawMarker (true));

    add (n.meterOff, drawBar (100, 10, false));
    add (n.meterOn, drawBar (100, 10, true));
    add (n.stereoOff, drawBar (120, 12, false));
    add (n.stereoOn, drawBar (120, 12, true));
    add (n.stereoScale, drawStereoScale());
    add (n.pin, drawPin (Press::normal));
    add (n.pinOver, drawPin (Press::over));
    add (n.pinDown, drawPin (Press::down));
    add (n.ledOff, drawLed (false));
    add (n.ledOn, drawLed (true));
    add (n.midiccField, drawField (40, 18));
    add (n.tab, drawTab (TabState::normal));
    add (n.tabOver, drawTab (TabState::over));
    add (n.tabDown, drawTab (TabState::down));
    add (n.tabActive, drawTab (TabState::active));
    return kit;
}
}
