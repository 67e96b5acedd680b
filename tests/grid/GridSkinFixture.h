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
        const juce::String svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                 "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
        const auto file = folder.addSectionsSkin ("G", sectionsXml,
                                                  { { "up.png", SkinTestFolder::png (30, 25, juce::Colours::green) },
                                                    { "down.png", SkinTestFolder::png (30, 25, juce::Colours::blue) },
                                                    { "wide.png", SkinTestFolder::png (40, 20, juce::Colours::white) },
                                                    { "icon.svg", SkinTestFolder::text (svg) } });

        skins = std::make_unique<SkinManager> (folder.programFolder());
        loadError = skins->loadSkinDocument (file);
    }

    juce::String loadError;
};
