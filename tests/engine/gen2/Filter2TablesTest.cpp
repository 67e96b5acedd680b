#include "engine/gen2/engine2_filters.h"
#include "engine/gen2/engine2_tables.h"

#include <gtest/gtest.h>
#include <string>

// The two tables as the profile builder reads them: kind, range, default and choice texts.
TEST (Filter2Tables, DescribeEveryParameterWithItsKindRangeAndDefault)
{
    struct row { const param_descriptor2* table; int index; int kind; float min, max, step, fallback; };
    const row rows[] = {
        { filter2_descriptors, 0, 1, 0, 7, 0, 0 },          { filter2_descriptors, 1, 3, 20, 20000, 0, 1000 },
        { filter2_descriptors, 2, 3, 0.1f, 10, 0, 0.707f }, { filter2_descriptors, 3, 2, -12, 12, 0.1f, 0 },
        { filter2_descriptors, 4, 2, -20, 20, 0.1f, 0 },    { filter2_descriptors, 5, 7, -1, 1, 0.002f, 0 },
        { filter2_descriptors, 6, 9, 0, 1, 0, 0 },          { filter2_descriptors, 7, 1, 0, 1, 0, 0 },
        { filter2_descriptors, 8, 0, 0, 1, 0, 0 },          { filter2_descriptors, 9, 2, -1, 1, 0.02f, -1 },
        { filter2_descriptors, 10, 2, -1, 1, 0.02f, 1 },
        { paraeq2_descriptors, 0, 3, 20, 2000, 0, 200 },    { paraeq2_descriptors, 2, 3, 100, 10000, 0, 800 },
        { paraeq2_descriptors, 4, 3, 200, 20000, 0, 3200 }, { paraeq2_descriptors, 7, 3, 0.1f, 5, 0, 0.707f },
        { paraeq2_descriptors, 12, 2, -12, 12, 2, 0 },      { paraeq2_descriptors, 16, 1, 0, 2, 0, 0 },
        { paraeq2_descriptors, 18, 0, 0, 1, 0, 1 },         { paraeq2_descriptors, 19, 6, -50, 13.5f, 0.1f, 0 },
        { paraeq2_descriptors, 20, 7, -1, 1, 0.002f, 0 },   { paraeq2_descriptors, 21, 9, 0, 1, 0, 0 },
        { paraeq2_descriptors, 22, 11, 0, 1, 0, 0 },        { paraeq2_descriptors, 23, 0, 0, 1, 0, 0 },
    };
    for (const auto& r : rows)
    {
        const param_descriptor2& d = r.table[r.index];
        const float fallback = r.table == filter2_descriptors ? filter2_defaults[r.index] : paraeq2_defaults[r.index];
        SCOPED_TRACE ((r.table == filter2_descriptors ? "FILTER " : "PARAEQ ") + std::to_string (r.index));
        EXPECT_EQ (d.field, r.index);
        EXPECT_EQ (param_descriptor2_kind (d), r.kind);
        EXPECT_FLOAT_EQ (d.min, r.min);
        EXPECT_FLOAT_EQ (d.max, r.max);
        EXPECT_FLOAT_EQ (d.step, r.step);
        EXPECT_FLOAT_EQ (fallback, r.fallback);
    }

    EXPECT_STREQ (filter2_descriptors[0].texts[3], "HIGHPASS");
    EXPECT_STREQ (filter2_descriptors[0].texts[7], "NOTCH");
    for (int i : { 15, 16 })
    {
        EXPECT_STREQ (paraeq2_descriptors[i].texts[0], "SHELVING");
        EXPECT_STREQ (paraeq2_descriptors[i].texts[2], "BLOCKING");
    }
    // The stored bypass words have no value rule of their own.
    EXPECT_EQ (FILTER2_BYPASS_WORD, engine2_type_bypass_index (BLOCK2_FIL));
    EXPECT_EQ (PARAEQ2_BYPASS_WORD, engine2_type_bypass_index (BLOCK2_PEQ));
}
