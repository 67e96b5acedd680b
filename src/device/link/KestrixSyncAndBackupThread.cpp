#include "device/link/KestrixSyncAndBackupThread.h"
#include "device/link/KestrixMidiProtocolHost.h"
#include "device/link/MidiManager.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "library/AssetManager.h"
#include "library/OMXMLParserHelper.h"
#include "config/ModalRunner.h"
#include "device/link/iPresetManager.h"
#include "config/SettingsGlobals.h"
#include "platform/ThreadStop.h"

namespace
{
    std::function<juce::Time()>& backupTimeSource()
    {
        static std::function<juce::Time()> source;
        return source;
    }

    KestrixSyncAndBackupThread::WindowRunner& windowRunner()
    {
        static KestrixSyncAndBackupThread::WindowRunner runner;
        return runner;
    }

    KestrixSyncAndBackupThread::BankChoice& bankChoice()
    {
        static KestrixSyncAndBackupThread::BankChoice choice;
        return choice;
    }

    juce::String letterOf (int bank)   { return bank == 0 ? "A" : bank == 1 ? "B" : "C"; }

    enum StatusText
    {
        gettingReady, downloadingBanks,
        bankADownload, bankACaching, bankBDownload, bankBCaching, bankCDownload, bankCCaching,
        savingBackups, bankABefore, bankAAfter, bankBBefore, bankBAfter, bankCBefore, bankCAfter,
        finished
    };
}

//==============================================================================
void setBackupTimeSource (std::function<juce::Time()> source)   { backupTimeSource() = std::move (source); }

juce::String backupFileNameFor (iDBHost& database, bool syncPrefix, juce::Time when)
{
    auto* db = database.getDB();
    if (db == nullptr)
        return {};

    juce::String base;
    if (db->getKind() == DB_DEVICE_BANK)
        base = juce::String (syncPrefix ? "SYNC_AND_BACKUP_" : "BACKUP_BANK_") + letterOf (db->getBankIndex());
    else
        base = juce::File (db->getBankFilePath().isNotEmpty() ? db->getBankFilePath() : db->getLocationPath())
                   .getFileNameWithoutExtension().substring (0, 256);

    return juce::File::createLegalFileName (base + "_" + when.formatted ("%y-%m-%d_%H-%M-%S") + ".syx");
}

bool saveBankToBackups (iDBHost& database, bool syncPrefix)
{
    auto* db = database.getDB();
    auto* manager = AssetManager::getInstance();
    if (db == nullptr || manager == nullptr)
        return false;

    const auto when = backupTimeSource() ? backupTimeSource()() : juce::Time::getCurrentTime();
    auto backups = manager->getBackupsDB();
    const juce::String folderPath = backups != nullptr ? backups->getLocationPath()
                                                       : OMXMLParserHelper::getInstance()->getLocationSubPath (9);
    const juce::File folder (folderPath);
    const auto file = folder.getChildFile (backupFileNameFor (database, syncPrefix, when));

    const bool written = juce::File::isAbsolutePath (folderPath) && file.isAChildOf (folder)
                         && db->writeBankImage (file.getFullPathName(), db->getBankIndex());

    if (backups != nullptr)
        backups->refresh (true);
    return written;
}

//==============================================================================
namespace
{
    bool askReplacingUnsavedRows (int count, const juce::String& where, const juce::String& title)
    {
        if (count <= 0)
            return true;
        const bool one = count == 1;
        ModalRunner::Question question;
        question.kind = ModalRunner::Question::Kind::okCancel;
        question.icon = juce::MessageBoxIconType::WarningIcon;
        question.title = title;
        question.message = juce::String (count) + (one ? " preset of " : " presets of ") + where
                           + (one ? " has" : " have") + " unsaved changes (pasted, moved or edited, not yet saved or sent).\n"
                           + "The processor's " + (one ? "preset replaces it" : "presets replace them")
                           + ", and this cannot be undone.";
        question.button1 = "Replace";
        question.button2 = "Cancel";
        question.cancelIsDefault = true;
        return ModalRunner::ask (question) == 1;
    }
}

