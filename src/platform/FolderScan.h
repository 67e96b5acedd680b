#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

/*  Reading one folder entry by entry, relative to the open folder, so that a folder of many
    thousand files costs one look-up per file rather than a walk of its whole path. Only a
    regular file is ever opened, after a look at its kind. Times are whole seconds, as the
    framework's own file times are on this system.                                             */
namespace platform
{
    struct FolderEntryFacts
    {
        juce::int64 size = 0;
        juce::int64 modifiedSeconds = 0;
        juce::int64 changedSeconds = 0;      // the inode's change time, the framework's "creation" time
        // Which file it is: a rename keeps both, a replacement written beside and renamed over does not.
        std::uint64_t device = 0, inode = 0;
        bool isDirectory = false;
        bool isRegularFile = false;
        bool exists = false;
    };

    // When a folder's entries last changed (a file came, went or was renamed), and when that was
    // looked at. Two stamps show the folder unchanged only when its time is the same and the
    // first look came long enough after that time that a change in the same clock tick (or the
    // same second, on file systems that keep whole seconds) cannot hide behind it.
    struct FolderStamp
    {
        juce::int64 modifiedNanos = 0;
        juce::int64 takenAtNanos = 0;
        bool valid = false;

        static FolderStamp take (const juce::File& folder);
        bool showsUnchanged (const FolderStamp& later) const noexcept;
    };

    class FolderReader
    {
    public:
        explicit FolderReader (const juce::File& folder);
        ~FolderReader();

        bool isOpen() const noexcept   { return dir != nullptr; }

        // The next entry's name, "." and ".." left out; false at the end. A name whose bytes are
        // not UTF-8 comes as a readable form (each stray byte as U+FFFD), by which this reader
        // still reaches the entry; nameWasReadable says which kind the last one was.
        bool next (juce::String& name);
        bool nameWasReadable() const noexcept   { return lastNameReadable; }
        // The readable form of an entry name's bytes; the name itself when they are UTF-8.
        static juce::String readableName (const char* bytes);

        // The facts of an entry of this folder (following a link); exists is false when it is gone.
        FolderEntryFacts statEntry (const juce::String& name) const;

        // Looks at an entry's facts and, for a regular file of at most maxBytes, opens it (no other
        // kind is opened: a pipe, a device, a folder) and reads it whole, as long as it was when
        // opened, into the buffer that bufferFor gives for that size; the facts are then the open
        // file's. Returns the number of bytes read (the size) or -1 when nothing was read whole;
        // false in known when the entry could not be looked at (it is gone).
        std::int64_t readEntry (const juce::String& name, std::int64_t maxBytes, FolderEntryFacts& facts,
                                const std::function<std::uint8_t* (std::size_t)>& bufferFor, bool& known) const;

    private:
        std::string entryBytes (const juce::String& name) const;

        void* dir = nullptr;   // DIR*
        int dirFd = -1;
        bool lastNameReadable = true;
        std::map<juce::String, std::string> strayNames;   // readable form -> the entry's own bytes

        JUCE_DECLARE_NON_COPYABLE (FolderReader)
    };

    // The facts of one file by its full path.
    FolderEntryFacts statFile (const juce::File& file);

    // What a bounded read of one file found: the file whole (read), none there (missing), a pipe,
    // device or folder (notRegular: never opened in a way that could wait on a writer), more than
    // the bound (tooLarge, only as much read as tells it), or a failed open or read (unreadable).
    struct BoundedRead
    {
        enum Outcome { read, missing, notRegular, tooLarge, unreadable };
        Outcome outcome = missing;
        juce::int64 size = 0;   // the file's length as the system gives it

        bool wasRead() const noexcept   { return outcome == read; }
    };

    // Reads a regular file (a link to one is followed) of at most maxBytes into data; data is
    // empty unless the outcome is read. Bytes the file holds beyond its stated length (a file
    // still being written) are read too, up to the bound.
    BoundedRead readRegularFile (const juce::File& file, std::int64_t maxBytes, juce::MemoryBlock& data);

    // The number of entries in a folder ("." and ".." left out; hidden ones too when asked), read
    // from the folder alone; 0 when it cannot be read.
    int countFolderEntries (const juce::File& folder, bool ignoreHidden);
}
