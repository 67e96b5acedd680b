// The preset manager's default source folders and the source it opens at start-up.
#include "presets/PresetManager.h"
#include "config/LibraryLocations.h"
#include "config/SettingsGlobals.h"

void PresetManager::resetDefaultFolders (KestrixFilter* processorDocument)
{
    processor = processorDocument;
    namesModel = DefaultProfile.load();
    sysexIdAtReset = sysexID.load();
    applyDefaultSourceFolders();
}

juce::String PresetManager::chooseDefaultPath (SettingsText& setting, int location)
{
    const auto stored = setting.get();
    if (stored.isNotEmpty() && stored != "Select Source:"
        && juce::File::isAbsolutePath (stored) && juce::File (stored).exists())
        return stored;

    const auto fallback = LibraryLocations::getLocationSubPath (location);

    // A path the setting cannot hold whole would name another place once cut: it is used for
    // this run and not stored.
    if (fallback.getNumBytesAsUTF8() < setting.capacity())
        setting.set (fallback);
    else
        setting.clear();
    return fallback;
}

void PresetManager::applyDefaultSourceFolders()
{
    presetFolder = chooseDefaultPath (defaultPresetFolder, LibraryLocations::editorPresets);
    presetFile = chooseDefaultPath (defaultPresetFile, LibraryLocations::editorPresets);
    bankFile = chooseDefaultPath (defaultBankFile, LibraryLocations::editorBanks);
    cacheFolder = chooseDefaultPath (defaultCacheFolder, LibraryLocations::utilitiesCache);

    openDeviceAtStartup = false;

    // The processor needs no path to be found again: it is reopened whatever path was kept.
    const auto startupPath = OESmartStartupPath.get();
    const bool processorRemembered = OESmartStartupMode.load() == processorSource;
    if (OESmartStartup.load() != 0 && (startupPath.isNotEmpty() || processorRemembered))
    {
        // The processor is opened once the protocol is there; other sources right away.
        if (processorRemembered)
            openDeviceAtStartup = true;
        else if (services.setEditorSource)
            services.setEditorSource (startupPath, OESmartStartupMode.load(), OESmartStartupIndex.load());
    }
    else
    {
        clearPresetNames();
    }
}

juce::String PresetManager::getSourceText() const
{
    switch (sourceType)
    {
        case processorSource:
            return services.deviceBankLocationPath ? services.deviceBankLocationPath (deviceTextPreset - 1) : juce::String();
        case presetFolderSource:  return presetFolder;
        case bankFileSource:      return bankFile;
        default:                  return "Select Source :";
    }
}

bool PresetManager::setSourcePath (const juce::String& path, int type, bool reopen)
{
    switch (type)
    {
        case presetFolderSource:  presetFolder = path; break;
        case bankFileSource:      bankFile = path; break;
        case processorSource:     cacheFolder = path; break;
        default:                  break;
    }

    if (reopen)
        return openSource (type, false);
    return false;
}
