#include "ControlSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"

namespace controlskin
{
namespace
{
    using juce::Colour;

    constexpr int stripWidth = 1024, stripHeight = 128, collapsedHeight = 64;
    // The bank-menu button at the left end of the preset display.
    constexpr int presetMenuWidth = 24;
    const juce::String background = "control_background.png", backgroundCollapsed = "control_background_collapsed.png",
                       displayBackground = "control_preset_display.png", fieldBackground = "control_field.png",
                       sourceFieldBackground = "control_source_field.png";

    enum class Look { plain, text, power, toggle };
    struct ButtonArt { const char* name; const char* label; Look look; };

    // The buttons the strip draws from pictures; a text button's label is drawn by the strip.
    const ButtonArt buttons[] = {
        { "powerButton", "", Look::power },          { "logoButton", "ORVO", Look::plain },
        { "tempoButton", "TAP", Look::plain },       { "tunerButton", "TUNER", Look::toggle },
        { "OMButton", "LIBRARY", Look::plain },      { "settingsButton", "SETUP", Look::plain },
        { "helpButton", "HELP", Look::plain },       { "presetUpButton", "+", Look::plain },
        { "presetDownButton", "-", Look::plain },    { "sourceButton", "", Look::text },
        { "recallButton", "", Look::text },          { "saveAsButton", "", Look::text },
        { "saveButton", "SAVE", Look::plain },       { "snapshotButton", "SNAP", Look::plain },
    };

    const char* const ledNames[] = { "midiInLed", "tempoLed", "midiOutLed", "editLed", "inputClipLed", "outputClipLed" };
    const char* const ledTexts[] = { "MIDI IN", "TEMPO", "MIDI OUT", "EDIT", "IN CLIP", "OUT CLIP" };

    // The strip's background carries the LED and meter captions: a widget's own caption has a
    // fixed 32 pixels left of its lamp or bar, which squeezes "MIDI OUT" into two tiny lines. Each
    // LED's slot holds its caption, then the lamp right of it.
    constexpr int ledCaptionWidth = 44, ledLampOffset = 46, ledLampSize = 12, captionFontHeight = 9;
    // As the stereo meter lays itself out from the widget kit's pictures: its own (empty) caption
    // area, then the bar below the pin's head, the scale under the bar.
    constexpr int meterCaptionArea = 32, meterBarWidth = 120, meterBarTop = 4, meterBarHeight = 12;

    // The buttons the strip draws a disabled picture of: the others show their pressed one.
    bool hasDisabledPicture (const ButtonArt& b)
    {
        const juce::String name (b.name);
        return b.look != Look::text && b.look != Look::power && name != "logoButton" && name != "presetUpButton"
               && name != "presetDownButton" && name != "snapshotButton";
    }

    juce::String stateImage (const juce::String& widget, const juce::String& state)
    {
        return "control_" + widget + "_" + state + ".png";
    }

    const Place& placeOf (const char* name)
    {
        for (auto& p : expandedLayout())
            if (juce::String (p.name) == name)
                return p;
        jassertfalse;
        return expandedLayout().front();
    }

    juce::Typeface::Ptr labelFace;

    juce::Image drawButton (int w, int h, const juce::String& label, Look look, int state, bool on)
    {
        // state: 0 up, 1 over, 2 down, 3 disabled
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        const auto area = image.getBounds().toFloat().reduced (0.5f);
        auto face = on ? pal.accentDark : pal.panelLight;
        if (state == 1) face = face.brighter (0.25f);
        if (state == 2) face = face.darker (0.35f);
        if (state == 3) face = face.withAlpha (0.4f);

        if (look == Look::power)
        {
            g.setColour (face);
            g.fillEllipse (area.reduced (2.0f));
            g.setColour (on ? pal.accent : pal.edge);
            g.drawEllipse (area.reduced (2.0f), 2.0f);
            const auto c = area.getCentre();
            const float r = area.getWidth() * 0.22f;
            juce::Path arc;
            arc.addCentredArc (c.x, c.y, r, r, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f, true);
            g.setColour (on ? pal.accent : pal.textDim);
            g.strokePath (arc, juce::PathStrokeType (2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            g.drawLine (c.x, c.y - r - 3.0f, c.x, c.y, 2.5f);
            return image;
        }

        g.setGradientFill (juce::ColourGradient (face.brighter (0.15f), 0.0f, 0.0f, face.darker (0.2f), 0.0f, (float) h, false));
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (on ? pal.accent : pal.edge);
        g.drawRoundedRectangle (area, 4.0f, 1.0f);
        if (label.isNotEmpty())
        {
            g.setColour (state == 3 ? pal.textDim : (on ? pal.text : pal.text.withAlpha (0.9f)));
            const float size = juce::jmin ((float) h * 0.5f, 12.0f);
            g.setFont (labelFace != nullptr ? juce::Font (labelFace).withHeight (size) : juce::Font (size, juce::Font::bold));
            g.drawText (label, image.getBounds(), juce::Justification::centred, false);
        }
        return image;
    }

    juce::Image drawField (int w, int h)
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setColour (pal.background.darker (0.5f));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 3.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 3.0f, 1.0f);
        return image;
    }

