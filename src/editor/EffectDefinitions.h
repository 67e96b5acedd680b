#pragma once

#include "config/ParameterInfo.h"

/*  A control's parameter metadata by names: the effect type name (from the effect pool) and the
    parameter name of its EditorControl. The configuration's EffectParameterLists map the name to
    the parameter's id, modifier id and zero text; the profile gives its kind, range, step, unit,
    default and value texts. Both documents are searched afresh at every call, so a newly loaded
    configuration or profile counts at the next page build.

    ParameterInfo's displayMinimum / displayMaximum are the raw bounds handed to the widgets'
    setRange; factor is the scale (always 1).                                                   */
class EffectDefinitions
{
public:
    // Over the ProfileManager's profile and the ConfigManager's configuration as they are at the
    // time of each call; the generation from the model index (3: second generation).
    EffectDefinitions() = default;

    // Over these documents, for the given generation; either may be null (nothing is found).
    EffectDefinitions (const juce::XmlElement* profileRoot, const juce::XmlElement* configRoot,
                       bool secondGeneration) noexcept;

    // True when the parameter was found and the record filled; on false the record is untouched.
    bool getParameterInfo (const juce::String& effectTypeName, const juce::String& parameterName,
                           ParameterInfo& info) const;

private:
    bool useCurrentDocuments = true;
    const juce::XmlElement* profile = nullptr;
    const juce::XmlElement* config = nullptr;
    bool secondGeneration = false;
};
