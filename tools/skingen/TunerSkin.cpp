#include "TunerSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"

namespace tunerskin
{
namespace
{
    using juce::Colour;

    constexpr int panelWidth = 1024, panelHeight = 64;

    // The display's place in the panel, and the places inside it (relative to the display).
    constexpr int displayX = 150, displayWidth = 620;
    constexpr int noteX = 14, noteY = 0, noteSize = 34;
    constexpr int stringX = 84, stringY = 8, stringSize = 20;
    // The dot moves one pixel per cent (dotScale 109) around the scale's centre.
    constexpr int dotSize = 14, scaleCentreX = 300, dotY = 25, dotScale = 109;
    constexpr int arrowWidth = 22, arrowHeight = 26, arrowY = 19, leftArrowX = 210, rightArrowX = 368;
    constexpr int signalX = 456, signalY = 26, signalWidth = 140, signalHeight = 12;

    // The calibration knob and the two toggles.
    constexpr int knobX = 14, knobY = 3, knobSize = 38, knobBgWidth = 46, knobBgHeight = 44;
    constexpr int readoutX = 46, readoutY = 12, readoutWidth = 45;
    constexpr int toggleWidth = 84, toggleHeight = 30, toggleY = 17, muteX = 804, offsetsX = 904;

    const juce::String background = "tuner_background.png", knob = "tuner_knob.png", knobBg = "tuner_knob_bg.png",
                       signal = "tuner_signal.png", dotTuned = "tuner_dot_tuned.png",
                       dotDetuned = "tuner_dot_detuned.png", leftOff = "tuner_arrow_left_off.png",
                       leftOn = "tuner_arrow_left_on.png", rightOff = "tuner_arrow_right_off.png",
                       rightOn = "tuner_arrow_right_on.png";

    const char* const toggleStates[] = { "up", "over", "down", "on_up", "on_over", "on_down" };
    const char* const toggleAttributes[] = { "imageUp", "imageOver", "imageDown", "imageOnUp", "imageOnOver", "imageOnDown" };

    juce::Typeface::Ptr labelFace;

    juce::Font labelFont (float height)
    {
        return labelFace != nullptr ? juce::Font (labelFace).withHeight (height) : juce::Font (height, juce::Font::bold);
    }

    juce::String toggleImage (const juce::String& widget, const char* state)
    {
        return "tuner_" + widget + "_" + state + ".png";
    }

    juce::Image drawBackground()
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (pal.panel, 0.0f, 0.0f, pal.background, 0.0f, (float) panelHeight, false));
        g.fillAll();
        g.setColour (pal.edge);
        g.drawHorizontalLine (panelHeight - 1, 0.0f, (float) panelWidth);

        // The display's screen, a little darker, with the cent scale under the dot.
        const juce::Rectangle<float> screen ((float) displayX, 3.0f, (float) displayWidth, (float) panelHeight - 7.0f);
        g.setColour (pal.background.darker (0.6f));
        g.fillRoundedRectangle (screen, 5.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (screen, 5.0f, 1.0f);

        const int centre = displayX + scaleCentreX;
        g.setColour (pal.textDim);
        for (int cents = -50; cents <= 50; cents += 10)
        {
            const int length = cents == 0 ? 10 : (cents % 50 == 0 ? 7 : 4);
            g.fillRect (centre + cents, dotY + dotSize + 3, 1, length);
        }
        g.setFont (labelFont (9.0f));
        g.drawText ("-50", centre - 80, dotY + dotSize + 2, 26, 10, juce::Justification::centredRight, false);
        g.drawText ("+50", centre + 54, dotY + dotSize + 2, 26, 10, juce::Justification::centredLeft, false);
        g.drawText ("STRING", displayX + stringX - 6, 40, 48, 12, juce::Justification::centredLeft, false);
        g.drawText ("SIGNAL", displayX + signalX, signalY - 14, 60, 12, juce::Justification::centredLeft, false);
        g.drawText ("CALIBRATION", 8, panelHeight - 13, 104, 11, juce::Justification::centredLeft, false);
        return image;
    }

