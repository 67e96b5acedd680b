#include "library/PresetExportOptions.h"
#include <gtest/gtest.h>

TEST (PresetExportOptions, TheLocalFlagIsTheFirstOfTheChoosersTwo)
{
    PresetExportOptions options;
    EXPECT_FALSE (options.getLocalFlag());
    EXPECT_FALSE (options.getFlag());

    options.setFlags (true, false);
    EXPECT_TRUE (options.getLocalFlag());
    EXPECT_FALSE (options.getFlag());

    options.setFlags (false, true);
    EXPECT_FALSE (options.getLocalFlag());
    EXPECT_TRUE (options.getFlag());
}
