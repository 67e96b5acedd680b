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

const ProfileManager::VariantParameters& ProfileEngineSource::parametersOf (int type, int variant) const
{
    const auto key = std::make_pair (type, variant);
    auto found = variantParameters.find (key);
    if (found == variantParameters.end())
        found = variantParameters.emplace (key, profiles.getVariantParameters (type, variant)).first;
    return found->second;
}

double ProfileEngineSource::defaultValue (int type, int index, int variant) const
{
    const auto& parameters = parametersOf (type, variant).defaults;
    const auto found = parameters.find (index);
    return found != parameters.end() ? found->second->getDoubleAttribute ("default") : 0.0;
}

bool ProfileEngineSource::isParameterKept (int type, int index) const
{
    return profiles.getStickyFlag (type, index);
}

bool ProfileEngineSource::parameterRange (int type, int index, int variant, double& minimum, double& maximum) const
{
    const auto& parameters = parametersOf (type, variant).ranged;
    const auto found = parameters.find (index);
    minimum = found != parameters.end() ? found->second->getDoubleAttribute ("minimum") : 0.0;
    maximum = found != parameters.end() ? found->second->getDoubleAttribute ("maximum") : 0.0;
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
