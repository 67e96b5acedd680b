// The control strip's two skin sections as they ship: each name the strip reads present once,
// every picture they name in the archive, and the expanded widgets side by side without overlap.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "controlstrip/PresetDisplayComponent.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

namespace
{
    struct ShippedControlSkin
    {
        ShippedControlSkin() : skins (platform::programFolder())
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            defaultSkinFile.set ("OE.sorvy");
            OMViewsPersistent = 0;
            loaded = skins.loadDefaultSkin();
        }
        ~ShippedControlSkin()   { ModalRunner::setAnswerer ({}); }

        const juce::XmlElement* section (const char* name) const
        {
            auto* root = skins.getEditorSkinRoot();
            return root != nullptr ? root->getChildByName (name) : nullptr;
        }

        juce::Image image (const juce::String& name) const   { return skins.findImage (name.hashCode64()); }

        SkinManager skins;
        bool loaded = false;
    };

    const char* const expandedNames[] = { "presetDisplay", "powerButton", "midiInLed", "tempoLed", "midiOutLed", "editLed",
                                          "inputClipLed", "outputClipLed", "logoButton", "tempoButton", "tunerButton", "OMButton",
                                          "settingsButton", "helpButton", "presetUpButton", "presetDownButton", "sourceButton",
                                          "recallButton", "saveAsButton", "saveButton", "snapshotButton", "inputMeter",
                                          "outputMeter", "cpuMeter", "cpuField", "tempoField", "sourceField" };
    const char* const collapsedNames[] = { "midiLed", "clipLed", "inputMeter", "outputMeter", "cpuMeter", "inputLevel",
                                           "outputLevel", "tunerButton" };

    // Attributes whose values name pictures.
    const char* const imageAttributes[] = { "imageOn", "imageOff", "upImage", "overImage", "downImage", "disabledImage",
                                            "upImageOn", "overImageOn", "downImageOn", "imageScale", "imagePinUp",
                                            "imagePinOver", "imagePinDown", "background", "presetMenuImageUp",
                                            "presetMenuImageOver", "presetMenuImageDown" };

    juce::Array<const juce::XmlElement*> widgetsNamed (const juce::XmlElement& section, const juce::String& name)
    {
        juce::Array<const juce::XmlElement*> found;
        for (auto* w : section.getChildWithTagNameIterator ("Widget"))
            if (w->getStringAttribute ("name") == name)
                found.add (w);
        return found;
    }

    // Where a widget lands: its position and the size the strip gives it (the field's own size,
    // else the first picture that sizes it).
    juce::Rectangle<int> areaOf (const ShippedControlSkin& s, const juce::XmlElement& w)
    {
        const juce::Point<int> at (w.getIntAttribute ("positionX"), w.getIntAttribute ("positionY"));
        if (w.hasAttribute ("width"))
            return { at.x, at.y, w.getIntAttribute ("width"), w.getIntAttribute ("height") };
        for (auto* attribute : { "background", "upImage", "imageOff" })
            if (w.hasAttribute (attribute))
            {
                const auto image = s.image (w.getStringAttribute (attribute));
                return { at.x, at.y, image.getWidth(), image.getHeight() };
            }
        return { at.x, at.y, 0, 0 };
    }
}

