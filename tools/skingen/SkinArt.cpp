#include "SkinArt.h"

namespace skinart
{
namespace
{
    juce::Typeface::Ptr regularFace, boldFace;

    juce::Font font (bool bold, float height)
    {
        auto face = bold ? boldFace : regularFace;
        return face != nullptr ? juce::Font (face).withHeight (height) : juce::Font (height, bold ? juce::Font::bold : 0);
    }

    // The arrow every cursor starts from: tip at (1, 1), pointing up-left.
    juce::Path arrowPath (float scale)
    {
        juce::Path p;
        p.startNewSubPath (1.0f, 1.0f);
        p.lineTo (1.0f, 17.0f);
        p.lineTo (5.0f, 13.0f);
        p.lineTo (8.0f, 20.0f);
        p.lineTo (11.0f, 19.0f);
        p.lineTo (8.0f, 12.0f);
        p.lineTo (13.5f, 12.0f);
        p.closeSubPath();
        p.applyTransform (juce::AffineTransform::scale (scale));
        return p;
    }

    // The word mark and the line under it, at the top left of the splash and the About picture;
    // the font stays set to the line's.
    void drawWordMark (juce::Graphics& g)
    {
        const auto& pal = palette();
        g.setColour (pal.text);
        g.setFont (font (true, 30.0f));
        g.drawText ("ORVO", juce::Rectangle<float> (14.0f, 18.0f, 120.0f, 34.0f), juce::Justification::centredLeft, false);
        const auto orvoWidth = font (true, 30.0f).getStringWidthFloat ("ORVO");
        g.setColour (pal.accent);
        g.drawText ("EDIT", juce::Rectangle<float> (14.0f + orvoWidth + 6.0f, 18.0f, 120.0f, 34.0f),
                    juce::Justification::centredLeft, false);

        g.setColour (pal.textDim);
        g.setFont (font (false, 11.5f));
        g.drawText ("Preset editor and librarian", juce::Rectangle<float> (15.0f, 52.0f, 185.0f, 16.0f),
                    juce::Justification::centredLeft, true);
    }

    void drawBadge (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour fill)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (area.expanded (1.5f));
        g.setColour (fill);
        g.fillEllipse (area);
    }
}

const Palette& palette()
{
    static const Palette p;
    return p;
}

void setTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold)
{
    regularFace = regular;
    boldFace = bold;
}

juce::Image drawSplash (int width, int height)
{
    const auto& pal = palette();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;

    g.setGradientFill (juce::ColourGradient (pal.panelLight, 0.0f, 0.0f, pal.background, 0.0f, h, false));
    g.fillAll();

    // A faint ring of knob ticks on the right: the one picture everyone who owns an amp knows.
    const juce::Point<float> centre (w - 62.0f, h * 0.5f - 6.0f);
    for (int i = 0; i <= 20; ++i)
    {
        const auto angle = juce::degreesToRadians (-135.0f + 13.5f * (float) i);
        const auto inner = centre.getPointOnCircumference (38.0f, angle);
        const auto outer = centre.getPointOnCircumference (i % 5 == 0 ? 48.0f : 44.0f, angle);
        g.setColour ((i <= 14 ? pal.accent : pal.edge).withAlpha (i <= 14 ? 0.85f : 0.6f));
        g.drawLine ({ inner, outer }, i % 5 == 0 ? 2.0f : 1.2f);
    }
    g.setGradientFill (juce::ColourGradient (pal.panelLight.brighter (0.15f), centre.x, centre.y - 30.0f,
                                             pal.background, centre.x, centre.y + 30.0f, false));
    g.fillEllipse (juce::Rectangle<float> (60.0f, 60.0f).withCentre (centre));
    g.setColour (pal.edge);
    g.drawEllipse (juce::Rectangle<float> (60.0f, 60.0f).withCentre (centre), 1.0f);
    const auto pointerAngle = juce::degreesToRadians (-135.0f + 13.5f * 14.0f);
    g.setColour (pal.accent);
    g.drawLine ({ centre.getPointOnCircumference (12.0f, pointerAngle),
                  centre.getPointOnCircumference (27.0f, pointerAngle) }, 3.0f);

    drawWordMark (g);
    g.drawText (juce::String (juce::CharPointer_UTF8 ("Basalt \xc2\xb7 Granite \xc2\xb7 Quartz")),
                juce::Rectangle<float> (15.0f, 68.0f, 185.0f, 16.0f), juce::Justification::centredLeft, true);

    // The loading line is written over this area by the program; a rule sets it apart.
    g.setColour (pal.edge);
    g.fillRect (14.0f, 94.0f, 180.0f, 1.0f);

    g.setColour (pal.textDim.withAlpha (0.8f));
    g.setFont (font (false, 9.5f));
    g.drawText ("Corvane Audio", juce::Rectangle<float> (w - 110.0f, h - 22.0f, 100.0f, 14.0f),
                juce::Justification::centredRight, false);

    g.setGradientFill (juce::ColourGradient (pal.accent, 0.0f, 0.0f, pal.accentDark.withAlpha (0.0f), w, 0.0f, false));
    g.fillRect (0.0f, h - 3.0f, w, 3.0f);

    g.setColour (pal.edge);
    g.drawRect (image.getBounds().toFloat(), 1.0f);
    return image;
}

