#pragma once

/*  The pictures the program looks up in a skin under names of its own, which no skin document
    spells out. A skin's load reads these from its archives beside the pictures its documents
    name, and no other picture: a name looked up in code joins this list, or no skin draws it
    (tests/skin's check of the shipped skin finds a picture of it that was not taken).         */
namespace SkinImageNames
{
    // The fallback of every lookup of a picture the skin lacks.
    constexpr const char* missingImage = "missing_image_release.png";

    constexpr const char* programNames[] = {
        missingImage,
        "splash.png",                  // the splash at start-up
        "about.png",                   // "About..."
        "empty_image.png",             // the stereo meter's blank
        // The knobs of the settings dialogs, the debug dialog and the modifier dialogs.
        "common_knob.png", "common_knob_bg.png", "common_knob_readout.png", "common_knob_grip.png",
        "common_knob_silver2_bg.png",
        // The modifier dialogs.
        "graph.png", "base_monitor_mod.png", "cc_field43.png", "cc_kb43_base.png", "cc_kb43_top.png",
        // The asset manager's lists, panes and footers.
        "keepers.png", "keepers_off.png", "rate.png", "rate-empty.png", "clip-play.png", "pane-gripper.png",
        "footer_cancel.png", "frame-resize.png", "color-picker.png",
    };
}
