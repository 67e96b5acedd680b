#include "config/ProfileParameterRules.h"
#include <cmath>

namespace
{
    // What an absent item text reads as: with it, the step of an "INT" parameter is 1.
    constexpr int absentItem = -9999;
}

void fillFromProfileParameter (const juce::XmlElement& parameter, const ProfileParameterRules& rules,
                               ParameterInfo& info)
{
    info.numVals = parameter.getIntAttribute ("numVals");
    info.paramType = parameter.getStringAttribute ("paramType");

    const double minimum = parameter.getDoubleAttribute ("minimum");
    const double maximum = parameter.getDoubleAttribute ("maximum");
    double steps = 1.0;

    if (info.paramType == "16B")
    {
        info.maximum = maximum + 32.0;
        info.minimum = minimum - (rules.sixteenBitMinimumOffByOne ? 31.0 : 30.0);
        info.displayMaximum = (maximum + 32.0) / 1000.0;
        info.displayMinimum = (minimum - 31.0) / 1000.0 + 0.001;
    }
    else if (info.paramType == "INT")
    {
        // The value count comes from the file: never read more texts than the element holds.
        const int count = juce::jlimit (0, parameter.getNumAttributes(), info.numVals);
        for (int i = 0; i < count; ++i)
            info.items.add (parameter.getStringAttribute ("item" + juce::String (i)));

        info.minimum = info.displayMinimum = minimum;
        info.maximum = info.displayMaximum = maximum;

        const int item0 = parameter.getIntAttribute ("item0", absentItem);
        const int item1 = parameter.getIntAttribute ("item1", absentItem);
        steps = (item0 == absentItem || item1 == absentItem) ? 1.0 : (double) item1 - (double) item0;
    }
    else
    {
        info.minimum = info.displayMinimum = minimum;
        info.maximum = info.displayMaximum = maximum;
    }

    info.factor = 1.0;
    info.unit = parameter.getStringAttribute ("unit");
    info.defaultValue = parameter.getDoubleAttribute ("default");

    const int precision = parameter.getIntAttribute ("precision");
    info.interval = precision > 0 ? steps / std::pow (10.0, (double) precision) : steps;

    // A logarithmic scale cannot start at 0.
    if (info.paramType == "LOG" && info.minimum == 0.0)
        info.minimum = info.displayMinimum = (info.maximum <= 10.0 ? 0.098 : 0.001);

    if (rules.multiTapTimeRange)
    {
        info.minimum = info.displayMinimum = 10.0;
        info.maximum = info.displayMaximum = 2000.0;
    }

    // A control needs a span to move over; the raw bounds the processor knows stay as they are.
    if (info.minimum == info.maximum)
    {
        info.minimum = 0.0;
        info.maximum = 1.0;
    }
}
