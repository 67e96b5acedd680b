#include "GridSkin.h"
#include "SkinArt.h"
#include "SkinDocuments.h"
#include "../configgen/ModelTables.h"
#include "engine/core/engine_tables.h"
#if ORVO_HAVE_ENGINE2_TABLES
 #include "engine/gen2/engine2_tables.h"
#endif
#include <map>

namespace gridskin
{
namespace
{
    using juce::Colour;
    using L = Layout;

    // One pool instance as the icons need it: its name and the short name of its type.
    struct PoolName
    {
        juce::String name, tag;
    };

    juce::String firstGenerationTag (int type)
    {
        if (type < 0 || type >= ENGINE_TYPE_COUNT || block_type_rows[type].tag_index < 0)
            return {};
        return block_type_tags[block_type_rows[type].tag_index];
    }

    juce::String secondGenerationTag (int type)
    {
       #if ORVO_HAVE_ENGINE2_TABLES
        const auto index = engine2_type_tag_index (type);
        if (index >= 0)
            return engine2_tag_texts[index];
       #endif
        return firstGenerationTag (type);
    }

    // Every instance of both generations, first generation first, each name once.
    std::vector<PoolName> poolNames()
    {
        std::vector<PoolName> result;
        auto add = [&result] (const ModelTables& tables, juce::String (*tagOf) (int))
        {
            for (auto& instance : tables.instances)
            {
                const juce::String name (instance.name);
                if (std::none_of (result.begin(), result.end(), [&] (auto& p) { return p.name == name; }))
                    result.push_back ({ name, tagOf (instance.type) });
            }
        };
        add (firstTables(), firstGenerationTag);
        add (secondTables(), secondGenerationTag);
        return result;
    }

    // The family a type's colour comes from, by its short name.
    Colour familyColour (const juce::String& tag)
    {
        static const std::pair<const char*, juce::uint32> families[] = {
            { "AMP CAB DRV ENH", 0xffc0392b },          // tone: amp, cabinet, drive
            { "CPR GTE MBC VOL", 0xff2e86c1 },          // dynamics and level
            { "GEQ PEQ FIL XVR WAH FRM", 0xff27ae60 },  // equalisers and filters
            { "CHO FLG PHR ROT PAN QCH RNG", 0xff8e44ad }, // modulation
            { "DLY MTD MGT REV RES", 0xff16a085 },      // time: delays and reverbs
            { "PIT SYN VOC", 0xffd68910 },              // pitch and synthesis
        };
        for (auto& [tags, argb] : families)
            if (juce::StringArray::fromTokens (tags, " ", {}).contains (tag))
                return Colour (argb);
        return Colour (0xff7f8c8d);                      // routing: mixers, loops, sends, output
    }

    juce::Image blank (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true);
    }

    juce::Font font (float height, bool bold)
    {
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    }

