#include "library/AssetFolderListing.h"
#include "library/AssetTypes.h"
#include "config/FileWriting.h"
#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
    /*  juce::String::compareNatural for names of ASCII characters, step for step, with the
        character classes it asks the C library for read once into tables (so that the order
        stays the same in any locale the C library has).                                      */
    struct NameCharacters
    {
        bool space[128], digit[128], alnum[128];
        juce::juce_wchar upper[128];

        NameCharacters()
        {
            for (int c = 0; c < 128; ++c)
            {
                space[c] = juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c);
                digit[c] = juce::CharacterFunctions::isDigit ((juce::juce_wchar) c);
                alnum[c] = juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c);
                upper[c] = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c);
            }
        }

        bool isLetterOrDigit (juce::juce_wchar c) const
        {
            return c >= 0 && c < 128 ? alnum[c] : juce::CharacterFunctions::isLetterOrDigit (c);
        }

        // A run of digits of which one starts with '0': compared digit by digit.
        int compareLeft (const std::uint8_t* s1, const std::uint8_t* s2) const
        {
            for (;;)
            {
                const auto c1 = *s1++, c2 = *s2++;
                const bool d1 = digit[c1], d2 = digit[c2];

                if (! (d1 || d2))   return 0;
                if (! d1)           return -1;
                if (! d2)           return 1;
                if (c1 < c2)        return -1;
                if (c1 > c2)        return 1;
            }
        }

        // Runs of digits as numbers: the longer run is the larger, else the first difference.
        int compareRight (const std::uint8_t* s1, const std::uint8_t* s2) const
        {
            for (int bias = 0;;)
            {
                const auto c1 = *s1++, c2 = *s2++;
                const bool d1 = digit[c1], d2 = digit[c2];

                if (! (d1 || d2))   return bias;
                if (! d1)           return -1;
                if (! d2)           return 1;
                if (c1 != c2 && bias == 0)
                    bias = c1 < c2 ? -1 : 1;
            }
        }

        int compare (const std::uint8_t* s1, const std::uint8_t* s2) const
        {
            for (bool firstLoop = true;; firstLoop = false)
            {
                const bool space1 = space[*s1], space2 = space[*s2];

                if (! firstLoop && (space1 != space2))
                {
                    if (*s1 == 0)  return -1;
                    if (*s2 == 0)  return 1;
                    return space2 ? 1 : -1;
                }

                while (space[*s1]) ++s1;
                while (space[*s2]) ++s2;

                if (*s1 >= '0' && *s1 <= '9' && *s2 >= '0' && *s2 <= '9')
                {
                    const int result = (*s1 == '0' || *s2 == '0') ? compareLeft (s1, s2) : compareRight (s1, s2);
                    if (result != 0)
                        return result;
                }

                juce::juce_wchar c1 = *s1++, c2 = *s2++;

                if (c1 != c2)
                {
                    c1 = upper[c1];
                    c2 = upper[c2];
                }

                if (c1 == c2)
                {
                    if (c1 == 0)
                        return 0;
                    continue;
                }

                const bool alnum1 = isLetterOrDigit (c1), alnum2 = isLetterOrDigit (c2);
                if (alnum2 && ! alnum1) return -1;
                if (alnum1 && ! alnum2) return 1;
                return c1 < c2 ? -1 : 1;
            }
        }
    };

    bool isPlainName (const juce::String& name)
    {
        for (auto* c = reinterpret_cast<const std::uint8_t*> (name.toRawUTF8()); *c != 0; ++c)
            if (*c >= 0x80)
                return false;
        return true;
    }

    const std::uint8_t* nameBytes (const juce::String& name)
    {
        return reinterpret_cast<const std::uint8_t*> (name.toRawUTF8());
    }

    std::atomic<int> readingThreads { 0 };
    std::atomic<bool> readingHeld { false };

    // Set by tests only. The flag spares every entry the lock while none is set.
    std::atomic<bool> entryHookSet { false };
    std::mutex entryHookLock;
    AssetFolderListing::EntryHook& entryHook()
    {
        static AssetFolderListing::EntryHook hook;
        return hook;
    }

    // Files read in one go, shared among the reading threads: a few tens of milliseconds of
    // work, so that the time slice ends soon after its bound.
    constexpr std::size_t batchSize = 4096;
    // What one thread takes from a batch at a time: the threads that finish early take more.
    constexpr std::size_t claimSize = 32;
}

