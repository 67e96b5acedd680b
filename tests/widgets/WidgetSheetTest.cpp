#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "platform/SpecialFolders.h"
#include "widgets/EnvelopeGraphPoints.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixDisplayMenu.h"
#include "widgets/KestrixGraph.h"
#include "widgets/KestrixKnob.h"
#include "widgets/KestrixLed.h"
#include "widgets/KestrixMeter.h"
#include "widgets/KestrixMeterStereo.h"
#include "widgets/KestrixSlider.h"
#include "widgets/KestrixToggleButton.h"
#include "widgets/OrvoMidiControllerListener.h"
#include <gtest/gtest.h>

#include <cmath>

/*  The widget sheet: every kind of widget in its plain form, its modifier form and with a modifier
    attached, built from the skin that ships beside the program and drawn into the build folder
    as "widgets.png" (the copy under docs/ is that picture).                                     */
namespace
{
    const juce::Colour paper (0xff1e2127), ink (0xffe3e6eb), dim (0xff8d94a0);
    constexpr int captionWidth = 130, columnWidth = 230, top = 44;
    const char* const columns[] = { "plain", "modifier form", "modifier attached" };

    struct Sheet : juce::Component
    {
        juce::StringArray rowNames;
        juce::Array<int> rowTops;
        juce::OwnedArray<juce::Component> parts;
        int nextTop = top;

        void paint (juce::Graphics& g) override
        {
            g.fillAll (paper);
            g.setFont (juce::Font (getSkinTypeface ("_ssb.stf")).withHeight (15.0f));
            g.setColour (ink);
            for (int c = 0; c < 3; ++c)
                g.drawText (columns[c], captionWidth + c * columnWidth, 12, columnWidth, 20, juce::Justification::centredLeft);
            g.setFont (juce::Font (getSkinTypeface ("_s.stf")).withHeight (14.0f));
            for (int r = 0; r < rowNames.size(); ++r)
            {
                g.setColour (dim);
                g.fillRect (12, rowTops[r] - 8, getWidth() - 24, 1);
                g.setColour (ink);
                g.drawText (rowNames[r], 12, rowTops[r], captionWidth - 16, 20, juce::Justification::centredLeft);
            }
        }

        // A row of up to three widgets, one per column; the row is as tall as its tallest part.
        template <class... W>
        void row (const juce::String& name, std::unique_ptr<W>... widgets)
        {
            rowNames.add (name);
            rowTops.add (nextTop);
            int column = 0, height = 0;
            auto place = [&] (auto widget)
            {
                if (widget != nullptr)
                {
                    widget->setTopLeftPosition (captionWidth + column * columnWidth, nextTop);
                    height = juce::jmax (height, widget->getHeight());
                    addAndMakeVisible (*widget);
                    parts.add (widget.release());
                }
                ++column;
            };
            (place (std::move (widgets)), ...);
            nextTop += juce::jmax (height, 24) + 22;
        }
    };

    struct Levels : TDoublePointerFunctor
    {
        double levels[2] { 0.7, 0.45 };
        const double* operator()() override   { return levels; }
        const double* Call() override         { return levels; }
    };

    struct Controller : TIntFunctor
    {
        int operator()() override   { return 74; }
        int Call() override         { return 74; }
    };

    std::unique_ptr<KestrixKnob> knob (const juce::String& name, bool modifierForm, double travel)
    {
        auto k = std::make_unique<KestrixKnob> (
            name, name, "_widget_light.stf", ink, 12.0f, 12, juce::Rectangle<int> (-5, 63, 63, 30),
            modifierForm ? "knob_modifier.png" : "knob.png", 26, 26, modifierForm ? "knob_bg_modifier.png" : "knob_bg.png",
            "field.png", 4, -22, "_lcd_display.stf", ink, 12.0f, 12, juce::String(), "_ssb.stf", dim, 11.0f, 50, -20,
            modifierForm ? "knob_modifier_on.png" : "", modifierForm ? "knob_bg_modifier_on.png" : "");
        k->setScaleType ("LIN");
        k->setRange (0.0, 10.0, 0.1, 0.0, 10.0, 1.0);
        k->setValue (travel * 65534.0, false);   // the second generation's 16-bit raw scale
        return k;
    }

    // As the effect pages draw it: the skin's one thumb for every state, over no background.
    std::unique_ptr<KestrixSlider> slider (const juce::String& name, bool modifierForm, double travel)
    {
        const auto thumb = modifierForm ? "slider_thumb_modifier.png" : "slider_thumb.png";
        auto s = std::make_unique<KestrixSlider> (
            name, name, "_widget_light.stf", ink, 12.0f, 12, juce::Rectangle<int> (-10, 114, 52, 20),
            juce::Rectangle<int> (2, 0, 28, 112), thumb, thumb, thumb, "editor_empty.png", "field.png", 40, 48,
            "_lcd_display.stf", ink, 12.0f, 12, juce::Rectangle<int> (0, 0, 45, 18), false, "_ssb.stf", dim, 11.0f, 88, 48,
            modifierForm ? "slider_thumb_modifier_on.png" : "", modifierForm ? "editor_empty.png" : "");
        s->setScaleType ("LIN");
        s->setRange (0.0, 10.0, 0.1, 0.0, 10.0, 1.0);
        s->setValue (travel * 65534.0, false);
        return s;
    }

