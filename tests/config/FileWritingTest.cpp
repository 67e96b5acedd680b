#include "config/FileWriting.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>

TEST (FileWriting, AFailedWriteLeavesTheTargetAsItWas)
{
    const juce::String old ("the old contents"), fresh (juce::String::repeatedString ("new ", 4000));

    struct Case { const char* what; bool targetExists; bool folderExists; rlim_t limit; bool written; };
    const Case cases[] = {
        { "replaced",                 true,  true,  RLIM_INFINITY, true },
        { "made",                     false, true,  RLIM_INFINITY, true },
        { "disk full, kept",          true,  true,  100,           false },
        { "disk full, not made",      false, true,  100,           false },
        { "disk full past a buffer",  true,  true,  9000,          false },
        { "no folder",                false, false, RLIM_INFINITY, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder temp;
        const auto folder = c.folderExists ? temp.get() : temp.get().getChildFile ("missing");
        const auto target = folder.getChildFile ("preset.syx");
        if (c.targetExists)
            ASSERT_TRUE (target.replaceWithText (old));

        bool ok = false;
        {
            FileSizeLimit limit (c.limit);
            ok = FileWriting::replaceWithBytes (target, fresh.toRawUTF8(), fresh.getNumBytesAsUTF8());
        }

        EXPECT_EQ (ok, c.written);
        if (c.written)
            EXPECT_EQ (target.loadFileAsString(), fresh);
        else if (c.targetExists)
            EXPECT_EQ (target.loadFileAsString(), old);
        else
            EXPECT_FALSE (target.exists());

        // Nothing is left beside it.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), target.exists() ? 1 : 0);
    }
}