void AssetFolderListing::setReadingThreads (int count) noexcept
{
    readingThreads = juce::jmax (0, count);
}

void AssetFolderListing::setReadingHeld (bool shouldHold) noexcept
{
    readingHeld = shouldHold;
}

void AssetFolderListing::setEntryHook (EntryHook hook)
{
    const std::lock_guard<std::mutex> g (entryHookLock);
    entryHook() = std::move (hook);
    entryHookSet = entryHook() != nullptr;
}

int AssetFolderListing::getReadingThreads() noexcept
{
    if (const int chosen = readingThreads.load())
        return chosen;
    return juce::jlimit (1, 4, juce::SystemStats::getNumCpus() - 1);
}

int AssetFolderListing::compareNames (const juce::String& a, const juce::String& b)
{
    if (isPlainName (a) && isPlainName (b))
        return NameCharacters().compare (nameBytes (a), nameBytes (b));
    return a.compareNatural (b);
}

AssetFolderListing::AssetFolderListing (juce::TimeSliceThread& t) : thread (t) {}

AssetFolderListing::~AssetFolderListing()
{
    stop();
}

void AssetFolderListing::stop()
{
    // A slice under way ends at its next entry rather than reading the rest of its batch.
    cancelled = true;
    thread.removeTimeSliceClient (this);   // waits while the client is being called
    cancelled = false;
    const juce::ScopedLock sl (lock);
    reader.reset();
    pending.clear();
    numRead = 0;
    namesRead = false;
    readBuffers.clear();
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
        listingFolder = folder;
    }

    loading = true;
    thread.addTimeSliceClient (this);
}

