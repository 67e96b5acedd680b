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
    };

    const Names& names();

    std::unique_ptr<juce::XmlElement> createSkinXml();
    std::unique_ptr<juce::XmlElement> createViewSettingsXml();
}
