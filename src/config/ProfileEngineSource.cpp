#include "config/ProfileEngineSource.h"
#include "config/ProfileManager.h"

int ProfileEngineSource::parameterCount (int type) const
{
    return profiles.getParameterCount (type);
}

int ProfileEngineSource::variantParameter (int type) const
{
    // The cached table answers 0 past its end, which would name a real parameter.
    if (! juce::isPositiveAndBelow (type, profiles.getNumEffectTypes()))
        return -1;
    return profiles.getCachedTypeParameterId (type);
}

std::vector<int> ProfileEngineSource::variants (int type) const
{
    return profiles.getVariantIds (type);
}

double ProfileEngineSource::defaultValue (int type, int index, int variant) const
{
    return profiles.getDefaultValue (type, index, variant);
}

bool ProfileEngineSource::isParameterKept (int type, int index) const
{
    return profiles.getStickyFlag (type, index);
}

bool ProfileEngineSource::parameterRange (int type, int index, int variant, double& minimum, double& maximum) const
{
    minimum = profiles.getMinimumValue (type, index, variant);
    maximum = profiles.getMaximumValue (type, index, variant);
    return true;
}

bool ProfileEngineSource::parameterInfo (int type, int index, Engine2ParamInfo& info) const
{
    ParameterInfo parameter;
    if (! profiles.getParameterInfo (type, index, parameter))
        return false;

    info.rawMin = parameter.minimum;
    info.rawMax = parameter.maximum;
    info.precision = parameter.interval;
    info.rangeKind = parameter.paramType == "LIN" ? ENGINE2_RANGE_LIN
                   : parameter.paramType == "LOG" ? ENGINE2_RANGE_LOG
                                                  : ENGINE2_RANGE_OTHER;
    return true;
}

bool ProfileEngineSource::installInto (const ProfileManager& profiles, juce::String& error)
{
    std::string reason;
    if (engine2_profile_install (ProfileEngineSource (profiles), reason))
    {
        error.clear();
        return true;
    }

    error = juce::String::fromUTF8 (reason.c_str());
    if (auto file = profiles.getFile(); file != juce::File())
        error = file.getFullPathName() + ":\n" + error;
    return false;
}
