#pragma once

#include "config/FileWriting.h"
#include <juce_core/juce_core.h>

/*  What the export, bank-file and CSV writers share: a user's file is written whole beside
    itself and renamed over the old one, its folder made first.                                */
namespace AssetExportFiles
{
    inline bool writeWhole (const juce::File& target, const void* data, size_t size)
    {
        if (target == juce::File() || target.isDirectory())
            return false;
        if (! target.getParentDirectory().createDirectory().wasOk())
            return false;
        return FileWriting::replaceWithBytes (target, data, size);
    }

    // A folder that exists, else the parent of the path (the choosers' starting folder).
    inline juce::File existingFolderOf (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (path))
            return {};
        const juce::File f (path);
        return f.isDirectory() ? f : f.getParentDirectory();
    }
}
