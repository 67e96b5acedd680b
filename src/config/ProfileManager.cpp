#include "config/ProfileManager.h"
#include "config/ConfigManager.h"
#include "config/DocumentLoader.h"
#include "config/ModelNumbers.h"
#include "config/ProfileParameterRules.h"
#include "config/SettingsGlobals.h"
#include "platform/SpecialFolders.h"
#include <cmath>

std::atomic<int> factoryCabCount { 0 };
std::atomic<int> userCabCount { 0 };
std::atomic<int> totalCabCount { 0 };

ORVO_IMPLEMENT_SINGLETON (ProfileManager)

namespace
{
    constexpr int cabinetEffectType = 6;
    constexpr int multiTapEffectType = 9;

    const juce::XmlElement* firstChild (const juce::XmlElement& element)
    {
        return element.getFirstChildElement();
    }

    const juce::XmlElement* parameterWithId (const juce::XmlElement* holder, int paramID)
    {
        if (holder != nullptr)
            for (auto* parameter : holder->getChildWithTagNameIterator ("Parameter"))
                if (parameter->getIntAttribute ("paramID") == paramID)
                    return parameter;
        return nullptr;
    }

    // Two writers spell the variant number apart; a variant carries one or the other.
    int variantNumber (const juce::XmlElement& variant)
    {
        if (variant.hasAttribute ("effectVariant"))
            return variant.getIntAttribute ("effectVariant");
        return variant.getIntAttribute ("effectVariantID");
    }

    // The first Parameter paramID of a Variant numbered `variant` in an Effect (null when none).
    const juce::XmlElement* variantParameter (const juce::XmlElement& effect, int variant, int paramID)
    {
        for (auto* v : effect.getChildWithTagNameIterator ("Variant"))
            if (variantNumber (*v) == variant)
                if (auto* parameter = parameterWithId (v, paramID))
                    return parameter;
        return nullptr;
    }

    const juce::XmlElement* configSection (const char* name)
    {
        auto* config = ConfigManager::getInstance();
        auto* xml = config != nullptr ? config->getConfigXml() : nullptr;
        return xml != nullptr ? xml->getChildByName (name) : nullptr;
    }

    const juce::XmlElement* configParameterList (int typeID)
    {
        if (auto* lists = configSection ("EffectParameterLists"))
            for (auto* list : lists->getChildWithTagNameIterator ("EffectParameters"))
                if (list->getIntAttribute ("typeID") == typeID)
                    return list;
        return nullptr;
    }

    juce::String cutNumber (int value)
    {
        return juce::String (value).substring (0, 10);
    }
}

ProfileManager::ProfileManager()
    : juce::FileBasedDocument (".orvoml", "*.orvoml", "Load Profile", "Save Profile")
{
}

ProfileManager::~ProfileManager()
{
    root.reset();
    clearSingletonInstance();
}

bool ProfileManager::isSecondGeneration()
{
    return ::isSecondGeneration();
}

juce::File ProfileManager::getApplicationFolder()
{
    return platform::programFolder();
}

juce::File ProfileManager::getProfileFileForModel() const
{
    const auto modelName = ConfigManager::getModelName (DefaultProfile.load());
    const auto folder = getApplicationFolder().getChildFile ("Profiles").getChildFile (modelName);

    auto file = folder.getChildFile (modelName + "_" + cutNumber (firmwareMajor.load())
                                     + "_" + cutNumber (firmwareMinor.load()) + ".profile");
    if (! file.existsAsFile())
        file = folder.getChildFile ("default.profile");
    return file;
}

bool ProfileManager::loadProfileForModel()
{
    if (! DocumentLoader::loadFrom (*this, getProfileFileForModel(), true).wasOk())
        return false;

    deriveTables();

    if (loadedHandler)
        loadedHandler();
    return true;
}

