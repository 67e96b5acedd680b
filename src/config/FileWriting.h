#pragma once

#include <juce_core/juce_core.h>

/*  Replacing a file's bytes so that a failure loses nothing. The framework's own
    File::replaceWithData does not notice a short write (a full disk, a size limit): it would
    rename the cut file over the good one. Here the bytes go to a new file beside the target,
    which replaces the target only once all of them are on the disk.                            */
namespace FileWriting
{
    // False, leaving target as it was, when any byte could not be written.
    bool replaceWithBytes (const juce::File& target, const void* data, size_t size);
}
