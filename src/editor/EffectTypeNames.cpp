#include "editor/EffectTypeNames.h"
#include "config/LayoutXml.h"
#include "config/ConfigManager.h"

namespace
{
    const juce::XmlElement* poolInstance (const juce::XmlElement* configRoot, int effectId)
    {
        for (auto* instance : LayoutXml::children (LayoutXml::firstChild (configRoot, "EffectPool"), "EffectPoolInstance"))
            if (LayoutXml::readInteger (*instance, "id") == effectId)
                return instance;
        return nullptr;
    }

    const juce::XmlElement* currentConfig()
    {
        auto* config = ConfigManager::getInstance();
        return config != nullptr ? config->getConfigXml() : nullptr;
    }
}

namespace EffectTypeNames
{
    juce::String getTypeName (const juce::XmlElement* configRoot, int effectId)
    {
        auto* instance = poolInstance (configRoot, effectId);
        return instance != nullptr ? LayoutXml::readText (*instance, "type") : juce::String ("Dummy");
    }

    int getTypeId (const juce::XmlElement* configRoot, int effectId)
    {
        auto* instance = poolInstance (configRoot, effectId);
        return instance != nullptr ? LayoutXml::readInteger (*instance, "typeID") : -1;
    }

    juce::String getCurrentTypeName (int effectId)   { return getTypeName (currentConfig(), effectId); }
    int getCurrentTypeId (int effectId)              { return getTypeId (currentConfig(), effectId); }
}
