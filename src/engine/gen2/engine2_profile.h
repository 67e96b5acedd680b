#pragma once

#include <string>
#include <vector>

/*  The second-generation engine's view of the model's parameter profile. The program fills an
    Engine2ProfileSource from its profile document; tests give a small one in memory. When a
    profile is installed, everything the engine asks of it later (counts, defaults per variant,
    kept flags, ranges) is copied into flat arrays, so that nothing walks a document afterwards
    and a lookup from the audio thread neither allocates nor locks. */

enum { ENGINE2_RANGE_OTHER = 1, ENGINE2_RANGE_LIN = 2, ENGINE2_RANGE_LOG = 3 };

struct Engine2ParamInfo
{
    double rawMin = 0.0;
    double rawMax = 0.0;
    double precision = 0.0;
    int rangeKind = ENGINE2_RANGE_OTHER;  // LIN 2, LOG 3, anything else 1
};

class Engine2ProfileSource
{
public:
    virtual ~Engine2ProfileSource() = default;

    // Parameter count of an effect type; 0 when the profile does not know the type.
    virtual int parameterCount (int type) const = 0;

    // Index of the parameter that selects the type's variant (the amp model...); negative = none.
    virtual int variantParameter (int type) const = 0;

    // The variant ids the profile lists for a type (may be empty).
    virtual std::vector<int> variants (int type) const = 0;

    // Default of a parameter inside one variant of a type.
    virtual double defaultValue (int type, int index, int variant) const = 0;

    // True when the parameter keeps its value when the variant changes.
    virtual bool isParameterKept (int type, int index) const = 0;

    // Range information of a parameter; false when the profile has none.
    virtual bool parameterInfo (int type, int index, Engine2ParamInfo& info) const = 0;

    // The range of a parameter inside one variant of a type, where it depends on the variant.
    // By default the variant's range is the parameter's one range.
    virtual bool parameterRange (int type, int index, int variant, double& minimum, double& maximum) const
    {
        (void) variant;
        Engine2ParamInfo info;
        if (! parameterInfo (type, index, info))
            return false;
        minimum = info.rawMin;
        maximum = info.rawMax;
        return true;
    }
};

// Copies a profile into the engine's arrays. A profile whose parameter count of some type
// exceeds the room that type has in the preset state is refused: false, with the reason in
// `error`, and the engine keeps what it had. Suspends the audio-thread evaluation while it swaps.
bool engine2_profile_install (const Engine2ProfileSource& source, std::string& error);

// Forgets the installed profile (every lookup then answers as for an unknown type).
void engine2_profile_clear();

bool engine2_profile_loaded();

// Lookups over the installed copy; all are allocation-free.
int engine2_profile_param_count (int type);
int engine2_profile_variant_param (int type);
bool engine2_profile_is_kept (int type, int index);
double engine2_profile_default (int type, int index, int variant);
bool engine2_profile_param_info (int type, int index, Engine2ParamInfo& info);
// The range of a parameter in one variant of its type; false (both 0) when the profile has none.
bool engine2_profile_range (int type, int index, int variant, double& minimum, double& maximum);
