#pragma once

#include "uiframe/TickBox.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  Asks which of the processor's banks A, B and C to save as bank files and under which file
    names. It writes nothing itself: it closes with the bank flags (bit 0 A, bit 1 B, bit 2 C)
    for SAVE or 0 for CANCEL, and hands the three paths back either way. Nothing opens it yet. */
class SaveAsBanksDialog : public juce::Component,
                          public juce::Button::Listener
{
public:
    SaveAsBanksDialog (const juce::String& componentName, bool showWarning,
                       juce::String* pathA, juce::String* pathB, juce::String* pathC);
    ~SaveAsBanksDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}
    void buttonClicked (juce::Button* button) override;

    int getBankFlags() const noexcept   { return bankFlags; }
    juce::ToggleButton& getBankToggle (int bank) noexcept    { return *banks[bank].toggle; }
    juce::TextEditor& getFileField (int bank) noexcept       { return *banks[bank].field; }
    juce::TextButton& getBrowseButton (int bank) noexcept    { return *banks[bank].browse; }
    juce::TextButton& getSaveButton() noexcept               { return *saveButton; }
    juce::TextButton& getCancelButton() noexcept             { return *cancelButton; }
    bool hasWarning() const noexcept                         { return warningLabel != nullptr; }

    static const char* const warningText;

private:
    struct Bank
    {
        std::unique_ptr<TickBox> toggle;
        std::unique_ptr<juce::TextEditor> field;
        std::unique_ptr<OrvoTextButton> browse;
        juce::String* path = nullptr;
    };

    void recomputeFlags();
    void browse (int bank);
    void finish (int result);

    int bankFlags = 0;
    Bank banks[3];
    std::unique_ptr<juce::Label> messageLabel, warningLabel;
    std::unique_ptr<OrvoTextButton> saveButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsBanksDialog)
};
