#pragma once

#include <juce_core/juce_core.h>
#include <functional>

/*  The workspace library's locations (1 to 27) as full paths: the asset library owns the table
    and registers its lookup here, so the configuration layer can create and choose folders
    without depending on the library. Until a lookup is registered every location is empty.  */
namespace LibraryLocations
{
    constexpr int first = 1;
    constexpr int last = 27;

    enum Id
    {
        workspaceRoot = 1,
        editorBanks = 3,
        editorPresets = 4,
        editorEffects = 5,
        editorCabs = 6,
        utilitiesCache = 8
    };

    using Lookup = std::function<juce::String (int locationId)>;

    void setLookup (Lookup lookup);
    juce::String getLocationSubPath (int locationId);
}
