#pragma once

#include "library/StructuredPreset.h"

/*  What the structured-preset conversions need to know, answered by the firmware model's own
    block records (both generations) and by the loaded parameter profile. The program's wiring
    installs one into the asset library, so that every preset the library reads has its effect
    blocks placed, and so its amps and cabinets known.                                           */
class EnginePresetBlockTables : public iPresetBlockTables
{
public:
    bool findGen2Block (int id, Gen2Block& out) override;
    void setGen2BlockTag (int id, int tagId, int tagFlag) override;
    double gen2ParameterDefault (int effectId, int parameterIndex) override;
    bool getParameterInfo (int profileTypeId, int parameterIndex, juce::String& type, double& def) override;
    bool findGen1Block (int id, int& parameterCount) override;
    // From the grid model's effect pool (the loaded configuration's).
    bool findEffectNames (int effectId, juce::String& name, juce::String& type) override;
};
