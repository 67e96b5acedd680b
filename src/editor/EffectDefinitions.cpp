#include "editor/EffectDefinitions.h"
#include "config/LayoutXml.h"
#include "config/ConfigManager.h"
#include "config/ProfileManager.h"
#include "config/ProfileParameterRules.h"
#include "config/SettingsGlobals.h"
#include "config/ModelNumbers.h"

namespace
{
    using namespace LayoutXml;

    constexpr int bypassModifierOffset = 100;

    // The second generation keeps an effect's parameters in the first child of its Effect (the
    // first Variant); only that child is searched.
    const juce::XmlElement* secondGenerationEntry (const juce::XmlElement* profile, const juce::String& typeName, int id)
    {
        for (auto* effect : children (profile, "Effect"))
            if (readText (*effect, "effectType") == typeName)
                for (auto* parameter : children (effect->getFirstChildElement(), "Parameter"))
                    if (readInteger (*parameter, "paramID") == id)
                        return parameter;
        return nullptr;
    }

    const juce::XmlElement* firstGenerationEntry (const juce::XmlElement* profile, const juce::String& typeName, int id)
    {
        for (auto* parameter : children (profile, "Parameter"))
            if (readText (*parameter, "effectType") == typeName && readInteger (*parameter, "paramID") == id)
                return parameter;
        return nullptr;
    }
}

EffectDefinitions::EffectDefinitions (const juce::XmlElement* profileRoot, const juce::XmlElement* configRoot,
                                      bool isSecondGeneration) noexcept
    : useCurrentDocuments (false), profile (profileRoot), config (configRoot), secondGeneration (isSecondGeneration)
{
}

bool EffectDefinitions::getParameterInfo (const juce::String& effectTypeName, const juce::String& parameterName,
                                          ParameterInfo& info) const
{
    const juce::XmlElement* profileRoot = profile;
    const juce::XmlElement* configRoot = config;
    bool gen2 = secondGeneration;

    if (useCurrentDocuments)
    {
        auto* profiles = ProfileManager::getInstance();
        auto* configs = ConfigManager::getInstance();
        profileRoot = profiles != nullptr ? profiles->getProfileXml() : nullptr;
        configRoot = configs != nullptr ? configs->getConfigXml() : nullptr;
        gen2 = (DefaultProfile.load() == secondGenerationModel);
    }

    auto* lists = firstChild (configRoot, "EffectParameterLists");
    if (lists == nullptr)
        return false;

    for (auto* list : children (lists, "EffectParameters"))
    {
        if (readText (*list, "name") != effectTypeName)
            continue;

        const int bypassParam = readInteger (*list, "bypassParam", -1);

        for (auto* parameter : children (list, "EffectParameter"))
        {
            if (readText (*parameter, "name") != parameterName)
                continue;

            const int id = readInteger (*parameter, "id", -1);
            if (id < 0)
                return false;

            // A name listed again further on may still have a profile entry where this one has none.
            auto* entry = gen2 ? secondGenerationEntry (profileRoot, effectTypeName, id)
                               : firstGenerationEntry (profileRoot, effectTypeName, id);
            if (entry == nullptr)
                continue;

            ProfileParameterRules rules;
            rules.multiTapTimeRange = (effectTypeName == "MultiTap" && id < 4);

            ParameterInfo filled;
            fillFromProfileParameter (*entry, rules, filled);
            filled.paramID = id;
            filled.modifierID = readInteger (*parameter, "modifierID", 0);
            filled.zeroText = gen2 ? readText (*parameter, "minVal") : readText (*entry, "zeroVal");

            // The processor addresses a second-generation bypass's modifier 100 above its own id.
            if (gen2 && id == bypassParam)
            {
                if (filled.modifierID < bypassModifierOffset)
                    filled.modifierID += bypassModifierOffset;
                filled.bypassFlag = 1;
            }
            else
            {
                filled.bypassFlag = -1;
            }

            info = std::move (filled);
            return true;
        }
    }

    return false;
}
