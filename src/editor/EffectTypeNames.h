#pragma once

#include <juce_core/juce_core.h>

/*  An effect's type by its effect (block) id, from the configuration's effect pool: the first
    EffectPoolInstance whose id is the effect id, in the first EffectPool under the root. These
    are the bodies of EffectsLayoutManager::getEffectTypeName / getEffectTypeId, kept apart so
    that anything holding a configuration element can ask without the editor panel.
    (ConfigManager::getEffectTypeName answers a different question: type id -> type name.)       */
namespace EffectTypeNames
{
    // The instance's type text; "Dummy" without a configuration, an EffectPool or the instance.
    juce::String getTypeName (const juce::XmlElement* configRoot, int effectId);
    // The instance's typeID (0 when the attribute is absent); -1 without a configuration, an
    // EffectPool or the instance.
    int getTypeId (const juce::XmlElement* configRoot, int effectId);

    // The same over the configuration the ConfigManager holds now.
    juce::String getCurrentTypeName (int effectId);
    int getCurrentTypeId (int effectId);
}