    juce::Image drawDisplay (int w, int h)
    {
        // An amber-lit screen, dark enough for the green preset text and the amp lines.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (Colour (0xffb9c98a), 0.0f, 0.0f, Colour (0xff8fa266), 0.0f, (float) h, false));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 5.0f);
        g.setColour (Colour (0xff2a3318));
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 5.0f, 1.5f);
        return image;
    }

    juce::Image drawMenuButton (int w, int h, int state)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setColour (Colour (0xff2a3318).withAlpha (state == 0 ? 0.15f : state == 1 ? 0.3f : 0.45f));
        g.fillRoundedRectangle (image.getBounds().toFloat().reduced (2.0f), 3.0f);
        juce::Path arrow;
        const float cx = (float) w * 0.5f, cy = (float) h * 0.45f;
        arrow.addTriangle (cx - 6.0f, cy - 3.0f, cx + 6.0f, cy - 3.0f, cx, cy + 5.0f);
        g.setColour (Colour (0xff2a3318));
        g.fillPath (arrow);
        return image;
    }

    juce::Image drawBackground (int h, bool collapsed)
    {
        const auto& pal = skinart::palette();
        juce::Image image (juce::Image::ARGB, stripWidth, h, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (pal.panelLight, 0.0f, 0.0f, pal.background, 0.0f, (float) h, false));
        g.fillAll();
        g.setColour (pal.edge);
        g.drawHorizontalLine (h - 1, 0.0f, (float) stripWidth);
        g.setColour (pal.accent.withAlpha (0.8f));
        g.fillRect (0, 0, stripWidth, 2);
        if (! collapsed)
        {
            g.setColour (pal.textDim);
            g.setFont (labelFace != nullptr ? juce::Font (labelFace).withHeight (10.0f) : juce::Font (10.0f));
            const auto& in = placeOf ("inputMeter");
            const auto& out = placeOf ("outputMeter");
            const auto& cpu = placeOf ("cpuMeter");
            // Right of each meter's whole width (pins included), level with its bar.
            const int meterRight = meterCaptionArea + meterBarWidth + 6;
            g.drawText ("INPUT", in.x + meterRight, in.y + meterBarTop, 60, meterBarHeight, juce::Justification::centredLeft);
            g.drawText ("OUTPUT", out.x + meterRight, out.y + meterBarTop, 60, meterBarHeight, juce::Justification::centredLeft);
            g.drawText ("CPU", cpu.x - 30, cpu.y - 2, 26, cpu.h + 4, juce::Justification::centredRight);

            g.setFont (labelFace != nullptr ? juce::Font (labelFace).withHeight ((float) captionFontHeight)
                                            : juce::Font ((float) captionFontHeight));
            for (size_t i = 0; i < std::size (ledNames); ++i)
            {
                const auto& led = placeOf (ledNames[i]);
                g.drawText (ledTexts[i], led.x, led.y, ledCaptionWidth, ledLampSize, juce::Justification::centredRight, false);
            }
        }
        return image;
    }

    void position (juce::XmlElement& w, const Place& p)
    {
        w.setAttribute ("positionX", p.x);
        w.setAttribute ("positionY", p.y);
    }

    juce::XmlElement& widget (juce::XmlElement& section, const Place& p)
    {
        auto* w = section.createNewChildElement ("Widget");
        w->setAttribute ("name", p.name);
        position (*w, p);
        return *w;
    }

    void textLook (juce::XmlElement& w, const juce::String& text, int justify, double size)
    {
        const auto& n = skindocs::names();
        w.setAttribute ("text", text);
        w.setAttribute ("font", n.fontRegular);
        w.setAttribute ("fontColor", "FFE3E6EB");
        w.setAttribute ("fontSize", size);
        w.setAttribute ("textJustify", justify);
    }
}

void setLabelTypeface (juce::Typeface::Ptr face)
{
    labelFace = face;
}

