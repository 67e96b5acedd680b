#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MDITabCompButtonBar;

/*  One tab of the docking framework's tab bar: a close button, a drag along the bar (moves the
    tab) or out of the panel (tears the document off into a window of its own), a double click
    that switches the panel to columns, and a length that follows the skin's tab font.       */
class MDICustomTabBarButton : public juce::TabBarButton,
                              public juce::Button::Listener
{
public:
    MDICustomTabBarButton (const juce::String& name, MDITabCompButtonBar& ownerBar, int tabIndex);
    ~MDICustomTabBarButton() override;

    void moveTabTo (int gapIndex);

    // The length the tab asks for: its text in the skin's tab font plus room for the close
    // button, at least twice the bar depth and at most the skin's default tab width.
    int getBestTabLength (int depth) override;
    static int bestLengthFor (float textWidth, int depth, int closeButtonWidth, int tabDefaultWidth);

    juce::Button* getCloseButton() const noexcept   { return closeButton.get(); }

    void mouseMove (const juce::MouseEvent&) override   {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void buttonClicked (juce::Button*) override;

    static constexpr int closeButtonSize = 22;

private:
    void tearOff (const juce::MouseEvent&);

    MDITabCompButtonBar& bar;
    std::unique_ptr<juce::Button> closeButton;
    bool dragStarted = false;
};
