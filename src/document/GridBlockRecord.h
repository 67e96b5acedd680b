#pragma once

#include <juce_core/juce_core.h>

// One block of the signal-chain model.
struct GridBlockRecord
{
    int id = 0;              // the device's effect id
    juce::String type;
};
