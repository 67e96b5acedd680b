#include "EditorSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"
#include "config/XmlReader.h"

namespace editorskin
{
namespace
{
    using juce::Colour;
    using juce::Rectangle;

    // The editor's own pictures.
    const juce::String barBackground = "editor_bar.png", typeBackground = "editor_type_background.png",
                       plainPage = "editor_page.png", graphPage = "editor_page_graph.png",
                       monitor = "editor_monitor.png", meterOff = "editor_meter_off.png",
                       meterOn = "editor_meter_on.png", empty = "editor_empty.png";

    juce::String hex (Colour c)
    {
        return c.toDisplayString (true);
    }

    juce::String rect (int x, int y, int w, int h)
    {
        return juce::String (x) + "," + juce::String (y) + "," + juce::String (w) + "," + juce::String (h);
    }

    juce::Image blank (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    juce::Typeface::Ptr iconFace;

    // The selector bar's X/Y switch: a key cap that names the active set, X while off, Y while on,
    // pressed in a shade darker.
    const juce::String xyOff = "xy_off.png", xyDownOff = "xy_down_off.png", xyOn = "xy_on.png",
                       xyDownOn = "xy_down_on.png";

    juce::Image drawXYSwitch (bool on, bool down)
    {
        const auto& pal = skinart::palette();
        auto image = blank (30, 30);
        juce::Graphics g (image);
        const auto body = Rectangle<float> (2.0f, 2.0f, 26.0f, 26.0f).reduced (down ? 1.0f : 0.0f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (body.translated (0.0f, down ? 0.5f : 1.5f), 4.0f);
        const auto top = on ? pal.accent : pal.panelLight, bottom = on ? pal.accent.darker (0.5f) : pal.panel;
        g.setGradientFill (juce::ColourGradient (down ? bottom : top, 0.0f, body.getY(), down ? top : bottom, 0.0f,
                                                 body.getBottom(), false));
        g.fillRoundedRectangle (body, 4.0f);
        g.setColour (pal.edge.darker (0.5f));
        g.drawRoundedRectangle (body, 4.0f, 1.0f);
        g.setColour (on ? juce::Colours::black : pal.text);
        g.setFont (iconFace != nullptr ? juce::Font (iconFace).withHeight (20.0f) : juce::Font (20.0f, juce::Font::bold));
        g.drawText (on ? "Y" : "X", body, juce::Justification::centred, false);
        return image;
    }

    // The page's backdrop: a panel under the tab row, with the graph's screen frame on the graph
    // page.
    juce::Image drawPage (bool withGraph)
    {
        const auto& g0 = geometry();
        const auto& pal = skinart::palette();
        const int w = g0.panelWidth - g0.pageX, h = g0.panelHeight;
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (pal.panel, 0.0f, 0.0f, pal.background, 0.0f, (float) h, false));
        g.fillRect (image.getBounds());
        g.setColour (pal.edge);
        g.drawHorizontalLine (30, 0.0f, (float) w);
        g.drawVerticalLine (0, 0.0f, (float) h);

        if (withGraph)
        {
            g.setColour (pal.edge);
            g.drawRoundedRectangle (Rectangle<float> ((float) (w - g0.monitorWidth - 6), 33.0f, (float) g0.monitorWidth + 4,
                                                      (float) g0.monitorHeight + 6), 5.0f, 1.0f);
        }
        return image;
    }

    juce::Image drawBar()
    {
        const auto& g0 = geometry();
        const auto& pal = skinart::palette();
        auto image = blank (g0.panelWidth, g0.panelHeight);
        juce::Graphics g (image);
        g.fillAll (pal.background);
        g.setGradientFill (juce::ColourGradient (pal.panelLight, 0.0f, 0.0f, pal.panel, 0.0f, (float) g0.panelHeight, false));
        g.fillRect (0, 0, g0.barWidth, g0.panelHeight);
        g.setColour (pal.accent.withAlpha (0.8f));
        g.fillRect (0, 0, 3, g0.panelHeight);
        g.setColour (pal.edge);
        g.drawVerticalLine (g0.barWidth, 0.0f, (float) g0.panelHeight);
        return image;
    }

    // Behind the type and subtype menus while the type menu offers a choice.
    juce::Image drawTypeBackground()
    {
        const auto& pal = skinart::palette();
        auto image = blank (204, 128);
        juce::Graphics g (image);
        g.setColour (pal.background.withAlpha (0.6f));
        g.fillRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 6.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 6.0f, 1.0f);
        return image;
    }

