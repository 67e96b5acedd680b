#pragma once

#include "engine/gen2/engine2.h"
#include "engine/gen2/engine2_profile.h"

#include <map>
#include <vector>

/*  A small in-memory parameter profile for the second-generation engine's tests. Every type gets
    as many parameters as its preset room; defaults are easy to recognise (10 x index + variant
    for AMP, index elsewhere; 0 for bypass words). AMP parameter 0 selects one of two variants and
    parameter 5 keeps its value across a variant change. REVERB parameter 3 is LOG 20..20000,
    COMPRESSOR parameter 2 is an integer choice 0..4, everything else LIN 0..100. */
class Gen2TestProfile : public Engine2ProfileSource
{
public:
    std::map<int, int> countOverride;

    int parameterCount (int type) const override
    {
        auto it = countOverride.find (type);
        return it != countOverride.end() ? it->second : engine2_type_stride (type);
    }
    int variantParameter (int type) const override { return type == BLOCK2_AMP ? 0 : -1; }
    std::vector<int> variants (int type) const override
    {
        if (type == BLOCK2_AMP)
            return { 0, 1 };
        return { 0 };
    }
    double defaultValue (int type, int index, int variant) const override
    {
        if (index == engine2_type_bypass_index (type))
            return 0.0;
        if (type == BLOCK2_AMP)
            return index == 0 ? 0.0 : 10.0 * index + variant;
        return index;
    }
    bool isParameterKept (int type, int index) const override { return type == BLOCK2_AMP && index == 5; }
    bool parameterInfo (int type, int index, Engine2ParamInfo& info) const override
    {
        if (type == BLOCK2_REV && index == 3)
        {
            info = { 20.0, 20000.0, 0.0, ENGINE2_RANGE_LOG };
            return true;
        }
        if (type == BLOCK2_CPR && index == 2)
        {
            info = { 0.0, 4.0, 1.0, ENGINE2_RANGE_OTHER };
            return true;
        }
        info = { 0.0, 100.0, 0.1, ENGINE2_RANGE_LIN };
        return true;
    }
};