bool confirmReplacingUnsavedRows (int bankBits, const juce::String& title)
{
    auto* manager = AssetManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return true;
    int count = 0;
    juce::StringArray letters;
    for (int bank = 0; bank < 3; ++bank)
        if ((bankBits & (1 << bank)) != 0)
            if (auto db = manager->getBankDB (bank))
                if (const int unsaved = db->countUnsavedRows(); unsaved > 0)
                {
                    count += unsaved;
                    letters.add (letterOf (bank));
                }
    const auto where = (letters.size() > 1 ? "banks " : "bank ") + letters.joinIntoString (" and ");
    return askReplacingUnsavedRows (count, where, title);
}

bool confirmReplacingUnsavedRows (AssetDB& db, const std::function<bool (const AssetRecord&)>& replaced,
                                  const juce::String& title)
{
    return askReplacingUnsavedRows (db.countUnsavedRows (replaced), db.describeRowsPlace(), title);
}

//==============================================================================
const juce::StringArray& KestrixSyncAndBackupThread::getStatusTexts()
{
    static const juce::StringArray texts {
        "Getting Ready...",
        "Downloading Kestrix Banks...\nGo get yourself a hot cup of java...",
        "Downloading Bank A...\nGo get yourself a hot cup of java...",
        "Downloading Bank A...\n(Caching Bank A...)",
        "Downloading Bank B...\nHows the java?",
        "Downloading Bank B...\n(Caching Bank B...)",
        "Downloading Bank C...\nHows the java? Still hot?",
        "Downloading Bank C...\n(Caching Bank C...)",
        "Saving Bank(s) To Backups...\n",
        "Saving Bank(s) To Backups...\nBank A...",
        "Saving Bank(s) To Backups...\nBank A... Done.",
        "Saving Bank(s) To Backups...\nBank B...",
        "Saving Bank(s) To Backups...\nBank B... Done.",
        "Saving Bank(s) To Backups...\nBank C...",
        "Saving Bank(s) To Backups...\nBank C... Done.",
        "Finished..."
    };
    return texts;
}

KestrixSyncAndBackupThread::KestrixSyncAndBackupThread()
    : juce::Thread ("Wyn SyncAndBackup")
{
    waitFunction = [this] (int ms) { wait (ms); };
}

KestrixSyncAndBackupThread::~KestrixSyncAndBackupThread()
{
    platform::stopThread (*this);
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    progressWindow.reset();
    abortButton.reset();
}

void KestrixSyncAndBackupThread::setWindowRunner (WindowRunner runner)   { windowRunner() = std::move (runner); }
void KestrixSyncAndBackupThread::setBankChoice (BankChoice choice)       { bankChoice() = std::move (choice); }

int KestrixSyncAndBackupThread::chooseBanks (int ticks, juce::Component* parent)
{
    // No one to ask: as if the user had cancelled.
    auto& choice = bankChoice();
    return choice ? choice (ticks, parent) : 0;
}

juce::String KestrixSyncAndBackupThread::getStatusText() const
{
    return getStatusTexts()[juce::jlimit (0, getStatusTexts().size() - 1, statusIndex.load())];
}

namespace
{
    juce::String lettersOf (int bits)
    {
        juce::String letters;
        for (int bank = 0; bank < 3; ++bank)
            if ((bits & (1 << bank)) != 0)
                letters << letterOf (bank);
        return letters;
    }
}

juce::String KestrixSyncAndBackupThread::getFailedBackups() const
{
    return lettersOf (failedBackups.load());
}

juce::String KestrixSyncAndBackupThread::getWrittenBackups() const   { return lettersOf (writtenBackups.load()); }
juce::String KestrixSyncAndBackupThread::getFailedCaches() const     { return lettersOf (failedCaches.load()); }

juce::File KestrixSyncAndBackupThread::getBackupsFolder()
{
    auto* manager = AssetManager::getInstance();
    auto backups = manager != nullptr ? manager->getBackupsDB() : AssetDB::Ptr();
    return juce::File (backups != nullptr ? backups->getLocationPath() : OMXMLParserHelper::getInstance()->getLocationSubPath (9));
}