    juce::Image drawPanel (int w, int h, Colour top, Colour bottom, Colour edge)
    {
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) h, false));
        g.fillAll();
        g.setColour (edge);
        g.drawRect (0, 0, w, h, 1);
        return image;
    }

    juce::Image drawGridArea (int w, int h)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setColour (pal.background);
        g.fillRoundedRectangle (image.getBounds().toFloat(), 6.0f);
        // Faint cell guides, so an empty grid still shows its places.
        g.setColour (pal.panelLight.withAlpha (0.35f));
        for (int r = 0; r < L::rows; ++r)
            for (int c = 0; c < L::columns; ++c)
                g.drawRoundedRectangle ((float) (L::blockOffsetX + c * (L::blockWidth + L::blockSpacingX)),
                                        (float) (L::blockOffsetY + r * (L::blockHeight + L::blockSpacingY)),
                                        (float) L::blockWidth, (float) L::blockHeight, 4.0f, 1.0f);
        g.setColour (pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (0.5f), 6.0f, 1.0f);
        return image;
    }

    juce::Image drawSelector (int w, int h, bool down)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        g.setColour (down ? pal.accentDark : pal.panelLight);
        g.fillRoundedRectangle (image.getBounds().toFloat().reduced (1.0f), 3.0f);
        g.setColour (down ? pal.accent : pal.edge);
        g.drawRoundedRectangle (image.getBounds().toFloat().reduced (1.5f), 3.0f, 1.0f);
        // Grip lines across the bar's direction.
        g.setColour (pal.textDim);
        const auto c = image.getBounds().getCentre().toFloat();
        for (int i = -1; i <= 1; ++i)
            if (w > h) g.drawLine (c.x + (float) i * 4.0f, c.y - 5.0f, c.x + (float) i * 4.0f, c.y + 5.0f, 1.0f);
            else       g.drawLine (c.x - 5.0f, c.y + (float) i * 4.0f, c.x + 5.0f, c.y + (float) i * 4.0f, 1.0f);
        return image;
    }

    enum class Face { up, over, down, disabled };

    // A tool: a rounded key with its symbol drawn as a path.
    juce::Image drawTool (int toolId, Face face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::toolWidth, L::toolHeight);
        juce::Graphics g (image);
        const auto r = image.getBounds().toFloat().reduced (1.0f);
        const Colour body = face == Face::down ? pal.accentDark : face == Face::over ? pal.edge : pal.panelLight;
        g.setColour (body);
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (face == Face::disabled ? pal.edge : pal.accent.withAlpha (face == Face::up ? 0.5f : 1.0f));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);

        const Colour ink = face == Face::disabled ? pal.textDim.withAlpha (0.4f) : pal.text;
        g.setColour (ink);
        const auto c = r.getCentre();
        juce::Path p;
        switch (toolId)
        {
            case 1: // controllers: three sliders
                for (int i = -1; i <= 1; ++i)
                {
                    g.drawLine (c.x + (float) i * 6.0f, c.y - 7.0f, c.x + (float) i * 6.0f, c.y + 7.0f, 1.0f);
                    g.fillRect (juce::Rectangle<float> (5.0f, 3.0f).withCentre ({ c.x + (float) i * 6.0f, c.y + (float) (i * 3) }));
                }
                break;
            case 2: // cable: a curve between two dots
                p.startNewSubPath (c.x - 8.0f, c.y + 4.0f);
                p.cubicTo (c.x, c.y + 4.0f, c.x, c.y - 4.0f, c.x + 8.0f, c.y - 4.0f);
                g.strokePath (p, juce::PathStrokeType (2.0f));
                g.fillEllipse (c.x - 11.0f, c.y + 1.5f, 5.0f, 5.0f);
                g.fillEllipse (c.x + 6.0f, c.y - 6.5f, 5.0f, 5.0f);
                break;
            case 3: // bypass: a line past a box
                g.drawRect (juce::Rectangle<float> (8.0f, 8.0f).withCentre (c).translated (0.0f, -3.0f), 1.0f);
                g.drawLine (c.x - 10.0f, c.y + 5.0f, c.x + 10.0f, c.y + 5.0f, 2.0f);
                break;
            case 4: // shunt: a straight line through
                g.drawLine (c.x - 10.0f, c.y, c.x + 10.0f, c.y, 2.0f);
                g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 6.0f, 6.0f);
                break;
            case 5: // trash: a bin
                g.drawRect (juce::Rectangle<float> (10.0f, 11.0f).withCentre (c).translated (0.0f, 2.0f), 1.5f);
                g.drawLine (c.x - 7.0f, c.y - 5.0f, c.x + 7.0f, c.y - 5.0f, 1.5f);
                break;
            case 6: // undo: arrow to the left
            case 7: // redo: arrow to the right
            {
                const float s = toolId == 6 ? -1.0f : 1.0f;
                p.startNewSubPath (c.x - 7.0f * s, c.y + 5.0f);
                p.quadraticTo (c.x - 7.0f * s, c.y - 4.0f, c.x + 5.0f * s, c.y - 4.0f);
                g.strokePath (p, juce::PathStrokeType (1.8f));
                juce::Path head;
                head.addTriangle (c.x + 9.0f * s, c.y - 4.0f, c.x + 4.0f * s, c.y - 8.0f, c.x + 4.0f * s, c.y);
                g.fillPath (head);
                break;
            }
            case 8: // init: a circular arrow
                p.addCentredArc (c.x, c.y, 6.0f, 6.0f, 0.0f, 0.6f, 5.6f, true);
                g.strokePath (p, juce::PathStrokeType (1.8f));
                g.fillEllipse (c.x - 1.5f, c.y - 1.5f, 3.0f, 3.0f);
                break;
            default: break;
        }
        return image;
    }

    // An end of the chain (input or output): a jack plate with its label.
    juce::Image drawEndButton (int w, int h, const juce::String& label, Face face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (w, h);
        juce::Graphics g (image);
        const auto r = image.getBounds().toFloat().reduced (1.0f);
        g.setColour (face == Face::down ? pal.accentDark : face == Face::over ? pal.edge : pal.panel);
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (face == Face::up ? pal.edge : pal.accent);
        g.drawRoundedRectangle (r, 5.0f, 1.5f);
        g.setColour (pal.text);
        g.setFont (font (11.0f, true));
        g.drawFittedText (label, r.reduced (2.0f).toNearestInt().removeFromTop ((int) r.getHeight() / 2), juce::Justification::centred, 1);
        g.setColour (pal.accent);
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ r.getCentreX(), r.getY() + r.getHeight() * 0.72f }));
        return image;
    }

    // The collapsed strip's step buttons; the top one points up, the bottom one down.
    juce::Image drawStepButton (bool pointsUp, bool down)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::effectButtonWidth, L::effectButtonHeight);
        juce::Graphics g (image);
        const auto r = image.getBounds().toFloat().reduced (1.0f);
        g.setColour (down ? pal.accentDark : pal.panelLight);
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (pal.text);
        const auto c = r.getCentre();
        juce::Path t;
        if (pointsUp) t.addTriangle (c.x - 6.0f, c.y + 4.0f, c.x + 6.0f, c.y + 4.0f, c.x, c.y - 5.0f);
        else          t.addTriangle (c.x - 6.0f, c.y - 4.0f, c.x + 6.0f, c.y - 4.0f, c.x, c.y + 5.0f);
        g.fillPath (t);
        return image;
    }

    // A block's face: its family colour, its short type name; the bypassed face is greyed.
    enum class BlockFace { normal, over, down, bypassed };

    juce::Image drawBlockFace (const juce::String& tag, Colour family, BlockFace face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::blockWidth, L::blockHeight);
        juce::Graphics g (image);
        const auto r = image.getBounds().toFloat().reduced (1.0f);
        Colour body = face == BlockFace::bypassed ? family.withSaturation (0.1f).darker (0.6f) : family.darker (0.35f);
        if (face == BlockFace::over) body = body.brighter (0.3f);
        if (face == BlockFace::down) body = body.darker (0.3f);
        g.setGradientFill (juce::ColourGradient (body.brighter (0.2f), 0.0f, 0.0f, body.darker (0.3f), 0.0f, r.getBottom(), false));
        g.fillRoundedRectangle (r, 4.0f);
        g.setColour (face == BlockFace::bypassed ? pal.textDim : pal.text);
        g.setFont (font (15.0f, true));
        g.drawText (tag, r.withTrimmedBottom (12.0f), juce::Justification::centred);
        return image;
    }

    juce::Image drawEmptyCell (BlockFace face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::blockWidth, L::blockHeight);
        juce::Graphics g (image);
        const auto r = image.getBounds().toFloat().reduced (1.5f);
        g.setColour (face == BlockFace::over ? pal.panelLight : pal.panel.withAlpha (0.6f));
        g.fillRoundedRectangle (r, 4.0f);
        const float dashes[] = { 3.0f, 3.0f };
        juce::Path outline;
        outline.addRoundedRectangle (r, 4.0f);
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (face == BlockFace::down ? pal.accent : pal.edge);
        g.fillPath (dashed);
        return image;
    }

    juce::Image drawShunt (BlockFace face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::blockWidth, L::blockHeight);
        juce::Graphics g (image);
        g.setColour (face == BlockFace::over ? pal.text : pal.accent);
        const float y = (float) L::blockHeight * 0.5f;
        g.drawLine (0.0f, y, (float) L::blockWidth, y, face == BlockFace::down ? 4.0f : 3.0f);
        return image;
    }

    juce::Image drawBypassMark (BlockFace face)
    {
        const auto& pal = skinart::palette();
        auto image = blank (L::blockWidth, L::blockHeight);
        juce::Graphics g (image);
        g.setColour ((face == BlockFace::over ? pal.text : pal.warning).withAlpha (0.9f));
        g.setFont (font (10.0f, true));
        g.drawText ("BYP", image.getBounds().removeFromTop (12).withTrimmedRight (3), juce::Justification::topRight);
        return image;
    }

    const char* const faceSuffix[] = { "", "_over", "_down", "_bypassed" };

    juce::String blockImageName (const juce::String& tag, int face)
    {
        return "grid/block_" + tag.toLowerCase() + faceSuffix[face] + ".png";
    }

    const std::pair<int, const char*> toolSkinNames[] = {
        { 1, "Controllers" }, { 2, "Cable" }, { 3, "Bypass" }, { 4, "Shunt" },
        { 5, "Delete" }, { 6, "Undo" }, { 7, "Redo" }, { 8, "Initialize" },
    };

    const char* const toolTips[] = { "Controllers", "Draw a cable from the selected block", "Bypass the selected block",
                                     "Make the selected cell a shunt", "Delete the selected block",
                                     "Undo", "Redo", "Initialize the selected block" };

    juce::String toolImageName (int id, const char* face)
    {
        return "grid/tool_" + juce::String (id) + face + ".png";
    }

    // The trailing instance number of a pool name ("AMP 1" -> "1"), drawn under the type.
    juce::String instanceNumber (const juce::String& name)
    {
        const auto last = name.fromLastOccurrenceOf (" ", false, false);
        return last.containsOnly ("0123456789") && last.isNotEmpty() ? last : juce::String();
    }

    void setBlockIcon (juce::XmlElement& icons, const juce::String& name, const juce::String& tag,
                       const juce::String& text, bool isShunt)
    {
        auto* e = icons.createNewChildElement ("BlockIcon");
        e->setAttribute ("name", name);
        const char* const iconAttributes[] = { "icon", "iconOver", "iconDown", "iconBypassed" };
        for (int f = 0; f < 4; ++f)
            e->setAttribute (iconAttributes[f], blockImageName (tag, f));
        e->setAttribute ("bypassIcon", "grid/bypass_mark.png");
        e->setAttribute ("bypassIconOver", "grid/bypass_mark_over.png");
        e->setAttribute ("bypassIconDown", "grid/bypass_mark.png");
        e->setAttribute ("fontFace", skindocs::names().fontBold);
        e->setAttribute ("text", text);
        e->setAttribute ("fontColor", "FFE3E6EB");
        e->setAttribute ("fontColorOver", "FFFFFFFF");
        e->setAttribute ("fontColorDown", "FFE8A33D");
        e->setAttribute ("fontColorBypassed", "FF8D94A0");
        e->setAttribute ("borderWidth", isShunt ? 0 : 1);
        e->setAttribute ("borderColor", "FF3A3F49");
        e->setAttribute ("borderWidthOver", isShunt ? 0 : 1);
        e->setAttribute ("borderColorOver", "FF8D94A0");
        e->setAttribute ("borderWidthDown", isShunt ? 0 : 2);
        e->setAttribute ("borderColorDown", "FFE8A33D");
        e->setAttribute ("borderWidthBypassed", isShunt ? 0 : 1);
        e->setAttribute ("borderColorBypassed", "FF3A3F49");
        e->setAttribute ("bypassCableColor", "FFE8A33D");
        e->setAttribute ("bypassCableColorOver", "FFFFC266");
        e->setAttribute ("bypassCableColorDown", "FFA8701F");
        e->setAttribute ("bgFill", "00000000");
        e->setAttribute ("bgFillOver", "00000000");
        e->setAttribute ("bgFillDown", "00000000");
        e->setAttribute ("bgFillBypassed", "00000000");
        e->setAttribute ("scaleIcon", "true");
        e->setAttribute ("scaleBypassIcon", "false");
        e->setAttribute ("justifyText", "bottom");
    }

    const juce::String emptyTag = "empty", shuntTag = "shunt";
}

