#include "editor/PageLayoutSpec.h"
#include "config/LayoutXml.h"

using namespace LayoutXml;

EditorControlsSpec EditorControlsSpec::read (const juce::XmlElement& editorControls)
{
    EditorControlsSpec spec;
    spec.name               = readText (editorControls, "name");
    spec.typeParameter      = readText (editorControls, "typeParameter");
    spec.subtypeParameter   = readText (editorControls, "subtypeParameter");
    spec.syncVariantsToType = readBoolean (editorControls, "syncVariantsToType", true);
    return spec;
}

const juce::XmlElement* findEditorControls (const juce::XmlElement* configRoot, const juce::String& typeName)
{
    return firstChildNamed (firstChild (configRoot, "EffectLayouts"), "EditorControls", typeName);
}

PageSpec PageSpec::read (const juce::XmlElement& page)
{
    PageSpec spec;
    spec.name    = readText (page, "name");
    spec.subType = readText (page, "subType");
    spec.layout  = readText (page, "layout");
    spec.monitor = readText (page, "monitor");
    return spec;
}

bool PageSpec::matchesSubtype (int subtypeValue) const
{
    return listHoldsValue (subType, subtypeValue);
}

juce::String PageSpec::graphKind() const
{
    return monitor == "false" ? juce::String() : monitor;
}

EffectLayoutTabs EffectLayoutTabs::read (const juce::XmlElement& effectLayout)
{
    EffectLayoutTabs tabs;
    tabs.tabPositionX = readInteger (effectLayout, "tabPositionX");
    tabs.tabPositionY = readInteger (effectLayout, "tabPositionY");
    tabs.tabSpacingX  = readInteger (effectLayout, "tabSpacingX");
    tabs.tabSpacingY  = readInteger (effectLayout, "tabSpacingY");
    return tabs;
}

const juce::XmlElement* findEffectLayout (const juce::XmlElement* skinRoot, const juce::String& typeName)
{
    return firstChildNamed (firstChild (skinRoot, "EffectLayouts"), "EffectLayout", typeName);
}

PageLayoutSpec PageLayoutSpec::read (const juce::XmlElement& pageLayout)
{
    PageLayoutSpec spec;
    spec.name               = readText (pageLayout, "name");
    spec.background         = readText (pageLayout, "background");
    spec.backgroundX        = readInteger (pageLayout, "backgroundX");
    spec.backgroundY        = readInteger (pageLayout, "backgroundY");
    spec.parametersSpacingX = readInteger (pageLayout, "parametersSpacingX");
    spec.parametersSpacingY = readInteger (pageLayout, "parametersSpacingY");
    spec.parametersX        = readInteger (pageLayout, "parametersX");
    spec.parametersY        = readInteger (pageLayout, "parametersY");
    spec.mixerSpacingX      = readInteger (pageLayout, "mixerSpacingX");
    spec.mixerSpacingY      = readInteger (pageLayout, "mixerSpacingY");
    spec.mixerX             = readInteger (pageLayout, "mixerX");
    spec.mixerY             = readInteger (pageLayout, "mixerY");
    spec.monitor            = readText (pageLayout, "monitor");
    spec.graphLineColor     = readColour (pageLayout, "graphLineColor");
    spec.graphLineThickness = readInteger (pageLayout, "graphLineThickness");
    spec.graphGridLineColor = readColour (pageLayout, "graphGridLineColor");
    spec.graphGridRect      = readRectangle (pageLayout, "graphGridRect");
    spec.monitorX           = readInteger (pageLayout, "monitorX");
    spec.monitorY           = readInteger (pageLayout, "monitorY");
    return spec;
}

const juce::XmlElement* findPageLayout (const juce::XmlElement* effectLayout, const juce::XmlElement* pageLayouts,
                                        const juce::String& layoutKey)
{
    if (effectLayout == nullptr || layoutKey.isEmpty())
        return nullptr;

    const auto* layoutName = findAttribute (*effectLayout, layoutKey);
    return layoutName != nullptr ? firstChildNamed (pageLayouts, "PageLayout", *layoutName) : nullptr;
}
