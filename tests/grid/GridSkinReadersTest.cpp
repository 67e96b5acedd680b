#include "GridSkinFixture.h"
#include "grid/GridUnitSkin.h"
#include <gtest/gtest.h>

TEST (GridSkinValues, ConversionsFollowTheSkinsTextRules)
{
    struct ColourCase { const char* text; juce::uint32 argb; };
    const ColourCase colours[] = {
        { "#80FF0000", 0x80ff0000 },   // red at half opacity
        { "FF", 0x000000ff },          // blue with alpha 0: draws nothing
        { "0xFF00FF00", 0xff00ff00 }, { "#FF00FF00", 0xff00ff00 }, { "FF00FF00", 0xff00ff00 },
        { "123456789", 0x23456789 },   // only the last eight digits count
        { "", 0 }, { "zz", 0 },
    };
    for (auto& c : colours)
        EXPECT_EQ (GridSkinValues::colourFromText (c.text).getARGB(), c.argb) << c.text;

    struct HandleCase { const char* text; int style; };
    const HandleCase handles[] = { { "bullet", 1 }, { "arrow", 2 }, { "Bullet", 0 }, { "ARROW", 0 }, { "", 0 }, { "none", 0 } };
    for (auto& h : handles)
        EXPECT_EQ (GridSkinValues::cableHandleStyle (h.text), h.style) << h.text;

    juce::XmlElement e ("Grid");
    e.setAttribute ("a", "12px");
    e.setAttribute ("b", "-7");
    e.setAttribute ("c", "abc");
    e.setAttribute ("t", "true");
    e.setAttribute ("T", "TRUE");
    EXPECT_EQ (GridSkinValues::toInt (&e, "a"), 12);
    EXPECT_EQ (GridSkinValues::toInt (&e, "b"), -7);
    EXPECT_EQ (GridSkinValues::toInt (&e, "c"), 0);
    EXPECT_EQ (GridSkinValues::toInt (&e, "missing"), 0);
    EXPECT_EQ (GridSkinValues::toInt (nullptr, "a"), 0);
    EXPECT_TRUE (GridSkinValues::toFlag (&e, "t"));
    EXPECT_FALSE (GridSkinValues::toFlag (&e, "T"));
    EXPECT_FALSE (GridSkinValues::toFlag (&e, "missing"));
}

namespace
{
    const char* const readerSkin = R"(
<GridUnitSkin background="wide.png">
  <Grid blockWidth="50" blockHeight="30" blockSpacingX="10" blockSpacingY="12" blockOffsetX="6" blockOffsetY="4"
        pinColor="#80FF0000" pinLineColorOver="FF" pinColorOver="0xFFFFFFFF" pinColorEmpty="FF00FF00"
        cableColor="FF112233" cableThickness="2.5" cableHandle="Bullet"
        rowSelectorsUp="up.png" rowSelectorsDown="down.png" columnSelectorsUp="wide.png"/>
  <Tools>
    <Tool name="trash" upImage="wide.png" toolTip="skipped"/>
    <Tool name="Delete" upImage="up.png" toolTip="first"/>
    <Tool name="Delete" upImage="down.png" overImage="up.png" toolTip="second"/>
    <Tool name="Controllers" upImage="up.png" downImage="down.png"/>
  </Tools>
  <BlockIcons>
    <BlockIcon name="AMP 1" icon="icon.svg" iconOver="ICON.SVG" iconDown="up.png" scaleIcon="TRUE" scaleBypassIcon="true"
               fontFace="face.stf" text="1" fontColor="#80FF0000" borderWidth="2" borderColorBypassed="FF0000FF"
               justifyText="top"/>
    <BlockIcon name="AMP 1" icon="down.png" text="second"/>
    <BlockIcon name="amp 1" text="wrong case"/>
    <BlockIcon name="block" icon="up.png"/>
  </BlockIcons>
</GridUnitSkin>
<GridUnitSkinCollapsed>
  <Tools><Tool name="Cable" upImage="up.png"/><Tool name="Controllers" upImage="wide.png"/><Tool name="Controllers" upImage="up.png"/></Tools>
</GridUnitSkinCollapsed>)";
}

