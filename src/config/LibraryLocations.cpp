#include "config/LibraryLocations.h"

namespace LibraryLocations
{
    static Lookup& registered()
    {
        static Lookup lookup;
        return lookup;
    }

    void setLookup (Lookup lookup)
    {
        registered() = std::move (lookup);
    }

    juce::String getLocationSubPath (int locationId)
    {
        auto& lookup = registered();
        return lookup ? lookup (locationId) : juce::String();
    }
}
