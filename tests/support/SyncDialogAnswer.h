#pragma once

#include "dialogs/SyncBanksDialog.h"
#include <vector>

/*  Answers the bank sync dialog as it opens: writes the boxes' first states into ticks (when
    given) as "1010" (A, B, C, backup), unticks the boxes named (0 A, 1 B, 2 C, 3 backup) and
    presses SYNC. SyncBanksDialog::setRunner ({}) restores the real dialog.                    */
inline void answerSyncDialog (juce::String* ticks = nullptr, std::vector<int> untick = {})
{
    SyncBanksDialog::setRunner ([ticks, untick] (SyncBanksDialog& dialog)
    {
        if (ticks != nullptr)
            for (int i = 0; i < 4; ++i)
                *ticks << (dialog.getToggle (i).getToggleState() ? "1" : "0");
        for (int i : untick)
            dialog.getToggle (i).setToggleState (false, juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.getSyncButton());
        return dialog.getResult();
    });
}
