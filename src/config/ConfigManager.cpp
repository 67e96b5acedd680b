#include "config/ConfigManager.h"
#include "config/DocumentLoader.h"
#include "config/ProfileManager.h"
#include "config/SettingsGlobals.h"
#include "platform/SpecialFolders.h"

char configName[256] = {};
std::atomic<int> configRevision { 0 };
std::atomic<int> configMajorVersion { 0 };
std::atomic<int> configMinorVersion { 0 };

ORVO_IMPLEMENT_SINGLETON (ConfigManager)

namespace
{
    constexpr int modelChangeTimerMs = 500;

    // At most 255 bytes and the terminator, never half a character.
    void storeConfigName (const juce::String& name)
    {
        auto cut = SettingsText::cutToUtf8Bytes (name, sizeof (configName) - 1);
        const auto* utf8 = cut.toRawUTF8();
        const auto length = std::min (std::strlen (utf8), sizeof (configName) - 1);
        std::memcpy (configName, utf8, length);
        configName[length] = 0;
    }
}

ConfigManager::ConfigManager()
    : juce::FileBasedDocument (".orvoml", "*.orvoml", "Load Config", "Save Config")
{
}

ConfigManager::~ConfigManager()
{
    stopTimer();
    root.reset();
    clearSingletonInstance();
}

juce::String ConfigManager::getProgramFolder()
{
    return platform::programFolder().getFullPathName();
}

juce::String ConfigManager::getApplicationFolder()
{
    return platform::programFolder().getFullPathName();
}

juce::String ConfigManager::getModelName (int model)
{
    switch (model)
    {
        case 0: return "Basalt";
        case 1: return "Granite";
        case 2: return "Zolt";
        case 3: return "Quartz";
        default: return "Unknown";
    }
}

bool ConfigManager::isModelCompatible (int modelA, int modelB) noexcept
{
    return ! ((modelA < 2 && modelB == 3) || (modelB < 2 && modelA == 3));
}

juce::File ConfigManager::getDefaultConfigFile() const
{
    return platform::programFolder().getChildFile ("Configs")
                                    .getChildFile (getModelName (DefaultProfile.load()))
                                    .getChildFile ("default.orvoml");
}

bool ConfigManager::loadDefaultConfig (bool reopenSource)
{
    reopenSourceAfterModelChange = reopenSource;

    if (DefaultProfile.load() < 0)
        DefaultProfile = 3;

    return DocumentLoader::loadFrom (*this, getDefaultConfigFile(), true).wasOk();
}

juce::Result ConfigManager::loadDocument (const juce::File& file)
{
    // Parsed aside: a file that is not a configuration leaves the one in use untouched, so the
    // lookups that run afterwards still find their sections.
    auto parsed = DocumentLoader::parseXml (file);
    if (parsed == nullptr || ! parsed->hasTagName ("CONFIG"))
        return juce::Result::fail ("Not a valid Config file");

    root = std::move (parsed);

    storeConfigName (root->getStringAttribute ("name"));
    configRevision = root->getIntAttribute ("revision");
    configMajorVersion = root->getIntAttribute ("majorVersion");
    configMinorVersion = root->getIntAttribute ("minorVersion");

    const int model = DefaultProfile.load();

    if (auto* profiles = ProfileManager::getInstance())
        profiles->loadProfileForModel();

    if (model == 3 && modelChange.reinitSecondGenerationEngine)
        modelChange.reinitSecondGenerationEngine();

    if (lastModel >= 0 && lastModel != model && ! isModelCompatible (lastModel, model))
    {
        if (modelChange.reopenDeviceDatabases)
            modelChange.reopenDeviceDatabases (true);

        if (reopenSourceAfterModelChange)
            startTimer (modelChangeTimerMs);
    }

    lastModel = model;

    if (loadedOnce)
        sendChangeMessage();
    loadedOnce = true;

    return juce::Result::ok();
}

juce::Result ConfigManager::saveDocument (const juce::File& file)
{
    if (root == nullptr || ! DocumentLoader::writeXml (*root, file))
        return juce::Result::fail ("Couldn't write Config");
    return juce::Result::ok();
}

juce::String ConfigManager::getDocumentTitle()
{
    auto file = getFile();
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String ("config");
}

juce::File ConfigManager::getLastDocumentOpened()
{
    return DocumentLoader::getLastDocumentOpened ("recentConfigFiles");
}

void ConfigManager::setLastDocumentOpened (const juce::File& file)
{
    DocumentLoader::setLastDocumentOpened ("recentConfigFiles", file);
}

