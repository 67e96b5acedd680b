// Sending the bank file that is the source to one of the processor's banks, with its progress
// window.
#include "presets/PresetManager.h"
#include "config/ModalRunner.h"

void PresetManager::sendBankToDevice (int bank)
{
    auto* db = getSourceDocument();
    const juce::String letter = bank == 0 ? "A" : bank == 1 ? "B" : "C";

    deleteBankSendWindow();

    // Refused before any window opens: a window left at its first percent tells the user nothing.
    auto refuse = [] (const juce::String& message)
    {
        ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, "MIDI I/O...", message);
    };
    if (! deviceVersionValid)
        return refuse ("No Kestrix processor is connected and identified, so the bank was not sent.\n"
                       "Connect the processor (MIDI settings) and send the bank again.");
    if (db == nullptr || db->getNumAssets() < slotsPerBank)
        return refuse ("The bank file does not hold 128 presets that could be read, so it was not sent.");
    // The same refusal as the manager's bank sends: a slot the program only stands in for would
    // replace the processor's preset with an empty one.
    const auto bankPath = db->getBankFilePath().isNotEmpty() ? db->getBankFilePath() : db->getLocationPath();
    const auto bankName = juce::File::isAbsolutePath (bankPath) ? juce::File (bankPath).getFileName() : bankPath;
    if (const auto why = db->describeNeverReceivedSlots ("The bank file \"" + bankName + "\"", false); why.isNotEmpty())
        return refuse (why);

    if (! services.hasBankSendTarget || ! services.hasBankSendTarget() || ! services.sendBank)
        return;

    auto progress = services.readBankSendProgress ? services.readBankSendProgress : std::function<double()> ([] { return 0.0; });

    // The send ends when the host's next batch outcome comes in: note where it stands now. A
    // short timer on the message thread copies the progress (written on the protocol's own
    // thread) for the bar and looks for that outcome.
    bankSendSerial = services.readBankSendOutcome ? services.readBankSendOutcome().serial : 0;
    bankSendWatched = false;
    bankSendBar = nullptr;
    bankBarTimer.tick = [this, progress] { tickBankSendBar (progress); };

    // The send is followed as the manager follows its own: its presets counted on the bar, its
    // end told in the same words.
    bankSendReported = services.beginBankSendReport != nullptr;
    auto startSend = [this, bank, db]
    {
        if (bankSendReported)
            bankSendReported = services.beginBankSendReport();
        if (! services.sendBank (bank, db) && bankSendReported && services.abandonBankSendReport)
            services.abandonBankSendReport();
    };

    // An alert window needs a display to lay itself out: without one the bank's progress goes
    // unshown, but how it ends is still told.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        awaitingPatchDump = true;
        bankSendWatched = services.readBankSendOutcome != nullptr;
        bankBarTimer.startTimer (50);
        startSend();
        checkBankSendEnd();
        return;
    }

    auto window = std::make_unique<juce::AlertWindow> ("MIDI I/O...", juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    const auto message = "Sending Bank to Hardware Bank " + letter + "...";
    window->setMessage (message);
    window->getProperties().set ("message", message);   // the window keeps no readable copy

    bankSendCancelButton->setTooltip ({});
    bankSendCancelButton->setVisible (true);
    bankSendCancelButton->setBounds (0, 10, 100, 24);

    bankSendBarValue = progress();
    window->addProgressBarComponent (bankSendBarValue);
    for (auto* child : window->getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*> (child))
            bankSendBar = bar;
    bankSendCancelButton->addTo (*window);
    window->setVisible (true);
    window->addToDesktop();

    bankBarTimer.startTimer (50);

    setBankSendWindow (std::move (window), progress);

    awaitingPatchDump = true;
    bankSendWatched = services.readBankSendOutcome != nullptr;
    startSend();
    checkBankSendEnd();
}

void PresetManager::tickBankSendBar (const std::function<double()>& progress)
{
    double value = 0.0;
    juce::String words;
    if (bankSendReported && services.readBankSendReport && services.readBankSendReport (value, words))
    {
        // The presets counted, as the manager's bar counts them, not the link's percentage of
        // each preset's messages.
        bankSendBarValue = value;
        if (bankSendBar != nullptr)
            bankSendBar->setTextToDisplay (words);
    }
    else
    {
        bankSendBarValue = progress();
    }
    checkBankSendEnd();
}
