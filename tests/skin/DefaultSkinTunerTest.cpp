// The tuner panel, its display and the tempo and offsets dialogs against the skin as it ships:
// every attribute they read present, every picture and typeface they name in the archive, and
// the panel's parts inside its 1024 x 64.
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/TunerComponent.h"
#include "controlstrip/TunerDisplayComponent.h"
#include "dialogs/DialogKnob.h"
#include "dialogs/OffsetsDialog.h"
#include "dialogs/TempoDialog.h"
#include "document/KestrixFilterTestSupport.h"
#include "platform/SpecialFolders.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixLabel.h"
#include <gtest/gtest.h>

namespace
{
    struct ShippedTunerSkin
    {
        ShippedTunerSkin()
        {
            ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
            defaultSkinFile.set ("OE.sorvy");
            OMViewsPersistent = 0;
            skins = SkinManager::getInstance();
            skins->clearDocuments();
            skins->clearResources();
            loaded = skins->loadDefaultSkin();
        }

        ~ShippedTunerSkin()
        {
            ModalRunner::setAnswerer ({});
            skins->clearDocuments();
            skins->clearResources();
        }

        bool hasImage (const juce::String& name) const   { return name.isNotEmpty() && skins->findImage (name.hashCode64()).isValid(); }
        bool hasFont (const juce::String& name) const    { return name.isNotEmpty() && skins->findTypeface (name) != nullptr; }

        DocumentGlobalsScope globals;
        SkinManager* skins = nullptr;
        bool loaded = false;
    };

    const char* const panelAttributes[] = { "background", "tunerPositionX", "tunerPositionY", "tunerWidth" };
    const char* const displayAttributes[] = { "tunerDisplayFont", "tunerDisplayFontColor", "noteTextFontSize", "stringTextFontSize",
                                              "signal", "dotTuned", "dotDetuned", "leftArrowOff", "leftArrowOn", "rightArrowOff",
                                              "rightArrowOn", "noteTextX", "noteTextY", "stringTextX", "stringTextY", "signalX",
                                              "signalY", "signalWidth", "tunerArrowLeftX", "tunerArrowLeftY", "tunerArrowRightX",
                                              "tunerArrowRightY", "dotX", "dotY", "dotScale" };
    const char* const calibrationAttributes[] = { "text", "font", "fontColor", "fontSize", "textJustify", "textRect", "knob",
                                                  "knobOffsetX", "knobOffsetY", "knobBackground", "knobReadout",
                                                  "knobReadoutOffsetX", "knobReadoutOffsetY", "positionX", "positionY" };
}

TEST (DefaultSkin, CarriesTheTunerSectionWithEveryNameItReads)
{
    ShippedTunerSkin s;
    ASSERT_TRUE (s.loaded);
    auto* section = s.skins->getEditorSkinRoot()->getChildByName ("TunerSkin");
    ASSERT_NE (section, nullptr);

    for (auto* a : panelAttributes)
        EXPECT_TRUE (section->hasAttribute (a)) << a;
    for (auto* a : displayAttributes)
        EXPECT_TRUE (section->hasAttribute (a)) << a;
    EXPECT_EQ (s.skins->findImage (section->getStringAttribute ("background").hashCode64()).getBounds(),
               juce::Rectangle<int> (0, 0, 1024, 64));
    for (auto& a : TunerDisplayComponent::imageAttributes())
        EXPECT_TRUE (s.hasImage (section->getStringAttribute (a))) << a;
    EXPECT_TRUE (s.hasFont (section->getStringAttribute ("tunerDisplayFont")));
    // One pixel a cent.
    EXPECT_EQ (section->getIntAttribute ("dotScale"), 109);

    for (auto& name : TunerComponent::widgetNames())
    {
        int found = 0;
        for (auto* w : section->getChildWithTagNameIterator ("Widget"))
        {
            if (w->getStringAttribute ("name") != name)
                continue;
            ++found;
            if (name == "calibration")
            {
                for (auto* a : calibrationAttributes)
                    EXPECT_TRUE (w->hasAttribute (a)) << a;
                for (auto* a : { "knob", "knobBackground", "knobReadout" })
                    EXPECT_TRUE (s.hasImage (w->getStringAttribute (a))) << a;
                EXPECT_TRUE (s.hasFont (w->getStringAttribute ("font")));
            }
            else
            {
                for (auto& a : TunerComponent::buttonImageAttributes())
                    EXPECT_TRUE (s.hasImage (w->getStringAttribute (a))) << name << " " << a;
            }
        }
        EXPECT_EQ (found, 1) << name;
    }
}

