#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("orvo-test-", {}, false))
    {
        folder.createDirectory();
    }

    ~TempFolder()   { folder.deleteRecursively(); }

    const juce::File& get() const noexcept   { return folder; }
    juce::File child (const juce::String& relative) const   { return folder.getChildFile (relative); }

private:
    juce::File folder;
};
