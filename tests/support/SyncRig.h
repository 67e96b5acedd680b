#pragma once

#include "support/HostRig.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "support/SyncDialogAnswer.h"
#include "config/ModalRunner.h"

/*  Bank sync of either generation on a HostRig: the rig's host is the current one, the modal
    windows are answered by the test (whose questions ModalRunner keeps), the backup time is
    fixed and the worker's waits are short. The progress window's loop pumps the message loop,
    moving the manual clock, until the worker or Abort ends it.                                */
template <class Peer>
struct SyncRig : HostRig<Peer>
{
    explicit SyncRig (int model) : HostRig<Peer> (model, 4)
    {
        setBackupTimeSource ([] { return juce::Time (2011, 5, 30, 14, 5, 9, 0, true); });
        ModalRunner::setAnswerer ([] (const ModalRunner::Question&) { return 0; });
        sync.setWaitFunction ([] (int) { juce::Thread::sleep (1); });
        // The options dialog, as the wiring installs it.
        KestrixSyncAndBackupThread::setBankChoice (SyncBanksDialog::choose);
    }

    ~SyncRig()
    {
        KestrixSyncAndBackupThread::setWindowRunner ({});
        SyncBanksDialog::setRunner ({});
        KestrixSyncAndBackupThread::setBankChoice ({});
        ModalRunner::setAnswerer ({});
        setBackupTimeSource ({});
    }

    // The window's loop moves the clock stepMs a slice while nothing is on its way (the rig's
    // isQuiet) and calls `during` each slice. The bound
    // is a safety net for a hung sync, not a timing: a sync of three banks under AddressSanitizer
    // on a machine at four times its cores' load took more than four minutes.
    void runWindowUntilEnd (int stepMs = 1, std::function<void (KestrixSyncAndBackupThread&)> during = {})
    {
        KestrixSyncAndBackupThread::setWindowRunner ([this, stepMs, during] (KestrixSyncAndBackupThread& t)
        {
            runMessageLoopUntil ([&]
            {
                if (this->isQuiet())
                    this->clock->advance (stepMs);
                if (during)
                    during (t);
                return t.getModalResult() >= 0;
            }, 900000, true);
            return t.getModalResult();
        });
    }

    // One launch without the options dialog.
    bool launch (int selection, bool& completed, int stepMs = 1)
    {
        runWindowUntilEnd (stepMs);
        return sync.launchSyncAndBackup (&completed, selection, nullptr, 5, false, 0);
    }

    // The message of the last box shown.
    juce::String lastBox()
    {
        const auto asked = ModalRunner::takeAskedQuestions();
        return asked.isEmpty() ? juce::String() : asked.getLast().message;
    }

    KestrixSyncAndBackupThread sync;
};