    std::unique_ptr<KestrixToggleButton> toggle (const juce::String& name, bool modifierForm, bool on)
    {
        auto t = std::make_unique<KestrixToggleButton> (
            name, name, "_widget_light.stf", ink, 12.0f, juce::Justification (12), juce::Rectangle<int> (-5, 54, 62, 20),
            "toggle_off.png", "toggle_down_off.png", "toggle_on.png", "toggle_down_on.png", 11, 11,
            modifierForm ? "toggle_bg_modifier.png" : "toggle_bg.png", modifierForm ? "toggle_bg_modifier_on.png" : "");
        t->setValue (on ? 1.0 : 0.0, false);
        return t;
    }

    struct MenuSize { const char* field; int width, height; float fontSize; };

    std::unique_ptr<KestrixDisplayMenu> menu (const juce::String& name, const MenuSize& size, bool modifierForm, int item)
    {
        const int buttonsX = size.width + 4;
        auto m = std::make_unique<KestrixDisplayMenu> (
            name, name, "_widget_light.stf", ink, 12.0f, juce::Justification (33), juce::Rectangle<int> (0, -18, size.width, 16),
            size.field, 0, 0, "_lcd_display.stf", juce::Colour (0xffe8a33d), size.fontSize,
            juce::Rectangle<int> (4, 0, size.width - 8, size.height), juce::Justification (33),
            "menu_up.png", "menu_up_over.png", "menu_up_down.png", buttonsX, size.height / 2 - 10,
            "menu_down.png", "menu_down_over.png", "menu_down_down.png", buttonsX, size.height / 2,
            modifierForm ? "modifier_marker_on.png" : "", modifierForm ? "modifier_marker.png" : "", buttonsX + 18,
            size.height / 2 - 5);
        for (auto text : { "CLEAN", "CRUNCH", "HIGH GAIN", "TWEED BASSMAN", "PLEXI 100W JUMPED" })
            m->addItem (text);
        m->setSelectedIndex (item);
        return m;
    }

    std::unique_ptr<KestrixMeter> meter (const juce::String& name, double level)
    {
        auto m = std::make_unique<KestrixMeter> (name, name, "_widget_light.stf", ink, 12.0f, juce::Justification (34),
                                                 "meter_on.png", "meter_off.png");
        m->setScale (1);
        m->setDecayFactor (0.0);
        m->setValue (level, false);
        return m;
    }

    std::unique_ptr<KestrixLed> led (const juce::String& name, bool lit)
    {
        auto l = std::make_unique<KestrixLed> (name, name, "_widget_light.stf", ink, 12.0f, juce::Justification (34),
                                               "led_on.png", "led_off.png", 0);
        l->setState (lit);
        return l;
    }

    // The tab images side by side: active, normal, mouse over, pressed.
    struct TabStrip : juce::Component
    {
        juce::OwnedArray<juce::ImageComponent> tabs;

        TabStrip()
        {
            int x = 0, height = 0;
            for (auto name : { "tab_active.png", "tab.png", "tab_over.png", "tab_down.png" })
            {
                auto image = getSkinImageByHash (juce::String (name).hashCode64());
                auto* tab = tabs.add (new juce::ImageComponent());
                tab->setImage (image);
                tab->setBounds (x, 0, image.getWidth(), image.getHeight());
                addAndMakeVisible (tab);
                x += image.getWidth() + 2;
                height = juce::jmax (height, image.getHeight());
            }
            setSize (x, height);
        }
    };
}

