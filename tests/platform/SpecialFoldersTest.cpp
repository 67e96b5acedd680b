#include "config/SettingsFile.h"
#include "platform/KeyboardState.h"
#include "platform/SpecialFolders.h"
#include <gtest/gtest.h>

TEST (SpecialFoldersTest, FoldersAreAbsoluteAndTheSettingsFileLiesInApplicationData)
{
    EXPECT_TRUE (juce::File::isAbsolutePath (platform::programFolder().getFullPathName()));
    EXPECT_TRUE (juce::File::isAbsolutePath (platform::userDocumentsFolder().getFullPathName()));
    EXPECT_TRUE (juce::File::isAbsolutePath (platform::userApplicationDataFolder().getFullPathName()));
    EXPECT_TRUE (platform::legacyWorkspaceRegistryValue().isEmpty());

    const auto file = SettingsFile::makeOptions().getDefaultFile();
    EXPECT_EQ (file.getFileName(), "Orvo-Edit.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), platform::programFolder().getFileName());
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Corvane Audio");
    EXPECT_TRUE (file.isAChildOf (platform::userApplicationDataFolder()));
}

TEST (KeyboardStateTest, TheProbeCanBeReplaced)
{
    platform::setShiftKeyProbe ([] { return true; });
    EXPECT_TRUE (platform::isShiftKeyDownNow());
    platform::setShiftKeyProbe ([] { return false; });
    EXPECT_FALSE (platform::isShiftKeyDownNow());
    platform::setShiftKeyProbe ({});
}

TEST (SpecialFoldersTest, AFolderGivenWithDotDotNamesTheFolderItLeadsTo)
{
    // The settings folder takes the program folder's last part as its name: "build/tests/.."
    // must give "build", not "..", which would put the settings one folder up.
    const auto old = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
    setenv ("ORVO_PROGRAM_DIR", "/opt/orvo/build/tests/..", 1);
    EXPECT_EQ (platform::programFolder().getFullPathName(), "/opt/orvo/build");
    EXPECT_EQ (SettingsFile::makeOptions().getDefaultFile().getParentDirectory().getFileName(), "build");
    if (old.isEmpty())
        unsetenv ("ORVO_PROGRAM_DIR");
    else
        setenv ("ORVO_PROGRAM_DIR", old.toRawUTF8(), 1);
}
