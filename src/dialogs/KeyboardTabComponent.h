#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A place kept for a page of keyboard shortcuts. The application settings show no such page
    yet and nothing builds this one; it holds no setting and does nothing.                  */
class KeyboardTabComponent : public juce::Component
{
public:
    KeyboardTabComponent();
    ~KeyboardTabComponent() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    std::unique_ptr<juce::GroupComponent> group;
    std::unique_ptr<juce::Label> note;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardTabComponent)
};
