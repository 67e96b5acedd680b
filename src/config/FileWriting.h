#pragma once

#include <juce_core/juce_core.h>

/*  Replacing a file's bytes so that a failure loses nothing. The framework's own
    File::replaceWithData does not notice a short write (a full disk, a size limit): it would
    rename the cut file over the good one. Here the bytes go to a new file beside the target,
    which replaces the target only once all of them are on the disk.

    That new file is hidden and never ends in ".syx", so no folder listing takes it for a
    preset or a bank, even when a killed program leaves it behind; its name carries the writing
    program's process id, so that a later start can remove what a program no longer running left. */
namespace FileWriting
{
    // False, leaving target as it was, when any byte could not be written.
    bool replaceWithBytes (const juce::File& target, const void* data, size_t size);

    // A free name for the temporary file a write of target goes through, in target's folder.
    juce::File temporaryFileFor (const juce::File& target);

    // True for a name that temporaryFileFor gives (whichever program gave it).
    bool isTemporaryName (const juce::String& fileName);

    // Removes file when its name is a temporary's whose writing program is no longer running
    // (no process of its id runs, or the one that does started after the file was last written,
    // this program included); true when it was removed. A folder listing that meets a
    // temporary's name removes it so.
    bool removeIfStale (const juce::File& file);

    // Removes the temporary files under folder, its subfolders included, whose writing program is
    // no longer running; links are not followed. Returns how many were removed.
    int removeStaleTemporaries (const juce::File& folder);
}