void ProfileManager::deriveTables()
{
    const int effectCount = countEffects();
    const int tableSize = effectCount + 2;

    parameterCounts.assign ((size_t) tableSize, 0);
    for (int t = 2; t < tableSize; ++t)
        parameterCounts[(size_t) t] = countParameters (t, true);

    if (! isSecondGeneration())
    {
        typeParameterIds.clear();
        typeParameterNames.clear();
        stickyFlags.clear();

        // A list left from another model would name cabinets this processor does not have.
        cabNames.clear();
        for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
        {
            if (parameter->getStringAttribute ("effectType") != "Cab" || parameter->getIntAttribute ("paramID") != 0)
                continue;

            for (int i = 0;; ++i)
            {
                auto text = parameter->getStringAttribute ("item" + juce::String (i));
                if (text.isEmpty())
                    break;
                cabNames.set (i, text);
            }
        }
        return;
    }

    auto* config = ConfigManager::getInstance();

    typeParameterIds.assign ((size_t) tableSize, -1);
    typeParameterNames.clear();
    typeParameterNames.add ("NULL");
    typeParameterNames.add ("SHUNT");
    stickyFlags.assign ((size_t) tableSize, {});

    for (int t = 2; t < tableSize; ++t)
    {
        const int p = getTypeParameterId (t);
        typeParameterIds[(size_t) t] = p;
        typeParameterNames.add (config != nullptr ? config->getParameterName (t, p) : juce::String());

        // Sized from the profile, so a type with more parameters than any table bound still
        // gets every flag.
        const int count = parameterCounts[(size_t) t];
        auto& flags = stickyFlags[(size_t) t];
        flags.assign ((size_t) count, false);
        for (int k = 0; k < count; ++k)
            flags[(size_t) k] = isParameterSticky (t, k);
    }

    ParameterInfo cab;
    if (getParameterInfo (cabinetEffectType, 0, cab))
    {
        userCabCount = countUserCabs (cab);
        factoryCabCount = countFactoryCabs (cab);
    }
    else
    {
        // A profile without the cabinet parameter lists no cabinets.
        userCabCount = 0;
        factoryCabCount = 0;
    }
    totalCabCount = userCabCount.load() + factoryCabCount.load();

    cabNames.clear();
    for (int n = 0; n < totalCabCount.load(); ++n)
    {
        auto name = config != nullptr ? config->getCabName (n) : juce::String();
        cabNames.add (name.isNotEmpty() ? name : cab.items[n]);
    }

    if (auto* host = currentHost())
        host->requestCabNames (-1);
}

static int countItemsStartingWith (const ParameterInfo& cab, const char* prefix)
{
    int count = 0;
    const int limit = juce::jmin (cab.numVals, cab.items.size());
    for (int i = 0; i < limit; ++i)
        if (cab.items[i].startsWith (prefix))
            ++count;
    return count;
}

int ProfileManager::countUserCabs (const ParameterInfo& cab) const     { return countItemsStartingWith (cab, "USER"); }
int ProfileManager::countFactoryCabs (const ParameterInfo& cab) const  { return countItemsStartingWith (cab, "FACTORY"); }

ProfileManager::CabinetNameHost* ProfileManager::currentHost() const
{
    return hostProvider ? hostProvider() : nullptr;
}

//==============================================================================
int ProfileManager::countEffects() const
{
    if (root == nullptr)
        return 0;

    if (isSecondGeneration())
        return root->getNumChildElements();

    int changes = 0, previous = 0;
    for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
    {
        const int typeID = parameter->getIntAttribute ("typeID");
        if (typeID != previous)
        {
            ++changes;
            previous = typeID;
        }
    }
    return changes;
}

int ProfileManager::countParameters (int key, bool byTypeID) const
{
    if (root == nullptr)
        return 0;

    const char* attribute = byTypeID ? "typeID" : "effectID";

    if (isSecondGeneration())
    {
        for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
        {
            if (effect->getIntAttribute (attribute) == key)
            {
                auto* variant = firstChild (*effect);
                return variant != nullptr ? variant->getNumChildElements() : 0;
            }
        }
        return 0;
    }

    int count = 0;
    const juce::String keyText (key);
    for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
        if (parameter->getStringAttribute (attribute) == keyText)
            ++count;
    return count;
}

int ProfileManager::countVariantParameters (const juce::String& name, int variant) const
{
    if (root == nullptr)
        return 0;

    if (isSecondGeneration())
    {
        for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
            if (effect->getStringAttribute ("effectType") == name)
            {
                auto* first = firstChild (*effect);
                return first != nullptr ? first->getNumChildElements() : 0;
            }
        return 0;
    }

    int count = 0;
    for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
    {
        if (parameter->getStringAttribute ("effectType") != name)
            continue;
        auto variantText = parameter->getStringAttribute ("effectVariant");
        if (variantText.isEmpty() || variantText.getIntValue() == variant)
            ++count;
    }
    return count;
}

double ProfileManager::getParameterDefault (const juce::String& name, int variant, int paramID) const
{
    if (root == nullptr)
        return 0.0;

    if (isSecondGeneration())
    {
        for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
        {
            if (effect->getStringAttribute ("effectType") != name)
                continue;
            auto* parameter = variantParameter (*effect, variant, paramID);
            return parameter != nullptr ? parameter->getDoubleAttribute ("default") : 0.0;
        }
        return 0.0;
    }

    for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
        if (parameter->getStringAttribute ("effectType") == name && parameter->getIntAttribute ("paramID") == paramID)
            return parameter->getDoubleAttribute ("default");
    return 0.0;
}

