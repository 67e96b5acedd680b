#pragma once

#include <juce_events/juce_events.h>

/*  The listing of one folder, read on a time-slice thread and announced with change messages
    while it grows and once it is complete. It keeps its entries under its own lock and sorts
    them once, in natural name order, when the folder has been read, so that a folder of many
    thousands of files lists in one pass.                                                       */
class AssetFolderListing : public juce::ChangeBroadcaster,
                           private juce::TimeSliceClient
{
public:
    struct Entry
    {
        juce::String filename;
        juce::int64 fileSize = 0;
        juce::Time modificationTime, creationTime;
        bool isDirectory = false;
        bool isHidden = false;
    };

    explicit AssetFolderListing (juce::TimeSliceThread& thread);
    ~AssetFolderListing() override;

    // Starts listing the folder (files and folders).
    void setDirectory (const juce::File& folder);
    const juce::File& getDirectory() const noexcept   { return folder; }

    // Restarts the listing.
    void refresh();

    void setIgnoresHiddenFiles (bool shouldIgnore);
    bool ignoresHiddenFiles() const noexcept   { return ignoreHidden; }

    bool isStillLoading() const noexcept   { return loading.load(); }

    int getNumFiles() const;
    bool getFileInfo (int index, Entry& out) const;
    juce::File getFile (int index) const;

private:
    int useTimeSlice() override;
    void stop();

    juce::TimeSliceThread& thread;
    juce::File folder;
    bool ignoreHidden = true;

    mutable juce::CriticalSection lock;
    std::vector<Entry> entries;      // published, sorted once complete
    std::vector<Entry> pending;      // being read, touched by the listing thread only
    std::unique_ptr<juce::RangedDirectoryIterator> iterator;
    std::atomic<bool> loading { false };
    std::atomic<int> generation { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetFolderListing)
};
