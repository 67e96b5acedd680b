#include "config/SettingsFile.h"
#include "config/AppProperties.h"
#include "config/XmlReader.h"
#include "platform/FolderScan.h"
#include "platform/ReadBounds.h"
#include "platform/SpecialFolders.h"
#include <utility>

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
    // Read with a bound, never opened in a way that could wait: the properties file reads it
    // again whole, and a pipe there would hold the start for good, a huge file fill the memory.
    juce::MemoryBlock data;
    const auto read = platform::readRegularFile (file, platform::ReadBound::settingsFile, data);
    if (read.outcome == platform::BoundedRead::missing)
        return true;

    // A folder of that name is said by the check of where settings are saved, and left there.
    if (read.outcome == platform::BoundedRead::notRegular && file.isDirectory())
        return true;

    if (! read.wasRead())
        return false;

    if (data.isEmpty())
        return true;    // an empty file holds no settings: every default applies

    auto root = XmlReader::parse (data.getData(), data.getSize());
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
        return false;

    // A value that would stop the next save makes the file as unreadable as broken XML.
    for (auto* value = root->getFirstChildElement(); value != nullptr; value = value->getNextElement())
        if (! isStorableText (value->getStringAttribute ("val")))
            return false;
    return true;
}

bool isStorableText (const juce::String& text)
{
    return XmlReader::isParsable (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void setText (juce::PropertySet& settings, const juce::String& key, const juce::String& text)
{
    if (isStorableText (text))
        settings.setValue (key, text);
    else
        settings.removeValue (key);
}

juce::File keepAsideIfUnreadable (const juce::File& settingsFile)
{
    if (isReadableSettingsFile (settingsFile))
        return {};

    auto copy = settingsFile.getSiblingFile (settingsFile.getFileName() + ".unreadable")
                            .getNonexistentSibling (false);

    // Moved, not copied: the properties file reads its file with the framework's parser, which a
    // text our reader refused could hang, and opens it with no bound (a pipe would never answer).
    // It then starts from the defaults, as with no file.
    if (settingsFile.moveFileTo (copy))
    {
        DBG ("Settings file could not be read; kept it as " << copy.getFullPathName());
        return copy;
    }

    return {};
}

/*  Removes the temporary files the properties file's saves of settingsFile left beside it
    ("<name>_temp<hex>.<extension>", the framework's name for them): a program killed while it
    saved (killed during its quit) leaves one. A save renames its temporary over the file as soon
    as its last byte is written, so one last written more than a minute ago has no writer left; a
    newer one may be another running program's save, and stays.                                  */
static void removeStaleTemporaries (const juce::File& settingsFile)
{
    const auto writtenBefore = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    const auto folder = settingsFile.getParentDirectory();
    if (! folder.isDirectory())
        return;

    // juce::TemporaryFile names it: the target's name, "_temp", a random number in hex (with
    // "_<n>" added when that name was taken), the target's extension.
    const auto prefix = settingsFile.getFileNameWithoutExtension() + "_temp";
    const auto extension = settingsFile.getFileExtension();
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, prefix + "*" + extension, juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto name = file.getFileName();
        const auto number = name.substring (prefix.length(), name.length() - extension.length());
        if (number.isEmpty() || number.length() > 16 || ! number.containsOnly ("0123456789abcdef_"))
            continue;
        if (entry.getModificationTime() < writtenBefore)
            file.deleteFile();
    }
}

namespace
{
    const juce::String noticeTitle ("Orvo-Edit Settings");
    std::vector<Notice> notices;
    bool lastCheckPassed = true;
}

juce::Result checkWritable (const juce::File& settingsFile)
{
    const auto folder = settingsFile.getParentDirectory();
    const auto quoted = [] (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; };

    if (! folder.isDirectory())
    {
        const auto made = folder.createDirectory();
        if (made.failed() || ! folder.isDirectory())
            return juce::Result::fail ("the folder " + quoted (folder) + " cannot be created ("
                                       + (made.failed() ? made.getErrorMessage() : "a file of that name is in the way") + ")");
    }

    if (settingsFile.isDirectory())
        return juce::Result::fail (quoted (settingsFile) + " is a folder");

    // The properties file saves through a temporary file beside its own and renames it over:
    // the same steps, on an empty file.
    const juce::TemporaryFile probe (settingsFile);
    juce::Result written = juce::Result::ok();
    {
        juce::FileOutputStream out (probe.getFile());
        written = out.getStatus();
        if (written.wasOk())
        {
            out.writeText ("<PROPERTIES/>", false, false, nullptr);
            out.flush();
            written = out.getStatus();
        }
    }
    if (written.failed() || ! probe.getFile().existsAsFile())
        return juce::Result::fail ("nothing can be written in the folder " + quoted (folder)
                                   + (written.failed() ? " (" + written.getErrorMessage() + ")" : juce::String()));
    return juce::Result::ok();
}

bool canBeSaved()
{
    return lastCheckPassed;
}

void addNotice (Notice::Kind kind, const juce::String& message)
{
    notices.push_back ({ kind, noticeTitle, message });
}

std::vector<Notice> takeNotices()
{
    return std::exchange (notices, {});
}

juce::File keepAside (const juce::File& settingsFile, const juce::String& what, const juce::String& text)
{
    auto copy = settingsFile.getSiblingFile (settingsFile.getFileName() + "." + what + ".unreadable")
                            .getNonexistentSibling (false);
    // Written whole or not at all.
    juce::TemporaryFile partial (copy);
    if (! partial.getFile().replaceWithText (text, false, false, nullptr) || ! partial.overwriteTargetFileWithTemporary())
        return {};
    return copy;
}

// Where the properties file is pointed when the settings file can neither be read nor moved
// aside: a name that holds no file and is never written.
static juce::PropertiesFile::Options standInFor (juce::PropertiesFile::Options options)
{
    options.folderName = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("Orvo-Edit unreadable settings " + juce::String::toHexString (options.getDefaultFile().getFullPathName().hashCode64()))
                             .getFullPathName();
    options.doNotSave = true;
    return options;
}

juce::File setUp (juce::ApplicationProperties& properties, const juce::PropertiesFile::Options& options)
{
    // The editor's build sets the same parameters again; the file is open by then.
    const auto current = properties.getStorageParameters().getDefaultFile();
    const auto file = options.getDefaultFile();
    if (current == file || current == standInFor (options).getDefaultFile())
        return {};

    // What a save killed half way (a quit that was killed) left beside the file.
    removeStaleTemporaries (file);

    // Look before the properties file opens it: once open, a later save would replace it.
    auto kept = keepAsideIfUnreadable (file);
    if (kept != juce::File())
        addNotice (Notice::Kind::setAside, "The settings file could not be read. It was kept as \"" + kept.getFullPathName()
                                    + "\", and Orvo-Edit starts with its default settings.");

    // Said once here, at start-up: each quit would fail the same way.
    auto writable = options.doNotSave ? juce::Result::ok() : checkWritable (file);
    auto used = options;

    // Neither readable nor movable: the properties file must not read it (the framework's parser
    // could hang on it), nor write over it.
    if (! isReadableSettingsFile (file))
    {
        used = standInFor (options);
        if (writable.wasOk())
            writable = juce::Result::fail ("the settings file \"" + file.getFullPathName() + "\" could not be read, nor set aside");
    }

    lastCheckPassed = writable.wasOk();
    if (writable.failed())
        addNotice (Notice::Kind::cannotSave, "Settings cannot be saved: " + writable.getErrorMessage()
                                    + ". Changes to the settings will be lost when Orvo-Edit quits.");

    properties.setStorageParameters (used);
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