void KestrixSyncAndBackupThread::countStoredSlots()
{
    auto* manager = AssetManager::getInstance();
    int cachesShort = 0;
    for (int bank = 0; bank < 3; ++bank)
    {
        auto db = manager != nullptr && (banksWhole.load() & (1 << bank)) != 0 ? manager->getBankDB (bank) : AssetDB::Ptr();
        slotsOnDisk[bank] = db != nullptr ? db->countSlotsOnDisk() : 0;
        if (db != nullptr && slotsOnDisk[bank] < db->getNumAssets())
            cachesShort |= 1 << bank;
    }
    failedCaches = cachesShort;
}

bool KestrixSyncAndBackupThread::nothingStored() const
{
    const int whole = banksWhole.load();
    if (whole == 0 || writtenBackups.load() != 0)
        return false;
    for (int bank = 0; bank < 3; ++bank)
        if ((whole & (1 << bank)) != 0 && slotsOnDisk[bank] > 0)
            return false;
    return true;
}

juce::String KestrixSyncAndBackupThread::storageWords() const
{
    const int whole = banksWhole.load(), cachesShort = failedCaches.load() & whole;
    const int written = writtenBackups.load(), notWritten = failedBackups.load();
    const auto folder = getBackupsFolder().getFullPathName();
    juce::String words;

    // Banks that arrived and of which not one byte reached the disk: saying "finished" or
    // naming only the backups would let the user think the caches hold them.
    if (nothingStored())
    {
        words << "\nBank(s) " << lettersOf (whole) << " arrived, but nothing was stored: neither the bank cache nor a backup"
              << " could be written (is the workspace read-only or the disk full?).";
        return words;
    }
    if (written != 0)
        words << "\nThe backup of bank(s) " << lettersOf (written) << " was written to " << folder << ".";
    if (notWritten != 0)
        words << "\nThe backup of bank(s) " << lettersOf (notWritten) << " could not be written to the Backups folder.";
    if (written == 0 && notWritten == 0 && selection != -1 && (selection & 8) == 0)
        words << "\nNo backup was written (none was asked for).";

    // Whenever something could not be written, each bank's cache says what it holds, as counted
    // on the disk: a failed write may have found the preset stored as it arrived.
    if (cachesShort == 0 && notWritten == 0)
        return words;
    if (const int full = whole & ~cachesShort; full != 0)
        words << "\nThe bank cache holds every preset of bank(s) " << lettersOf (full) << ".";
    for (int bank = 0; bank < 3; ++bank)
        if ((cachesShort & (1 << bank)) != 0)
        {
            words << "\nThe bank cache holds ";
            if (slotsOnDisk[bank] == 0)
                words << "none of the " << SysexSize::presetsPerBank << " presets of bank " << letterOf (bank) << ".";
            else
                words << slotsOnDisk[bank] << " of the " << SysexSize::presetsPerBank << " presets of bank " << letterOf (bank)
                      << "; the others could not be written (is the workspace read-only or the disk full?).";
        }
    return words;
}

juce::String KestrixSyncAndBackupThread::getLastWords() const
{
    const juce::ScopedLock sl (endingLock);
    return lastWords;
}

KestrixTransferResult KestrixSyncAndBackupThread::getBankFailure() const
{
    const juce::ScopedLock sl (endingLock);
    return bankFailure;
}

juce::String KestrixSyncAndBackupThread::failureWords (const KestrixTransferResult& failure, int whole)
{
    juce::String words = "Sync And Backup Failed!\n" + failure.reason + ".";
    const auto arrived = lettersOf (whole);
    if (arrived.isNotEmpty())
        words << "\nBank(s) " << arrived << " arrived whole.";
    return words;
}