TEST (GridSkinReaders, ReadTheGridSectionByTheirRules)
{
    GridSkinFixture fixture (readerSkin);
    ASSERT_EQ (fixture.loadError, "");
    const GridUnitSkin skin (*fixture.skins);

    const auto g = skin.readBlockGeometry();
    EXPECT_EQ (std::make_tuple (g.blockWidth, g.blockHeight, g.blockSpacingX, g.blockSpacingY, g.blockOffsetX, g.blockOffsetY),
               std::make_tuple (50, 30, 10, 12, 6, 4));

    const auto jack = skin.readJackLook();
    EXPECT_EQ (jack.pinColor.getARGB(), 0x80ff0000u);
    EXPECT_EQ (jack.pinLineColorOver.getARGB(), 0x000000ffu);
    EXPECT_EQ (jack.pinColorOver.getARGB(), 0xffffffffu);
    EXPECT_EQ (jack.pinColorEmpty.getARGB(), 0xff00ff00u);

    const auto cable = skin.readCableLook();
    EXPECT_EQ (cable.cableColor.getARGB(), 0xff112233u);
    EXPECT_FLOAT_EQ (cable.cableThickness, 2.5f);
    EXPECT_EQ (cable.cableHandle, GridCableHandle::none);   // "Bullet" is not "bullet"

    const auto selector = skin.readSelectorLook();
    EXPECT_EQ (selector.rowUp.getWidth(), 30);
    EXPECT_EQ (selector.columnUp.getWidth(), 40);
    EXPECT_EQ (selector.columnDown.getWidth(), 4);   // not named: the missing-image placeholder

    // A tool named with its item name ("trash") is skipped; of two "Delete"s the last counts.
    const auto tools = skin.readToolLooks();
    EXPECT_EQ (tools.forItemId (5).toolTip, "second");
    EXPECT_EQ (tools.forItemId (5).up.getWidth(), 30);
    EXPECT_EQ (tools.forItemId (5).up.getPixelAt (5, 5).getARGB(), juce::Colours::blue.getARGB());
    EXPECT_EQ (tools.forItemId (1).down.getPixelAt (5, 5).getARGB(), juce::Colours::blue.getARGB());
    EXPECT_EQ (tools.forItemId (2).toolTip, "");
    EXPECT_EQ (tools.forItemId (0).toolTip, "");
    EXPECT_EQ (GridUnitSkin::toolItemIdForSkinName ("Initialize"), 8);
    EXPECT_EQ (GridUnitSkin::toolItemIdForSkinName ("init"), 0);

    // Of two BlockIcons with one name the first counts; names match exactly.
    BlockIconLook look;
    ASSERT_TRUE (skin.readBlockIcon ("AMP 1", look));
    EXPECT_EQ (look.text, "1");
    EXPECT_NE (look.icon[BlockIconLook::normal].drawable, nullptr);          // ".svg": a drawable
    EXPECT_EQ (look.icon[BlockIconLook::over].drawable, nullptr);            // ".SVG": an image name
    EXPECT_EQ (look.icon[BlockIconLook::over].image.getWidth(), 4);          // ... the placeholder
    EXPECT_EQ (look.icon[BlockIconLook::down].image.getWidth(), 30);
    EXPECT_FALSE (look.scaleIcon);                                           // "TRUE" is off
    EXPECT_TRUE (look.scaleBypassIcon);
    EXPECT_EQ (look.fontColor[0].getARGB(), 0x80ff0000u);
    EXPECT_EQ (look.borderWidth[0], 2);
    EXPECT_EQ (look.borderColor[BlockIconLook::bypassed].getARGB(), 0xff0000ffu);
    ASSERT_NE (look.fontFace, nullptr);
    EXPECT_EQ (look.fontFace->getName(), "Face");
    EXPECT_EQ (look.getTextJustification(), juce::Justification (juce::Justification::centredTop));

    BlockIconLook untouched;
    untouched.text = "kept";
    EXPECT_FALSE (skin.readBlockIcon ("AMP 2", untouched));
    EXPECT_EQ (untouched.text, "kept");

    BlockIconLook empty;
    ASSERT_TRUE (skin.readBlockIcon ("block", empty));
    EXPECT_EQ (empty.getTextJustification(), juce::Justification (juce::Justification::centredBottom));
    EXPECT_EQ (empty.fontFace->getName(), "Fallback");   // no face named: the placeholder typeface

    // The collapsed strip's controllers button comes from the first "Controllers" tool.
    const GridUnitSkinCollapsed collapsed (*fixture.skins);
    ASSERT_NE (collapsed.findControllersTool(), nullptr);
    EXPECT_EQ (collapsed.findControllersTool()->getStringAttribute ("upImage"), "wide.png");
}

TEST (GridSkinReaders, AMissingSectionReadsAsEmpty)
{
    GridSkinFixture fixture ("");
    ASSERT_EQ (fixture.loadError, "");
    const GridUnitSkin skin (*fixture.skins);
    EXPECT_TRUE (skin.isLoaded());
    EXPECT_EQ (skin.getSection(), nullptr);
    EXPECT_EQ (skin.readBlockGeometry().blockWidth, 0);
    EXPECT_EQ (skin.readCableLook().cableColor.getARGB(), 0u);
    EXPECT_EQ (skin.readToolLooks().forItemId (1).toolTip, "");
    BlockIconLook look;
    EXPECT_FALSE (skin.readBlockIcon ("block", look));
    EXPECT_EQ (GridUnitSkinCollapsed (*fixture.skins).findControllersTool(), nullptr);
}
