#pragma once

#include "config/ProfileManager.h"
#include "engine/gen2/engine2_profile.h"
#include <juce_core/juce_core.h>
#include <map>
#include <utility>

/*  The second-generation engine's view of the loaded parameter profile. The engine copies what
    it needs when the profile is installed, so this only answers while the install runs: counts
    and kept flags from the profile's derived tables, the variant parameter from the
    configuration's typeParam, defaults per variant and ranges from the profile itself.        */
class ProfileEngineSource : public Engine2ProfileSource
{
public:
    explicit ProfileEngineSource (const ProfileManager& profiles) noexcept   : profiles (profiles) {}

    int parameterCount (int type) const override;
    int variantParameter (int type) const override;
    std::vector<int> variants (int type) const override;
    double defaultValue (int type, int index, int variant) const override;
    bool isParameterKept (int type, int index) const override;
    bool parameterInfo (int type, int index, Engine2ParamInfo& info) const override;
    // The variant's own minimum and maximum, where the profile gives the parameter in it.
    bool parameterRange (int type, int index, int variant, double& minimum, double& maximum) const override;

    /*  Hands the loaded profile to the engine. The engine refuses a profile that gives a type
        more parameters than the preset holds for it and keeps the one it had: false, with the
        reason (naming the profile file) in error.                                              */
    static bool installInto (const ProfileManager& profiles, juce::String& error);

private:
    const ProfileManager& profiles;

    // Each variant's parameters, looked up once: the install asks after every parameter of
    // every variant, and a search per question went through the whole profile.
    const ProfileManager::VariantParameters& parametersOf (int type, int variant) const;
    mutable std::map<std::pair<int, int>, ProfileManager::VariantParameters> variantParameters;
};
