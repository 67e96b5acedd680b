#include "platform/CanonicalPath.h"

#include <climits>
#include <cstdlib>

juce::File platform::canonicalPath (const juce::File& file)
{
    juce::StringArray missing;
    auto existing = file;
    while (! existing.exists())
    {
        auto parent = existing.getParentDirectory();
        if (parent == existing)
            break;
        missing.insert (0, existing.getFileName());
        existing = parent;
    }

    juce::File resolved = existing;
    char buffer[PATH_MAX];
    if (::realpath (existing.getFullPathName().toRawUTF8(), buffer) != nullptr)
        resolved = juce::File (juce::String (juce::CharPointer_UTF8 (buffer)));

    for (auto& name : missing)
        resolved = resolved.getChildFile (name);
    return resolved;
}