    juce::Image drawMonitor()
    {
        const auto& g0 = geometry();
        const auto& pal = skinart::palette();
        auto image = blank (g0.monitorWidth, g0.monitorHeight);
        juce::Graphics g (image);
        g.setColour (pal.background.darker (0.6f));
        g.fillRoundedRectangle (image.getBounds().toFloat(), 4.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
        return image;
    }

    juce::Image drawMeter (bool lit)
    {
        const auto& pal = skinart::palette();
        auto image = blank (60, 10);
        juce::Graphics g (image);
        g.setColour (pal.background.darker (0.5f));
        g.fillRect (image.getBounds());
        for (int x = 1; x + 3 < 60; x += 4)
        {
            const float t = (float) x / 60.0f;
            const auto on = t < 0.6f ? Colour (0xff4caf50) : t < 0.85f ? pal.accent : pal.warning;
            g.setColour (lit ? on : on.withAlpha (0.18f));
            g.fillRect (x, 2, 3, 6);
        }
        return image;
    }

    // A type's icon: a tile in the colour of its family of effects with its initials and a
    // small trace that tells the family (a wave for time and modulation effects, bars for the
    // filters and EQs, a ramp for dynamics and drive, a dot for everything else).
    juce::Image drawIcon (const juce::String& typeName)
    {
        const auto& pal = skinart::palette();
        const int size = geometry().iconSize;
        auto image = blank (size, size);
        juce::Graphics g (image);

        const auto lower = typeName.toLowerCase();
        auto has = [&lower] (std::initializer_list<const char*> words)
        {
            for (auto w : words)
                if (lower.contains (w))
                    return true;
            return false;
        };
        enum class Family { time, filter, dynamics, other } family = Family::other;
        if (has ({ "delay", "reverb", "chorus", "flanger", "phaser", "rotary", "trem", "pitch", "looper", "formant", "synth", "vocoder", "ring", "resonator" }))
            family = Family::time;
        else if (has ({ "eq", "filter", "wah", "crossover", "cab", "enhancer" }))
            family = Family::filter;
        else if (has ({ "comp", "gate", "drive", "amp", "volume" }))
            family = Family::dynamics;
        const Colour tints[] = { Colour (0xff3f7cac), Colour (0xff4f9a6a), pal.accentDark, Colour (0xff6c6f7a) };
        const auto tint = tints[(int) family];

        const auto tile = image.getBounds().toFloat().reduced (1.0f);
        g.setGradientFill (juce::ColourGradient (tint.brighter (0.3f), 0.0f, 0.0f, tint.darker (0.4f), 0.0f, (float) size, false));
        g.fillRoundedRectangle (tile, 7.0f);
        g.setColour (tint.brighter (0.6f).withAlpha (0.8f));
        g.drawRoundedRectangle (tile, 7.0f, 1.0f);

        g.setColour (pal.text.withAlpha (0.55f));
        const float y0 = (float) size * 0.72f, s = (float) size;
        juce::Path trace;
        switch (family)
        {
            case Family::time:
                trace.startNewSubPath (s * 0.15f, y0);
                for (int i = 1; i <= 24; ++i)
                    trace.lineTo (s * (0.15f + 0.7f * (float) i / 24.0f),
                                  y0 - s * 0.08f * std::sin ((float) i / 24.0f * juce::MathConstants<float>::twoPi * 1.5f));
                g.strokePath (trace, juce::PathStrokeType (1.6f));
                break;
            case Family::filter:
                for (int i = 0; i < 5; ++i)
                    g.fillRect (Rectangle<float> (s * (0.2f + 0.13f * (float) i), y0 - s * (0.04f + 0.03f * (float) ((i * 7) % 5)),
                                                  s * 0.08f, s * (0.08f + 0.03f * (float) ((i * 7) % 5))));
                break;
            case Family::dynamics:
                trace.startNewSubPath (s * 0.15f, y0 + s * 0.08f);
                trace.lineTo (s * 0.5f, y0 - s * 0.06f);
                trace.lineTo (s * 0.85f, y0 - s * 0.1f);
                g.strokePath (trace, juce::PathStrokeType (1.8f));
                break;
            case Family::other:
                g.fillEllipse (s * 0.44f, y0 - s * 0.06f, s * 0.12f, s * 0.12f);
                break;
        }

        // Initials: the first letters of the name's words, at most three.
        juce::String initials;
        for (auto& word : juce::StringArray::fromTokens (typeName, " /-", ""))
            if (word.isNotEmpty() && initials.length() < 3)
                initials << word.substring (0, 1).toUpperCase();
        if (initials.length() == 1)
            initials = typeName.substring (0, 2).toUpperCase();
        g.setColour (pal.text);
        g.setFont (iconFace != nullptr ? juce::Font (iconFace).withHeight (s * 0.36f) : juce::Font (s * 0.36f, juce::Font::bold));
        g.drawText (initials, Rectangle<float> (0.0f, s * 0.12f, s, s * 0.42f), juce::Justification::centred, false);
        return image;
    }

    void set (juce::XmlElement& e, std::initializer_list<std::pair<const char*, juce::var>> attributes)
    {
        for (auto& [name, value] : attributes)
            e.setAttribute (name, value.toString());
    }

    // The label every widget kind shares.
    void label (juce::XmlElement& w, const juce::String& font, Colour colour, int size, int justify)
    {
        set (w, { { "labelFont", font }, { "labelFontColor", hex (colour) }, { "labelFontSize", size }, { "labelTextJustify", justify } });
    }

    /*  The "default" style: the widget kit drawn by WidgetArt, sized so that every widget fits the
        page grid's spacing (knob, toggle, small menu and meter one column, a menu one and a half,
        a large menu two, the controller listener two and a half).                              */
    void addDefaultStyle (juce::XmlElement& styles)
    {
        const auto& n = skindocs::names();
        const auto& k = n.widget;
        const auto& pal = skinart::palette();
        const int centred = 36, centredLeft = 33;

        auto* style = styles.createNewChildElement ("WidgetStyle");
        style->setAttribute ("name", "default");

        auto* tab = style->createNewChildElement ("Widget");
        tab->setAttribute ("name", "tab");
        set (*tab, { { "image", k.tab }, { "imageOver", k.tabOver }, { "imageDown", k.tabDown }, { "imageActive", k.tabActive },
                     { "labelFontColor", hex (pal.textDim) }, { "labelFontColorOver", hex (pal.text) },
                     { "labelFontColorDown", hex (pal.text) }, { "labelFontColorActive", hex (pal.accent) },
                     { "labelFont", n.fontSsb }, { "labelFontSize", 12 }, { "positionX", 0 }, { "positionY", 0 },
                     { "labelOffsetX", 0 }, { "labelOffsetY", 0 } });

        // Knob: 52 x 52 dial, readout under it with the unit on its right, label at the bottom.
        auto* knob = style->createNewChildElement ("Widget");
        knob->setAttribute ("name", "knob");
        label (*knob, n.fontS, pal.text, 11, centred);
        set (*knob, { { "labelTextRect", rect (-14, 76, 80, 14) }, { "knob", k.knob }, { "knobModifier", k.knobModifier },
                      { "knobCenterOffsetX", 26 }, { "knobCenterOffsetY", 26 }, { "background", k.knobBg },
                      { "backgroundModifier", k.knobBgModifier }, { "fieldBackground", k.field },
                      { "fieldBackgroundOffsetX", 4 }, { "fieldBackgroundOffsetY", 56 }, { "fieldFont", n.fontLcd },
                      { "fieldFontColor", hex (pal.accent) }, { "fieldFontSize", 11 }, { "fieldTextJustify", centred },
                      { "fieldTextRect", rect (0, 0, 45, 18) }, { "unitFont", n.fontS }, { "unitFontColor", hex (pal.textDim) },
                      { "unitFontSize", 10 }, { "unitTextOffsetX", 50 }, { "unitTextOffsetY", 56 },
                      { "knobModifierOn", k.knobModifierOn }, { "backgroundModifierOn", k.knobBgModifierOn },
                      { "positionX", 0 }, { "positionY", 0 } });

        auto* slider = style->createNewChildElement ("Widget");
        slider->setAttribute ("name", "slider");
        label (*slider, n.fontS, pal.text, 11, centred);
        set (*slider, { { "labelTextRect", rect (-14, 76, 80, 14) }, { "knobRect", rect (2, 0, 28, 56) },
                        { "knobRectModifier", rect (2, 0, 28, 56) }, { "knob", k.sliderThumb }, { "knobModifier", k.sliderThumbModifier },
                        { "background", empty }, { "backgroundModifier", empty }, { "fieldBackground", k.field },
                        { "fieldBackgroundOffsetX", 4 }, { "fieldBackgroundOffsetY", 56 }, { "fieldFont", n.fontLcd },
                        { "fieldFontColor", hex (pal.accent) }, { "fieldFontSize", 11 }, { "fieldTextJustify", centred },
                        { "fieldTextRect", rect (0, 0, 45, 18) }, { "unitFont", n.fontS }, { "unitFontColor", hex (pal.textDim) },
                        { "unitFontSize", 10 }, { "unitTextOffsetX", 50 }, { "unitTextOffsetY", 56 },
                        { "knobModifierOn", k.sliderThumbModifierOn }, { "backgroundModifierOn", empty },
                        { "positionX", 0 }, { "positionY", 0 } });

        auto* toggle = style->createNewChildElement ("Widget");
        toggle->setAttribute ("name", "toggle");
        label (*toggle, n.fontS, pal.text, 11, centred);
        set (*toggle, { { "labelTextRect", rect (-14, 56, 80, 14) }, { "imageOff", k.toggleOff }, { "imageDownOff", k.toggleDownOff },
                        { "imageOn", k.toggleOn }, { "imageDownOn", k.toggleDownOn }, { "knobCenterOffsetX", 11 },
                        { "knobCenterOffsetY", 11 }, { "background", k.toggleBg }, { "backgroundModifier", k.toggleBgModifier },
                        { "backgroundModifierOn", k.toggleBgModifierOn }, { "positionX", 0 }, { "positionY", 10 } });

        // Menu: label over a field with the step buttons on its right; the modifier marker at
        // the field's top right corner.
        auto* menu = style->createNewChildElement ("Widget");
        menu->setAttribute ("name", "menu");
        label (*menu, n.fontS, pal.text, 11, centredLeft);
        set (*menu, { { "labelTextRect", rect (0, 0, 124, 14) }, { "labelTextRectSmall", rect (0, 0, 80, 14) },
                      { "labelTextRectLarge", rect (0, 0, 180, 14) }, { "labelTextRectHuge", rect (0, 0, 124, 14) },
                      { "fieldBackground", k.menuField }, { "fieldBackgroundSmall", k.menuFieldSmall },
                      { "fieldBackgroundLarge", k.menuFieldLarge }, { "fieldBackgroundHuge", k.menuFieldHuge },
                      { "fieldBackgroundOffsetX", 0 }, { "fieldBackgroundOffsetY", 16 }, { "fieldFont", n.fontLcd },
                      { "fieldFontColor", hex (pal.accent) }, { "fieldFontSize", 11 }, { "fieldTextRect", rect (4, 0, 116, 20) },
                      { "fieldTextRectSmall", rect (4, 0, 72, 20) }, { "fieldTextRectLarge", rect (4, 0, 172, 20) },
                      { "fieldTextRectHuge", rect (4, 0, 116, 30) }, { "fieldTextJustify", centredLeft },
                      { "upButton", k.menuUp }, { "upButtonOver", k.menuUpOver }, { "upButtonDown", k.menuUpDown },
                      { "upButtonOffsetX", 2 }, { "upButtonOffsetY", 0 }, { "upButtonModifiedOffsetX", 2 },
                      { "upButtonModifiedOffsetY", 0 }, { "downButton", k.menuDown }, { "downButtonOver", k.menuDownOver },
                      { "downButtonDown", k.menuDownDown }, { "downButtonOffsetX", 2 }, { "downButtonOffsetY", 10 },
                      { "downButtonModifiedOffsetX", 2 }, { "downButtonModifiedOffsetY", 10 },
                      { "backgroundModifierOn", k.modifierMarkerOn }, { "backgroundModifier", k.modifierMarker },
                      { "modifierButtonOffsetX", -12 }, { "modifierButtonOffsetY", -13 }, { "positionX", 0 },
                      { "positionY", 24 }, { "positionModifiedY", 24 } });

        auto* meter = style->createNewChildElement ("Widget");
        meter->setAttribute ("name", "meter");
        label (*meter, n.fontS, pal.text, 10, centredLeft);
        set (*meter, { { "imageOff", meterOff }, { "imageOn", meterOn }, { "positionX", 0 }, { "positionY", 40 } });

        auto* midicc = style->createNewChildElement ("Widget");
        midicc->setAttribute ("name", "midicc");
        label (*midicc, n.fontS, pal.text, 11, centredLeft);
        set (*midicc, { { "fieldBackground", k.midiccField }, { "fieldFont", n.fontLcd }, { "fieldFontColor", hex (pal.accent) },
                        { "fieldFontSize", 11 }, { "fieldTextJustify", centred }, { "positionX", 0 }, { "positionY", 40 } });

        // The selector bar's X/Y switch.
        auto* xy = style->createNewChildElement ("Widget");
        xy->setAttribute ("name", "XY");
        label (*xy, n.fontSsb, pal.text, 12, centredLeft);
        set (*xy, { { "labelTextRect", rect (34, 0, 40, 30) }, { "imageOff", xyOff }, { "imageDownOff", xyDownOff },
                    { "imageOn", xyOn }, { "imageDownOn", xyDownOn }, { "knobCenterOffsetX", 0 },
                    { "knobCenterOffsetY", 0 }, { "backgroundModifier", empty }, { "backgroundModifierOn", empty } });
    }

    // The second generation's modifier dialog builds its knobs from this style: the fixed look of
    // that generation's dialogs.
    void addGenericStyle (juce::XmlElement& styles)
    {
        const auto& n = skindocs::names();
        const auto& k = n.widget;
        auto* style = styles.createNewChildElement ("WidgetStyle");
        style->setAttribute ("name", "GENERIC_STYLE");
        auto* knob = style->createNewChildElement ("Widget");
        knob->setAttribute ("name", "knob");
        set (*knob, { { "labelFont", n.fontSsb }, { "labelFontColor", "ffffffff" }, { "labelFontSize", 15 }, { "labelTextJustify", 12 },
                      { "labelTextRect", rect (-5, 63, 63, 30) }, { "knob", k.gen2KnobTop }, { "knobModifier", k.gen2KnobTop },
                      { "knobCenterOffsetX", 28 }, { "knobCenterOffsetY", 31 }, { "background", k.gen2KnobBase },
                      { "backgroundModifier", k.gen2KnobBase }, { "fieldBackground", k.gen2Field },
                      { "fieldBackgroundOffsetX", 5 }, { "fieldBackgroundOffsetY", -16 }, { "fieldFont", n.fontS },
                      { "fieldFontColor", "ffffffff" }, { "fieldFontSize", 15 }, { "fieldTextJustify", 12 },
                      { "fieldTextRect", rect (0, 0, 45, 18) }, { "unitFont", n.fontSsb }, { "unitFontColor", "ffffffff" },
                      { "unitFontSize", 13 }, { "unitTextOffsetX", 50 }, { "unitTextOffsetY", -16 },
                      { "knobModifierOn", "" }, { "backgroundModifierOn", "" }, { "positionX", 0 }, { "positionY", 0 } });
    }

    void addPageLayout (juce::XmlElement& layouts, const juce::String& name, bool withGraph)
    {
        const auto& g0 = geometry();
        const auto& pal = skinart::palette();
        const int columns = withGraph ? g0.graphColumns : g0.plainColumns;
        auto* layout = layouts.createNewChildElement ("PageLayout");
        set (*layout, { { "name", name }, { "background", withGraph ? graphPage : plainPage }, { "backgroundX", g0.pageX },
                        { "backgroundY", 0 }, { "parametersSpacingX", g0.spacingX }, { "parametersSpacingY", g0.spacingY },
                        { "parametersX", g0.columnsX }, { "parametersY", g0.rowsY }, { "mixerSpacingX", g0.spacingX },
                        { "mixerSpacingY", g0.spacingY }, { "mixerX", g0.columnsX + (columns - g0.mixerColumns) * g0.spacingX },
                        { "mixerY", g0.rowsY }, { "monitor", withGraph ? monitor : juce::String() },
                        { "graphLineColor", hex (pal.accent) }, { "graphLineThickness", 2 }, { "graphGridLineColor", hex (pal.edge) },
                        { "graphGridRect", rect (8, 8, g0.monitorWidth - 16, g0.monitorHeight - 16) },
                        { "monitorX", g0.panelWidth - g0.monitorWidth - 4 }, { "monitorY", g0.rowsY } });
    }

    void addEffectLayout (juce::XmlElement& layouts, const juce::String& typeName)
    {
        const auto& g0 = geometry();
        const auto& pal = skinart::palette();
        auto* layout = layouts.createNewChildElement ("EffectLayout");
        set (*layout, { { "name", typeName }, { "widgetStyle", "default" }, { "tabPositionX", g0.columnsX },
                        { "tabPositionY", g0.tabY }, { "tabSpacingX", g0.tabSpacingX }, { "tabSpacingY", 0 },
                        { "plainLayout", "PLAIN" }, { "graphLayout", "GRAPH" },
                        { "typePositionX", 8 }, { "typePositionY", 62 }, { "subtypePositionX", 8 }, { "subtypePositionY", 124 },
                        { "iconPositionX", 12 }, { "iconPositionY", 8 }, { "XYPositionX", 12 }, { "XYPositionY", 196 },
                        { "iconBorderColor", hex (pal.edge) }, { "iconBorderWidth", 1 }, { "typeBackgroundX", 4 },
                        { "typeBackgroundY", 60 }, { "background", barBackground }, { "icon", iconName (typeName) },
                        { "typeBackground", typeBackground }, { "textFont", skindocs::names().fontSsb },
                        { "textColor", hex (pal.text) }, { "textSize", 16 }, { "textRect", rect (68, 8, 140, 48) },
                        { "textJustify", 33 } });
    }
}

const Geometry& geometry()
{
    static const Geometry g;
    return g;
}

juce::String iconName (const juce::String& typeName)
{
    return "icons/effect_" + typeName.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789") + ".png";
}

juce::StringArray readTypeNames (const juce::File& modelInput)
{
    juce::StringArray names;
    if (auto xml = XmlReader::parse (modelInput))
        for (auto* type : xml->getChildWithTagNameIterator ("Type"))
            names.addIfNotAlreadyThere (type->getStringAttribute ("name"));
    if (! names.isEmpty())
        names.add ("Dummy");
    return names;
}

std::vector<widgetart::NamedImage> drawEditorArt (const juce::StringArray& typeNames, juce::Typeface::Ptr bold)
{
    iconFace = bold;
    std::vector<widgetart::NamedImage> art;
    art.push_back ({ barBackground, drawBar() });
    art.push_back ({ typeBackground, drawTypeBackground() });
    art.push_back ({ plainPage, drawPage (false) });
    art.push_back ({ graphPage, drawPage (true) });
    art.push_back ({ monitor, drawMonitor() });
    art.push_back ({ meterOff, drawMeter (false) });
    art.push_back ({ meterOn, drawMeter (true) });
    art.push_back ({ empty, blank (1, 1) });
    art.push_back ({ xyOff, drawXYSwitch (false, false) });
    art.push_back ({ xyDownOff, drawXYSwitch (false, true) });
    art.push_back ({ xyOn, drawXYSwitch (true, false) });
    art.push_back ({ xyDownOn, drawXYSwitch (true, true) });
    for (auto& name : typeNames)
        art.push_back ({ iconName (name), drawIcon (name) });
    return art;
}

void addEditorSections (juce::XmlElement& skin, const juce::StringArray& typeNames)
{
    auto* effectLayouts = skin.createNewChildElement ("EffectLayouts");
    for (auto& name : typeNames)
        addEffectLayout (*effectLayouts, name);

    auto* pageLayouts = skin.createNewChildElement ("PageLayouts");
    addPageLayout (*pageLayouts, "PLAIN", false);
    addPageLayout (*pageLayouts, "GRAPH", true);

    auto* styles = skin.createNewChildElement ("WidgetStyles");
    addDefaultStyle (*styles);
    addGenericStyle (*styles);
}
}
