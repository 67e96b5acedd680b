#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>
#include <vector>

// One parameter as a profiler found it on the processor.
struct ProfiledParameter
{
    juce::String typeName;        // the pool instance's type
    int typeId = 0;               // second generation only
    int variant = 0;              // second generation only
    int effectId = 0;
    int kind = -1;                // ParameterProfile::Kind
    int paramId = 0;
    juce::String unit;
    int defaultRaw = 0, minimumRaw = 0, middleRaw = 0, maximumRaw = 0;
    int numValues = 0;
    double minimumShown = 0.0, maximumShown = 0.0;
    int precision = 0;
    juce::StringArray items;      // stepped parameters: the text of each value from the minimum up
};

/*  The parameter profile file both profilers write and the ProfileManager reads: where it lives
    (Profiles/<Model>/<Model>_<major>_<minor>.profile in the program folder, the very file the
    reader looks for first) and its document, PROFILE > Effect > Variant > Parameter for the
    second generation, PROFILE > Parameter for the first.                                     */
namespace ParameterProfile
{
    enum Kind { stepped = 0, linear = 1, logarithmic = 2, sixteenBit = 3 };

    juce::String kindName (int kind);
    // Up to nine significant digits, no trailing zeros: 100.0 -> "100", 0.001 -> "0.001".
    juce::String formatReal (double value);

    juce::File fileFor (int model, int major, int minor);

    // variantParameterOf: the parameter that selects a type's variant, -1 without one.
    std::unique_ptr<juce::XmlElement> buildSecondGeneration (const std::vector<ProfiledParameter>& entries, int major, int minor,
                                                             const std::function<int (const juce::String&)>& variantParameterOf);
    std::unique_ptr<juce::XmlElement> buildFirstGeneration (int model, const std::vector<ProfiledParameter>& entries,
                                                            int major, int minor);

    // Makes the model folder and replaces the file only once every byte is written. False
    // (the old file left as it was) when the folder or the file could not be written.
    bool write (const juce::XmlElement& profile, const juce::File& file);
}
