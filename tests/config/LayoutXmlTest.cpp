#include "editor/EditorControlSpec.h"
#include "editor/EffectTypeNames.h"
#include "config/LayoutXml.h"
#include "editor/PageLayoutSpec.h"
#include "editor/WidgetStyleSpec.h"
#include "config/XmlReader.h"
#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::XmlElement> xml (const char* text)
{
    auto element = XmlReader::parse (juce::String (text));
    EXPECT_NE (element, nullptr) << text;
    return element;
}
}

TEST (LayoutValueSyntax, RectanglesCutAtEverySeparator)
{
    struct Case { const char* text; int x, y, w, h; };
    const Case cases[] = {
        { "12,4,60,14",        12, 4, 60, 14 },
        { "12 4 60 14",        12, 4, 60, 14 },
        { "12;4;60;14",        12, 4, 60, 14 },
        { "\t12\n4\r60 14 ",   12, 4, 60, 14 },
        { "12, 4, 60, 14",     12, 0, 4, 0 },     // comma and blank make an empty field between
        { "10,,30,40",         10, 0, 30, 40 },
        { "1,2",               1, 2, 0, 0 },
        { "1,2,3,4,5",         1, 2, 3, 4 },
        { "-5,7px,3,2",        -5, 7, 3, 2 },
        { "a,b,c,d",           0, 0, 0, 0 },
        { "",                  0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto r = parseRectangleAttribute (c.text);
        EXPECT_EQ (r.getX(), c.x) << c.text;
        EXPECT_EQ (r.getY(), c.y) << c.text;
        EXPECT_EQ (r.getWidth(), c.w) << c.text;
        EXPECT_EQ (r.getHeight(), c.h) << c.text;
    }
}

TEST (LayoutValueSyntax, IntegersColoursBooleansAndLists)
{
    const std::pair<const char*, int> integers[] = {
        { "12abc", 12 }, { "  -7", -7 }, { "+3", 3 }, { "3.9", 3 }, { "", 0 }, { "abc", 0 }, { "- 4", 0 },
        { "99999999999999999999", std::numeric_limits<int>::max() },
        { "-99999999999999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& [text, value] : integers)
        EXPECT_EQ (LayoutXml::parseInteger (text), value) << text;

    const std::pair<const char*, juce::uint32> colours[] = {
        { "FF102030", 0xff102030 }, { "0xFF102030", 0xff102030 }, { "#ff102030", 0xff102030 },
        { "12345678AB", 0x345678ab },            // only the last eight digits count
        { "ab", 0x000000ab }, { "", 0 }, { "zz", 0 },
    };
    for (const auto& [text, argb] : colours)
        EXPECT_EQ (LayoutXml::parseColour (text).getARGB(), argb) << text;

    const std::pair<const char*, bool> booleans[] = {
        { "true", true }, { "  yes", true }, { "1", true }, { "T", true }, { "Y", true },
        { "false", false }, { "0", false }, { "", false }, { "on", false }, { " no", false },
    };
    for (const auto& [text, value] : booleans)
        EXPECT_EQ (LayoutXml::parseBoolean (text), value) << text;

    struct ListCase { const char* list; int value; bool holds; };
    const ListCase lists[] = {
        { "1, 2", 1, true }, { "1, 2", 2, false },   // " 2" is not the text of 2
        { "1,2,3", 3, true }, { "3", 3, true }, { "-1,0", -1, true }, { "01", 1, false },
        { "", 0, false }, { "12", 1, false },
    };
    for (const auto& c : lists)
        EXPECT_EQ (LayoutXml::listHoldsValue (c.list, c.value), c.holds) << c.list << " / " << c.value;
}

TEST (LayoutValueSyntax, AbsentAttributesReadAsTheirTypesEmptyValue)
{
    auto e = xml ("<Widget/>");
    EXPECT_EQ (LayoutXml::readInteger (*e, "x"), 0);
    EXPECT_EQ (LayoutXml::readColour (*e, "c"), juce::Colour());
    EXPECT_TRUE (LayoutXml::readRectangle (*e, "r").isEmpty());
    EXPECT_TRUE (LayoutXml::readBoolean (*e, "b", true));
    EXPECT_FALSE (LayoutXml::readBoolean (*e, "b", false));
    EXPECT_EQ (LayoutXml::readText (*e, "t", "fallback"), "fallback");
}

TEST (LayoutNames, AttributesExactlyFirstThenIgnoringCaseTagsIgnoringCase)
{
    auto e = xml (R"(<Page NAME="upper" name="exact" Layout="plain"/>)");
    EXPECT_EQ (LayoutXml::readText (*e, "name"), "exact");
    EXPECT_EQ (LayoutXml::readText (*e, "Name"), "upper");   // no exact match: the first ignoring case
    EXPECT_EQ (LayoutXml::readText (*e, "layout"), "plain");

    auto variant = xml (R"(<EffectVariant><Page name="A"/><page name="a"/><PAGE name="B"/><Row name="B"/></EffectVariant>)");
    EXPECT_EQ (LayoutXml::children (variant.get(), "Page").size(), 3);
    // Element names ignore case; the name values that select an element do not.
    EXPECT_EQ (LayoutXml::readText (*LayoutXml::firstChildNamed (variant.get(), "Page", "a"), "name"), "a");
    EXPECT_TRUE (LayoutXml::tagIs (*LayoutXml::firstChildNamed (variant.get(), "page", "B"), "Page"));
    EXPECT_EQ (LayoutXml::firstChildNamed (variant.get(), "Page", "b"), nullptr);
    EXPECT_EQ (LayoutXml::firstChild (nullptr, "Page"), nullptr);
}

TEST (EditorControlSpecs, TypesComparedWithCaseAndMenusWidenTheRow)
{
    struct Case { const char* type; EditorControlKind kind; const char* widget; double extra; };
    const Case cases[] = {
        { "knob", EditorControlKind::knob, "knob", 0.0 },
        { "Knob", EditorControlKind::none, "", 0.0 },
        { "slider", EditorControlKind::slider, "slider", 0.0 },
        { "toggle", EditorControlKind::toggle, "toggle", 0.0 },
        { "dropdown", EditorControlKind::dropdown, "menu", 0.5 },
        { "dropdownsmall", EditorControlKind::dropdownSmall, "menu", 0.0 },
        { "dropdownlarge", EditorControlKind::dropdownLarge, "menu", 1.0 },
        { "dropdownhuge", EditorControlKind::dropdownHuge, "menu", 0.5 },
        { "waveform", EditorControlKind::waveform, "menu", 0.5 },
        { "meter", EditorControlKind::meter, "meter", 0.0 },
        { "midiControllerListener", EditorControlKind::midiControllerListener, "midicc", 0.0 },
        { "midicontrollerlistener", EditorControlKind::none, "", 0.0 },
        { "", EditorControlKind::none, "", 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto kind = getEditorControlKind (c.type);
        EXPECT_EQ (kind, c.kind) << c.type;
        EXPECT_STREQ (getWidgetStyleName (kind), c.widget) << c.type;
        EXPECT_EQ (getExtraWidth (kind), c.extra) << c.type;
    }
}

TEST (EditorControlSpecs, ReadsEveryField)
{
    auto e = xml (R"(<EditorControl subType="1, 2" type="knob" name="TIME" parameterName="DELAY_TIME" lock="DELAY_TEMPO"
                        controlType="KNOB16BIT" secondaryParameterName="DELAY_FINE" OFFSETX="-10" offsetY="4px"
                        toggleGroup="DELAY_FLAGS" toggleParameterBit="3"/>)");
    const auto spec = EditorControlSpec::read (*e);
    EXPECT_EQ (spec.type, "knob");
    EXPECT_EQ (spec.name, "TIME");
    EXPECT_EQ (spec.parameterName, "DELAY_TIME");
    EXPECT_EQ (spec.lock, "DELAY_TEMPO");
    EXPECT_TRUE (spec.is16BitKnob());
    EXPECT_EQ (spec.secondaryParameterName, "DELAY_FINE");
    EXPECT_EQ (spec.offsetX, -10);
    EXPECT_EQ (spec.offsetY, 4);
    EXPECT_EQ (spec.toggleGroup, "DELAY_FLAGS");
    EXPECT_EQ (spec.toggleParameterBit, 3);
    EXPECT_TRUE (spec.existsOnSubtype (1));
    EXPECT_FALSE (spec.existsOnSubtype (2));
    EXPECT_TRUE (EditorControlSpec::read (*xml ("<EditorControl/>")).existsOnSubtype (7));
}

TEST (WidgetStyleSpecs, PlainAndModifierFormsReadTheirOwnLooks)
{
    auto style = xml (R"(<WidgetStyles><WidgetStyle name="default">
        <Widget name="knob" knob="k.png" knobModifier="km.png" background="b.png" backgroundModifier="bm.png"
                knobModifierOn="kon.png" backgroundModifierOn="bon.png" labelFontColor="0xff112233" labelFontSize="11.5"
                labelTextRect="0,50,60,12" positionX="3" positionY="4" fieldTextRect="1 2 3 4" unitFont="u.stf"/>
        <Widget name="menu" labelTextRect="1,1,80,10" labelTextRectLarge="2,2,160,10" fieldBackground="f.png"
                fieldBackgroundSmall="fs.png" fieldBackgroundLarge="fl.png" fieldTextRectHuge="5,5,300,20"
                upButtonOffsetX="10" upButtonModifiedOffsetX="20" downButtonOffsetY="7" downButtonModifiedOffsetY="9"
                backgroundModifier="marker.png" modifierButtonOffsetX="30" positionY="1" positionModifiedY="-6"/>
    </WidgetStyle></WidgetStyles>)");

    auto* widgetStyle = LayoutXml::firstChildNamed (style.get(), "WidgetStyle", "default");
    ASSERT_NE (widgetStyle, nullptr);
    EXPECT_EQ (findWidget (widgetStyle, "Knob"), nullptr);

    const auto plain = WidgetStyleSpec::read (*findWidget (widgetStyle, "knob"), false);
    EXPECT_EQ (plain.knob, "k.png");
    EXPECT_EQ (plain.background, "b.png");
    EXPECT_TRUE (plain.knobModifierOn.isEmpty());
    EXPECT_TRUE (plain.backgroundModifierOn.isEmpty());
    EXPECT_EQ (plain.labelFontColor.getARGB(), 0xff112233u);
    EXPECT_FLOAT_EQ (plain.labelFontSize, 11.5f);
    EXPECT_EQ (plain.labelTextRect, juce::Rectangle<int> (0, 50, 60, 12));
    EXPECT_EQ (plain.fieldTextRect, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (plain.positionY, 4);

    const auto modified = WidgetStyleSpec::read (*findWidget (widgetStyle, "knob"), true);
    EXPECT_EQ (modified.knob, "km.png");
    EXPECT_EQ (modified.background, "bm.png");
    EXPECT_EQ (modified.knobModifierOn, "kon.png");
    EXPECT_EQ (modified.backgroundModifierOn, "bon.png");
    EXPECT_EQ (modified.positionY, 4);

    auto* menu = findWidget (widgetStyle, "menu");
    const auto normal = WidgetStyleSpec::read (*menu, false, MenuSize::normal);
    EXPECT_EQ (normal.labelTextRect, juce::Rectangle<int> (1, 1, 80, 10));
    EXPECT_EQ (normal.fieldBackground, "f.png");
    EXPECT_EQ (normal.upButtonOffsetX, 10);
    EXPECT_EQ (normal.downButtonOffsetY, 7);
    EXPECT_EQ (normal.positionY, 1);
    EXPECT_TRUE (normal.backgroundModifier.isEmpty());
    EXPECT_EQ (normal.modifierButtonOffsetX, 0);

    EXPECT_EQ (WidgetStyleSpec::read (*menu, false, MenuSize::small).fieldBackground, "fs.png");
    const auto large = WidgetStyleSpec::read (*menu, true, MenuSize::large);
    EXPECT_EQ (large.labelTextRect, juce::Rectangle<int> (2, 2, 160, 10));
    EXPECT_EQ (large.fieldBackground, "fl.png");
    EXPECT_EQ (large.upButtonOffsetX, 20);
    EXPECT_EQ (large.downButtonOffsetY, 9);
    EXPECT_EQ (large.backgroundModifier, "marker.png");
    EXPECT_EQ (large.modifierButtonOffsetX, 30);
    EXPECT_EQ (large.positionY, -6);
    // A size the style does not write reads as empty, not as the unsized look.
    const auto huge = WidgetStyleSpec::read (*menu, false, MenuSize::huge);
    EXPECT_TRUE (huge.labelTextRect.isEmpty());
    EXPECT_EQ (huge.fieldTextRect, juce::Rectangle<int> (5, 5, 300, 20));
}

TEST (PageLayoutSpecs, LayoutKeysNamePageLayoutsThroughTheEffectLayout)
{
    auto skin = xml (R"(<SKIN>
        <EffectLayouts><EffectLayout name="Delay" widgetStyle="default" plainLayout="PLAIN" graphLayout="GRAPH"
                                     tabPositionX="400" tabPositionY="2" tabSpacingX="70"/></EffectLayouts>
        <PageLayouts>
            <PageLayout name="PLAIN" parametersX="100" parametersSpacingX="60" graphGridRect="1,2,3,4"
                        graphLineColor="#FF00FF00"/>
            <PageLayout name="GRAPH" monitor="m.png" monitorX="500"/>
        </PageLayouts>
    </SKIN>)");

    auto* effectLayout = findEffectLayout (skin.get(), "Delay");
    ASSERT_NE (effectLayout, nullptr);
    EXPECT_EQ (findEffectLayout (skin.get(), "delay"), nullptr);

    const auto tabs = EffectLayoutTabs::read (*effectLayout);
    EXPECT_EQ (tabs.tabPositionX, 400);
    EXPECT_EQ (tabs.tabSpacingX, 70);
    EXPECT_EQ (tabs.tabSpacingY, 0);

    auto* pageLayouts = LayoutXml::firstChild (skin.get(), "PageLayouts");
    auto* plain = findPageLayout (effectLayout, pageLayouts, "plainLayout");
    ASSERT_NE (plain, nullptr);
    const auto spec = PageLayoutSpec::read (*plain);
    EXPECT_EQ (spec.parametersX, 100);
    EXPECT_EQ (spec.parametersSpacingX, 60);
    EXPECT_EQ (spec.graphGridRect, juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (spec.graphLineColor.getARGB(), 0xff00ff00u);
    EXPECT_EQ (PageLayoutSpec::read (*findPageLayout (effectLayout, pageLayouts, "graphLayout")).monitorX, 500);

    EXPECT_EQ (findPageLayout (effectLayout, pageLayouts, "noSuchKey"), nullptr);
    EXPECT_EQ (findPageLayout (effectLayout, pageLayouts, ""), nullptr);
    EXPECT_EQ (findPageLayout (nullptr, pageLayouts, "plainLayout"), nullptr);

    auto page = xml (R"(<Page name="MAIN" subType="3" layout="graphLayout" monitor="false"/>)");
    const auto pageSpec = PageSpec::read (*page);
    EXPECT_TRUE (pageSpec.matchesSubtype (3));
    EXPECT_FALSE (pageSpec.matchesSubtype (2));
    EXPECT_TRUE (pageSpec.graphKind().isEmpty());

    auto controls = xml (R"(<CONFIG><EffectLayouts><EditorControls name="Amp" typeParameter="DISTORT_TYPE"/>
                              <EditorControls name="Delay" syncVariantsToType="false"/></EffectLayouts></CONFIG>)");
    EXPECT_TRUE (EditorControlsSpec::read (*findEditorControls (controls.get(), "Amp")).syncVariantsToType);
    EXPECT_FALSE (EditorControlsSpec::read (*findEditorControls (controls.get(), "Delay")).syncVariantsToType);
    EXPECT_EQ (findEditorControls (controls.get(), "Reverb"), nullptr);
}

TEST (EffectTypeNamesTest, PoolInstancesByEffectId)
{
    auto config = xml (R"(<CONFIG><EffectPool>
        <EffectPoolInstance id="106" type="Amp" typeID="5"/>
        <EffectPoolInstance id="106" type="Second" typeID="9"/>
        <EffectPoolInstance id="139" type="Noise Gate"/>
    </EffectPool><EffectPool><EffectPoolInstance id="150" type="Later" typeID="1"/></EffectPool></CONFIG>)");

    struct Case { const juce::XmlElement* root; int effectId; const char* name; int typeId; };
    auto empty = xml ("<CONFIG/>");
    const Case cases[] = {
        { config.get(), 106, "Amp", 5 },
        { config.get(), 139, "Noise Gate", 0 },    // typeID absent reads 0
        { config.get(), 150, "Dummy", -1 },        // only the first EffectPool counts
        { config.get(), 999, "Dummy", -1 },
        { empty.get(), 106, "Dummy", -1 },
        { nullptr, 106, "Dummy", -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (EffectTypeNames::getTypeName (c.root, c.effectId), c.name) << c.effectId;
        EXPECT_EQ (EffectTypeNames::getTypeId (c.root, c.effectId), c.typeId) << c.effectId;
    }
}
