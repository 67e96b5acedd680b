#include "library/ClipboardFolder.h"

/*  A copy goes through these steps; P is the clipboard folder, S, F and R the hidden folders
    beside it (stagingFolder, finishedFolder, replacedFolder):

        1. recover: P whole, no S, F or R
        2. S made, the new copy written into it
        3. S renamed F          the mark, made last, that the new copy is whole
        4. P renamed R          the old clipboard steps aside
        5. F renamed P          the new copy is the clipboard
        6. R removed

    A rename is whole or not done at all, whenever the program is killed. What a kill leaves and
    what recover makes of it:

        during 2        P old, S part of a copy     S removed                   P old
        after 3         P old, F new                F removed                   P old
        after 4         no P, F new, R old          F renamed P, R removed      P new
        after 5         P new, R old                R removed                   P new
        during 6        P new, part of R            R removed                   P new

    So P's presence decides: while it is there every other folder is a leftover, and S, which may
    hold a part of a copy, is never taken for the clipboard. Without P, F (whole by its name) is
    the newer clipboard, and R the old one. recover itself deletes S, F or R only while P is there
    or after P was made from the other one, and its renames are whole too: a kill during recover
    leaves a state of the table above, which the next recover puts right the same way.          */
namespace ClipboardFolder
{

namespace
{
    juce::File beside (const juce::File& place, const char* suffix)
    {
        return place.getSiblingFile ("." + place.getFileName() + suffix);
    }
}

juce::File stagingFolder (const juce::File& place)    { return beside (place, ".copying"); }
juce::File finishedFolder (const juce::File& place)   { return beside (place, ".copied"); }
juce::File replacedFolder (const juce::File& place)   { return beside (place, ".replaced"); }

void recover (const juce::File& place)
{
    if (place == juce::File())
        return;

    stagingFolder (place).deleteRecursively();

    const auto finished = finishedFolder (place);
    const auto replaced = replacedFolder (place);

    if (! place.exists())
    {
        if (finished.isDirectory())
            finished.moveFileTo (place);
        else if (replaced.isDirectory())
            replaced.moveFileTo (place);
    }

    if (place.exists())
    {
        finished.deleteRecursively();
        replaced.deleteRecursively();
    }
}

juce::File beginCopy (const juce::File& place)
{
    recover (place);
    const auto staging = stagingFolder (place);
    return staging.createDirectory().wasOk() ? staging : juce::File();
}

void abandonCopy (const juce::File& place)
{
    stagingFolder (place).deleteRecursively();
}

bool finishCopy (const juce::File& place)
{
    const auto staging = stagingFolder (place);
    const auto finished = finishedFolder (place);
    const auto replaced = replacedFolder (place);

    if (! staging.isDirectory() || ! staging.moveFileTo (finished))
    {
        abandonCopy (place);
        return false;
    }

    // A clipboard removed from outside is simply made from the copy.
    if (place.exists() && ! place.moveFileTo (replaced))
    {
        finished.deleteRecursively();
        return false;
    }

    if (! finished.moveFileTo (place))
    {
        // The old clipboard goes back; should that fail too, recover makes the new copy the
        // clipboard rather than leave none.
        const bool oldBack = replaced.moveFileTo (place);
        recover (place);
        return ! oldBack && place.isDirectory();
    }

    replaced.deleteRecursively();
    return true;
}

} // namespace ClipboardFolder
