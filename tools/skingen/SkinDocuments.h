#pragma once

#include <juce_core/juce_core.h>

/*  The XML of the default skin: the editor's skin file (root SKIN) and the manager's view
    settings (root OMSKIN). Each reading part of the program finds its section here.          */
namespace skindocs
{
    struct Names
    {
        juce::String folder        = "Obsidian";
        juce::String skinName      = "Obsidian";
        juce::String skinFile      = "Obsidian.sorvy";
        juce::String skinArchive   = "Obsidian.zip";
        juce::String viewArchive   = "OM.zip";

        juce::String splash        = "splash.png";
        juce::String about         = "about.png";
        juce::String missingImage  = "missing_image_release.png";
        juce::String missingFont   = "_missing_font.stf";
        juce::String fontRegular   = "fonts/OrvoSans.stf";
        juce::String fontBold      = "fonts/OrvoSans-Bold.stf";
        juce::String fontMono      = "fonts/OrvoMono.stf";

        juce::String cursorNormal  = "cursors/norm.png";
        juce::String cursorCopy    = "cursors/copy.png";
        juce::String cursorMove    = "cursors/move.png";
        juce::String cursorSwap    = "cursors/swap.png";
        juce::String cursorNoop    = "cursors/noop.png";

        // The widgets' typefaces: labels, readouts (monospaced, an LCD's even columns) and the
        // second generation's modifier dialog.
        juce::String fontWidgetLight = "_widget_light.stf";
        juce::String fontLcd         = "_lcd_display.stf";
        juce::String fontSsb         = "_ssb.stf";
        juce::String fontS           = "_s.stf";

        // The widgets' images: the fixed ones that dialogs and pages name directly, then the
        // widget-style set (plain form, modifier form, "_on" while a modifier is attached).
        struct WidgetImages
        {
            juce::String knobGrip = "common_knob_grip.png", knobSilverBg = "common_knob_silver2_bg.png",
                         knobReadout = "common_knob_readout.png", commonKnob = "common_knob.png",
                         commonKnobBg = "common_knob_bg.png", graph = "graph.png", gen2KnobTop = "cc_kb43_top.png",
                         gen2KnobBase = "cc_kb43_base.png", gen2Field = "cc_field43.png",
                         gen2ModifierGraph = "base_monitor_mod.png", empty = "empty_image.png";

            juce::String knob = "knob.png", knobModifier = "knob_modifier.png", knobModifierOn = "knob_modifier_on.png",
                         knobBg = "knob_bg.png", knobBgModifier = "knob_bg_modifier.png",
                         knobBgModifierOn = "knob_bg_modifier_on.png", field = "field.png";

            juce::String sliderThumb = "slider_thumb.png", sliderThumbModifier = "slider_thumb_modifier.png",
                         sliderThumbModifierOn = "slider_thumb_modifier_on.png";

            juce::String toggleOff = "toggle_off.png", toggleDownOff = "toggle_down_off.png", toggleOn = "toggle_on.png",
                         toggleDownOn = "toggle_down_on.png", toggleBg = "toggle_bg.png",
                         toggleBgModifier = "toggle_bg_modifier.png", toggleBgModifierOn = "toggle_bg_modifier_on.png";

            juce::String menuField = "menu_field.png", menuFieldSmall = "menu_field_small.png",
                         menuFieldLarge = "menu_field_large.png", menuFieldHuge = "menu_field_huge.png",
                         menuUp = "menu_up.png", menuUpOver = "menu_up_over.png", menuUpDown = "menu_up_down.png",
                         menuDown = "menu_down.png", menuDownOver = "menu_down_over.png",
                         menuDownDown = "menu_down_down.png", modifierMarker = "modifier_marker.png",
                         modifierMarkerOn = "modifier_marker_on.png";

            juce::String meterOff = "meter_off.png", meterOn = "meter_on.png", stereoOff = "meter_stereo_off.png",
                         stereoOn = "meter_stereo_on.png", stereoScale = "meter_stereo_scale.png",
                         pin = "meter_pin.png", pinOver = "meter_pin_over.png", pinDown = "meter_pin_down.png",
                         ledOff = "led_off.png", ledOn = "led_on.png", midiccField = "midicc_field.png",
                         tab = "tab.png", tabOver = "tab_over.png", tabDown = "tab_down.png", tabActive = "tab_active.png";
        };
        WidgetImages widget;
    };

    const Names& names();

    std::unique_ptr<juce::XmlElement> createSkinXml();
    std::unique_ptr<juce::XmlElement> createViewSettingsXml();
}
