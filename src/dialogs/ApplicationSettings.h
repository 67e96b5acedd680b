#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The application settings: the program-wide preferences of the editor and the asset manager on
    five pages (Workspace, Mouse, Undo/Redo, Auditions, GUI). Each page writes its settings the
    moment a control changes; there is no OK or Cancel, and closing keeps every change.        */
class ApplicationSettings : public juce::Component
{
public:
    // opener: the component that opened the dialog (the GUI page fits its window).
    explicit ApplicationSettings (juce::Component* opener);
    ~ApplicationSettings() override;

    juce::Component* getOwnerComponent() const noexcept   { return ownerComponent; }

    // Tab n counted from 1: 1 Workspace, 2 Mouse, 3 Undo/Redo, 4 Auditions, 5 GUI.
    void selectTab (int tabNumberFromOne);

    juce::TabbedComponent& getTabs() noexcept   { return *tabs; }

    // Builds the dialog on the given tab and runs it modally, titled "Application Settings...".
    static int show (juce::Component* opener, juce::Component* centreAround, int tabNumberFromOne = 1);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr const char* title = "Application Settings...";

private:
    std::unique_ptr<juce::TabbedComponent> tabs;
    juce::Component* ownerComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationSettings)
};