const juce::XmlElement* ProfileManager::firstEffectOfType (int effectType) const
{
    if (root != nullptr)
        for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
            if (effect->getIntAttribute ("typeID") == effectType)
                return effect;
    return nullptr;
}

double ProfileManager::getParameterAttribute (int effectType, int paramID, int typeValue,
                                              const juce::String& attribute) const
{
    if (! isSecondGeneration() || root == nullptr)
        return 0.0;
    for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
    {
        if (effect->getIntAttribute ("typeID") != effectType)
            continue;
        if (auto* parameter = variantParameter (*effect, typeValue, paramID))
            return parameter->getDoubleAttribute (attribute);
    }
    return 0.0;
}

double ProfileManager::getMinimumValue (int effectType, int paramID, int typeValue) const
{
    return getParameterAttribute (effectType, paramID, typeValue, "minimum");
}

double ProfileManager::getMaximumValue (int effectType, int paramID, int typeValue) const
{
    return getParameterAttribute (effectType, paramID, typeValue, "maximum");
}

double ProfileManager::getDefaultValue (int effectType, int paramID, int variant) const
{
    if (! isSecondGeneration())
        return 0.0;

    if (auto* effect = firstEffectOfType (effectType))
        for (auto* v : effect->getChildWithTagNameIterator ("Variant"))
            if (variantNumber (*v) == variant)
            {
                auto* parameter = parameterWithId (v, paramID);
                return parameter != nullptr ? parameter->getDoubleAttribute ("default") : 0.0;
            }
    return 0.0;
}

ProfileManager::VariantParameters ProfileManager::getVariantParameters (int effectType, int variant) const
{
    VariantParameters found;
    if (! isSecondGeneration() || root == nullptr)
        return found;

    // The first match wins in both, in the order the searches one parameter at a time walk.
    if (auto* effect = firstEffectOfType (effectType))
        for (auto* v : effect->getChildWithTagNameIterator ("Variant"))
            if (variantNumber (*v) == variant)
            {
                for (auto* parameter : v->getChildWithTagNameIterator ("Parameter"))
                    found.defaults.emplace (parameter->getIntAttribute ("paramID"), parameter);
                break;
            }

    for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
        if (effect->getIntAttribute ("typeID") == effectType)
            for (auto* v : effect->getChildWithTagNameIterator ("Variant"))
                if (variantNumber (*v) == variant)
                    for (auto* parameter : v->getChildWithTagNameIterator ("Parameter"))
                        found.ranged.emplace (parameter->getIntAttribute ("paramID"), parameter);
    return found;
}

std::vector<int> ProfileManager::getVariantIds (int effectType) const
{
    std::vector<int> ids;
    if (! isSecondGeneration())
        return ids;

    if (auto* effect = firstEffectOfType (effectType))
        for (auto* v : effect->getChildWithTagNameIterator ("Variant"))
            ids.push_back (variantNumber (*v));
    return ids;
}

int ProfileManager::getCabParameterValueCount() const
{
    auto* parameter = findSecondGenerationParameter (cabinetEffectType, 0);
    return parameter != nullptr ? parameter->getIntAttribute ("numVals") : 0;
}

//==============================================================================
const juce::XmlElement* ProfileManager::findSecondGenerationParameter (int effectType, int paramID) const
{
    if (root == nullptr)
        return nullptr;

    for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
        if (effect->getIntAttribute ("typeID") == effectType)
            if (auto* parameter = parameterWithId (firstChild (*effect), paramID))
                return parameter;
    return nullptr;
}

bool ProfileManager::getParameterInfo (int effectType, int paramID, ParameterInfo& info) const
{
    // The first generation's parameters lie directly under the root with no lookup by type;
    // its callers go on without metadata.
    if (! isSecondGeneration())
        return false;

    auto* parameter = findSecondGenerationParameter (effectType, paramID);
    if (parameter == nullptr)
        return false;

    auto* config = ConfigManager::getInstance();
    fillFromParameter (*parameter, effectType, paramID,
                       config != nullptr ? config->getMinValueText (effectType, paramID) : juce::String(), info);
    return true;
}

void ProfileManager::fillFromParameter (const juce::XmlElement& parameter, int effectType, int paramID,
                                        const juce::String& zeroText, ParameterInfo& info)
{
    ProfileParameterRules rules;
    rules.sixteenBitMinimumOffByOne = (zeroText == "OFF");
    rules.multiTapTimeRange = (effectType == multiTapEffectType && paramID < 4);
    fillFromProfileParameter (parameter, rules, info);

    info.zeroText = zeroText;
    info.paramID = paramID;
    info.modifierID = -1;
}

