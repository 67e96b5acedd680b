#pragma once

#include "library/AssetRecord.h"
#include "platform/FolderScan.h"
#include <juce_events/juce_events.h>
#include <functional>
#include <memory>
#include <vector>

/*  The listing of one folder, read on a time-slice thread and announced with change messages
    while it grows and once it is complete. It keeps its entries under its own lock and sorts
    them once, in natural name order, when the folder has been read, so that a folder of many
    thousands of files lists in one pass.

    A folder database's listing also reads each ".syx" file it finds and makes its record whole
    (what the file holds and the file's facts), so that the message thread only puts the records
    in order; the listing notes when it began, so that the build can tell whether the folder has
    changed since. The folder's names are read first; then its files are read in batches, each
    batch shared among a few threads that the listing's thread starts and joins within its time
    slice (each reads its own entries into its own buffer, and nothing else is shared while they
    run). The lock is held only to publish the finished listing, never while files are read.    */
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
        bool noSysexAsset = false;   // the listing read it (or its length) and found no SysEx asset
        bool strayName = false;      // its name's bytes are no UTF-8: filename is a readable form of it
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

    // Read ".syx" files while listing and keep a record of each SysEx asset found (off by
    // default; takes effect from the next listing).
    void setPreparesRecords (bool shouldPrepare) noexcept   { prepareRecords = shouldPrepare; }

    // The record the listing made for the entry at the index, handed over once; null when it
    // made none (not a SysEx asset, unreadable, taken already or not asked for).
    std::unique_ptr<AssetRecord> takePreparedRecord (int index);

    /*  How many threads read a folder's files: the listing's own and the helpers it starts for a
        batch. 0 (the default) takes one per processor but one, at most four; the tests and the
        benchmark set it to compare counts.                                                   */
    static void setReadingThreads (int count) noexcept;
    static int getReadingThreads() noexcept;

    /*  While held, every listing waits before its next step, as on a disk that has stopped
        answering, and goes on where it stood once let go: a windowed check holds them to act on
        a folder that is still being read.                                                     */
    static void setReadingHeld (bool shouldHold) noexcept;

    /*  Called on the reading thread before each entry of a folder is read, with the listing's
        thread and folder: a test stands in a disk that takes its time over one entry with it.
        Empty (the default) calls nothing.                                                      */
    using EntryHook = std::function<void (juce::TimeSliceThread&, const juce::File&)>;
    static void setEntryHook (EntryHook hook);

    // Counts the listings that have finished: a build of the records tells by it whether the
    // finished listing is one it has already taken its records from.
    int getFinishedListings() const noexcept   { return generation.load(); }

    // The folder as it was when the finished listing began.
    platform::FolderStamp getStartStamp() const;

    /*  The order the listing sorts its names in: juce::String::compareNatural's (letter case
        ignored). Names of plain ASCII are compared without that function's per-character
        look-ups, which took a third of the listing of a large folder.                          */
    static int compareNames (const juce::String& a, const juce::String& b);

    int getNumFiles() const;
    bool getFileInfo (int index, Entry& out) const;
    juce::File getFile (int index) const;

private:
    int useTimeSlice() override;
    void stop();

    juce::TimeSliceThread& thread;
    juce::File folder;
    bool ignoreHidden = true;
    bool prepareRecords = false;
    // What the running listing was started with, kept for the listing thread.
    bool listingIgnoresHidden = true, listingPrepares = false;

    struct Item
    {
        Entry entry;
        std::unique_ptr<AssetRecord> record;
        bool plainName = false;     // ASCII only: sorted on the quick path
    };

    void readEntry (Item& item, std::vector<std::uint8_t>& buffer) const;
    // False when the listing was stopped before every entry of the range was read.
    bool readEntries (std::size_t from, std::size_t to);
    // The listing's thread is ending or the listing is being stopped: its next step is not taken.
    bool stopAsked() const noexcept   { return cancelled.load() || thread.threadShouldExit(); }

    mutable juce::CriticalSection lock;
    std::vector<Item> entries;       // published, sorted once complete
    // Being read: touched by the listing thread (and, within one batch, its helpers) only.
    std::vector<Item> pending;
    std::size_t numRead = 0;         // pending's entries read so far
    bool namesRead = false;          // every name of the folder is in pending
    std::unique_ptr<platform::FolderReader> reader;
    platform::FolderStamp startStamp, pendingStamp;

    // Where each reading thread reads a file's image while it makes the file's record.
    std::vector<std::vector<std::uint8_t>> readBuffers;
    juce::File listingFolder;    // the folder the running listing reads
    std::atomic<bool> loading { false };
    std::atomic<bool> cancelled { false };
    std::atomic<int> generation { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssetFolderListing)
};
