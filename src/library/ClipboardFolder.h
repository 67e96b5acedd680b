#pragma once

#include <juce_core/juce_core.h>

/*  The clipboard folder's replacement by a new copy, made so that a kill at any moment leaves the
    clipboard either as it was before the copy or holding the whole new copy, never a part of it
    and never missing. The new copy is written into a hidden folder beside the clipboard and takes
    its place by renames only; the folders a killed copy left beside it are put right by recover(),
    which every start and every copy call first.                                                  */
namespace ClipboardFolder
{
    // The hidden folder beside place that a new copy is written into, emptied and made; an
    // invalid File when it cannot be made. The clipboard is put right (recover) first.
    juce::File beginCopy (const juce::File& place);

    // The copy written by beginCopy's folder becomes place; false, place as it was and the copy
    // gone, when a rename fails.
    bool finishCopy (const juce::File& place);

    // A copy given up: its folder is removed, place stays as it is.
    void abandonCopy (const juce::File& place);

    // Puts place whole after a copy killed at any point (the old clipboard, or the finished new
    // one) and removes the folders such a copy left beside it.
    void recover (const juce::File& place);

    // The hidden folders a copy uses beside place, in the order a copy uses them.
    juce::File stagingFolder (const juce::File& place);     // being written: never whole
    juce::File finishedFolder (const juce::File& place);    // written whole, not yet the clipboard
    juce::File replacedFolder (const juce::File& place);    // the old clipboard, stepped aside
}
