#pragma once

#include <juce_core/juce_core.h>
#include <vector>

/*  The lists open in the library whose rows were changed (pasted, moved, edited) and not yet
    written to their files or sent: what quitting would lose. Message thread only.           */
namespace UnsavedBankFiles
{
    // Their file names, in the order they were opened.
    juce::StringArray names();
    // Every list with such rows, the processor's banks as well as the bank files: where, as
    // the questions about unsaved rows name it, how many rows, and whether Save can keep them
    // (a bank file; a processor bank's rows are kept only by sending them), and how many of a
    // processor bank's rows are placeholders never received from it, which no send takes.
    struct List
    {
        juce::String place;
        int rows = 0;
        bool isBankFile = false;
        int placeholders = 0;
    };
    std::vector<List> lists();
    // Writes each of them; the file names of the ones that could not be written.
    juce::StringArray saveAll();
}
