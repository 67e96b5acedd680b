#pragma once

#include <cstddef>
#include <string>
#include <vector>

/*  The skin the program carries inside it: the generator's own skin files, compiled into the
    program by its build, so that a damaged or missing shipped skin still leaves a usable editor.
    The program's build registers them before anything runs; tests register their own. No JUCE
    here: the generated registration compiles on its own.                                       */
namespace BuiltInSkin
{
    struct File
    {
        std::string name;       // as the skin files name each other ("Obsidian.sorvy", "OM.zip")
        const unsigned char* data = nullptr;
        size_t size = 0;
    };

    // The skin file's name among the files, and the files (the skin file, the view settings
    // "OM.sorvy" and the archives they name).
    void set (const std::string& skinFileName, std::vector<File> files);
    const std::string& getSkinFileName();
    const std::vector<File>& getFiles();
    // The file of that name, or null.
    const File* find (const std::string& name);
}
