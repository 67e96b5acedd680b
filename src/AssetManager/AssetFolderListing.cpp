#include "AssetManager/AssetFolderListing.h"
#include <algorithm>

AssetFolderListing::AssetFolderListing (juce::TimeSliceThread& t) : thread (t) {}

AssetFolderListing::~AssetFolderListing()
{
    stop();
}

void AssetFolderListing::stop()
{
    thread.removeTimeSliceClient (this);   // waits while the client is being called
    const juce::ScopedLock sl (lock);
    iterator.reset();
    pending.clear();
    loading = false;
}

void AssetFolderListing::setDirectory (const juce::File& newFolder)
{
    folder = newFolder;
    refresh();
}

void AssetFolderListing::setIgnoresHiddenFiles (bool shouldIgnore)
{
    if (ignoreHidden != shouldIgnore)
    {
        ignoreHidden = shouldIgnore;
        refresh();
    }
}

void AssetFolderListing::refresh()
{
    stop();
    {
        const juce::ScopedLock sl (lock);
        entries.clear();
    }

    if (! folder.isDirectory())
    {
        sendChangeMessage();
        return;
    }

    int flags = juce::File::findFilesAndDirectories;
    if (ignoreHidden)
        flags |= juce::File::ignoreHiddenFiles;

    {
        const juce::ScopedLock sl (lock);
        iterator = std::make_unique<juce::RangedDirectoryIterator> (folder, false, "*", flags);
    }

    loading = true;
    thread.addTimeSliceClient (this);
}

int AssetFolderListing::useTimeSlice()
{
    const auto start = juce::Time::getMillisecondCounter();
    bool finished = false;
    {
        const juce::ScopedLock sl (lock);

        if (iterator == nullptr)
            return -1;

        while (juce::Time::getMillisecondCounter() < start + 150)
        {
            if (*iterator == juce::RangedDirectoryIterator())
            {
                finished = true;
                break;
            }

            const auto& e = **iterator;
            Entry entry;
            entry.filename = e.getFile().getFileName();
            entry.fileSize = e.getFileSize();
            entry.modificationTime = e.getModificationTime();
            entry.creationTime = e.getCreationTime();
            entry.isDirectory = e.isDirectory();
            entry.isHidden = e.isHidden();
            pending.push_back (std::move (entry));
            ++(*iterator);
        }

        if (finished)
        {
            std::sort (pending.begin(), pending.end(), [] (const Entry& a, const Entry& b)
            {
                return a.filename.compareNatural (b.filename) < 0;
            });

            entries.swap (pending);
            pending.clear();
            iterator.reset();
            loading = false;
        }
    }

    sendChangeMessage();
    return finished ? -1 : 0;
}

int AssetFolderListing::getNumFiles() const
{
    const juce::ScopedLock sl (lock);
    return (int) entries.size();
}

bool AssetFolderListing::getFileInfo (int index, Entry& out) const
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return false;
    out = entries[(size_t) index];
    return true;
}

juce::File AssetFolderListing::getFile (int index) const
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    return folder.getChildFile (entries[(size_t) index].filename);
}
