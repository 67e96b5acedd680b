#pragma once

#include "support/TempFolder.h"
#include <juce_data_structures/juce_data_structures.h>

// Properties stored as the program stores them, but in a temporary folder of the test's own.
struct TestSettingsStore
{
    TempFolder temp;
    juce::ApplicationProperties properties;

    juce::PropertiesFile::Options options() const
    {
        juce::PropertiesFile::Options o;
        o.applicationName = "Orvo-Edit";
        o.filenameSuffix = "settings";
        o.folderName = temp.get().getChildFile ("Corvane Audio").getFullPathName();
        o.millisecondsBeforeSaving = 1000;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        return o;
    }

    juce::File file() const   { return options().getDefaultFile(); }
};
