#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The "Undo/Redo" page: how many steps of undo the signal-chain grid keeps. The grid reads the
    depth at each step it stores and drops its oldest steps down to it, so a lowered depth takes
    effect at the next edit. The asset manager's bank-edit slider is shown but not yet bound.  */
class UndoRedoTab : public juce::Component,
                    public juce::Slider::Listener
{
public:
    UndoRedoTab();
    ~UndoRedoTab() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::GroupComponent gridGroup, assetGroup;
    juce::Label gridLabel, bankLabel;
    juce::Slider gridSlider, bankSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoTab)
};
