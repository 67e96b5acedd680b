#pragma once

#include "config/ModalRunner.h"
#include "config/AppProperties.h"
#include "config/SettingsGlobals.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>

/*  A program folder of the test's own (Configs/, Profiles/ beside a pretend executable), user
    settings in a temporary folder, and every alert answered and recorded.                      */
class ConfigTestFolder
{
public:
    ConfigTestFolder()
    {
        previousProgramDir = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
        setenv ("ORVO_PROGRAM_DIR", temp.get().getFullPathName().toRawUTF8(), 1);

        juce::PropertiesFile::Options o;
        o.applicationName = "Orvo-Edit";
        o.filenameSuffix = "settings";
        o.folderName = temp.get().getChildFile ("settings").getFullPathName();
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        AppProperties::getInstance()->setStorageParameters (o);

        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 1; });
        ModalRunner::takeAskedQuestions();

        savedModel = DefaultProfile.load();
        savedMajor = firmwareMajor.load();
        savedMinor = firmwareMinor.load();
    }

    ~ConfigTestFolder()
    {
        ModalRunner::setAnswerer ({});
        DefaultProfile = savedModel;
        firmwareMajor = savedMajor;
        firmwareMinor = savedMinor;
        AppProperties::getInstance()->closeFiles();

        if (previousProgramDir.isNotEmpty())
            setenv ("ORVO_PROGRAM_DIR", previousProgramDir.toRawUTF8(), 1);
        else
            unsetenv ("ORVO_PROGRAM_DIR");
    }

    juce::File folder() const   { return temp.get(); }

    juce::File write (const juce::String& relativePath, const juce::String& text) const
    {
        auto file = temp.get().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File writeConfig (const juce::String& model, const juce::String& xml) const
    {
        return write ("Configs/" + model + "/default.orvoml", xml);
    }

    juce::File writeProfile (const juce::String& model, const juce::String& xml,
                             const juce::String& name = "default.profile") const
    {
        return write ("Profiles/" + model + "/" + name, xml);
    }

    static juce::StringArray alertTitles()
    {
        juce::StringArray titles;
        for (auto& q : ModalRunner::takeAskedQuestions())
            titles.add (q.title + ": " + q.message.fromLastOccurrenceOf ("\n", false, false));
        return titles;
    }

private:
    TempFolder temp;
    juce::String previousProgramDir;
    int savedModel = 3, savedMajor = 7, savedMinor = 10;
};
