#pragma once

#include <juce_core/juce_core.h>

/*  The bank files open in the library whose rows were changed (pasted, moved, edited) and not
    yet written to their files: what quitting would lose. Message thread only.               */
namespace UnsavedBankFiles
{
    // Their file names, in the order they were opened.
    juce::StringArray names();
    // Writes each of them; the file names of the ones that could not be written.
    juce::StringArray saveAll();
}
