#pragma once

#include <juce_core/juce_core.h>

/*  The folders a Windows build takes from its shell: here from the XDG conventions and the
    executable's own location. Tests may point them elsewhere through the environment.        */
namespace platform
{
    // The folder that holds the executable: Skins/, Configs/, Profiles/ lie beside it.
    // ORVO_PROGRAM_DIR overrides it (tests run without the program beside them).
    juce::File programFolder();

    // The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents).
    juce::File userDocumentsFolder();

    // The user's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop).
    juce::File userDesktopFolder();

    // The user's application data folder (XDG_CONFIG_HOME, else ~/.config).
    juce::File userApplicationDataFolder();

    // The machine-wide value that named an older workspace on Windows; there is none on Linux.
    juce::String legacyWorkspaceRegistryValue();
}
