#pragma once

#include "uiframe/TickBox.h"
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
    TickBox clickToggle { "Audition via Single Click" };
    TickBox keysToggle { "Audition via Arrow Keys" };
    TickBox returnToggle { "Audition via Enter Key." };
    TickBox cabsToggle { "Enable Auto-Audition Cabs." };
    TickBox kestrixModeToggle { "Enable in Kestrix Sources (not recommended)." };
    TickBox warnAuditionToggle { "Warn when attempting to audition unsupported formats." };
    juce::Label defaultLabel, ctrlLabel;
    TickBox importToggle { "Edit via Import (imports to current source)." };
    TickBox sourceToggle { "Edit from Source (edits source and preset)." };
    TickBox warnSourceToggle { "...and warn me if about to change source." };
    TickBox warnTranslationToggle { "Warn when attempting to edit unsupported formats." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuditionTabComponent)
};
