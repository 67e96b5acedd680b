#include "config/ConfigManager.h"
#include "support/TempFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>

// The model configurations are read from beside the program: the folder must be the
// program's own, whichever way the platform layer finds it.
TEST (ConfigManagerApplicationFolder, IsTheProgramFolder)
{
    const auto saved = juce::SystemStats::getEnvironmentVariable ("ORVO_PROGRAM_DIR", {});
    TempFolder temp;

    setenv ("ORVO_PROGRAM_DIR", temp.get().getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (ConfigManager::getApplicationFolder(), temp.get().getFullPathName());

    unsetenv ("ORVO_PROGRAM_DIR");
    EXPECT_EQ (ConfigManager::getApplicationFolder(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getFullPathName());

    if (saved.isNotEmpty())
        setenv ("ORVO_PROGRAM_DIR", saved.toRawUTF8(), 1);
}
