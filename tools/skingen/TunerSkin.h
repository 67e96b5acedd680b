#pragma once

#include "WidgetArt.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/*  The tuner panel's skin: the "TunerSkin" section (1024 x 64) with the display's places, font
    and pictures and the Widgets "calibration", "mute" and "offsets", and the pictures they name.
    Every place is checked to lie inside the panel when the section is made.                  */
namespace tunerskin
{
    void addSection (juce::XmlElement& skin);
    void setLabelTypeface (juce::Typeface::Ptr face);
    std::vector<widgetart::NamedImage> drawPictures();
}
