#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
    /*  The one spelling of a path: absolute, with every symbolic link and "." or ".." of its
        existing part resolved by the file system. The part that does not exist yet is kept as
        given, below the resolved part, so two spellings of a folder that is still to be created
        compare equal too.                                                                       */
    juce::File canonicalPath (const juce::File& file);
}
