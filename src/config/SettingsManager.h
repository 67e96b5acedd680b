#pragma once

#include "config/iResourceManager.h"
#include "config/SettingsGlobals.h"
#include <juce_data_structures/juce_data_structures.h>

/*  Owns the mapping between the settings globals and the settings file. Its constructor gives
    every global its start value, loadSettings fills them from the file once during the editor's
    build, and its destructor writes them all back.                                              */
class SettingsManager : public iResourceManager
{
public:
    SettingsManager();
    explicit SettingsManager (juce::ApplicationProperties& propertiesToUse);
    ~SettingsManager() override;

    juce::String getResourceName() const override   { return "SettingsManager"; }

    void resetDefaults();
    void loadSettings();
    void saveSettings();

    // The numbered lists (key prefix followed by the entry's index).
    juce::StringArray& getSourcePaths()          { return sourcePaths; }
    juce::StringArray& getRecentBankFiles()      { return recentBankFiles; }
    juce::StringArray& getRecentPresetFolders()  { return recentPresetFolders; }
    juce::StringArray& getRecentCabFolders()     { return recentCabFolders; }
    juce::StringArray& getRecentEffectFolders()  { return recentEffectFolders; }
    juce::StringArray& getRecentPresetFiles()    { return recentPresetFiles; }

    // Recently used paths: a path already listed keeps its place; a new one is appended, and a
    // list of exactly five first drops its oldest entry.
    void addRecentBankFile (const juce::String& path)      { addRecentPath (recentBankFiles, path); }
    void addRecentPresetFolder (const juce::String& path)  { addRecentPath (recentPresetFolders, path); }
    void addRecentEffectFolder (const juce::String& path)  { addRecentPath (recentEffectFolders, path); }
    void addRecentCabFolder (const juce::String& path)     { addRecentPath (recentCabFolders, path); }
    void addRecentPresetFile (const juce::String& path)    { addRecentPath (recentPresetFiles, path); }
    static void addRecentPath (juce::StringArray& list, const juce::String& path);

    // Every stored key with its default, in table order: what an empty file loads as.
    struct KeyDefault { const char* key; juce::var value; };
    static const std::vector<KeyDefault>& keyDefaults();

    ORVO_DECLARE_SINGLETON (SettingsManager)

private:
    juce::PropertySet* userSettings() const;

    void loadList (const char* prefix, juce::StringArray& list);
    void saveList (const char* prefix, const juce::StringArray& list);

    juce::StringArray sourcePaths, recentBankFiles, recentPresetFolders,
                      recentCabFolders, recentEffectFolders, recentPresetFiles;
    juce::ApplicationProperties& properties;

    JUCE_DECLARE_NON_COPYABLE (SettingsManager)
};
