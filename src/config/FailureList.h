#pragma once

#include <juce_core/juce_core.h>

// Failures gathered one line each: ok when there were none, else a failure with every line.
inline juce::Result resultOfFailures (const juce::StringArray& failures)
{
    return failures.isEmpty() ? juce::Result::ok() : juce::Result::fail (failures.joinIntoString ("\n"));
}
