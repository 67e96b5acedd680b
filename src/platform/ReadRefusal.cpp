#include "platform/ReadRefusal.h"

namespace platform
{
namespace
{
    // A link that leads round in a loop exists as a link alone.
    bool isLinkInALoop (const juce::File& file)
    {
        return file.isSymbolicLink() && ! file.exists();
    }
}

juce::String refusedReadClause (const BoundedRead& read, const juce::File& file, const juce::String& kind,
                                std::int64_t bound)
{
    switch (read.outcome)
    {
        case BoundedRead::read:
            return {};
        case BoundedRead::missing:
            return "is not there any more";
        case BoundedRead::notRegular:
            return (file.isDirectory() ? "is a folder, not a " : "is a pipe or a device, not a ") + kind;
        case BoundedRead::tooLarge:
            return "is too large to be a " + kind + " (" + juce::String (read.size) + " bytes; a " + kind + " has at most "
                   + juce::String (bound) + " bytes)";
        case BoundedRead::unreadable:
        default:
            return isLinkInALoop (file) ? "is a link that leads round in a loop, not a " + kind : juce::String ("could not be read");
    }
}

juce::String refusedReadSentence (const BoundedRead& read, const juce::File& file, const juce::String& kind,
                                  std::int64_t bound)
{
    const auto clause = refusedReadClause (read, file, kind, bound);
    if (read.outcome == BoundedRead::read)
        return {};
    if (read.outcome == BoundedRead::missing)
        return "The file " + file.getFileName() + " " + clause + ".";
    if (read.outcome == BoundedRead::tooLarge)
        return "This file " + clause + ".";
    if (read.outcome == BoundedRead::unreadable && ! isLinkInALoop (file))
        return "This " + kind + " could not be read.";
    // What is no file of the kind at all: a pipe, a device, a folder, a link in a loop.
    return "This " + clause + ": it is never read as one.";
}

juce::String emptyFileSentence (const juce::String& kind)
{
    return "This file is empty, not a " + kind + ".";
}
}
