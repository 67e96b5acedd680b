#pragma once

#include "widgets/iKestrixWidget.h"

/*  What the display-only widgets (meters, LED, controller listener) share. They edit nothing,
    but pages hold them like every other widget, so they keep the ids they are given and report
    the fixed range of what they show (nothing ever sets it).                                     */
class KestrixDisplayWidget : public iKestrixWidget
{
public:
    struct Range
    {
        double minimum, maximum, interval;
    };

    KestrixDisplayWidget (const juce::String& name, Range shownRange)
        : parameterName (name), range (shownRange)
    {
        setName (name);
    }

    const juce::String& getParameterName() const override   { return parameterName; }
    int getParameterId() const override                     { return parameterId; }
    void setParameterId (int id) override                   { parameterId = id; }
    int getModifierParameterId() const override             { return modifierParameterId; }
    void setModifierParameterId (int id) override           { modifierParameterId = id; }
    double getRawMinimum() const override                   { return range.minimum; }
    double getRawMaximum() const override                   { return range.maximum; }
    double getMinimum() const override                      { return range.minimum; }
    double getMaximum() const override                      { return range.maximum; }
    double getInterval() const override                     { return range.interval; }

private:
    juce::String parameterName;
    int parameterId = -1, modifierParameterId = -1;
    Range range;
};
