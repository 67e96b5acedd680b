#pragma once

#include <juce_core/juce_core.h>

/*  Names and removal of library files. A name from outside (an asset's name, a package entry)
    becomes a file name only through makeLegalName, and a new file never replaces an existing
    one. Files that leave the library go to the desktop's trash.                               */
namespace LibraryFiles
{
    // A legal file name that is not hidden: no leading dots or spaces; "Untitled" when nothing is left.
    juce::String makeLegalName (const juce::String& name);

    // folder/name.ext, else name(2).ext, name(3).ext ...: the first that does not exist. A name
    // that already ends in "(n)" counts on from n + 1 ("Clean(2)" gives "Clean(3)" or above).
    // The name is made legal first, so the result always lies inside the folder.
    juce::File freeFile (const juce::File& folder, const juce::String& name, const juce::String& extension);

    // Writes the bytes through a temporary file and reads them back. False, leaving the target
    // as it was, when any byte could not be written or did not read back the same.
    bool writeVerified (const juce::File& target, const void* data, size_t size);

    // Copies a file, or a folder with everything in it, to a target that does not exist yet;
    // every file is read back. On failure what was made is removed again and false returned.
    bool copyVerified (const juce::File& source, const juce::File& target);

    // Reads an asset file whole: only a regular file (never a pipe or a device, which could
    // wait or run on for ever) of at most the largest asset's length, a second-generation bank.
    // False, with data empty, for anything else.
    bool readAssetFile (const juce::File& file, juce::MemoryBlock& data);

    // The same read of a file the user chose to import (kind names what the import looks for,
    // "bank file"); an empty file is none either. When it is not read, says so ("Couldn't read
    // from the specified file!" under "Error whilst loading", with the file and why).
    bool readAssetFileForImport (const juce::File& file, const juce::String& kind, juce::MemoryBlock& data);

    // The message of an import whose file could not be read: the file and why, in a sentence.
    void sayNotRead (const juce::String& path, const juce::String& why);

    // True when candidate is folder itself or lies anywhere inside it.
    bool isSameOrInside (const juce::File& folder, const juce::File& candidate);

    // The XDG trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash), created when missing.
    juce::File getTrashFolder();

    // Moves a file or folder to the trash with its restore information; says why it could not.
    juce::Result moveToTrash (const juce::File& file);

    // The order a Copy put its files in, kept beside the clipboard folder: their dates cannot
    // tell it (one second holds many files), and a paste goes in the order the list showed.
    // A write that fails leaves no order (the dates decide alone).
    bool writeCopyOrder (const juce::File& clipboardFolder, const juce::StringArray& fileNames);
    // The file names in that order; empty when the folder keeps none.
    juce::StringArray readCopyOrder (const juce::File& clipboardFolder);
}