    juce::Image drawKnob()
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, knobSize, knobSize, true);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat().reduced (3.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xffd8dbe0), 0.0f, 0.0f, Colour (0xff7d828b), 0.0f, (float) knobSize, false));
        g.fillEllipse (area);
        g.setColour (pal.edge.darker (0.4f));
        g.drawEllipse (area, 1.2f);
        g.setColour (pal.accentDark);
        g.fillRoundedRectangle ((float) knobSize * 0.5f - 1.5f, 5.0f, 3.0f, 11.0f, 1.5f);
        return image;
    }

    juce::Image drawKnobBackground()
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, knobBgWidth, knobBgHeight, true);
        juce::Graphics g (image);
        const juce::Point<float> centre (knobSize * 0.5f, knobSize * 0.5f);
        g.setColour (pal.textDim);
        for (int i = 0; i <= 10; ++i)
        {
            const float angle = -2.4f + 4.8f * (float) i / 10.0f;
            const float r1 = knobSize * 0.5f + 1.0f, r2 = r1 + (i == 5 ? 5.0f : 3.0f);
            g.drawLine (centre.x + r1 * std::sin (angle), centre.y - r1 * std::cos (angle),
                        centre.x + r2 * std::sin (angle), centre.y - r2 * std::cos (angle), 1.0f);
        }
        return image;
    }

    juce::Image drawSignal()
    {
        juce::Image image (juce::Image::ARGB, signalWidth, signalHeight, true);
        juce::Graphics g (image);
        juce::ColourGradient ramp (Colour (0xff3fa34d), 0.0f, 0.0f, Colour (0xffd9534f), (float) signalWidth, 0.0f, false);
        ramp.addColour (0.7, skinart::palette().accent);
        g.setGradientFill (ramp);
        for (int x = 0; x < signalWidth; x += 5)
            g.fillRect (x, 0, 4, signalHeight);
        return image;
    }

    juce::Image drawDot (bool tuned)
    {
        juce::Image image (juce::Image::ARGB, dotSize, dotSize, true);
        juce::Graphics g (image);
        const auto colour = tuned ? Colour (0xff4cd964) : skinart::palette().accent;
        g.setColour (colour.withAlpha (0.35f));
        g.fillEllipse (image.getBounds().toFloat());
        g.setColour (colour);
        g.fillEllipse (image.getBounds().toFloat().reduced (3.0f));
        return image;
    }

    juce::Image drawArrow (bool pointsRight, bool lit)
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, arrowWidth, arrowHeight, true);
        juce::Graphics g (image);
        juce::Path arrow;
        const float w = (float) arrowWidth, h = (float) arrowHeight;
        if (pointsRight)
            arrow.addTriangle (3.0f, 3.0f, w - 3.0f, h * 0.5f, 3.0f, h - 3.0f);
        else
            arrow.addTriangle (w - 3.0f, 3.0f, 3.0f, h * 0.5f, w - 3.0f, h - 3.0f);
        g.setColour (lit ? pal.warning : pal.edge);
        g.fillPath (arrow);
        return image;
    }

    juce::Image drawToggle (const juce::String& label, int state, bool on)
    {
        // state: 0 up, 1 over, 2 down
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, toggleWidth, toggleHeight, true);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat().reduced (0.5f);
        auto face = on ? pal.accentDark : pal.panelLight;
        if (state == 1) face = face.brighter (0.25f);
        if (state == 2) face = face.darker (0.35f);
        g.setGradientFill (juce::ColourGradient (face.brighter (0.15f), 0.0f, 0.0f, face.darker (0.2f), 0.0f, (float) toggleHeight, false));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (on ? pal.accent : pal.edge);
        g.drawRoundedRectangle (area, 4.0f, 1.0f);
        g.setColour (pal.text);
        g.setFont (labelFont (12.0f));
        g.drawText (label, image.getBounds(), juce::Justification::centred, false);
        return image;
    }

    void place (juce::XmlElement& e, const char* x, const char* y, int px, int py)
    {
        e.setAttribute (x, px);
        e.setAttribute (y, py);
    }

    // Every place must lie inside the panel (the display's inside the display): a skin that
    // puts a picture outside would show a cut one.
    void checkInside (juce::Rectangle<int> area, juce::Rectangle<int> bounds)
    {
        jassert (bounds.contains (area));
        juce::ignoreUnused (area, bounds);
    }
}

void setLabelTypeface (juce::Typeface::Ptr face)
{
    labelFace = face;
}

