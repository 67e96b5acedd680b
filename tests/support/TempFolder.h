#pragma once

#include <juce_core/juce_core.h>
#include <cstdio>
#include <cstdlib>
#include <string>

/*  A fresh folder under the system's temporary folder, removed with everything in it at the end.
    The folder is made by mkdtemp, which picks the name and creates it in one step: test programs
    run side by side, and a name chosen first and created after could be taken by another
    process in between, leaving two tests in one folder and one deleting it under the other.  */
class TempFolder
{
public:
    TempFolder() : folder (makeUniqueFolder()) {}

    ~TempFolder()   { folder.deleteRecursively(); }

    const juce::File& get() const noexcept   { return folder; }
    juce::File child (const juce::String& relative) const   { return folder.getChildFile (relative); }

private:
    static juce::File makeUniqueFolder()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("orvo-test-XXXXXX").getFullPathName().toStdString();
        if (mkdtemp (pattern.data()) == nullptr)
        {
            // Nothing a test writes may land anywhere else: stop here.
            std::perror ("mkdtemp");
            std::abort();
        }
        return juce::File (juce::String (pattern));
    }

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};
