#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>

class SkinManager;

/*  The grid's two skin sections, "GridUnitSkin" (expanded panel) and "GridUnitSkinCollapsed"
    (collapsed strip), and the value conversions every grid reader shares. Each grid class keeps
    its own copy of what it reads (a plain struct below) and reads it again on applySkin; a
    section or element the skin lacks reads as one without attributes, so every value takes its
    "missing" value (0, transparent black, empty name, off).                                     */
namespace GridSkinValues
{
    // Leading whole number with optional sign; no digits gives 0.
    int toInt (const juce::XmlElement* element, const char* attribute);
    double toReal (const juce::XmlElement* element, const char* attribute);
    // Every non-hex character is skipped and each hex digit shifts in from the right, so only
    // the last eight digits count ("#80FF0000" is red at alpha 0x80, "FF" transparent blue).
    juce::Colour toColour (const juce::XmlElement* element, const char* attribute);
    juce::Colour colourFromText (const juce::String& text);
    // On only for the exact text "true".
    bool toFlag (const juce::XmlElement* element, const char* attribute);
    juce::String toText (const juce::XmlElement* element, const char* attribute);
    // The skin image of that file name (by its 64-bit name hash), else the missing-image
    // placeholder.
    juce::Image toImage (const SkinManager& skins, const juce::XmlElement* element, const char* attribute);
    juce::Image imageNamed (const SkinManager& skins, const juce::String& fileName);
    // A skin typeface by name, else the placeholder typeface (null when the skin has neither).
    juce::Typeface::Ptr toTypeface (const SkinManager& skins, const juce::XmlElement* element, const char* attribute);
    // "bullet" 1, "arrow" 2, anything else 0 (case-sensitive).
    int cableHandleStyle (const juce::String& text);

    // One state's picture: a name containing ".svg" (case-sensitive) names one of the skin's
    // vector drawables (null when the skin has none of that name); any other name an image.
    struct Icon
    {
        juce::Image image;
        const juce::Drawable* drawable = nullptr;   // owned by the SkinManager
        bool hasPicture() const noexcept    { return drawable != nullptr || image.isValid(); }
    };
    Icon toIcon (const SkinManager& skins, const juce::XmlElement* element, const char* attribute);
}

namespace GridCableHandle
{
    enum Style { none = 0, bullet = 1, arrow = 2 };
}

// "GridUnitSkin" > "Grid" cell geometry (the block grid's reader).
struct GridBlockGeometry
{
    int blockWidth = 0, blockHeight = 0;
    int blockSpacingX = 0, blockSpacingY = 0;
    int blockOffsetX = 0, blockOffsetY = 0;
};

// "GridUnitSkin" > "Grid" selector item images.
struct GridSelectorLook
{
    juce::Image rowUp, rowDown, columnUp, columnDown;
};

// "GridUnitSkin" > "Grid" jack colours.
struct GridJackLook
{
    juce::Colour pinColor, pinLineColorOver, pinColorOver, pinColorEmpty;
};

// "GridUnitSkin" > "Grid" cable style.
struct GridCableLook
{
    juce::Colour cableColor;
    float cableThickness = 0.0f;
    int cableHandle = GridCableHandle::none;   // GridCableHandle::Style
};

// One tool's pictures; tool item ids 1..8 (controllers, cable, bypass, shunt, trash, undo,
// redo, init) index GridToolLooks::tools[id - 1].
struct GridToolLook
{
    juce::Image up, over, down, disabled;
    juce::String toolTip;
};

struct GridToolLooks
{
    std::array<GridToolLook, 8> tools;
    const GridToolLook& forItemId (int itemId) const;   // out of range: an empty look
};

// "BlockIcons" > "BlockIcon" matched by the block's name.
struct BlockIconLook
{
    enum State { normal = 0, over = 1, down = 2, bypassed = 3 };

    std::array<GridSkinValues::Icon, 4> icon;        // "icon", "iconOver", "iconDown", "iconBypassed"
    std::array<GridSkinValues::Icon, 3> bypassIcon;  // "bypassIcon", "bypassIconOver", "bypassIconDown"
    juce::Typeface::Ptr fontFace;                    // the block draws it at height 14, plain
    juce::String text;
    std::array<juce::Colour, 4> fontColor;           // "fontColor" (+ Over, Down, Bypassed)
    std::array<int, 4> borderWidth { 0, 0, 0, 0 };   // "borderWidth" (+ Over, Down, Bypassed)
    std::array<juce::Colour, 4> borderColor;
    std::array<juce::Colour, 3> bypassCableColor;    // "bypassCableColor" (+ Over, Down)
    std::array<juce::Colour, 4> bgFill;              // "bgFill" (+ Over, Down, Bypassed)
    bool scaleIcon = false, scaleBypassIcon = false;
    juce::String justifyText;

    // "top": centred at the top; "center": centred; anything else: centred at the bottom.
    juce::Justification getTextJustification() const;
};

/*  The expanded section. Constructed over a skin (the readers look the section up again on
    every call, so a reloaded skin is seen); all readers are const and cheap enough for paint.  */
class GridUnitSkin
{
public:
    explicit GridUnitSkin (const SkinManager& skins);

    bool isLoaded() const;   // the skin has an editor root (not: the section exists)

    const juce::XmlElement* getSection() const;        // "GridUnitSkin", or null
    const juce::XmlElement* getChild (const char* name) const;   // "Grid", "Tools", ... or null

    GridBlockGeometry readBlockGeometry() const;
    GridSelectorLook readSelectorLook() const;
    GridJackLook readJackLook() const;
    GridCableLook readCableLook() const;
    GridToolLooks readToolLooks() const;

    // Fills look from the first "BlockIcon" whose "name" equals blockName exactly; false (look
    // untouched) when there is none.
    bool readBlockIcon (const juce::String& blockName, BlockIconLook& look) const;

    // The tool item id (1..8) of a skin "Tool" name, 0 for any other name.
    static int toolItemIdForSkinName (const juce::String& name);

    const SkinManager& getSkins() const noexcept   { return skins; }

private:
    const SkinManager& skins;
};

/*  The collapsed section ("GridUnitSkinCollapsed"). */
class GridUnitSkinCollapsed
{
public:
    explicit GridUnitSkinCollapsed (const SkinManager& skins);

    const juce::XmlElement* getSection() const;
    const juce::XmlElement* getChild (const char* name) const;

    // The first "Tools" > "Tool" named "Controllers", or null.
    const juce::XmlElement* findControllersTool() const;

    const SkinManager& getSkins() const noexcept   { return skins; }

private:
    const SkinManager& skins;
};