TEST (DefaultSkin, TunerPanelAndDisplayFitTheirPlaces)
{
    ShippedTunerSkin s;
    ASSERT_TRUE (s.loaded);
    TunerDisplayComponent::sources().currentProtocol = [] { return nullptr; };
    KestrixFilter document;
    {
        TunerComponent panel (&document, nullptr, nullptr, s.skins);
        panel.readSkin();
        ASSERT_NE (panel.getCalibrationKnob(), nullptr);
        ASSERT_NE (panel.getMuteButton(), nullptr);
        ASSERT_NE (panel.getOffsetsButton(), nullptr);
        ASSERT_NE (panel.getTunerDisplay(), nullptr);

        const juce::Rectangle<int> panelArea (0, 0, 1024, 64);
        juce::Array<juce::Rectangle<int>> areas;
        for (auto* child : panel.getChildren())
        {
            EXPECT_TRUE (panelArea.contains (child->getBounds())) << child->getName() << " " << child->getBounds().toString();
            for (auto& other : areas)
                EXPECT_FALSE (other.intersects (child->getBounds())) << child->getName();
            areas.add (child->getBounds());
        }

        // The dot's whole travel, the arrows and the bar lie inside the display.
        auto* section = s.skins->getEditorSkinRoot()->getChildByName ("TunerSkin");
        const auto display = panel.getTunerDisplay()->getLocalBounds();
        auto image = [&] (const char* attribute) { return s.skins->findImage (section->getStringAttribute (attribute).hashCode64()); };
        auto at = [&] (const char* x, const char* y) { return juce::Point<int> (section->getIntAttribute (x), section->getIntAttribute (y)); };
        const auto dot = image ("dotTuned").getBounds();
        EXPECT_TRUE (display.contains (dot.withPosition (at ("dotX", "dotY")).translated (-50, 0)));
        EXPECT_TRUE (display.contains (dot.withPosition (at ("dotX", "dotY")).translated (50, 0)));
        EXPECT_TRUE (display.contains (image ("leftArrowOn").getBounds().withPosition (at ("tunerArrowLeftX", "tunerArrowLeftY"))));
        EXPECT_TRUE (display.contains (image ("rightArrowOn").getBounds().withPosition (at ("tunerArrowRightX", "tunerArrowRightY"))));
        EXPECT_TRUE (display.contains (image ("signal").getBounds().withPosition (at ("signalX", "signalY"))));
        EXPECT_GE (image ("signal").getWidth(), section->getIntAttribute ("signalWidth"));
    }
    TunerDisplayComponent::sources() = {};
}

TEST (DefaultSkin, TheSmallDialogsFindTheirKnobResources)
{
    ShippedTunerSkin s;
    ASSERT_TRUE (s.loaded);
    for (auto& name : DialogKnob::imageNames())
        EXPECT_TRUE (s.hasImage (name)) << name;
    for (auto& name : DialogKnob::fontNames())
        EXPECT_TRUE (s.hasFont (name)) << name;

    DefaultProfile = 1;
    KestrixFilter document;
    OffsetsDialog offsets (nullptr);
    EXPECT_EQ (offsets.getKnob (0).getNameLabel()->getText(), "E 1");
    ControlLayoutManager strip (document, *s.skins);
    TempoDialog tempo (strip);
    EXPECT_EQ (tempo.getTempoKnob().getUnitText(), " BPM");
}
