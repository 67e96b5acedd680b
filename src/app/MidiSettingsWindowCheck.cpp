#include "app/MidiSettingsWindowCheck.h"
#include "uiframe/DialogFrame.h"
#include "app/StandaloneFilterWindow.h"
#include "dialogs/AudioMIDISettingsDialog.h"
#include "dialogs/MIDITabComponent.h"
#include <iostream>

namespace MidiSettingsWindowCheck
{
namespace
{
    AudioMIDISettingsDialog* findShownDialog()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
                if (auto* dialog = dynamic_cast<AudioMIDISettingsDialog*> (window->getContentComponent()))
                    return dialog;
        return nullptr;
    }

    void chooseByText (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                box.setSelectedId (box.getItemId (i), juce::sendNotificationAsync);
    }

    bool writeWindowWithDialog (juce::Component& window, juce::Component& dialogWindow, const juce::File& target)
    {
        auto image = window.createComponentSnapshot (window.getLocalBounds());
        {
            juce::Graphics g (image);
            const auto offset = dialogWindow.getScreenPosition() - window.getScreenPosition();
            g.drawImageAt (dialogWindow.createComponentSnapshot (dialogWindow.getLocalBounds()), offset.x, offset.y);
        }

        juce::TemporaryFile temp (target);
        {
            juce::FileOutputStream out (temp.getFile());
            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
                return false;
        }
        return temp.overwriteTargetFileWithTemporary();
    }

    // Steps through the check on the message thread while the dialog's modal loop runs.
    struct CheckDriver : juce::Timer
    {
        StandaloneFilterWindow& window;
        juce::String inputName, outputName;
        juce::File snapshot;
        juce::uint32 deadline = 0;
        bool portsChosen = false;
        Outcome outcome;

        CheckDriver (StandaloneFilterWindow& w, const juce::String& in, const juce::String& out, const juce::File& file, int waitMs)
            : window (w), inputName (in), outputName (out), snapshot (file),
              deadline (juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs))
        {
        }

        void timerCallback() override
        {
            auto* dialog = findShownDialog();
            auto* page = dialog != nullptr ? dialog->getPage<MIDITabComponent> ("MIDI") : nullptr;
            const bool late = juce::Time::getMillisecondCounter() > deadline;
            if (page == nullptr)
            {
                if (late)
                    stopTimer();
                return;
            }

            outcome.opened = dialog->getTabs().getCurrentTabName() == "MIDI";
            outcome.tabs = dialog->getTabs().getTabNames();
            if (! portsChosen)
            {
                portsChosen = true;
                chooseByText (page->getInputBox(), inputName);
                chooseByText (page->getOutputBox(), outputName);
                return;
            }

            outcome.status = page->getStatusLabel().getText();
            if (! outcome.status.startsWith ("Status : Kestrix") && ! late)
                return;

            stopTimer();
            // A last look after the label's own refresh, so the picture shows what it says.
            dialog->repaint();
            if (snapshot != juce::File())
                if (auto* dialogWindow = dialog->findParentComponentOfClass<juce::DialogWindow>())
                    outcome.snapshotWritten = writeWindowWithDialog (window, *dialogWindow, snapshot);
            DialogFrame::closeEnclosingDialog (*dialog, 0);
        }
    };
}

Outcome run (StandaloneFilterWindow& window, const juce::String& inputName, const juce::String& outputName,
             const juce::File& snapshot, int waitMs)
{
    CheckDriver driver (window, inputName, outputName, snapshot, waitMs);
    driver.startTimer (50);
    window.showAudioSettingsDialog();
    driver.stopTimer();
    return driver.outcome;
}
}