//==============================================================================
bool KestrixSyncAndBackupThread::launchSyncAndBackup (bool* completedFlag, int wanted, juce::Component* parent,
                                                      int priority, bool showDialog, int dialogTicks)
{
    auto* midi = MidiManager::getInstance();
    auto* currentHost = midi->getCurrentHost();
    auto* currentProtocol = midi->getCurrentProtocol (kestrixDeviceID.load());
    if (currentHost == nullptr || currentProtocol == nullptr)
        return false;

    model = DefaultProfile.load();
    host = currentHost;
    protocol = currentProtocol;
    progress = model == 3 ? &host->getProgressValue() : &protocol->getProgressValue();
    statusIndex = gettingReady;
    failedBackups = 0;
    writtenBackups = 0;
    failedCaches = 0;
    banksWhole = 0;
    for (auto& count : slotsOnDisk)
        count = 0;
    modalResult = -1;
    {
        const juce::ScopedLock sl (endingLock);
        bankFailure = {};
        lastWords = {};
    }
    lastEnding = Ending::notStarted;

    progressWindow.reset();
    abortButton = std::make_unique<TransferStopButton> ("Abort");
    abortButton->setComponentID ("syncAbort");
    abortButton->setSize (100, 24);
    abortButton->addListener (this);

    completed = completedFlag;
    selection = wanted;

    // The status line already says that no processor answers: a sync would only wait for the
    // first preset's answer to time out. Said at once instead, with nothing started.
    if (midi->isRunning() && ! midi->isDeviceOnline())
    {
        lastEnding = Ending::failed;
        const juce::String words = "Sync And Backup Failed!\nNo processor answers (\"Status : Not Connected...\"): nothing was "
                                   "asked for or received, and the editor's banks are as they were.\nCheck the processor and "
                                   "the MIDI ports (MIDI I/O...), then sync again.";
        {
            const juce::ScopedLock sl (endingLock);
            lastWords = words;
        }
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Sync And Backup...", words);
        return false;
    }

    if (selection == -1 && showDialog)
    {
        const int chosen = chooseBanks (dialogTicks, parent);
        if (chosen < 1)
            return false;
        selection = chosen;
    }

    // Only the backup ticked: there is nothing to receive and nothing to back up, and "finished"
    // would say that something was done.
    if (selection != -1 && (selection & 7) == 0)
    {
        const juce::String words = "Nothing Was Synced!\nNo bank was chosen (Sync Bank A, B or C): nothing was asked of the "
                                   "processor, and nothing was stored or backed up.";
        {
            const juce::ScopedLock sl (endingLock);
            lastWords = words;
        }
        ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Sync And Backup...", words);
        return false;
    }

    // Nothing has started yet: a Cancel here leaves the rows, the processor and the caches as
    // they were, as the options dialog's CANCEL does.
    if (! confirmReplacingUnsavedRows (selection == -1 ? 7 : selection & 7, "Sync And Backup..."))
        return false;

    // The worker runs on this host and its protocol: the MIDI manager keeps them meanwhile.
    hold = std::make_unique<iKestrixMidiProtocolHost::ScopedReplacementHold>();
    protocol->cancel();
    MidiManager::cancelDeviceTransfers();
    workerCompleted = false;
    startThread (juce::jlimit (0, 10, priority) >= 5 ? juce::Thread::Priority::normal : juce::Thread::Priority::low);

    startTimer (2, 100);
    const bool result = runWindow() != 0;

    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    platform::stopThread (*this);
    // A worker stopped just now has asked for its closing tick: it must not end the next launch.
    stopTimer (1);

    // What happened is the worker's to say, not the window's: the window also closes when a bank
    // fails. The words do not depend on whether the caller asked for the completed flag.
    const bool finished = result && workerCompleted.load();
    const auto failure = getBankFailure();
    if (progressWindow != nullptr)
        progressWindow->setVisible (false);

    juce::String words;
    const int whole = banksWhole.load();
    // What the caches hold is read from the disk, whatever their writes said.
    countStoredSlots();
    const bool storedNothing = nothingStored();
    if (finished)
    {
        // A bank that arrived but could not be cached whole, or a backup that could not be
        // written, is a failure however much else was stored: the lines below say what was.
        const bool trouble = storedNothing || failedBackups.load() != 0 || (failedCaches.load() & whole) != 0;
        lastEnding = trouble ? Ending::failed : Ending::finished;
        // The heading names a backup only when one was written: a sync without one says which
        // banks it read instead, and the line under it that no backup was made.
        if (trouble)
            words = "Sync And Backup Failed!";
        else if (writtenBackups.load() != 0)
            words = "Sync And Backup Finished!";
        else
            words << "Sync Finished!\nBank(s) " << lettersOf (whole) << " were synced.";
        words << storageWords();
        ModalRunner::showMessage (trouble ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::NoIcon,
                                  "Sync And Backup...", words);
    }
    else if (failure.hasEnded())
    {
        lastEnding = Ending::failed;
        words = failureWords (failure, whole) + storageWords();
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Sync And Backup...", words);
        protocol->cancel();
    }
    else
    {
        lastEnding = Ending::canceled;
        words = "Sync And Backup Canceled!";
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "Sync And Backup...", words);
        protocol->cancel();
    }
    {
        const juce::ScopedLock sl (endingLock);
        lastWords = words;
    }

    // Only a sync that ran to its end leaves every preset marked as in step with the processor.
    if (selection == -1 && completed != nullptr && workerCompleted.load())
        if (auto* presets = iPresetManager::getProgramInstance())
            presets->setBankPresetStates (-1, 2);

    protocol->cancel();
    MidiManager::cancelDeviceTransfers();
    hold.reset();
    return finished;
}

