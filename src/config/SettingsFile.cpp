#include "config/SettingsFile.h"
#include "config/AppProperties.h"
#include "config/XmlReader.h"
#include "platform/SpecialFolders.h"

namespace SettingsFile
{

juce::String folderName()
{
    // The folder of the executable names the settings folder, so two installations keep two files.
    auto programFolderName = platform::programFolder().getFileName().substring (0, 256);
    return juce::File::createLegalPathName ("Corvane Audio") + juce::File::getSeparatorString()
             + juce::File::createLegalFileName (programFolderName);
}

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Orvo-Edit";
    options.filenameSuffix = "settings";
    // JUCE puts a relative folder name under the home folder on Linux; the settings belong in the
    // user's application data folder, so the folder is given as an absolute path below it.
    options.folderName = platform::userApplicationDataFolder().getChildFile (folderName()).getFullPathName();
    options.millisecondsBeforeSaving = 1000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.processLock = nullptr;
    return options;
}

static bool isReadableSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    if (file.getSize() == 0)
        return true;    // an empty file holds no settings: every default applies

    auto root = XmlReader::parse (file);
    return root != nullptr && root->hasTagName ("PROPERTIES");
}

juce::File keepAsideIfUnreadable (const juce::File& settingsFile)
{
    if (isReadableSettingsFile (settingsFile))
        return {};

    auto copy = settingsFile.getSiblingFile (settingsFile.getFileName() + ".unreadable")
                            .getNonexistentSibling (false);

    // Moved, not copied: the properties file reads its file with the framework's parser, which a
    // text our reader refused could hang. It then starts from the defaults, as with no file.
    if (settingsFile.moveFileTo (copy))
    {
        DBG ("Settings file could not be read; kept it as " << copy.getFullPathName());
        return copy;
    }

    return {};
}

juce::File setUp (juce::ApplicationProperties& properties, const juce::PropertiesFile::Options& options)
{
    // The editor's build sets the same parameters again; the file is open by then.
    if (properties.getStorageParameters().getDefaultFile() == options.getDefaultFile())
        return {};

    // Look before the properties file opens it: once open, a later save would replace it.
    auto kept = keepAsideIfUnreadable (options.getDefaultFile());
    properties.setStorageParameters (options);
    properties.getUserSettings();
    return kept;
}

juce::File setUp()
{
    return setUp (*AppProperties::getInstance(), makeOptions());
}

void stopWriting (juce::ApplicationProperties& properties)
{
    auto options = properties.getStorageParameters();
    if (options.applicationName.isEmpty())
        return;

    // Sets opened from here on are never saved; the open ones forget their unsaved changes
    // before they close, since closing a set saves it.
    options.doNotSave = true;
    properties.setStorageParameters (options);

    if (auto* user = properties.getUserSettings())
        user->setNeedsToBeSaved (false);
    if (auto* common = properties.getCommonSettings (false))
        common->setNeedsToBeSaved (false);

    properties.closeFiles();
}

void stopWriting()
{
    if (auto* properties = AppProperties::getInstanceWithoutCreating())
        stopWriting (*properties);
}

} // namespace SettingsFile
