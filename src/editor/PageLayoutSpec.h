#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The other records of the layout documents, each read straight from its element when a page
    is built (nothing is kept between builds, so a changed document counts at the next build).  */

// One EditorControls of the configuration: the effect type's layout entry.
struct EditorControlsSpec
{
    juce::String name;               // effect type name
    juce::String typeParameter;      // parameter that selects the type
    juce::String subtypeParameter;   // empty when the effect has none
    bool syncVariantsToType = true;

    static EditorControlsSpec read (const juce::XmlElement& editorControls);
};

// The EditorControls of that type name (exactly) under the configuration's first EffectLayouts.
const juce::XmlElement* findEditorControls (const juce::XmlElement* configRoot, const juce::String& typeName);

// One Page of an EffectVariant.
struct PageSpec
{
    juce::String name;      // tab text; empty ends the building of tabs and controls
    juce::String subType;   // list of subtype values; empty: every subtype
    juce::String layout;    // layout key: an attribute name of the EffectLayout
    juce::String monitor;   // graph kind; "false" and empty both mean none (see graphKind)

    static PageSpec read (const juce::XmlElement& page);

    bool matchesSubtype (int subtypeValue) const;   // the list holds the value's decimal text
    juce::String graphKind() const;                 // monitor, with "false" read as empty
};

// The tab placement of an EffectLayout of the skin.
struct EffectLayoutTabs
{
    int tabPositionX = 0, tabPositionY = 0;
    int tabSpacingX = 0, tabSpacingY = 0;

    static EffectLayoutTabs read (const juce::XmlElement& effectLayout);
};

// The EffectLayout of that type name (exactly) under the skin's EffectLayouts.
const juce::XmlElement* findEffectLayout (const juce::XmlElement* skinRoot, const juce::String& typeName);

// One PageLayout of the skin.
struct PageLayoutSpec
{
    juce::String name;
    juce::String background;                 // image name
    int backgroundX = 0, backgroundY = 0;
    int parametersSpacingX = 0, parametersSpacingY = 0;
    int parametersX = 0, parametersY = 0;
    int mixerSpacingX = 0, mixerSpacingY = 0;
    int mixerX = 0, mixerY = 0;
    juce::String monitor;                    // image name of the graph's background
    juce::Colour graphLineColor;
    int graphLineThickness = 0;
    juce::Colour graphGridLineColor;
    juce::Rectangle<int> graphGridRect;
    int monitorX = 0, monitorY = 0;

    static PageLayoutSpec read (const juce::XmlElement& pageLayout);
};

/*  The PageLayout a page's layout key names: the key is an attribute of the EffectLayout, whose
    value is the name of a PageLayout in pageLayouts (the skin's PageLayouts element). Null when
    the key, the attribute or the layout is missing.                                           */
const juce::XmlElement* findPageLayout (const juce::XmlElement* effectLayout, const juce::XmlElement* pageLayouts,
                                        const juce::String& layoutKey);