juce::String KestrixSyncAndBackupThread::getProgressTitle() const
{
    // A sync that writes no backup is not called one that does.
    return selection == -1 || (selection & 8) != 0 ? "Sync And Backup..." : "Sync...";
}

int KestrixSyncAndBackupThread::runWindow()
{
    if (auto& runner = windowRunner())
        return runner (*this);

   #if JUCE_MODAL_LOOPS_PERMITTED
    // The window is made only where it is shown: it needs the desktop's displays.
    progressWindow = std::make_unique<juce::AlertWindow> (getProgressTitle(), juce::String(), juce::MessageBoxIconType::NoIcon);
    progressWindow->addProgressBarComponent (barValue);
    abortButton->addTo (*progressWindow);
    progressWindow->setMessage (getStatusText());
    progressWindow->setVisible (true);
    progressWindow->toFront (true);
    return progressWindow->runModalLoop();
   #else
    return 0;
   #endif
}

void KestrixSyncAndBackupThread::endModal (int result)
{
    modalResult = result;
    if (progressWindow != nullptr)
    {
        if (progressWindow->isCurrentlyModal())
            progressWindow->exitModalState (result);
        progressWindow->setVisible (false);
    }
}

void KestrixSyncAndBackupThread::buttonClicked (juce::Button*)
{
    startTimer (0, 1);
}

void KestrixSyncAndBackupThread::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 0: stopTimer (0); endModal (0); break;
        case 1: stopTimer (1); endModal (1); break;
        case 2:
            if (progress != nullptr)
                barValue = progress->load();
            if (progressWindow != nullptr)
                progressWindow->setMessage (getStatusText());
            break;
        default: break;
    }
}

//==============================================================================
// Worker

bool KestrixSyncAndBackupThread::check()
{
    return ! threadShouldExit();
}

void KestrixSyncAndBackupThread::waitMs (int milliseconds)
{
    if (waitFunction)
        waitFunction (milliseconds);
}

void KestrixSyncAndBackupThread::setProgressValue (double value)
{
    // The bar and the waits below read the host's (or protocol's) own progress, which the worker
    // sets back between banks; the object behind the reference is never const.
    if (progress != nullptr)
        const_cast<std::atomic<double>*> (progress)->store (value);
}

void KestrixSyncAndBackupThread::bankFailed (KestrixTransferResult failure, int bank)
{
    // A batch that ended as done without this bank, or a host that says nothing, still did not
    // deliver it.
    if (failure.serial == requestSerial || failure.isDone() || ! failure.hasEnded())
    {
        failure = {};
        failure.outcome = KestrixTransferOutcome::faulty;
        failure.reason = "Bank " + letterOf (bank) + " was not received";
    }
    if (failure.bank < 0)
        failure.bank = bank;
    const juce::ScopedLock sl (endingLock);
    bankFailure = failure;
}

