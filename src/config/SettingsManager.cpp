#include "config/SettingsManager.h"
#include "config/SettingsFile.h"
#include "config/AppProperties.h"
#include "config/AccessibilityColours.h"
#include "config/SupportAddress.h"

ORVO_IMPLEMENT_SINGLETON (SettingsManager)

namespace
{
    // The exchange-service password is never written to the settings file: it would lie there in
    // the clear, and nothing in the program reads it back. An older file that holds it is cleaned
    // on the next save.
    constexpr const char* passwordKey = "userPass";

    const char* const listOrderOnLoad[] = { "MRUBankFiles", "MRUPresetFiles", "MRUPresetFolders",
                                            "MRUEffectFolders", "MRUCabFolders", "SourcePath" };

    // A number the file holds as something else than a whole decimal number is not trusted:
    // the key's default applies instead.
    bool parseWholeNumber (const juce::String& text, int& result)
    {
        auto t = text.trim();
        if (t.isEmpty())
            return false;

        auto digits = (t[0] == '-' || t[0] == '+') ? t.substring (1) : t;
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 10)
            return false;

        const auto value = t.getLargeIntValue();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;

        result = static_cast<int> (value);
        return true;
    }

    int readInt (const juce::PropertySet* settings, const char* key, int def)
    {
        if (settings == nullptr || ! settings->containsKey (key))
            return def;

        int value = def;
        return parseWholeNumber (settings->getValue (key), value) ? value : def;
    }

    juce::String readText (const juce::PropertySet* settings, const char* key, const juce::String& def)
    {
        return settings != nullptr ? settings->getValue (key, def) : def;
    }
}

SettingsManager::SettingsManager()
    : SettingsManager (*AppProperties::getInstance())
{
}

SettingsManager::SettingsManager (juce::ApplicationProperties& propertiesToUse)
    : properties (propertiesToUse)
{
    resetDefaults();
}

SettingsManager::~SettingsManager()
{
    saveSettings();
    clearSingletonInstance();
}

juce::PropertySet* SettingsManager::userSettings() const
{
    return properties.getUserSettings();
}

const std::vector<SettingsManager::KeyDefault>& SettingsManager::keyDefaults()
{
    static const std::vector<KeyDefault> table = []
    {
        std::vector<KeyDefault> t;
       #define ORVO_INT_DEFAULT(key, def, start)   t.push_back ({ #key, juce::var (def) });
       #define ORVO_TEXT_DEFAULT(key, size) \
            t.push_back ({ #key, juce::var (juce::String (juce::String (#key) == "orvochangeURL" ? orvochangeDefaultURL : "")) });
        ORVO_SAVED_INT_SETTINGS (ORVO_INT_DEFAULT)
        ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_INT_DEFAULT)
        ORVO_SAVED_TEXT_SETTINGS (ORVO_TEXT_DEFAULT)
        ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_TEXT_DEFAULT)
       #undef ORVO_INT_DEFAULT
       #undef ORVO_TEXT_DEFAULT
        return t;
    }();
    return table;
}

void SettingsManager::resetDefaults()
{
   #define ORVO_INT_START(key, def, start)   key = start;
   #define ORVO_TEXT_START(key, size)        key.clear();
    ORVO_SAVED_INT_SETTINGS (ORVO_INT_START)
    ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_INT_START)
    ORVO_SAVED_TEXT_SETTINGS (ORVO_TEXT_START)
    ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_TEXT_START)
   #undef ORVO_INT_START
   #undef ORVO_TEXT_START

    orvochangeURL.set (orvochangeDefaultURL);
    supportURL.set (supportDefaultURL);
    defaultSkinFile.set ("OE.sorvy");

    firmwareMajor = 7;
    firmwareMinor = 10;
    tempoBeatIntervalMs = 500.0;

    resetAccessibilityColours();
    accessibilityChanged = 0;

    for (auto* list : { &sourcePaths, &recentBankFiles, &recentPresetFolders,
                        &recentCabFolders, &recentEffectFolders, &recentPresetFiles })
        list->clear();
}