juce::StringArray blockIconNames()
{
    juce::StringArray names { "block", "shunt" };
    for (auto& p : poolNames())
        names.add (p.name);
    return names;
}

juce::String effectTagOf (int effectId)
{
    juce::String tag;
    auto find = [&tag, effectId] (const ModelTables& tables, juce::String (*tagOf) (int))
    {
        for (auto& instance : tables.instances)
            if (instance.id == effectId)
                tag = tagOf (instance.type);
    };
    find (firstTables(), firstGenerationTag);
    find (secondTables(), secondGenerationTag);
    return tag;
}

const ModelTables& firstTables()
{
    static const ModelTables tables = firstGenerationTables();
    return tables;
}

const ModelTables& secondTables()
{
    static const ModelTables tables = secondGenerationTables();
    return tables;
}

juce::Colour familyColourOf (const juce::String& tag)
{
    return familyColour (tag);
}

void addSections (juce::XmlElement& skin)
{
    auto* unit = skin.createNewChildElement ("GridUnitSkin");
    unit->setAttribute ("background", "grid/panel_bg.png");

    auto* grid = unit->createNewChildElement ("Grid");
    grid->setAttribute ("positionX", L::gridX);
    grid->setAttribute ("positionY", L::gridY);
    grid->setAttribute ("width", L::gridWidth);
    grid->setAttribute ("height", L::gridHeight);
    grid->setAttribute ("background", "grid/grid_bg.png");
    grid->setAttribute ("rowSelectorsX", L::rowSelectorsX);
    grid->setAttribute ("rowSelectorsY", L::rowSelectorsY);
    grid->setAttribute ("columnSelectorsX", L::columnSelectorsX);
    grid->setAttribute ("columnSelectorsY", L::columnSelectorsY);
    grid->setAttribute ("rowSelectorsBG", "grid/row_selectors_bg.png");
    grid->setAttribute ("rowSelectorsBGOffsetX", 0);
    grid->setAttribute ("rowSelectorsBGOffsetY", 0);
    grid->setAttribute ("columnSelectorsBG", "grid/column_selectors_bg.png");
    grid->setAttribute ("columnSelectorsBGOffsetX", 0);
    grid->setAttribute ("columnSelectorsBGOffsetY", 0);
    grid->setAttribute ("rowSelectorsUp", "grid/row_selector.png");
    grid->setAttribute ("rowSelectorsDown", "grid/row_selector_down.png");
    grid->setAttribute ("columnSelectorsUp", "grid/column_selector.png");
    grid->setAttribute ("columnSelectorsDown", "grid/column_selector_down.png");
    grid->setAttribute ("blockWidth", L::blockWidth);
    grid->setAttribute ("blockHeight", L::blockHeight);
    grid->setAttribute ("blockSpacingX", L::blockSpacingX);
    grid->setAttribute ("blockSpacingY", L::blockSpacingY);
    grid->setAttribute ("blockOffsetX", L::blockOffsetX);
    grid->setAttribute ("blockOffsetY", L::blockOffsetY);
    grid->setAttribute ("pinColor", "FFE8A33D");
    grid->setAttribute ("pinColorOver", "FFFFFFFF");
    grid->setAttribute ("pinColorEmpty", "FF3A3F49");
    grid->setAttribute ("pinLineColorOver", "FFE8A33D");
    grid->setAttribute ("cableColor", "FFCFD4DC");
    grid->setAttribute ("cableThickness", "2.5");
    grid->setAttribute ("cableHandle", "bullet");

    auto* tools = unit->createNewChildElement ("Tools");
    tools->setAttribute ("positionX", L::toolsX);
    tools->setAttribute ("positionY", L::toolsY);
    tools->setAttribute ("width", L::toolWidth);
    tools->setAttribute ("height", L::toolsHeight);
    tools->setAttribute ("toolButtonSpacingY", L::toolSpacing);
    for (auto& [id, name] : toolSkinNames)
    {
        auto* tool = tools->createNewChildElement ("Tool");
        tool->setAttribute ("name", name);
        tool->setAttribute ("upImage", toolImageName (id, ""));
        tool->setAttribute ("overImage", toolImageName (id, "_over"));
        tool->setAttribute ("downImage", toolImageName (id, "_down"));
        tool->setAttribute ("disabledImage", toolImageName (id, "_disabled"));
        tool->setAttribute ("toolTip", toolTips[id - 1]);
    }

    const std::pair<const char*, const char*> ends[] = { { "GridInput", "input" }, { "GridOutput", "output" } };
    for (auto& [tag, file] : ends)
    {
        auto* e = unit->createNewChildElement (tag);
        e->setAttribute ("icon", juce::String ("grid/") + file + ".png");
        e->setAttribute ("iconOver", juce::String ("grid/") + file + "_over.png");
        e->setAttribute ("iconDown", juce::String ("grid/") + file + "_down.png");
        const bool isInput = juce::String (tag) == "GridInput";
        e->setAttribute ("offsetX", isInput ? L::gateOffsetX : L::outputOffsetX);
        e->setAttribute ("offsetY", isInput ? L::gateOffsetY : L::outputOffsetY);
    }

    auto* icons = unit->createNewChildElement ("BlockIcons");
    setBlockIcon (*icons, "block", emptyTag, {}, false);
    setBlockIcon (*icons, "shunt", shuntTag, {}, true);
    for (auto& p : poolNames())
        setBlockIcon (*icons, p.name, p.tag, instanceNumber (p.name), false);

    // The collapsed strip.
    auto* collapsed = skin.createNewChildElement ("GridUnitSkinCollapsed");
    collapsed->setAttribute ("background", "grid/collapsed_bg.png");
    auto* display = collapsed->createNewChildElement ("Grid");
    display->setAttribute ("background", "grid/display_bg.png");
    // The panel gives the top button (stepping down) the "Up" images and the bottom one the
    // "Down" images: the "Up" pictures point up, so the pair reads top to bottom.
    display->setAttribute ("effectButtonUpUp", "grid/step_up.png");
    display->setAttribute ("effectButtonUpDown", "grid/step_up_down.png");
    display->setAttribute ("effectButtonDownUp", "grid/step_down.png");
    display->setAttribute ("effectButtonDownDown", "grid/step_down_down.png");
    display->setAttribute ("positionX", L::displayX);
    display->setAttribute ("positionY", L::displayY);
    display->setAttribute ("width", L::displayWidth);
    display->setAttribute ("height", L::displayHeight);
    display->setAttribute ("effectButtonsX", L::effectButtonsX);
    display->setAttribute ("effectButtonsY", L::effectButtonsY);
    display->setAttribute ("effectDisplayFontColor", "FFE8A33D");
    display->setAttribute ("effectDisplayFont", skindocs::names().fontBold);

    for (auto& [tag, file] : ends)
    {
        auto* e = collapsed->createNewChildElement (tag);
        e->setAttribute ("imageOff", juce::String ("grid/") + file + "_collapsed.png");
        e->setAttribute ("imageOn", juce::String ("grid/") + file + "_collapsed_on.png");
        const bool isInput = juce::String (tag) == "GridInput";
        e->setAttribute ("offsetX", isInput ? L::collapsedEndOffsetX : -L::collapsedEndOffsetX);
        e->setAttribute ("offsetY", L::collapsedEndOffsetY);
    }

    auto* collapsedTools = collapsed->createNewChildElement ("Tools");
    collapsedTools->setAttribute ("positionX", L::controllersCollapsedX);
    collapsedTools->setAttribute ("positionY", L::controllersCollapsedY);
    auto* controllers = collapsedTools->createNewChildElement ("Tool");
    controllers->setAttribute ("name", "Controllers");
    controllers->setAttribute ("upImage", toolImageName (1, ""));
    controllers->setAttribute ("downImage", toolImageName (1, "_down"));
}

