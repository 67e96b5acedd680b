#include "engine/gen2/engine2_filters.h"

#include "engine/blocks/filter.h"
#include "engine/blocks/paraeq.h"

/*  Parameter rules of the second generation's FILTER and PARAEQ blocks. The choice texts are the
    engine's filter-kind and band-shape names, shared with the first generation's blocks. */

namespace
{
    constexpr int32_t choice     = param_flags (KIND_CHOICE);
    constexpr int32_t hertz      = param_flags (KIND_LOG, 0, 2);
    constexpr int32_t q_factor   = param_flags (KIND_LOG, 2);
    constexpr int32_t decibels   = param_flags (KIND_LINEAR, 1, 1);
    constexpr int32_t pan        = param_flags (KIND_LINEAR, 2);
    constexpr int32_t level      = param_flags (KIND_LEVEL, 1, 1);
    constexpr int32_t balance    = param_flags (KIND_BALANCE);
    constexpr int32_t mode2      = param_flags (KIND_BYPASS_MODE2);
    constexpr int32_t switch2    = param_flags (KIND_SECOND_SWITCH);
    constexpr int32_t no_rule    = param_flags (KIND_NONE);
}

const param_descriptor2 filter2_descriptors[FILTER2_PARAM_COUNT] = {
    { 0,  choice,   0.0f,   7.0f,     1.0f,  0.0f,   filter_kind_names },
    { 1,  hertz,    20.0f,  20000.0f, 1.0f,  0.0f,   nullptr },
    { 2,  q_factor, 0.1f,   10.0f,    1.0f,  0.0f,   nullptr },
    { 3,  decibels, -12.0f, 12.0f,    1.0f,  0.1f,   nullptr },
    { 4,  decibels, -20.0f, 20.0f,    1.0f,  0.1f,   nullptr },
    { 5,  balance,  -1.0f,  1.0f,     50.0f, 0.002f, nullptr },
    { 6,  mode2,    0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 7,  choice,   0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 8,  no_rule,  0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 9,  pan,      -1.0f,  1.0f,     50.0f, 0.02f,  nullptr },
    { 10, pan,      -1.0f,  1.0f,     50.0f, 0.02f,  nullptr },
};

const float filter2_defaults[FILTER2_PARAM_COUNT] = { 0.0f, 1000.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f };

const param_descriptor2 paraeq2_descriptors[PARAEQ2_PARAM_COUNT] = {
    { 0,  hertz,    20.0f,  2000.0f,  1.0f,  0.0f,   nullptr },
    { 1,  hertz,    100.0f, 10000.0f, 1.0f,  0.0f,   nullptr },
    { 2,  hertz,    100.0f, 10000.0f, 1.0f,  0.0f,   nullptr },
    { 3,  hertz,    100.0f, 10000.0f, 1.0f,  0.0f,   nullptr },
    { 4,  hertz,    200.0f, 20000.0f, 1.0f,  0.0f,   nullptr },
    { 5,  q_factor, 0.1f,   5.0f,     1.0f,  0.0f,   nullptr },
    { 6,  q_factor, 0.1f,   5.0f,     1.0f,  0.0f,   nullptr },
    { 7,  q_factor, 0.1f,   5.0f,     1.0f,  0.0f,   nullptr },
    { 8,  q_factor, 0.1f,   5.0f,     1.0f,  0.0f,   nullptr },
    { 9,  q_factor, 0.1f,   5.0f,     1.0f,  0.0f,   nullptr },
    { 10, decibels, -12.0f, 12.0f,    1.0f,  2.0f,   nullptr },
    { 11, decibels, -12.0f, 12.0f,    1.0f,  2.0f,   nullptr },
    { 12, decibels, -12.0f, 12.0f,    1.0f,  2.0f,   nullptr },
    { 13, decibels, -12.0f, 12.0f,    1.0f,  2.0f,   nullptr },
    { 14, decibels, -12.0f, 12.0f,    1.0f,  2.0f,   nullptr },
    { 15, choice,   0.0f,   2.0f,     1.0f,  0.0f,   paraeq_type_names },
    { 16, choice,   0.0f,   2.0f,     1.0f,  0.0f,   paraeq_type_names },
    { 17, no_rule,  0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 18, no_rule,  0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 19, level,    -50.0f, 13.5f,    1.0f,  0.1f,   nullptr },
    { 20, balance,  -1.0f,  1.0f,     50.0f, 0.002f, nullptr },
    { 21, mode2,    0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 22, switch2,  0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
    { 23, no_rule,  0.0f,   1.0f,     1.0f,  0.0f,   nullptr },
};

const float paraeq2_defaults[PARAEQ2_PARAM_COUNT] = {
    200.0f, 400.0f, 800.0f, 1600.0f, 3200.0f,
    0.707f, 0.707f, 0.707f, 0.707f, 0.707f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