TEST (DefaultSkin, CarriesTheControlStripSections)
{
    ShippedControlSkin s;
    ASSERT_TRUE (s.loaded);

    auto* unit = s.section ("ControlUnitSkin");
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (s.image (unit->getStringAttribute ("background")).getBounds(), juce::Rectangle<int> (0, 0, 1024, 128));
    auto* collapsed = s.section ("ControlUnitSkinCollapsed");
    ASSERT_NE (collapsed, nullptr);
    EXPECT_EQ (s.image (collapsed->getStringAttribute ("background")).getBounds(), juce::Rectangle<int> (0, 0, 1024, 64));

    juce::Array<juce::Rectangle<int>> areas;
    juce::StringArray areaNames;
    for (auto* name : expandedNames)
    {
        const auto found = widgetsNamed (*unit, name);
        ASSERT_EQ (found.size(), 1) << name;
        auto& w = *found.getFirst();
        EXPECT_TRUE (w.hasAttribute ("positionX") && w.hasAttribute ("positionY")) << name;
        for (auto* attribute : imageAttributes)
        {
            if (w.hasAttribute (attribute))
                EXPECT_TRUE (s.image (w.getStringAttribute (attribute)).isValid()) << name << " " << attribute;
        }

        const auto area = areaOf (s, w);
        EXPECT_FALSE (area.isEmpty()) << name;
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 1024, 128).contains (area)) << name << " " << area.toString();
        for (int i = 0; i < areas.size(); ++i)
            EXPECT_FALSE (areas[i].intersects (area)) << name << " overlaps " << areaNames[i];
        areas.add (area);
        areaNames.add (name);
    }
    EXPECT_EQ (unit->getNumChildElements(), (int) std::size (expandedNames));

    // What each kind reads.
    auto expectAttributes = [&] (const char* name, std::initializer_list<const char*> attributes)
    {
        auto* w = widgetsNamed (*unit, name).getFirst();
        for (auto* a : attributes)
            EXPECT_TRUE (w->hasAttribute (a)) << name << " lacks " << a;
    };
    expectAttributes ("presetDisplay", { "background", "font", "fontSize", "fontColor", "textOffsetX", "textOffsetY",
                                         "presetMenuImageUp", "presetMenuImageOver", "presetMenuImageDown", "presetMenuOffsetX",
                                         "toolTip", "amp1Font", "amp1FontSize", "amp1FontColor", "amp1positionX", "amp1positionY",
                                         "amp2Font", "amp2FontSize", "amp2positionX", "amp2positionY" });
    expectAttributes ("powerButton", { "imageOff", "imageOn", "toolTip" });
    // The LEDs' captions are drawn on the strip's background, each left of its lamp.
    expectAttributes ("editLed", { "imageOn", "imageOff" });
    expectAttributes ("tunerButton", { "upImage", "overImage", "downImage", "disabledImage", "upImageOn", "overImageOn", "downImageOn", "toolTip" });
    expectAttributes ("saveButton", { "upImage", "overImage", "downImage", "disabledImage", "toolTip" });
    expectAttributes ("sourceButton", { "upImage", "overImage", "downImage", "fontColorUp", "fontColorOver", "fontColorDown", "font", "fontSize", "toolTip" });
    expectAttributes ("inputMeter", { "text", "font", "fontColor", "fontSize", "textJustify", "imageOn", "imageOff", "imageScale",
                                      "imagePinUp", "imagePinOver", "imagePinDown", "imageScaleOffsetX", "imageScaleOffsetY" });
    expectAttributes ("cpuMeter", { "text", "font", "fontColor", "fontSize", "textJustify", "imageOn", "imageOff" });
    expectAttributes ("sourceField", { "background", "font", "fontSize", "fontColor", "bgScale", "textJustify", "textRect", "width", "height" });

    for (auto* name : collapsedNames)
    {
        const auto found = widgetsNamed (*collapsed, name);
        ASSERT_EQ (found.size(), 1) << name;
        EXPECT_TRUE (found.getFirst()->hasAttribute ("positionX") && found.getFirst()->hasAttribute ("positionY")) << name;
    }
    EXPECT_EQ (collapsed->getNumChildElements(), (int) std::size (collapsedNames));

    // The preset display reads its widget: a menu button, and its size is its background's.
    PresetDisplayComponent display (&s.skins);
    ASSERT_NE (display.getPresetMenuButton(), nullptr);
    EXPECT_FALSE (display.getPresetMenuButton()->getBounds().isEmpty());
    EXPECT_EQ (display.getBounds().withZeroOrigin(), areaOf (s, *widgetsNamed (*unit, "presetDisplay").getFirst()).withZeroOrigin());
    EXPECT_GT (display.getNumberWidth(), 0);

    // The number is clicked where it is drawn: its area starts right of the menu button, at or
    // before the first digit, and reaches past the widest number; the menu button lies clear of
    // the text.
    const auto numberArea = display.getNumberEditButton()->getBounds();
    const int textLeft = display.getTextOffset().x;
    ASSERT_NE (display.getLineFont(), nullptr);
    const int widestRight = textLeft + (int) std::ceil (display.getLineFont()->getStringWidthFloat (PresetDisplayComponent::widestNumberText));
    EXPECT_GE (numberArea.getX(), display.getPresetMenuButton()->getRight());
    EXPECT_LE (numberArea.getX(), textLeft);
    EXPECT_GE (numberArea.getRight(), widestRight);
    EXPECT_EQ (display.getNameEditButton()->getX(), numberArea.getRight());
}