TEST (WidgetSheet, EveryKindInBothFormsFromTheShippedSkin)
{
    ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
    defaultSkinFile.set ("OE.sorvy");
    OMViewsPersistent = 0;
    DefaultProfile = 3;

    auto* skins = SkinManager::getInstance();
    ASSERT_TRUE (skins->loadDefaultSkin());
    GraphDescriptor controllersBefore = *getControllersGraphDescriptor();

    // The curves the graphs show: an envelope through the second generation's sampler, and a
    // bell-shaped EQ response.
    EnvelopeRecord envelope;
    envelope.attack = 0.4f;
    envelope.decay = 0.6f;
    envelope.sustainTime = 1.0f;
    envelope.sustainLevel = 0.55f;
    envelope.release = 1.2f;
    ASSERT_EQ (fillEnvelopeGraphPoints (envelope), 100);
    std::vector<float> bell (64);
    for (size_t i = 0; i < bell.size(); ++i)
        bell[i] = 9.0f * std::exp (-std::pow (((float) i - 38.0f) / 7.0f, 2.0f)) - 4.0f * (float) i / 63.0f;
    GraphDescriptor eq = *getPeqGraphDescriptor();
    eq.points = bell.data();
    eq.markerLineX = 124;
    GraphDescriptor curve = modifierGraphDescriptor1;
    std::vector<float> rising (50);
    for (size_t i = 0; i < rising.size(); ++i)
        rising[i] = std::pow ((float) i / 49.0f, 2.2f);
    curve.points = rising.data();
    curve.markerX = 100;
    curve.markerY = rising[33];

    Sheet sheet;
    {
        auto attached = knob ("DRIVE", true, 0.8);
        attached->setModifierIndex (1);
        sheet.row ("Knob", knob ("GAIN", false, 0.2), knob ("BASS", true, 0.5), std::move (attached));
    }
    {
        auto attached = slider ("MIX", true, 0.8);
        attached->setModifierIndex (1);
        sheet.row ("Slider", slider ("LEVEL", false, 0.3), slider ("FEEDBACK", true, 0.6), std::move (attached));
    }
    {
        auto attached = toggle ("BYPASS", true, true);
        attached->setModifierIndex (1);
        sheet.row ("Toggle", toggle ("BRIGHT", false, false), toggle ("BOOST", false, true), std::move (attached));
    }
    // The display menu draws its field and text only inside the editor window, so outside it the
    // sheet shows its label and step buttons.
    const MenuSize normal { "menu_field.png", 124, 20, 13.0f }, small { "menu_field_small.png", 80, 20, 13.0f },
                   large { "menu_field_large.png", 180, 20, 13.0f }, huge { "menu_field_huge.png", 124, 30, 19.0f };
    for (auto [name, size] : { std::pair<const char*, MenuSize> { "Menu", normal }, { "Menu Small", small },
                               { "Menu Large", large }, { "Menu Huge", huge } })
    {
        auto attached = menu ("AMP TYPE", size, true, 4);
        attached->setModifierIndex (1);
        sheet.row (name, menu ("AMP TYPE", size, false, 2), menu ("AMP TYPE", size, true, 3), std::move (attached));
    }
    sheet.row ("Meter", meter ("GR", 0.25), meter ("LEVEL", 0.8));
    {
        auto stereo = std::make_unique<KestrixMeterStereo> ("IN", "IN", "_widget_light.stf", ink, 12.0f, juce::Justification (34),
                                                            "meter_stereo_on.png", "meter_stereo_off.png",
                                                            "meter_stereo_scale.png", "meter_pin.png", "meter_pin_over.png",
                                                            "meter_pin_down.png", 0, 0);
        stereo->setValueSource (std::make_unique<Levels>());
        stereo->setValue (0.25, false);
        stereo->timerCallback();   // its source's levels, read as a tick reads them
        sheet.row ("Stereo meter", std::move (stereo));
    }
    sheet.row ("LED", led ("CLIP", false), led ("MIDI", true));
    Controller controller;
    {
        auto listener = std::make_unique<OrvoMidiControllerListener> ("CC", "last controller", "_widget_light.stf", ink, 12.0f,
                                                                      juce::Justification (33), "midicc_field.png",
                                                                      "_lcd_display.stf", juce::Colour (0xffe8a33d), 12.0f,
                                                                      juce::Justification (36));
        listener->setValueSource (&controller);
        listener->timerCallback();   // the source's controller, read as a poll reads it
        sheet.row ("Controller", std::move (listener));
    }
    {
        auto envelopeGraph = std::make_unique<KestrixGraph> ("base_monitor_mod.png", juce::Colour (0xffffcc33), 3.0f,
                                                             juce::Colour (0xffffcc33), juce::Rectangle<int> (12, 10, 159, 150));
        // A graph takes the shared controllers descriptor to its own size: the sheet puts the
        // table back when it is done, so later tests read it as the program starts with it.
        envelopeGraph->setGraphDescriptor (getControllersGraphDescriptor());
        auto eqGraph = std::make_unique<KestrixGraph> ("base_monitor_mod.png", juce::Colour (0xffe8a33d), 2.0f,
                                                       juce::Colour (0xff5a606b), juce::Rectangle<int> (12, 25, 159, 120));
        eqGraph->setGraphDescriptor (&eq);
        auto modifierGraph = std::make_unique<KestrixGraph> ("graph.png", juce::Colour (0xffffcc33), 3.0f,
                                                             juce::Colour (0xffffcc33), juce::Rectangle<int> (0, 0, 150, 150));
        modifierGraph->setGraphDescriptor (&curve);
        sheet.row ("Graph", std::move (eqGraph), std::move (envelopeGraph), std::move (modifierGraph));
    }
    sheet.row ("Page tabs", std::make_unique<TabStrip>());

    sheet.setSize (captionWidth + 3 * columnWidth + 12, sheet.nextTop);

    const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
    const auto target = platform::programFolder().getChildFile ("widgets.png");
    target.deleteFile();
    {
        juce::FileOutputStream out (target);
        ASSERT_TRUE (out.openedOk()) << target.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_GT (target.getSize(), 10000);
    const auto written = juce::ImageFileFormat::loadFrom (target);
    EXPECT_EQ (written.getBounds(), sheet.getLocalBounds());

    // The skin manager stays: once deleted it is never made again, and later tests of this
    // program load skins through it.
    sheet.parts.clear();
    *getControllersGraphDescriptor() = controllersBefore;
    juce::ImageCache::releaseUnusedImages();
    ModalRunner::setAnswerer ({});
}