std::vector<widgetart::NamedImage> drawPictures()
{
    const auto& pal = skinart::palette();
    std::vector<widgetart::NamedImage> out;
    auto add = [&out] (const juce::String& name, juce::Image image) { out.push_back ({ name, std::move (image) }); };

    add ("grid/panel_bg.png", drawPanel (L::panelWidth, L::panelHeight, pal.panel, pal.background, pal.edge));
    add ("grid/grid_bg.png", drawGridArea (L::gridWidth, L::gridHeight));
    add ("grid/column_selectors_bg.png", drawPanel (L::gridWidth + 10, L::selectorThickness, pal.background, pal.background, pal.panelLight));
    add ("grid/row_selectors_bg.png", drawPanel (L::selectorThickness, L::gridHeight + 14, pal.background, pal.background, pal.panelLight));
    add ("grid/column_selector.png", drawSelector (L::blockWidth + 3, L::selectorThickness, false));
    add ("grid/column_selector_down.png", drawSelector (L::blockWidth + 3, L::selectorThickness, true));
    add ("grid/row_selector.png", drawSelector (L::selectorThickness, L::blockHeight + 3, false));
    add ("grid/row_selector_down.png", drawSelector (L::selectorThickness, L::blockHeight + 3, true));

    for (int id = 1; id <= 8; ++id)
    {
        add (toolImageName (id, ""), drawTool (id, Face::up));
        add (toolImageName (id, "_over"), drawTool (id, Face::over));
        add (toolImageName (id, "_down"), drawTool (id, Face::down));
        add (toolImageName (id, "_disabled"), drawTool (id, Face::disabled));
    }

    const std::pair<const char*, const char*> ends[] = { { "input", "IN" }, { "output", "OUT" } };
    for (auto& [file, label] : ends)
    {
        const juce::String base = juce::String ("grid/") + file;
        add (base + ".png", drawEndButton (L::endButtonWidth, L::endButtonHeight, label, Face::up));
        add (base + "_over.png", drawEndButton (L::endButtonWidth, L::endButtonHeight, label, Face::over));
        add (base + "_down.png", drawEndButton (L::endButtonWidth, L::endButtonHeight, label, Face::down));
        add (base + "_collapsed.png", drawEndButton (L::collapsedEndWidth, L::collapsedEndHeight, label, Face::up));
        add (base + "_collapsed_on.png", drawEndButton (L::collapsedEndWidth, L::collapsedEndHeight, label, Face::over));
    }

    add ("grid/collapsed_bg.png", drawPanel (L::panelWidth, L::collapsedHeight, pal.panel, pal.background, pal.edge));
    add ("grid/display_bg.png", drawPanel (L::displayWidth, L::displayHeight, pal.background, pal.background, pal.edge));
    add ("grid/step_up.png", drawStepButton (true, false));
    add ("grid/step_up_down.png", drawStepButton (true, true));
    add ("grid/step_down.png", drawStepButton (false, false));
    add ("grid/step_down_down.png", drawStepButton (false, true));

    add ("grid/bypass_mark.png", drawBypassMark (BlockFace::normal));
    add ("grid/bypass_mark_over.png", drawBypassMark (BlockFace::over));

    for (int f = 0; f < 4; ++f)
    {
        add (blockImageName (emptyTag, f), drawEmptyCell ((BlockFace) f));
        add (blockImageName (shuntTag, f), drawShunt ((BlockFace) f));
    }

    // One face set per type, shared by its instances.
    std::map<juce::String, bool> drawn;
    for (auto& p : poolNames())
        if (! drawn[p.tag])
        {
            drawn[p.tag] = true;
            for (int f = 0; f < 4; ++f)
                add (blockImageName (p.tag, f), drawBlockFace (p.tag, familyColour (p.tag), (BlockFace) f));
        }
    return out;
}
}