void AssetFolderListing::readEntry (Item& item, std::vector<std::uint8_t>& buffer) const
{
    if (entryHookSet.load())
    {
        EntryHook hook;
        {
            const std::lock_guard<std::mutex> g (entryHookLock);
            hook = entryHook();
        }
        if (hook)
            hook (thread, listingFolder);
    }

    auto& entry = item.entry;
    const auto& name = entry.filename;

    platform::FolderEntryFacts facts;
    bool haveFacts = false;

    // The build's own test of the extension: exactly ".syx". A folder of that name opens too, and
    // its facts say what it is.
    if (listingPrepares && name.endsWith (".syx"))
    {
        // Longer than the longest image is no SysEx asset: its length alone says so.
        const auto read = reader->readEntry (name, SysexSize::bankGen2, facts, [&buffer] (std::size_t n)
        {
            if (buffer.size() < n)
                buffer.resize (n);
            return buffer.data();
        }, haveFacts);

        if (read > 0)
        {
            // The path as the build names the file, which the record keeps as its image's place too.
            const auto path = listingFolder.getChildFile (name).getFullPathName();
            item.record = AssetRecord::fromListedFile (path, buffer.data(), (int) read);

            // The record made whole, as the build would make it from the entry.
            if (auto* record = item.record.get())
            {
                static const juce::String syxFileText (".syx File");
                record->createdTime = juce::Time (facts.changedSeconds * 1000);
                record->modifiedTime = juce::Time (facts.modifiedSeconds * 1000);
                record->fileName = name;
                record->fileSize = facts.size;
                record->fileTypeText = syxFileText;
                record->path = path;
                record->isFolder = false;
                record->isBank = record->type == ASSET_BANK;
                record->hasFile = true;
            }
        }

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

bool AssetFolderListing::readEntries (std::size_t from, std::size_t to)
{
    const auto count = to - from;
    const int threads = (int) juce::jmin ((std::size_t) getReadingThreads(), (count + claimSize - 1) / claimSize);

    if (readBuffers.size() < (std::size_t) juce::jmax (1, threads))
        readBuffers.resize ((std::size_t) juce::jmax (1, threads));

    // Each entry is one bounded step: a stop is seen between any two of them.
    if (threads <= 1)
    {
        for (auto i = from; i < to; ++i)
        {
            if (stopAsked())
                return false;
            readEntry (pending[i], readBuffers[0]);
        }
        return true;
    }

    // Each thread claims the next few entries until none are left; every entry is read by one
    // thread into its own item, so the result is the same whichever thread reads it.
    std::atomic<std::size_t> next { from };
    std::atomic<bool> stopped { false };
    auto work = [this, &next, &stopped, to] (std::vector<std::uint8_t>& buffer)
    {
        for (;;)
        {
            const auto first = next.fetch_add (claimSize);
            if (first >= to)
                return;
            for (auto i = first; i < juce::jmin (to, first + claimSize); ++i)
            {
                if (stopAsked())
                {
                    stopped = true;
                    return;
                }
                readEntry (pending[i], buffer);
            }
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve ((std::size_t) threads - 1);
    for (int t = 1; t < threads; ++t)
    {
        // A helper the system cannot start leaves its share to the others.
        try
        {
            helpers.emplace_back (work, std::ref (readBuffers[(std::size_t) t]));
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    work (readBuffers[0]);
    for (auto& helper : helpers)
        helper.join();
    return ! stopped.load();
}

int AssetFolderListing::useTimeSlice()
{
    const auto start = juce::Time::getMillisecondCounter();
    auto timeLeft = [start] { return juce::Time::getMillisecondCounter() < start + 150; };

    // The reader and the entries being read are this thread's own: stop() waits for the slice
    // to end before it touches them, and refresh() sets them up before the listing starts.
    if (reader == nullptr)
        return -1;
    if (readingHeld.load())
        return 20;

    juce::String name;

    while (! namesRead && timeLeft() && ! stopAsked())
    {
        if (! reader->next (name))
        {
            namesRead = true;
            break;
        }

        // A file being written (or left half written by a killed program) is no asset. One whose
        // writer is no longer running is removed here, where the folder's names are read anyway,
        // so that no start spends a pass over the library's folders on what a kill left.
        if (FileWriting::isTemporaryName (name))
        {
            FileWriting::removeIfStale (listingFolder.getChildFile (name));
            continue;
        }
        if (listingIgnoresHidden && name.startsWithChar ('.'))
            continue;

        Item item;
        item.entry.filename = name;
        item.entry.isHidden = name.startsWithChar ('.');
        item.entry.strayName = ! reader->nameWasReadable();
        item.plainName = isPlainName (name);
        pending.push_back (std::move (item));
    }

    while (namesRead && numRead < pending.size() && timeLeft())
    {
        const auto end = juce::jmin (pending.size(), numRead + batchSize);
        // A batch cut short by a stop is read again whole if the listing is ever resumed.
        if (! readEntries (numRead, end))
            return 0;
        numRead = end;
    }

    const bool finished = namesRead && numRead == pending.size();

    if (finished)
    {
        const NameCharacters characters;
        std::sort (pending.begin(), pending.end(), [&characters] (const Item& a, const Item& b)
        {
            if (a.plainName && b.plainName)
                return characters.compare (nameBytes (a.entry.filename), nameBytes (b.entry.filename)) < 0;
            return a.entry.filename.compareNatural (b.entry.filename) < 0;
        });

        const juce::ScopedLock sl (lock);
        entries.swap (pending);
        pending.clear();
        numRead = 0;
        namesRead = false;
        reader.reset();
        readBuffers.clear();
        startStamp = pendingStamp;
        ++generation;
        loading = false;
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
