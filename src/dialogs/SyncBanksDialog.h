#pragma once

#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

/*  The options of a bank sync: which banks to pull from the processor and whether to back them
    up. Its result is the bits of the ticked boxes (A 1, B 2, C 4, backup 8) when SYNC is
    pressed, 0 for CANCEL or Escape.                                                           */
class SyncBanksDialog : public juce::Component,
                        public juce::Button::Listener
{
public:
    explicit SyncBanksDialog (const juce::String& name = "SyncBanksDialog");
    ~SyncBanksDialog() override;

    // Sets the four boxes from bits 1, 2, 4 and 8, without notification.
    void setFlags (int bits);
    int getFlags() const;

    void buttonClicked (juce::Button* button) override;

    // Shows the dialog modally ("Sync Banks From Hardware...") and returns its result.
    int runModal (juce::Component* parent);
    // A new dialog with the boxes of ticks (all as they start for 0), shown modally; its result.
    // The sync's bank choice, as the wiring installs it.
    static int choose (int ticks, juce::Component* parent);
    int getResult() const noexcept   { return result; }

    juce::ToggleButton& getToggle (int index)   { return *toggles[(size_t) juce::jlimit (0, 3, index)]; }
    juce::TextButton& getSyncButton()           { return syncButton; }
    juce::TextButton& getCancelButton()         { return cancelButton; }

    // Tests stand in for the modal window: the runner gets the dialog and returns its result.
    static void setRunner (std::function<int (SyncBanksDialog&)> runner);

private:
    std::unique_ptr<TickBox> toggles[4];
    OrvoTextButton syncButton { "SYNC" }, cancelButton { "CANCEL" };
    int result = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncBanksDialog)
};
