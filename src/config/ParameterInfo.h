#pragma once

#include <juce_core/juce_core.h>

/*  One parameter's metadata, as the profile and the configuration describe it. The caller owns
    the record and hands it to a filler; the numbers start unset (NaN or the int sentinel) so a
    reader can tell a value the filler set from one it left alone.                               */
struct ParameterInfo
{
    static constexpr int unsetInt = std::numeric_limits<int>::min();

    double defaultValue   = std::numeric_limits<double>::quiet_NaN();
    double minimum        = std::numeric_limits<double>::quiet_NaN();   // raw bounds
    double maximum        = std::numeric_limits<double>::quiet_NaN();
    double displayMinimum = std::numeric_limits<double>::quiet_NaN();   // bounds in display units
    double displayMaximum = std::numeric_limits<double>::quiet_NaN();
    double interval       = std::numeric_limits<double>::quiet_NaN();   // step in display units
    double factor         = std::numeric_limits<double>::quiet_NaN();
    juce::String unit;
    juce::String paramType;      // "16B", "INT", "LIN" or "LOG"
    int paramID    = unsetInt;
    int modifierID = unsetInt;
    juce::StringArray items;     // value texts of an "INT" parameter
    juce::String zeroText;       // what the lowest value reads as, from the configuration
    int bypassFlag = unsetInt;
    int numVals    = unsetInt;
};
