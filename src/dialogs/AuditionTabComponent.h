#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The "Auditions" page: the asset manager's double-click actions, its auto-audition triggers and
    its warnings about assets of another format. Ctrl + double-click always does the other edit
    action of the plain double-click; Shift + double-click auditions.

    The arrow-key and Enter-key auditions exclude each other: ticking one unticks the other, and
    unticking one leaves the other off (a hidden option is never switched on).               */
class AuditionTabComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    AuditionTabComponent();
    ~AuditionTabComponent() override;

    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

    static juce::String ctrlLabelText (int defaultEditOption);

private:
    juce::GroupComponent autoGroup, editGroup;
    juce::ToggleButton clickToggle { "Audition via Single Click" };
    juce::ToggleButton keysToggle { "Audition via Arrow Keys" };
    juce::ToggleButton returnToggle { "Audition via Enter Key." };
    juce::ToggleButton cabsToggle { "Enable Auto-Audition Cabs." };
    juce::ToggleButton kestrixModeToggle { "Enable in Kestrix Sources (not recommended)." };
    juce::ToggleButton warnAuditionToggle { "Warn when attempting to audition unsupported formats." };
    juce::Label defaultLabel, ctrlLabel;
    juce::ToggleButton importToggle { "Edit via Import (imports to current source)." };
    juce::ToggleButton sourceToggle { "Edit from Source (edits source and preset)." };
    juce::ToggleButton warnSourceToggle { "...and warn me if about to change source." };
    juce::ToggleButton warnTranslationToggle { "Warn when attempting to edit unsupported formats." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuditionTabComponent)
};
