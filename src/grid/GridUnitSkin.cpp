#include "grid/GridUnitSkin.h"
#include "config/SkinManager.h"

namespace GridSkinValues
{
    static juce::String attributeText (const juce::XmlElement* element, const char* attribute)
    {
        return element != nullptr ? element->getStringAttribute (attribute) : juce::String();
    }

    int toInt (const juce::XmlElement* element, const char* attribute)
    {
        return attributeText (element, attribute).getIntValue();
    }

    double toReal (const juce::XmlElement* element, const char* attribute)
    {
        return attributeText (element, attribute).getDoubleValue();
    }

    juce::Colour colourFromText (const juce::String& text)
    {
        juce::uint32 argb = 0;
        for (auto c : text)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (c);
            if (digit >= 0)
                argb = (argb << 4) | (juce::uint32) digit;
        }
        return juce::Colour (argb);
    }

    juce::Colour toColour (const juce::XmlElement* element, const char* attribute)
    {
        return colourFromText (attributeText (element, attribute));
    }

    bool toFlag (const juce::XmlElement* element, const char* attribute)
    {
        return attributeText (element, attribute) == "true";
    }

    juce::String toText (const juce::XmlElement* element, const char* attribute)
    {
        return attributeText (element, attribute);
    }

    juce::Image imageNamed (const SkinManager& skins, const juce::String& fileName)
    {
        if (auto image = skins.findImage (fileName.hashCode64()); image.isValid())
            return image;
        if (auto image = skins.findImage (juce::String (SkinManager::missingImageName).hashCode64()); image.isValid())
            return image;
        return getSkinImageByHash (fileName.hashCode64());
    }

    juce::Image toImage (const SkinManager& skins, const juce::XmlElement* element, const char* attribute)
    {
        return imageNamed (skins, attributeText (element, attribute));
    }

    juce::Typeface::Ptr toTypeface (const SkinManager& skins, const juce::XmlElement* element, const char* attribute)
    {
        return juce::Typeface::Ptr (getSkinTypeface (skins, attributeText (element, attribute)));
    }

    int cableHandleStyle (const juce::String& text)
    {
        if (text == "bullet") return GridCableHandle::bullet;
        if (text == "arrow")  return GridCableHandle::arrow;
        return GridCableHandle::none;
    }

    Icon toIcon (const SkinManager& skins, const juce::XmlElement* element, const char* attribute)
    {
        Icon icon;
        const auto name = attributeText (element, attribute);
        if (name.contains (".svg"))
            icon.drawable = skins.findDrawable (name);
        else
            icon.image = imageNamed (skins, name);
        return icon;
    }
}

using namespace GridSkinValues;

//==============================================================================
const GridToolLook& GridToolLooks::forItemId (int itemId) const
{
    static const GridToolLook empty;
    return itemId >= 1 && itemId <= (int) tools.size() ? tools[(size_t) itemId - 1] : empty;
}

juce::Justification BlockIconLook::getTextJustification() const
{
    if (justifyText == "top")    return juce::Justification::centredTop;
    if (justifyText == "center") return juce::Justification::centred;
    return juce::Justification::centredBottom;
}

//==============================================================================
GridUnitSkin::GridUnitSkin (const SkinManager& s) : skins (s) {}

bool GridUnitSkin::isLoaded() const
{
    return skins.getEditorSkinRoot() != nullptr;
}

const juce::XmlElement* GridUnitSkin::getSection() const
{
    auto* root = skins.getEditorSkinRoot();
    return root != nullptr ? root->getChildByName ("GridUnitSkin") : nullptr;
}

const juce::XmlElement* GridUnitSkin::getChild (const char* name) const
{
    auto* section = getSection();
    return section != nullptr ? section->getChildByName (name) : nullptr;
}

GridBlockGeometry GridUnitSkin::readBlockGeometry() const
{
    auto* grid = getChild ("Grid");
    GridBlockGeometry g;
    g.blockWidth    = toInt (grid, "blockWidth");
    g.blockHeight   = toInt (grid, "blockHeight");
    g.blockSpacingX = toInt (grid, "blockSpacingX");
    g.blockSpacingY = toInt (grid, "blockSpacingY");
    g.blockOffsetX  = toInt (grid, "blockOffsetX");
    g.blockOffsetY  = toInt (grid, "blockOffsetY");
    return g;
}

GridSelectorLook GridUnitSkin::readSelectorLook() const
{
    auto* grid = getChild ("Grid");
    GridSelectorLook look;
    look.rowUp      = toImage (skins, grid, "rowSelectorsUp");
    look.rowDown    = toImage (skins, grid, "rowSelectorsDown");
    look.columnUp   = toImage (skins, grid, "columnSelectorsUp");
    look.columnDown = toImage (skins, grid, "columnSelectorsDown");
    return look;
}

