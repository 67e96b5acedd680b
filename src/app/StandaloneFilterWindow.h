#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The program's main window. For now it frames an empty editor area; closing it quits. */
class StandaloneFilterWindow : public juce::DocumentWindow
{
public:
    StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour);
    ~StandaloneFilterWindow() override;

    void closeButtonPressed() override;

private:
    void restoreWindowBounds();
    void saveWindowBounds();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneFilterWindow)
};
