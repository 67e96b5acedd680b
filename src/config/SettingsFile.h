#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Where and how the settings file is kept: "Orvo-Edit" + ".settings" in
    <application data>/Corvane Audio/<name of the program's folder>, XML, saved 1000 ms after a
    change. Setting the storage up also looks at the file once: a file our XML reader cannot
    take is moved aside before the properties file opens it or anything can write over it.                  */
namespace SettingsFile
{
    juce::PropertiesFile::Options makeOptions();

    // The folder name handed to the properties file: "Corvane Audio" + the program folder's name.
    juce::String folderName();

    // Gives the properties object its storage parameters and opens the user settings.
    // Returns where an unreadable settings file was kept, or an empty File.
    juce::File setUp (juce::ApplicationProperties& properties,
                      const juce::PropertiesFile::Options& options);
    juce::File setUp();

    // Moves an existing file that is not a readable settings file aside, as
    // "<name>.unreadable" (or a free name beside it); returns where it went.
    juce::File keepAsideIfUnreadable (const juce::File& settingsFile);

    // After an accepted reset: drops every value held in memory and lets nothing write the
    // settings file again in this run, neither a late setter nor the properties object as it
    // closes. Whatever asks for the user settings afterwards gets an empty set that is never saved.
    void stopWriting (juce::ApplicationProperties& properties);
    void stopWriting();
}