void ConfigManager::timerCallback()
{
    if (modelChange.isDeviceCacheComplete && ! modelChange.isDeviceCacheComplete())
        return;

    stopTimer();

    if (! modelChange.reopenPresetSource)
        return;

    // A bank file of the old generation cannot serve the new one: fall back to a single preset
    // file, which leaves no folder or bank open.
    int type = modelChange.getPresetSourceType ? modelChange.getPresetSourceType() : 6;
    if (type == 1)
        type = 6;

    modelChange.reopenPresetSource (type);
}

//==============================================================================
const juce::XmlElement* ConfigManager::section (const char* name) const
{
    return root != nullptr ? root->getChildByName (name) : nullptr;
}

const juce::XmlElement* ConfigManager::firstParameterListOfType (int typeID) const
{
    if (auto* lists = section ("EffectParameterLists"))
        for (auto* list : lists->getChildWithTagNameIterator ("EffectParameters"))
            if (list->getIntAttribute ("typeID") == typeID)
                return list;
    return nullptr;
}

const juce::XmlElement* ConfigManager::parameterOfFirstList (int typeID, int id) const
{
    if (auto* list = firstParameterListOfType (typeID))
        for (auto* parameter : list->getChildWithTagNameIterator ("EffectParameter"))
            if (parameter->getIntAttribute ("id") == id)
                return parameter;
    return nullptr;
}

int ConfigManager::getEffectParameterId (const juce::String& parameterName) const
{
    if (auto* lists = section ("EffectParameterLists"))
        for (auto* list : lists->getChildWithTagNameIterator ("EffectParameters"))
            for (auto* parameter : list->getChildWithTagNameIterator ("EffectParameter"))
                if (parameter->getStringAttribute ("name") == parameterName)
                    return parameter->getIntAttribute ("id");
    return -1;
}

juce::String ConfigManager::getParameterName (int typeID, int id) const
{
    auto* parameter = parameterOfFirstList (typeID, id);
    return parameter != nullptr ? parameter->getStringAttribute ("name") : juce::String();
}

juce::String ConfigManager::getMinValueText (int typeID, int id) const
{
    auto* parameter = parameterOfFirstList (typeID, id);
    return parameter != nullptr ? parameter->getStringAttribute ("minVal") : juce::String();
}

juce::String ConfigManager::getCabName (int cabNumber) const
{
    if (auto* pool = section ("CabPool"))
        for (auto* cab : pool->getChildWithTagNameIterator ("Cab"))
            if (cab->getIntAttribute ("id") == cabNumber)
                return cab->getStringAttribute ("name");
    return {};
}

int ConfigManager::getNumCabs() const
{
    auto* pool = section ("CabPool");
    return pool != nullptr ? pool->getNumChildElements() : 0;
}

int ConfigManager::getNumUserCabs() const
{
    auto* pool = section ("CabPool");
    return pool != nullptr ? juce::jmax (0, pool->getIntAttribute ("numUserCabs")) : 0;
}

juce::String ConfigManager::getEffectTypeName (int typeID) const
{
    if (auto* pool = section ("EffectPool"))
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            if (instance->getIntAttribute ("typeID") == typeID)
                return instance->getStringAttribute ("type");
    return {};
}

int ConfigManager::getTypeIdByName (const juce::String& instanceName) const
{
    if (auto* pool = section ("EffectPool"))
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            if (instance->getStringAttribute ("name") == instanceName)
                return instance->getIntAttribute ("typeID");
    return -1;
}

int ConfigManager::getTypeIdOfInstance (int effectId) const
{
    if (auto* pool = section ("EffectPool"))
        for (auto* instance : pool->getChildWithTagNameIterator ("EffectPoolInstance"))
            if (instance->getIntAttribute ("id") == effectId)
                return instance->getIntAttribute ("typeID");
    return 0;
}

int ConfigManager::getBypassParameter (int key, bool byInstanceId) const
{
    if (byInstanceId)
        key = getTypeIdOfInstance (key);

    auto* list = firstParameterListOfType (key);
    return list != nullptr ? list->getIntAttribute ("bypassParam", -1) : -1;
}

int ConfigManager::getBypassParameterByName (const juce::String& instanceName) const
{
    return getBypassParameter (getTypeIdByName (instanceName), false);
}

float ConfigManager::getEngineParameterValue (int row, int column) const
{
    if (! engineValues || column < 0)
        return 0.0f;

    EngineValues record;

    if (DefaultProfile.load() == 3 && row != 0)
    {
        const int index = row - 100;
        if (index < 0 || index >= secondGenerationEngineRecords)
            return 0.0f;
        record = engineValues (2, index);
    }
    else
    {
        if (row < 0)
            return 0.0f;
        record = engineValues (1, row);
    }

    if (record.values == nullptr || column >= record.count)
        return 0.0f;

    return static_cast<float> (record.values[column]);
}
