#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KestrixSyncAndBackupThread;

/*  Starting a sync of the processor's banks into the library from the strip's bank menu. */
namespace BankSync
{
    // 1 for bank A, 2 for B, 4 for C; -1 (all banks) stays -1. The second generation always
    // backs up what it syncs (bit 8).
    int maskFor (int bank, int model);

    // The launch the strip makes: all banks (-1) first ask which banks in the launcher's dialog.
    struct Launch
    {
        int selection = -1;
        int priority = 5;
        bool showDialog = true;
        int dialogTicks = -1;
    };
    Launch launchFor (int bank, int model);

    // Runs the sync for the bank on the launcher, parented to the editor window.
    bool start (KestrixSyncAndBackupThread& launcher, int bank, juce::Component* editorWindow);
}