juce::Image drawAbout (int width, int height)
{
    const auto& pal = palette();
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto w = (float) width, h = (float) height;

    g.setGradientFill (juce::ColourGradient (pal.panelLight, 0.0f, 0.0f, pal.background, 0.0f, h, false));
    g.fillAll();

    drawWordMark (g);

    // Darker panels behind the white text the program writes.
    g.setColour (pal.background.withAlpha (0.75f));
    g.fillRoundedRectangle (6.0f, 96.0f, w - 12.0f, 92.0f, 4.0f);
    g.fillRoundedRectangle (6.0f, 236.0f, w - 12.0f, 134.0f, 4.0f);
    g.setColour (pal.edge);
    g.drawRoundedRectangle (6.0f, 96.0f, w - 12.0f, 92.0f, 4.0f, 1.0f);
    g.drawRoundedRectangle (6.0f, 236.0f, w - 12.0f, 134.0f, 4.0f, 1.0f);

    // A row of knob ticks between the two panels.
    for (int i = 0; i < 21; ++i)
    {
        const float x = 20.0f + (w - 40.0f) * (float) i / 20.0f;
        g.setColour ((i <= 14 ? pal.accent : pal.edge).withAlpha (0.8f));
        g.fillRect (x, i % 5 == 0 ? 204.0f : 208.0f, 1.5f, i % 5 == 0 ? 16.0f : 8.0f);
    }

    g.setColour (pal.textDim.withAlpha (0.8f));
    g.setFont (font (false, 9.5f));
    g.drawText ("Corvane Audio", juce::Rectangle<float> (w - 110.0f, h - 30.0f, 100.0f, 14.0f),
                juce::Justification::centredRight, false);
    g.setGradientFill (juce::ColourGradient (pal.accent, 0.0f, 0.0f, pal.accentDark.withAlpha (0.0f), w, 0.0f, false));
    g.fillRect (0.0f, h - 3.0f, w, 3.0f);
    return image;
}

juce::Image drawMissingImage (int size)
{
    const auto& pal = palette();
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;

    g.setColour (pal.panel);
    g.fillRect (0.0f, 0.0f, s, s);
    g.setColour (pal.warning);
    g.drawRect (0.0f, 0.0f, s, s, 2.0f);
    g.drawLine (3.0f, 3.0f, s - 3.0f, s - 3.0f, 1.5f);
    g.drawLine (s - 3.0f, 3.0f, 3.0f, s - 3.0f, 1.5f);
    return image;
}

juce::Image drawCursor (CursorKind kind, int size)
{
    const auto& pal = palette();
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto scale = (float) size / 32.0f;

    auto arrow = arrowPath (scale * 1.25f);
    g.setColour (juce::Colours::black);
    g.strokePath (arrow, juce::PathStrokeType (2.0f * scale, juce::PathStrokeType::mitered));
    g.setColour (juce::Colours::white);
    g.fillPath (arrow);

    const auto badge = juce::Rectangle<float> (17.0f, 17.0f, 13.0f, 13.0f) * scale;
    const auto c = badge.getCentre();
    const auto r = badge.getWidth() * 0.28f;

    switch (kind)
    {
        case CursorKind::normal:
            break;

        case CursorKind::copy:
            drawBadge (g, badge, pal.accent);
            g.setColour (pal.background);
            g.fillRect (juce::Rectangle<float> (2.0f * r, 0.34f * r * 2.0f).withCentre (c));
            g.fillRect (juce::Rectangle<float> (0.34f * r * 2.0f, 2.0f * r).withCentre (c));
            break;

        case CursorKind::move:
        {
            drawBadge (g, badge, pal.text);
            juce::Path p;
            p.addArrow ({ c.x - r * 1.2f, c.y, c.x + r * 1.25f, c.y }, 1.4f * scale, 4.0f * scale, 3.0f * scale);
            g.setColour (pal.background);
            g.fillPath (p);
            break;
        }

        case CursorKind::swap:
        {
            drawBadge (g, badge, pal.accent);
            juce::Path p;
            p.addArrow ({ c.x - r * 1.2f, c.y - r * 0.55f, c.x + r * 1.25f, c.y - r * 0.55f }, 1.2f * scale, 3.5f * scale, 2.6f * scale);
            p.addArrow ({ c.x + r * 1.2f, c.y + r * 0.55f, c.x - r * 1.25f, c.y + r * 0.55f }, 1.2f * scale, 3.5f * scale, 2.6f * scale);
            g.setColour (pal.background);
            g.fillPath (p);
            break;
        }

        case CursorKind::noop:
            drawBadge (g, badge, pal.warning);
            g.setColour (juce::Colours::white);
            g.drawEllipse (juce::Rectangle<float> (2.2f * r, 2.2f * r).withCentre (c), 1.3f * scale);
            g.drawLine ({ c.translated (-0.8f * r, 0.8f * r), c.translated (0.8f * r, -0.8f * r) }, 1.3f * scale);
            break;
    }

    return image;
}
}
