#pragma once

#include "support/ParameterKinds.h"
#include <cmath>

/*  A simulated processor's parameters as a parameter profile describes them: for each parameter
    of an effect's first variant, the raw range and the text the processor shows for a raw value,
    the stepped ones by their item texts, the continuous ones by their scale, range, decimals and
    unit. Profiling a processor that answers from this table gives the profile back. The table is
    installed for every instance of a profiled type that the configuration's effect pool holds
    (the profile names only the first).                                                          */
namespace ProfileParameterKinds
{
    inline juce::String numberText (double value, int precision)
    {
        return precision > 0 ? juce::String (value, precision) : juce::String (juce::roundToInt (value));
    }

    // The kind of one profile Parameter element; `secondGeneration` decides the continuous raw
    // range (the profile's numVals there, 0-254 in the first generation).
    inline ParameterKinds::Kind kindOf (const juce::XmlElement& p, bool secondGeneration)
    {
        const auto type = p.getStringAttribute ("paramType");
        ParameterKinds::Kind kind;
        if (type == "INT")
        {
            juce::StringArray items;
            for (int i = 0; i < p.getIntAttribute ("numVals"); ++i)
                items.add (p.getStringAttribute ("item" + juce::String (i)));
            kind.maximum = juce::jmax (0, items.size() - 1);
            kind.text = [items] (int v) { return items[juce::jlimit (0, juce::jmax (0, items.size() - 1), v)]; };
            return kind;
        }

        const double minimum = p.getDoubleAttribute ("minimum"), maximum = p.getDoubleAttribute ("maximum");
        const int precision = p.getIntAttribute ("precision");
        const auto unit = p.getStringAttribute ("unit");
        const bool logarithmic = (type == "LOG" || type == "16B") && minimum > 0.0 && maximum > minimum;
        kind.maximum = secondGeneration ? juce::jmax (1, p.getIntAttribute ("numVals")) : 254;
        const int top = kind.maximum;
        kind.text = [=] (int v)
        {
            const double x = juce::jlimit (0.0, 1.0, (double) v / (double) top);
            const double value = logarithmic ? minimum * std::pow (maximum / minimum, x) : minimum + (maximum - minimum) * x;
            return numberText (value, precision) + (unit.isNotEmpty() ? " " + unit : juce::String());
        };
        return kind;
    }

    // Fills the table from the profile, for every pool instance of each type it profiles.
    inline void install (ParameterKinds& kinds, const juce::XmlElement& profile, const juce::XmlElement* effectPool)
    {
        const bool secondGeneration = profile.getChildByName ("Effect") != nullptr;
        auto instancesOf = [effectPool] (int typeId, int effectId)
        {
            juce::Array<int> ids { effectId };
            if (effectPool != nullptr)
                for (auto* instance : effectPool->getChildWithTagNameIterator ("EffectPoolInstance"))
                    if (instance->getIntAttribute ("typeID", -1) == typeId)
                        ids.addIfNotAlreadyThere (instance->getIntAttribute ("id"));
            return ids;
        };
        auto add = [&] (const juce::XmlElement& p, int typeId, int effectId)
        {
            const auto kind = kindOf (p, secondGeneration);
            for (int id : instancesOf (typeId, effectId))
                kinds.set (id, p.getIntAttribute ("paramID"), kind);
        };

        if (secondGeneration)
        {
            for (auto* effect : profile.getChildWithTagNameIterator ("Effect"))
                if (auto* variant = effect->getChildByName ("Variant"))
                    for (auto* p : variant->getChildWithTagNameIterator ("Parameter"))
                        add (*p, effect->getIntAttribute ("typeID", -1), effect->getIntAttribute ("effectID"));
            return;
        }
        for (auto* p : profile.getChildWithTagNameIterator ("Parameter"))
            add (*p, p->getIntAttribute ("typeID", -1), p->getIntAttribute ("effectID"));
    }
}
