#pragma once

#include "config/ParameterInfo.h"

/*  How a profile's Parameter element becomes a ParameterInfo, shared by the profile manager's
    lookup by type id and the editor's lookup by names, so that the two never read a range or a
    step differently. The caller sets what comes from the configuration (id, modifier id, zero
    text, bypass flag).                                                                         */
struct ProfileParameterRules
{
    // "16B": the minimum is the profile's minimum - 31 instead of - 30 (the profile manager's rule
    // for a parameter whose zero text is "OFF").
    bool sixteenBitMinimumOffByOne = false;
    // The multitap's first four parameters (its tap times) always run from 10 to 2000.
    bool multiTapTimeRange = false;
};

/*  Fills paramType, numVals, items ("INT" only), minimum / maximum, displayMinimum /
    displayMaximum, interval, factor (1), unit and defaultValue, and then narrows the range:
    "LOG" from exactly 0 starts at 0.098 (maximum up to 10) or 0.001; the multitap rule; equal
    bounds become 0 and 1 (the display bounds stay).
      "16B":  maximum + 32, minimum - 30 (- 31, above), display (maximum + 32) / 1000 and
              (minimum - 31) / 1000 + 0.001, step 1
      "INT":  the item texts (at most as many as the element has attributes), step item1 - item0
              read as integers (1 when either is absent)
      other:  the profile's bounds, step 1
    The interval is the step divided by 10 to the power of precision when precision is above 0. */
void fillFromProfileParameter (const juce::XmlElement& parameter, const ProfileParameterRules& rules,
                               ParameterInfo& info);