const std::vector<Place>& expandedLayout()
{
    static const std::vector<Place> layout = {
        { "powerButton", 12, 12, 44, 44 },       { "logoButton", 12, 78, 116, 40 },
        { "presetDisplay", 140, 8, 360, 64 },
        { "presetUpButton", 506, 8, 28, 31 },    { "presetDownButton", 506, 41, 28, 31 },
        { "midiInLed", 146, 80, 56, 14 },        { "tempoLed", 206, 80, 56, 14 },
        { "midiOutLed", 266, 80, 56, 14 },       { "editLed", 326, 80, 56, 14 },
        { "inputClipLed", 386, 80, 56, 14 },     { "outputClipLed", 446, 80, 56, 14 },
        { "sourceButton", 140, 100, 80, 22 },    { "recallButton", 224, 100, 80, 22 },
        { "saveAsButton", 308, 100, 80, 22 },    { "saveButton", 392, 100, 52, 22 },
        { "snapshotButton", 448, 100, 52, 22 },
        { "tempoButton", 548, 8, 64, 28 },       { "tempoField", 548, 40, 64, 22 },
        { "tunerButton", 620, 8, 64, 28 },       { "OMButton", 620, 40, 64, 28 },
        { "settingsButton", 692, 8, 64, 28 },    { "helpButton", 692, 40, 64, 28 },
        // Each meter stands 49 pixels high (pin, bar and scale): the second starts below the
        // first one's scale.
        { "inputMeter", 772, 2, 120, 12 },       { "outputMeter", 772, 38, 120, 12 },
        { "cpuMeter", 800, 80, 100, 10 },        { "cpuField", 906, 76, 48, 20 },
        { "sourceField", 548, 100, 406, 22 },
    };
    return layout;
}

const std::vector<Place>& collapsedLayout()
{
    static const std::vector<Place> layout = {
        { "midiLed", 146, 10, 0, 0 },    { "clipLed", 206, 10, 0, 0 },      { "inputMeter", 772, 12, 0, 0 },
        { "outputMeter", 772, 38, 0, 0 }, { "cpuMeter", 906, 14, 0, 0 },    { "inputLevel", 700, 10, 0, 0 },
        { "outputLevel", 700, 36, 0, 0 }, { "tunerButton", 620, 18, 0, 0 },
    };
    return layout;
}

