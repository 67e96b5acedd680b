#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <vector>

/*  Where and how the settings file is kept: "Orvo-Edit" + ".settings" in
    <application data>/Corvane Audio/<name of the program's folder>, XML, saved 1000 ms after a
    change. Setting the storage up also looks at the file once, through the bounded reader: a
    pipe, a device, a file longer than platform::ReadBound::settingsFile or one our XML reader
    cannot take is moved aside before the properties file opens it or anything can write over it.                  */
namespace SettingsFile
{
    juce::PropertiesFile::Options makeOptions();

    // The folder name handed to the properties file: "Corvane Audio" + the program folder's name.
    juce::String folderName();

    // Gives the properties object its storage parameters and opens the user settings.
    // Returns where an unreadable settings file was kept, or an empty File. A file set aside and
    // a folder that cannot be written are also added to the notices.
    juce::File setUp (juce::ApplicationProperties& properties,
                      const juce::PropertiesFile::Options& options);
    juce::File setUp();

    // Whether a text can be kept in the settings file. The properties file hands every value to
    // the framework's XML parser each time it saves (a value that parses is stored as an
    // element), so a text our XML reader refuses would stop the program at its next save.
    bool isStorableText (const juce::String& text);

    // Sets the value when it can be kept, else removes the key: the text lasts for this run only.
    void setText (juce::PropertySet& settings, const juce::String& key, const juce::String& text);

    // Whether the settings can be written where the properties file keeps them: the folder
    // exists or can be made, a file can be written in it, and the settings file's own name is
    // not taken by a folder. The failure's text says why, naming the place.
    juce::Result checkWritable (const juce::File& settingsFile);

    // The outcome of the last check setUp made (ok before any).
    bool canBeSaved();

    // What the user is told about the settings once at start-up: a file set aside, settings
    // that cannot be saved. Taken once; whoever takes them shows them.
    struct Notice
    {
        enum class Kind { setAside, cannotSave };
        Kind kind = Kind::setAside;
        juce::String title, message;
    };
    void addNotice (Notice::Kind kind, const juce::String& message);
    std::vector<Notice> takeNotices();

    // Keeps text that could not be read beside the settings file, as
    // "<settings file name>.<what>.unreadable" (or a free name beside it); returns the file, or
    // an empty File when it could not be written.
    juce::File keepAside (const juce::File& settingsFile, const juce::String& what, const juce::String& text);

    // Moves an existing file that is not a readable settings file aside, as
    // "<name>.unreadable" (or a free name beside it); returns where it went.
    juce::File keepAsideIfUnreadable (const juce::File& settingsFile);

    // After an accepted reset: drops every value held in memory and lets nothing write the
    // settings file again in this run, neither a late setter nor the properties object as it
    // closes. Whatever asks for the user settings afterwards gets an empty set that is never saved.
    void stopWriting (juce::ApplicationProperties& properties);
    void stopWriting();
}
