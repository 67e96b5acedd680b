#include "config/BuiltInSkin.h"

namespace BuiltInSkin
{
namespace
{
    struct Registry
    {
        std::string skinFileName;
        std::vector<File> files;
    };

    // Filled by a static initialiser of the program: a function's own static is made on first use.
    Registry& registry()
    {
        static Registry r;
        return r;
    }
}

void set (const std::string& skinFileName, std::vector<File> files)
{
    registry().skinFileName = skinFileName;
    registry().files = std::move (files);
}

const std::string& getSkinFileName()     { return registry().skinFileName; }
const std::vector<File>& getFiles()      { return registry().files; }

const File* find (const std::string& name)
{
    for (const auto& file : registry().files)
        if (file.name == name)
            return &file;
    return nullptr;
}
}