juce::String ProfileManager::getValueLabel (int valueIndex, int paramID) const
{
    if (root == nullptr)
        return {};

    const auto attribute = "item" + juce::String (valueIndex);

    if (isSecondGeneration())
    {
        for (auto* effect : root->getChildWithTagNameIterator ("Effect"))
            if (effect->getStringAttribute ("effectType") == "Amp")
                if (auto* parameter = parameterWithId (firstChild (*effect), paramID))
                    return parameter->getStringAttribute (attribute);
        return {};
    }

    for (auto* parameter : root->getChildWithTagNameIterator ("Parameter"))
        if (parameter->getStringAttribute ("effectType") == "Amp" && parameter->getIntAttribute ("paramID") == paramID)
            return parameter->getStringAttribute (attribute);
    return {};
}

juce::String ProfileManager::getCabName (int n, bool fallBackToProfile) const
{
    if (isSecondGeneration() && n >= 0 && n < totalCabCount.load())
    {
        if (auto* host = currentHost())
        {
            auto name = host->getCabName (n);
            if (name.isNotEmpty())
                return name;
            if (! fallBackToProfile)
                return {};
        }
    }

    return juce::isPositiveAndBelow (n, cabNames.size()) ? cabNames[n] : juce::String();
}

juce::String ProfileManager::getUserCabName (int userCab, bool fallBackToProfile) const
{
    const int factory = isSecondGeneration() ? factoryCabCount.load() : firstGenerationFactoryCabs;
    return getCabName (userCab + factory, fallBackToProfile);
}

int ProfileManager::getTypeParameterId (int effectType) const
{
    if (isSecondGeneration())
    {
        auto* list = configParameterList (effectType);
        return list != nullptr ? list->getIntAttribute ("typeParam", -1) : -1;
    }

    juce::String typeName;
    if (auto* pool = configSection ("EffectPool"))
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            if (instance->getIntAttribute ("typeID") == effectType)
            {
                typeName = instance->getStringAttribute ("type");
                break;
            }
    if (typeName.isEmpty())
        return -1;

    juce::String parameterName;
    if (auto* layouts = configSection ("EffectLayouts"))
        for (auto* controls : layouts->getChildWithTagNameIterator ("EditorControls"))
            if (controls->getStringAttribute ("name") == typeName)
            {
                parameterName = controls->getStringAttribute ("typeParameter");
                break;
            }
    if (parameterName.isEmpty())
        return -1;

    auto* config = ConfigManager::getInstance();
    return config != nullptr ? config->getEffectParameterId (parameterName) : -1;
}

int ProfileManager::getCachedTypeParameterId (int effectType) const
{
    return juce::isPositiveAndBelow (effectType, (int) typeParameterIds.size()) ? typeParameterIds[(size_t) effectType] : 0;
}

bool ProfileManager::isParameterSticky (int effectType, int paramID) const
{
    if (! isSecondGeneration())
        return false;

    if (auto* list = configParameterList (effectType))
        for (auto* parameter : list->getChildWithTagNameIterator ("EffectParameter"))
            if (parameter->getIntAttribute ("id") == paramID)
                return parameter->getBoolAttribute ("sticky", false);
    return false;
}

int ProfileManager::getParameterCount (int effectType) const
{
    return juce::isPositiveAndBelow (effectType, (int) parameterCounts.size()) ? parameterCounts[(size_t) effectType] : 0;
}

bool ProfileManager::getStickyFlag (int effectType, int paramIndex) const
{
    if (! juce::isPositiveAndBelow (effectType, (int) stickyFlags.size()))
        return false;
    const auto& flags = stickyFlags[(size_t) effectType];
    return juce::isPositiveAndBelow (paramIndex, (int) flags.size()) && flags[(size_t) paramIndex];
}

juce::String ProfileManager::getTypeParameterName (int effectType) const
{
    return typeParameterNames[effectType];
}

//==============================================================================
juce::String ProfileManager::getDocumentTitle()
{
    auto file = getFile();
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String ("Profile");
}

juce::Result ProfileManager::loadDocument (const juce::File& file)
{
    root = DocumentLoader::parseXml (file);
    if (root == nullptr || ! root->hasTagName ("PROFILE"))
    {
        root.reset();
        return juce::Result::fail ("Not a valid Profile file");
    }
    return juce::Result::ok();
}

juce::Result ProfileManager::saveDocument (const juce::File& file)
{
    if (root == nullptr || ! DocumentLoader::writeXml (*root, file))
        return juce::Result::fail ("Couldn't write Profile");
    return juce::Result::ok();
}

juce::File ProfileManager::getLastDocumentOpened()
{
    return DocumentLoader::getLastDocumentOpened ("recentProfileFiles");
}

void ProfileManager::setLastDocumentOpened (const juce::File& file)
{
    DocumentLoader::setLastDocumentOpened ("recentProfileFiles", file);
}
