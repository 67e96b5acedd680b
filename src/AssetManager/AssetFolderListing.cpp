#include "AssetManager/AssetFolderListing.h"
#include "AssetManager/AssetTypes.h"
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
    reader.reset();
    pending.clear();
    readBuffer = {};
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
        startStamp = {};
    }

    if (! folder.isDirectory())
    {
        sendChangeMessage();
        return;
    }

    {
        const juce::ScopedLock sl (lock);
        // Taken before the first entry is read, so that any change after it shows.
        pendingStamp = platform::FolderStamp::take (folder);
        reader = std::make_unique<platform::FolderReader> (folder);
        listingIgnoresHidden = ignoreHidden;
        listingPrepares = prepareRecords;
        folderPrefix = juce::File::addTrailingSeparator (folder.getFullPathName());
    }

    loading = true;
    thread.addTimeSliceClient (this);
}

void AssetFolderListing::readEntry (const juce::String& name, Item& item)
{
    auto& entry = item.entry;
    entry.filename = name;
    entry.isHidden = name.startsWithChar ('.');

    platform::FolderEntryFacts facts;
    bool haveFacts = false;

    // The build's own test of the extension: exactly ".syx". A folder of that name opens too, and
    // its facts say what it is.
    if (listingPrepares && name.endsWith (".syx"))
    {
        // Longer than the longest image is no SysEx asset: its length alone says so.
        const auto read = reader->readEntry (name, SysexSize::bankGen2, facts, [this] (std::size_t n)
        {
            if (readBuffer.size() < n)
                readBuffer.resize (n);
            return readBuffer.data();
        }, haveFacts);

        if (read > 0)
            item.record = AssetRecord::fromListedFile (folderPrefix + name, readBuffer.data(), (int) read);

        // A pipe or device of that name is no asset either, and must not be opened again by a
        // reader that would wait on it.
        entry.noSysexAsset = haveFacts && ! facts.isDirectory && item.record == nullptr
                              && (! facts.isRegularFile || read >= 0 || facts.size > SysexSize::bankGen2);
    }

    if (! haveFacts)
        facts = reader->statEntry (name);

    entry.fileSize = facts.size;
    entry.modificationTime = juce::Time (facts.modifiedSeconds * 1000);
    entry.creationTime = juce::Time (facts.changedSeconds * 1000);
    entry.isDirectory = facts.isDirectory;
}

int AssetFolderListing::useTimeSlice()
{
    const auto start = juce::Time::getMillisecondCounter();
    bool finished = false;
    {
        const juce::ScopedLock sl (lock);

        if (reader == nullptr)
            return -1;

        juce::String name;

        while (juce::Time::getMillisecondCounter() < start + 150)
        {
            if (! reader->next (name))
            {
                finished = true;
                break;
            }

            if (listingIgnoresHidden && name.startsWithChar ('.'))
                continue;

            Item item;
            readEntry (name, item);
            pending.push_back (std::move (item));
        }

        if (finished)
        {
            std::sort (pending.begin(), pending.end(), [] (const Item& a, const Item& b)
            {
                return a.entry.filename.compareNatural (b.entry.filename) < 0;
            });

            entries.swap (pending);
            pending.clear();
            reader.reset();
            readBuffer = {};
            startStamp = pendingStamp;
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
    out = entries[(size_t) index].entry;
    return true;
}

juce::File AssetFolderListing::getFile (int index) const
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    return folder.getChildFile (entries[(size_t) index].entry.filename);
}

std::unique_ptr<AssetRecord> AssetFolderListing::takePreparedRecord (int index)
{
    const juce::ScopedLock sl (lock);
    if (! juce::isPositiveAndBelow (index, (int) entries.size()))
        return {};
    return std::move (entries[(size_t) index].record);
}

platform::FolderStamp AssetFolderListing::getStartStamp() const
{
    const juce::ScopedLock sl (lock);
    return startStamp;
}