KestrixSyncAndBackupThread::BankFate KestrixSyncAndBackupThread::downloadBank (int bank, int downloadText, int cachingText, bool resetAfter)
{
    setStatus (downloadText);
    if (selection == -1)
    {
        if (bank == 0)
        {
            requestSerial = host->getLastOutcome().serial;
            host->receiveAllBanks();
        }
    }
    else
    {
        requestSerial = host->getLastOutcome().serial;
        if (! host->receiveBank (bank, nullptr))
        {
            bankFailed (host->getLastOutcome(), bank);
            return BankFate::failed;
        }
    }

    // The bank is in only when the host says it arrived whole (the first generation's sound
    // dump, the second's last preset stored); its progress reaching 1.0 says nothing of that.
    // The host's batch ending without it (faulty, no answer, refused, cancelled) fails the bank.
    const int bit = 1 << bank;
    for (;;)
    {
        if (! check())
            return BankFate::stopped;
        if ((host->getBanksReceivedWhole() & bit) != 0)
            break;
        if (! host->isBusy())
        {
            if ((host->getBanksReceivedWhole() & bit) != 0)
                break;
            bankFailed (host->getLastOutcome(), bank);
            return BankFate::failed;
        }
        setStatus (progress->load() >= 1.0 ? cachingText : downloadText);
        waitMs (juce::jmax (1, MIDIBufferDelay.load()));
    }

    banksWhole |= bit;

    if (resetAfter)
        setProgressValue (0.0);
    return check() ? BankFate::whole : BankFate::stopped;
}

bool KestrixSyncAndBackupThread::storeBank (int bank)
{
    // The caches and backup files belong to the message thread's databases: write them there.
    struct Outcome { std::atomic<bool> cached { true }, backedUp { true }; juce::WaitableEvent done; };
    auto outcome = std::make_shared<Outcome>();
    // Both generations: the backup is written here, and only when the sync asked for one.
    juce::MessageManager::callAsync ([outcome, bank]
    {
        auto db = AssetManager::getInstance()->getBankDB (bank);
        outcome->cached = db != nullptr && db->storeAllSlots();
        outcome->backedUp = db != nullptr && saveBankToBackups (*db, true);
        outcome->done.signal();
    });
    while (! outcome->done.wait (20))
        if (threadShouldExit())
            return false;

    const int bit = 1 << bank;
    if (! outcome->cached)
        failedCaches |= bit;
    if (outcome->backedUp)
        writtenBackups |= bit;
    else
        failedBackups |= bit;
    return true;
}

void KestrixSyncAndBackupThread::run()
{
    // Timers may be started from any thread; the destructor stops them before the object goes.
    auto finish = [this]
    {
        host->finishTransfer();
        startTimer (1, 100);
    };

    if (completed != nullptr)
        *completed = false;
    if (auto* batchHost = dynamic_cast<KestrixMidiProtocolHost*> (host))
        batchHost->clearFailedBackupBanks();
    setProgressValue (0.0);
    setStatus (downloadingBanks);
    waitMs (2000);
    if (! check())
        return finish();

    const bool all = selection == -1;
    const bool backup = all || (selection & 8) != 0;
    const int texts[3][2] { { bankADownload, bankACaching }, { bankBDownload, bankBCaching }, { bankCDownload, bankCCaching } };

    for (int bank = 0; bank < 3; ++bank)
        if (all || (selection & (1 << bank)) != 0)
        {
            const auto fate = downloadBank (bank, texts[bank][0], texts[bank][1], bank < 2);
            if (fate == BankFate::whole)
                continue;
            // The banks that arrived whole before the failure are kept and backed up all the same.
            if (fate == BankFate::failed && backup)
                for (int earlier = 0; earlier < bank; ++earlier)
                    if ((banksWhole.load() & (1 << earlier)) != 0 && ! storeBank (earlier))
                        break;
            return finish();
        }

    if (backup)
    {
        setProgressValue (2.0);
        setStatus (savingBackups);
        waitMs (500);

        for (int bank = 0; bank < 3; ++bank)
        {
            if (! all && (selection & (1 << bank)) == 0)
                continue;
            setStatus (bankABefore + 2 * bank);
            waitMs (333);
            if (! storeBank (bank))
                return finish();
            setStatus (bankAAfter + 2 * bank);
            waitMs (333);
        }
        setProgressValue (0.0);
        if (! check())
            return finish();
    }

    setProgressValue (2.0);
    setStatus (finished);
    waitMs (500);
    setProgressValue (1.0);
    workerCompleted = true;
    if (completed != nullptr)
        *completed = true;
    finish();
}
