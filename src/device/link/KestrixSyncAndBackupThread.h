#pragma once

#include "device/link/iKestrixMidiProtocolHost.h"
#include "config/TransferStopButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class iKestrixMidiProtocol;
class iDBHost;
class AssetDB;
class AssetRecord;

/*  Writes a bank as a backup file into the library's Backups folder: "SYNC_AND_BACKUP_" (sync
    and received banks) or "BACKUP_BANK_" plus the bank letter for a device bank, the file's own
    name for any other database, then "_" and the local time. False when the file could not be
    written; the Backups database is refreshed either way.                                   */
bool saveBankToBackups (iDBHost& database, bool syncPrefix);

// The file name saveBankToBackups gives a database's backup at a time.
juce::String backupFileNameFor (iDBHost& database, bool syncPrefix, juce::Time when);

// The time backups are stamped with; the local clock unless a test sets another.
void setBackupTimeSource (std::function<juce::Time()> source);

/*  A transfer from the processor replaces rows of the editor's banks, and the sync's store drops
    their undo history: rows with changes of their own that were neither saved nor sent (a paste,
    a move, an edit in place, a send that failed) would be lost for good. Before that the user is
    asked, with how many and where, and Cancel (which holds the keyboard) keeps them. True when
    nothing unsaved would be replaced or the user chose "Replace".
    The rows of the processor's banks in bankBits (1 A, 2 B, 4 C), each replaced whole: */
bool confirmReplacingUnsavedRows (int bankBits, const juce::String& title);
// The rows of one database (a processor bank, a bank file) that `replaced` accepts:
bool confirmReplacingUnsavedRows (AssetDB& db, const std::function<bool (const AssetRecord&)>& replaced,
                                  const juce::String& title);

/*  Bank sync: pulls the processor's banks A, B and C into the device bank caches and backs them
    up, on the worker thread "Wyn SyncAndBackup" behind a modal progress window with an Abort
    button. One object may serve many launches. The worker holds the host it uses (the MIDI
    manager does not replace it meanwhile) and reads the host's batch state through its lock.

    Selection: -1 all banks with backup, else bits 1 A, 2 B, 4 C, 8 backup.                   */
