#pragma once

#include "skin/SkinTestFolder.h"
#include "config/SkinManager.h"

/*  A small skin for the grid's readers: the given GridUnitSkin / GridUnitSkinCollapsed XML
    inside a SKIN root, with an archive holding a few pictures and one SVG drawable.          */
struct GridSkinFixture
{
    SkinTestFolder folder;
    std::unique_ptr<SkinManager> skins;

    explicit GridSkinFixture (const juce::String& sectionsXml)
    {
        const auto dir = folder.skins().getChildFile ("G");
        const auto file = dir.getChildFile ("G.sorvy");
        SkinTestFolder::writeText (file, "<SKIN name=\"G\" skin=\"res.zip\" version=\"1.0\" skinEngineVersion=\"2\">"
                                             + sectionsXml + "</SKIN>");

        const juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                 "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
        SkinTestFolder::writeZip (dir.getChildFile ("res.zip"),
                                  { { "missing_image_release.png", SkinTestFolder::png (4, 4, juce::Colours::magenta) },
                                    { "_missing_font.stf", SkinTestFolder::stf ("Fallback") },
                                    { "face.stf", SkinTestFolder::stf ("Face") },
                                    { "up.png", SkinTestFolder::png (30, 25, juce::Colours::green) },
                                    { "down.png", SkinTestFolder::png (30, 25, juce::Colours::blue) },
                                    { "wide.png", SkinTestFolder::png (40, 20, juce::Colours::white) },
                                    { "icon.svg", SkinTestFolder::text (svg) } });
        SkinTestFolder::writeText (dir.getChildFile ("OM.sorvy"), "<OMSKIN skin=\"om.zip\"/>");
        SkinTestFolder::writeZip (dir.getChildFile ("om.zip"), { { "cursors/norm.png", SkinTestFolder::png (8, 8, juce::Colours::white) } });

        skins = std::make_unique<SkinManager> (folder.programFolder());
        loadError = skins->loadSkinDocument (file);
    }

    juce::String loadError;
};
