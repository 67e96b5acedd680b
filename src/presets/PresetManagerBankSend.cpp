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

    if (! services.hasBankSendTarget || ! services.hasBankSendTarget() || ! services.sendBank)
        return;

    auto progress = services.readBankSendProgress ? services.readBankSendProgress : std::function<double()> ([] { return 0.0; });

    // The send ends when the host's next batch outcome comes in: note where it stands now. A
    // short timer on the message thread copies the progress (written on the protocol's own
    // thread) for the bar and looks for that outcome.
    bankSendSerial = services.readBankSendOutcome ? services.readBankSendOutcome().serial : 0;
    bankSendWatched = false;
    bankBarTimer.tick = [this, progress] { bankSendBarValue = progress(); checkBankSendEnd(); };

    // An alert window needs a display to lay itself out: without one the bank's progress goes
    // unshown, but how it ends is still told.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        awaitingPatchDump = true;
        bankSendWatched = services.readBankSendOutcome != nullptr;
        bankBarTimer.startTimer (50);
        services.sendBank (bank, db);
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
    window->addCustomComponent (bankSendCancelButton.get());
    window->setVisible (true);
    window->addToDesktop();

    bankBarTimer.startTimer (50);

    setBankSendWindow (std::move (window), progress);

    awaitingPatchDump = true;
    bankSendWatched = services.readBankSendOutcome != nullptr;
    services.sendBank (bank, db);
    checkBankSendEnd();
}
