#pragma once

#include "platform/FolderScan.h"

/*  What a bounded read (platform::readRegularFile) found instead of a file of the kind a road
    looks for, in the words every road gives it: a bank, a preset, a CSV table and a firmware say
    the same of the same file. kind names the file looked for ("bank file"); bound is the most
    bytes the road reads of one.                                                               */
namespace platform
{
    // After the file's name: "is a pipe or a device, not a bank file"; empty when it was read.
    juce::String refusedReadClause (const BoundedRead& read, const juce::File& file, const juce::String& kind,
                                    std::int64_t bound);

    // A sentence of its own, as a message says it: "This is a pipe or a device, not a bank file: it
    // is never read as one."; empty when it was read.
    juce::String refusedReadSentence (const BoundedRead& read, const juce::File& file, const juce::String& kind,
                                      std::int64_t bound);

    // The sentence for a file that was read and holds no byte.
    juce::String emptyFileSentence (const juce::String& kind);
}
