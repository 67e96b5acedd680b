#pragma once

#include "uiframe/TickBox.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The plain controls the settings pages build alike: labels in a 15-point plain font that
    nobody edits, group boxes, combo boxes that show nothing when no item is chosen.          */
namespace SettingsPageParts
{
    // A slider whose value box shows the keyboard ring while it holds the keyboard (a click in
    // the box and Return leave the keyboard with it, and its keys edit the value).
    class ValueBoxSlider : public juce::Slider
    {
    public:
        using juce::Slider::Slider;
        void paintOverChildren (juce::Graphics&) override;
    };

    std::unique_ptr<juce::Label> makeLabel (const juce::String& text,
                                            juce::Justification justification = juce::Justification::centredLeft);
    std::unique_ptr<juce::GroupComponent> makeGroup (const juce::String& text);
    std::unique_ptr<juce::ComboBox> makeComboBox (const juce::String& name, bool editableText = false);
    std::unique_ptr<TickBox> makeToggle (const juce::String& text, bool ticked);

    // A slider with its value box on the right (96 x 20, editable), a pop-up while dragged and
    // " ms" after the value.
    std::unique_ptr<juce::Slider> makeMillisecondSlider (double minimum, double maximum);

    // The number typed into a text: its leading digits after any spaces, 0 when there are none.
    int leadingNumber (const juce::String& text) noexcept;

    // "Browse..." of the workspace pages: the proposed folder is made first (it stays even when
    // the chooser is cancelled), then the folder chooser opens on it. The chosen folder's path, or
    // nothing when cancelled.
    juce::String browseForWorkspaceFolder (const juce::String& proposedPath);
    inline constexpr const char* workspaceChooserTitle = "Select A Default Workspace Directory...";
}
