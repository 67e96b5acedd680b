#include "controlstrip/BankSync.h"
#include "config/SettingsGlobals.h"
#include "device/link/KestrixSyncAndBackupThread.h"

namespace BankSync
{
int maskFor (int bank, int model)
{
    if (bank == -1)
        return -1;
    const int mask = bank == 0 ? 1 : bank * 2;
    return model == 3 ? (mask | 8) : mask;
}

Launch launchFor (int bank, int model)
{
    Launch launch;
    launch.selection = maskFor (bank, model);
    return launch;
}

bool start (KestrixSyncAndBackupThread& launcher, int bank, juce::Component* editorWindow)
{
    const auto launch = launchFor (bank, DefaultProfile.load());
    return launcher.launchSyncAndBackup (nullptr, launch.selection, editorWindow, launch.priority,
                                         launch.showDialog, launch.dialogTicks);
}
}