class KestrixSyncAndBackupThread : public juce::Thread,
                                   public juce::Button::Listener,
                                   private juce::MultiTimer
{
public:
    KestrixSyncAndBackupThread();
    ~KestrixSyncAndBackupThread() override;

    /*  Runs one sync modally on the message thread. True only when the worker finished every
        step with every chosen bank received whole; false when a bank failed, when it was aborted
        or when the options dialog was cancelled. The closing box says which:
          "Sync And Backup Finished!" (+ where the backups were written)
          "Sync Finished!\nBank(s) .. were synced." when no backup was written (none was asked for)
          "Sync And Backup Failed!\n" + the failed bank's reason + "." (and the banks that did arrive),
              or + what was stored, when a bank's cache or a backup could not be written
          "Nothing Was Synced!\n..." when no bank was chosen (nothing is started)
          "Sync And Backup Canceled!"                                                          */
    bool launchSyncAndBackup (bool* completed, int selection, juce::Component* parent, int priority,
                              bool showDialog, int dialogTicks);

    enum class Ending { notStarted, finished, failed, canceled };
    // How the last launch ended, and the words of its closing box (empty when none was shown).
    Ending getLastEnding() const noexcept  { return lastEnding.load(); }
    juce::String getLastWords() const;
    // The outcome of the bank that failed in the last launch (outcome none when none failed).
    KestrixTransferResult getBankFailure() const;
    // The words of the closing box of a sync that failed on a bank.
    static juce::String failureWords (const KestrixTransferResult& failure, int banksWhole);

    void run() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;

    // The worker's status texts, in order; the worker keeps an index into them.
    static const juce::StringArray& getStatusTexts();
    juce::String getStatusText() const;
    int getSelection() const noexcept      { return selection; }
    // Banks whose backup could not be written in the last run, as letters ("AC").
    juce::String getFailedBackups() const;
    // Banks whose backup was written in the last run, and those whose bank cache could not be.
    juce::String getWrittenBackups() const;
    juce::String getFailedCaches() const;
    // The folder the backups go to.
    static juce::File getBackupsFolder();
    juce::AlertWindow* getProgressWindow() const noexcept   { return progressWindow.get(); }
    // The progress window's title: "Sync And Backup..." when a backup is asked for, else "Sync...".
    juce::String getProgressTitle() const;

    // Seams for tests: how the progress window's modal loop runs (the default shows the window
    // and runs its loop), and how the worker waits (the default is the thread's own wait).
    using WindowRunner = std::function<int (KestrixSyncAndBackupThread&)>;
    static void setWindowRunner (WindowRunner runner);
    void setWaitFunction (std::function<void (int)> wait)   { waitFunction = std::move (wait); }

    /*  The banks a launch that shows its options asks for, on the message thread (where the
        launch runs), centred on parent: the boxes start ticked as ticks says (bits as the
        selection; 0 leaves the dialog's own), and the answer is the ticked bits for SYNC, 0 for
        CANCEL. The wiring installs the views' dialog; without it every such launch is cancelled. */
    using BankChoice = std::function<int (int ticks, juce::Component* parent)>;
    static void setBankChoice (BankChoice choice);
    static int chooseBanks (int ticks, juce::Component* parent);

    // The result the modal loop ended with, -1 while it runs (for a window runner).
    int getModalResult() const noexcept    { return modalResult.load(); }
    // Presses Abort (as the button does).
    void abort()                           { buttonClicked (abortButton.get()); }

private:
    enum class BankFate { whole, failed, stopped };

    bool check();
    void setStatus (int index)             { statusIndex = index; }
    void setProgressValue (double value);
    void waitMs (int milliseconds);
    BankFate downloadBank (int bank, int downloadText, int cachingText, bool resetAfter);
    void bankFailed (KestrixTransferResult failure, int bank);
    // Writes a whole bank's cache (and, second generation, its backup) on the message thread;
    // false when the worker was told to stop meanwhile.
    bool storeBank (int bank);
    // The lines under the first that say where the backups went, or that nothing was stored.
    juce::String storageWords() const;
    void endModal (int result);
    int runWindow();

    iKestrixMidiProtocol* protocol = nullptr;
    iKestrixMidiProtocolHost* host = nullptr;
    std::unique_ptr<iKestrixMidiProtocolHost::ScopedReplacementHold> hold;
    std::unique_ptr<juce::AlertWindow> progressWindow;
    std::unique_ptr<TransferStopButton> abortButton;
    const std::atomic<double>* progress = nullptr;
    double barValue = 0.0;
    bool* completed = nullptr;
    std::atomic<bool> workerCompleted { false };
    int selection = -1;
    int model = 3;
    std::atomic<int> statusIndex { 0 };
    std::atomic<int> modalResult { -1 };
    std::atomic<int> failedBackups { 0 };   // bits 1 A, 2 B, 4 C
    std::atomic<int> writtenBackups { 0 };  // bits 1 A, 2 B, 4 C
    std::atomic<int> failedCaches { 0 };    // bits 1 A, 2 B, 4 C
    std::atomic<int> banksWhole { 0 };      // bits 1 A, 2 B, 4 C: arrived whole in this run
    // For each bank that arrived whole, how many of its presets its cache holds on disk once the
    // run has ended (read on the message thread).
    int slotsOnDisk[3] { 0, 0, 0 };
    void countStoredSlots();
    bool nothingStored() const;
    int requestSerial = 0;                  // the host's outcome serial when the receive started
    mutable juce::CriticalSection endingLock;
    KestrixTransferResult bankFailure;
    juce::String lastWords;
    std::atomic<Ending> lastEnding { Ending::notStarted };
    std::function<void (int)> waitFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixSyncAndBackupThread)
};