GridJackLook GridUnitSkin::readJackLook() const
{
    auto* grid = getChild ("Grid");
    GridJackLook look;
    look.pinColor         = toColour (grid, "pinColor");
    look.pinLineColorOver = toColour (grid, "pinLineColorOver");
    look.pinColorOver     = toColour (grid, "pinColorOver");
    look.pinColorEmpty    = toColour (grid, "pinColorEmpty");
    return look;
}

GridCableLook GridUnitSkin::readCableLook() const
{
    auto* grid = getChild ("Grid");
    GridCableLook look;
    look.cableColor     = toColour (grid, "cableColor");
    look.cableThickness = (float) toReal (grid, "cableThickness");
    look.cableHandle    = cableHandleStyle (toText (grid, "cableHandle"));
    return look;
}

int GridUnitSkin::toolItemIdForSkinName (const juce::String& name)
{
    static const char* const skinNames[] = { "Controllers", "Cable", "Bypass", "Shunt",
                                             "Delete", "Undo", "Redo", "Initialize" };
    for (int i = 0; i < 8; ++i)
        if (name == skinNames[i])
            return i + 1;
    return 0;
}

GridToolLooks GridUnitSkin::readToolLooks() const
{
    GridToolLooks looks;
    if (auto* tools = getChild ("Tools"))
    {
        // Document order: a later "Tool" of the same name replaces an earlier one.
        for (auto* tool : tools->getChildWithTagNameIterator ("Tool"))
        {
            const auto id = toolItemIdForSkinName (tool->getStringAttribute ("name"));
            if (id == 0)
                continue;

            auto& look = looks.tools[(size_t) id - 1];
            look.up       = toImage (skins, tool, "upImage");
            look.over     = toImage (skins, tool, "overImage");
            look.down     = toImage (skins, tool, "downImage");
            look.disabled = toImage (skins, tool, "disabledImage");
            look.toolTip  = toText (tool, "toolTip");
        }
    }
    return looks;
}

bool GridUnitSkin::readBlockIcon (const juce::String& blockName, BlockIconLook& look) const
{
    auto* icons = getChild ("BlockIcons");
    if (icons == nullptr)
        return false;

    for (auto* e : icons->getChildWithTagNameIterator ("BlockIcon"))
    {
        if (e->getStringAttribute ("name") != blockName)
            continue;

        const char* const iconNames[] = { "icon", "iconOver", "iconDown", "iconBypassed" };
        for (size_t i = 0; i < 4; ++i)
            look.icon[i] = toIcon (skins, e, iconNames[i]);

        const char* const bypassNames[] = { "bypassIcon", "bypassIconOver", "bypassIconDown" };
        for (size_t i = 0; i < 3; ++i)
            look.bypassIcon[i] = toIcon (skins, e, bypassNames[i]);

        look.fontFace = toTypeface (skins, e, "fontFace");
        look.text = toText (e, "text");

        const char* const fontColours[] = { "fontColor", "fontColorOver", "fontColorDown", "fontColorBypassed" };
        for (size_t i = 0; i < 4; ++i)
            look.fontColor[i] = toColour (e, fontColours[i]);

        const char* const borderWidths[] = { "borderWidth", "borderWidthOver", "borderWidthDown", "borderWidthBypassed" };
        const char* const borderColours[] = { "borderColor", "borderColorOver", "borderColorDown", "borderColorBypassed" };
        for (size_t i = 0; i < 4; ++i)
        {
            look.borderWidth[i] = toInt (e, borderWidths[i]);
            look.borderColor[i] = toColour (e, borderColours[i]);
        }

        const char* const cableColours[] = { "bypassCableColor", "bypassCableColorOver", "bypassCableColorDown" };
        for (size_t i = 0; i < 3; ++i)
            look.bypassCableColor[i] = toColour (e, cableColours[i]);

        const char* const fills[] = { "bgFill", "bgFillOver", "bgFillDown", "bgFillBypassed" };
        for (size_t i = 0; i < 4; ++i)
            look.bgFill[i] = toColour (e, fills[i]);

        look.scaleIcon = toFlag (e, "scaleIcon");
        look.scaleBypassIcon = toFlag (e, "scaleBypassIcon");
        look.justifyText = toText (e, "justifyText");
        return true;
    }
    return false;
}

//==============================================================================
GridUnitSkinCollapsed::GridUnitSkinCollapsed (const SkinManager& s) : skins (s) {}

const juce::XmlElement* GridUnitSkinCollapsed::getSection() const
{
    auto* root = skins.getEditorSkinRoot();
    return root != nullptr ? root->getChildByName ("GridUnitSkinCollapsed") : nullptr;
}

const juce::XmlElement* GridUnitSkinCollapsed::getChild (const char* name) const
{
    auto* section = getSection();
    return section != nullptr ? section->getChildByName (name) : nullptr;
}

const juce::XmlElement* GridUnitSkinCollapsed::findControllersTool() const
{
    if (auto* tools = getChild ("Tools"))
        for (auto* tool : tools->getChildWithTagNameIterator ("Tool"))
            if (tool->getStringAttribute ("name") == "Controllers")
                return tool;
    return nullptr;
}