void addSection (juce::XmlElement& skin)
{
    const auto& n = skindocs::names();
    auto* s = skin.createNewChildElement ("TunerSkin");
    s->setAttribute ("background", background);
    place (*s, "tunerPositionX", "tunerPositionY", displayX, 0);
    s->setAttribute ("tunerWidth", displayWidth);

    s->setAttribute ("tunerDisplayFont", n.fontBold);
    s->setAttribute ("tunerDisplayFontColor", "FFE8A33D");
    s->setAttribute ("noteTextFontSize", noteSize);
    s->setAttribute ("stringTextFontSize", stringSize);
    s->setAttribute ("signal", signal);
    s->setAttribute ("dotTuned", dotTuned);
    s->setAttribute ("dotDetuned", dotDetuned);
    s->setAttribute ("leftArrowOff", leftOff);
    s->setAttribute ("leftArrowOn", leftOn);
    s->setAttribute ("rightArrowOff", rightOff);
    s->setAttribute ("rightArrowOn", rightOn);
    place (*s, "noteTextX", "noteTextY", noteX, noteY);
    place (*s, "stringTextX", "stringTextY", stringX, stringY);
    place (*s, "signalX", "signalY", signalX, signalY);
    s->setAttribute ("signalWidth", signalWidth);
    place (*s, "tunerArrowLeftX", "tunerArrowLeftY", leftArrowX, arrowY);
    place (*s, "tunerArrowRightX", "tunerArrowRightY", rightArrowX, arrowY);
    place (*s, "dotX", "dotY", scaleCentreX - dotSize / 2, dotY);
    s->setAttribute ("dotScale", dotScale);

    const juce::Rectangle<int> display (0, 0, displayWidth, panelHeight);
    checkInside ({ leftArrowX, arrowY, arrowWidth, arrowHeight }, display);
    checkInside ({ rightArrowX, arrowY, arrowWidth, arrowHeight }, display);
    checkInside ({ scaleCentreX - 50 - dotSize / 2, dotY, 100 + dotSize, dotSize }, display);
    checkInside ({ signalX, signalY, signalWidth, signalHeight }, display);

    auto* calibration = s->createNewChildElement ("Widget");
    calibration->setAttribute ("name", "calibration");
    calibration->setAttribute ("text", "");
    calibration->setAttribute ("font", n.fontRegular);
    calibration->setAttribute ("fontColor", "FFE3E6EB");
    calibration->setAttribute ("fontSize", 11);
    calibration->setAttribute ("textJustify", (int) juce::Justification::centred);
    calibration->setAttribute ("textRect", "0,0,46,12");
    calibration->setAttribute ("knob", knob);
    place (*calibration, "knobOffsetX", "knobOffsetY", knobSize / 2, knobSize / 2);
    calibration->setAttribute ("knobBackground", knobBg);
    // The readout is the widget kit's knob field.
    calibration->setAttribute ("knobReadout", n.widget.knobReadout);
    place (*calibration, "knobReadoutOffsetX", "knobReadoutOffsetY", readoutX, readoutY);
    place (*calibration, "positionX", "positionY", knobX, knobY);
    // The unit ("Hz") stands right of the readout, 30 pixels wide.
    checkInside ({ knobX, knobY, readoutX + readoutWidth + 30, knobBgHeight }, { 0, 0, displayX, panelHeight });

    for (auto [name, x] : { std::pair<const char*, int> { "mute", muteX }, std::pair<const char*, int> { "offsets", offsetsX } })
    {
        auto* w = s->createNewChildElement ("Widget");
        w->setAttribute ("name", name);
        for (size_t i = 0; i < std::size (toggleStates); ++i)
            w->setAttribute (toggleAttributes[i], toggleImage (name, toggleStates[i]));
        place (*w, "positionX", "positionY", x, toggleY);
        checkInside ({ x, toggleY, toggleWidth, toggleHeight }, { 0, 0, panelWidth, panelHeight });
    }
}

std::vector<widgetart::NamedImage> drawPictures()
{
    std::vector<widgetart::NamedImage> pictures {
        { background, drawBackground() },   { knob, drawKnob() },           { knobBg, drawKnobBackground() },
        { signal, drawSignal() },       { dotTuned, drawDot (true) },
        { dotDetuned, drawDot (false) },    { leftOff, drawArrow (false, false) }, { leftOn, drawArrow (false, true) },
        { rightOff, drawArrow (true, false) }, { rightOn, drawArrow (true, true) },
    };

    for (auto [name, label] : { std::pair<const char*, const char*> { "mute", "MUTE" },
                                std::pair<const char*, const char*> { "offsets", "OFFSETS" } })
        for (int i = 0; i < 6; ++i)
            pictures.push_back ({ toggleImage (name, toggleStates[i]), drawToggle (label, i % 3, i >= 3) });
    return pictures;
}
}