void SettingsManager::loadSettings()
{
    auto* settings = userSettings();

   #define ORVO_INT_LOAD(key, def, start)   key = readInt (settings, #key, def);
   #define ORVO_TEXT_LOAD(key, size) \
        key.set (readText (settings, #key, juce::String (#key) == "orvochangeURL" ? orvochangeDefaultURL : ""));
    ORVO_SAVED_INT_SETTINGS (ORVO_INT_LOAD)
    ORVO_SMART_STARTUP_INT_SETTINGS (ORVO_INT_LOAD)
    ORVO_SAVED_TEXT_SETTINGS (ORVO_TEXT_LOAD)
    ORVO_SMART_STARTUP_TEXT_SETTINGS (ORVO_TEXT_LOAD)
   #undef ORVO_INT_LOAD
   #undef ORVO_TEXT_LOAD
    supportURL.set (readText (settings, "supportURL", supportDefaultURL));

    for (auto* prefix : listOrderOnLoad)
    {
        auto& list = juce::String (prefix) == "MRUBankFiles"     ? recentBankFiles
                   : juce::String (prefix) == "MRUPresetFiles"   ? recentPresetFiles
                   : juce::String (prefix) == "MRUPresetFolders" ? recentPresetFolders
                   : juce::String (prefix) == "MRUEffectFolders" ? recentEffectFolders
                   : juce::String (prefix) == "MRUCabFolders"    ? recentCabFolders
                                                                 : sourcePaths;
        loadList (prefix, list);
    }
}

void SettingsManager::loadList (const char* prefix, juce::StringArray& list)
{
    auto* settings = userSettings();
    if (settings == nullptr)
        return;

    for (int i = 0;; ++i)
    {
        auto entry = settings->getValue (juce::String (prefix) + juce::String (i), "not found");
        if (entry == "not found")
            break;
        list.insert (i, entry);
    }
}

void SettingsManager::saveList (const char* prefix, const juce::StringArray& list)
{
    auto* settings = userSettings();
    if (settings == nullptr)
        return;

    for (int i = 0; i < list.size(); ++i)
        SettingsFile::setText (*settings, juce::String (prefix) + juce::String (i), list[i]);

    // Entries beyond a list that has shrunk would come back on the next load.
    for (int i = list.size(); settings->containsKey (juce::String (prefix) + juce::String (i)); ++i)
        settings->removeValue (juce::String (prefix) + juce::String (i));
}

void SettingsManager::saveSettings()
{
    auto* settings = userSettings();
    if (settings == nullptr)
        return;

   #define ORVO_INT_SAVE(key, def, start)   settings->setValue (#key, juce::String (key.load()));
   #define ORVO_TEXT_SAVE(key, size) \
        if (juce::String (#key) != passwordKey) SettingsFile::setText (*settings, #key, key.get());
    ORVO_SAVED_INT_SETTINGS (ORVO_INT_SAVE)
    ORVO_SAVED_TEXT_SETTINGS (ORVO_TEXT_SAVE)
   #undef ORVO_INT_SAVE
   #undef ORVO_TEXT_SAVE
    SettingsFile::setText (*settings, "supportURL", supportURL.get());

    settings->removeValue (passwordKey);

    saveList ("SourcePath", sourcePaths);
    saveList ("MRUBankFiles", recentBankFiles);
    saveList ("MRUPresetFiles", recentPresetFiles);
    saveList ("MRUPresetFolders", recentPresetFolders);
    saveList ("MRUEffectFolders", recentEffectFolders);
    saveList ("MRUCabFolders", recentCabFolders);

    properties.saveIfNeeded();
}

void SettingsManager::addRecentPath (juce::StringArray& list, const juce::String& path)
{
    constexpr int bound = 5;

    if (list.contains (path, false))
        return;

    // Only a list of exactly the bound drops an entry: one loaded longer from an edited file
    // keeps what it holds.
    if (list.size() == bound)
        list.remove (0);

    list.add (path);
}
