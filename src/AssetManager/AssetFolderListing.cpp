#include "AssetManager/AssetFolderListing.h"
#include "AssetManager/AssetTypes.h"
#include "config/FileWriting.h"
#include <algorithm>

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
    entry.strayName = ! reader->nameWasReadable();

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

            // A file being written (or left half written by a killed program) is no asset.
            if ((listingIgnoresHidden && name.startsWithChar ('.')) || FileWriting::isTemporaryName (name))
                continue;

            Item item;
            readEntry (name, item);
            item.plainName = isPlainName (item.entry.filename);
            pending.push_back (std::move (item));
        }

        if (finished)
        {
            const NameCharacters characters;
            std::sort (pending.begin(), pending.end(), [&characters] (const Item& a, const Item& b)
            {
                if (a.plainName && b.plainName)
                    return characters.compare (nameBytes (a.entry.filename), nameBytes (b.entry.filename)) < 0;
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