void addSections (juce::XmlElement& skin)
{
    const auto& n = skindocs::names();
    const auto& k = n.widget;

    auto* unit = skin.createNewChildElement ("ControlUnitSkin");
    unit->setAttribute ("background", background);

    for (auto& p : expandedLayout())
    {
        const juce::String name (p.name);
        auto& w = widget (*unit, p);

        if (name == "presetDisplay")
        {
            w.setAttribute ("background", displayBackground);
            w.setAttribute ("font", n.fontBold);
            w.setAttribute ("fontSize", 16);
            w.setAttribute ("fontColor", "FF1E2A0C");
            // The number is drawn right of the bank-menu button, where its click area starts.
            w.setAttribute ("textOffsetX", presetMenuWidth + 4);
            w.setAttribute ("textOffsetY", -12);
            w.setAttribute ("presetMenuImageUp", "control_preset_menu_up.png");
            w.setAttribute ("presetMenuImageOver", "control_preset_menu_over.png");
            w.setAttribute ("presetMenuImageDown", "control_preset_menu_down.png");
            w.setAttribute ("presetMenuOffsetX", 0);
            w.setAttribute ("toolTip", "Presets of the source");
            w.setAttribute ("amp1Font", n.fontRegular);
            w.setAttribute ("amp1FontSize", 11);
            w.setAttribute ("amp1FontColor", "FF2A3318");
            w.setAttribute ("amp1positionX", 28);
            w.setAttribute ("amp1positionY", 14);
            w.setAttribute ("amp2Font", n.fontRegular);
            w.setAttribute ("amp2FontSize", 11);
            w.setAttribute ("amp2positionX", 190);
            w.setAttribute ("amp2positionY", 14);
        }
        else if (name == "powerButton")
        {
            w.setAttribute ("imageOff", stateImage (name, "off"));
            w.setAttribute ("imageOn", stateImage (name, "on"));
            w.setAttribute ("toolTip", "Audio on / off");
        }
        else if (name.endsWith ("Led"))
        {
            // The caption is the background's; the lamp stands right of it in the slot.
            w.setAttribute ("positionX", p.x + ledLampOffset);
            w.setAttribute ("imageOn", k.ledOn);
            w.setAttribute ("imageOff", k.ledOff);
        }
        else if (name == "inputMeter" || name == "outputMeter")
        {
            textLook (w, {}, 1 + 32, 9.0);
            w.setAttribute ("imageOn", k.stereoOn);
            w.setAttribute ("imageOff", k.stereoOff);
            w.setAttribute ("imageScale", k.stereoScale);
            w.setAttribute ("imagePinUp", k.pin);
            w.setAttribute ("imagePinOver", k.pinOver);
            w.setAttribute ("imagePinDown", k.pinDown);
            w.setAttribute ("imageScaleOffsetX", 0);
            w.setAttribute ("imageScaleOffsetY", 13);
        }
        else if (name == "cpuMeter")
        {
            textLook (w, {}, 1 + 32, 9.0);
            w.setAttribute ("imageOn", k.meterOn);
            w.setAttribute ("imageOff", k.meterOff);
        }
        else if (name.endsWith ("Field"))
        {
            w.setAttribute ("background", name == "sourceField" ? sourceFieldBackground : fieldBackground);
            w.setAttribute ("font", n.fontMono);
            w.setAttribute ("fontSize", 12);
            w.setAttribute ("fontColor", "FFE8A33D");
            w.setAttribute ("bgScale", "true");
            w.setAttribute ("textJustify", name == "sourceField" ? 1 + 32 : 4 + 32);
            w.setAttribute ("textRect", "4,0," + juce::String (p.w - 8) + "," + juce::String (p.h));
            w.setAttribute ("width", p.w);
            w.setAttribute ("height", p.h);
        }
        else
        {
            // Image and text buttons.
            w.setAttribute ("upImage", stateImage (name, "up"));
            w.setAttribute ("overImage", stateImage (name, "over"));
            w.setAttribute ("downImage", stateImage (name, "down"));
            const auto art = std::find_if (std::begin (buttons), std::end (buttons), [&] (auto& b) { return name == b.name; });
            if (art->look == Look::text)
            {
                w.setAttribute ("fontColorUp", "FFE3E6EB");
                w.setAttribute ("fontColorOver", "FFFFFFFF");
                w.setAttribute ("fontColorDown", "FFE8A33D");
                w.setAttribute ("font", n.fontBold);
                w.setAttribute ("fontSize", 11.5);
            }
            else if (hasDisabledPicture (*art))
            {
                w.setAttribute ("disabledImage", stateImage (name, "disabled"));
            }
            if (art->look == Look::toggle)
            {
                w.setAttribute ("upImageOn", stateImage (name, "up_on"));
                w.setAttribute ("overImageOn", stateImage (name, "over_on"));
                w.setAttribute ("downImageOn", stateImage (name, "down_on"));
            }
            w.setAttribute ("toolTip", art->label[0] != 0 ? juce::String (art->label) : name);
        }
    }

    auto* collapsed = skin.createNewChildElement ("ControlUnitSkinCollapsed");
    collapsed->setAttribute ("background", backgroundCollapsed);
    for (auto& p : collapsedLayout())
        widget (*collapsed, p);
}

std::vector<widgetart::NamedImage> drawPictures()
{
    std::vector<widgetart::NamedImage> out;
    out.push_back ({ background, drawBackground (stripHeight, false) });
    out.push_back ({ backgroundCollapsed, drawBackground (collapsedHeight, true) });

    const auto& display = placeOf ("presetDisplay");
    out.push_back ({ displayBackground, drawDisplay (display.w, display.h) });
    const char* const menuStates[] = { "up", "over", "down" };
    for (int s = 0; s < 3; ++s)
        out.push_back ({ "control_preset_menu_" + juce::String (menuStates[s]) + ".png", drawMenuButton (presetMenuWidth, display.h, s) });

    out.push_back ({ fieldBackground, drawField (64, 22) });
    out.push_back ({ sourceFieldBackground, drawField (placeOf ("sourceField").w, placeOf ("sourceField").h) });

    for (auto& b : buttons)
    {
        const auto& p = placeOf (b.name);
        if (b.look == Look::power)
        {
            out.push_back ({ stateImage (b.name, "off"), drawButton (p.w, p.h, {}, b.look, 0, false) });
            out.push_back ({ stateImage (b.name, "on"), drawButton (p.w, p.h, {}, b.look, 0, true) });
            continue;
        }
        const char* const states[] = { "up", "over", "down", "disabled" };
        for (int s = 0; s < (hasDisabledPicture (b) ? 4 : 3); ++s)
            out.push_back ({ stateImage (b.name, states[s]), drawButton (p.w, p.h, b.label, b.look, s, false) });
        if (b.look == Look::toggle)
            for (int s = 0; s < 3; ++s)
                out.push_back ({ stateImage (b.name, juce::String (states[s]) + "_on"), drawButton (p.w, p.h, b.label, b.look, s, true) });
    }
    return out;
}
}
