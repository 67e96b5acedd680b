#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The pictures of the default skin, drawn in code so the skin is reproducible and reviewable.
    Every routine returns a finished ARGB image; the palette is shared so the parts match.      */
namespace skinart
{
    struct Palette
    {
        juce::Colour background  { 0xff15171b };
        juce::Colour panel       { 0xff1e2127 };
        juce::Colour panelLight  { 0xff2a2e36 };
        juce::Colour edge        { 0xff3a3f49 };
        juce::Colour text        { 0xffe3e6eb };
        juce::Colour textDim     { 0xff8d94a0 };
        juce::Colour accent      { 0xffe8a33d };   // amber, the colour of a valve's glow
        juce::Colour accentDark  { 0xffa8701f };
        juce::Colour warning     { 0xffd9534f };
    };

    const Palette& palette();

    // The typefaces the art is drawn with (the same ones the skin ships as .stf fonts).
    void setTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);

    juce::Image drawSplash (int width, int height);

    // The About box's picture: the word mark at the top, calm panels under the version lines
    // (y 100-184) and the credits (from y 240), where the program writes in white.
    juce::Image drawAbout (int width, int height);
    juce::Image drawMissingImage (int size);

    enum class CursorKind { normal, copy, move, swap, noop };
    juce::Image drawCursor (CursorKind kind, int size);
}
