#pragma once

#include <juce_core/juce_core.h>

/*  Names and removal of library files. A name from outside (an asset's name, a package entry)
    becomes a file name only through makeLegalName, and a new file never replaces an existing
    one. Files that leave the library go to the desktop's trash.                               */
namespace LibraryFiles
{
    // A legal file name that is not hidden: no leading dots or spaces; "Untitled" when nothing is left.
    juce::String makeLegalName (const juce::String& name);

    // folder/name.ext, else name(2).ext, name(3).ext ...: the first that does not exist.
    // The name is made legal first, so the result always lies inside the folder.
    juce::File freeFile (const juce::File& folder, const juce::String& name, const juce::String& extension);

    // The XDG trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash), created when missing.
    juce::File getTrashFolder();

    // Moves a file or folder to the trash with its restore information; says why it could not.
    juce::Result moveToTrash (const juce::File& file);
}
