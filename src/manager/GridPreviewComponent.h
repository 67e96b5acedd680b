#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The bubble that shows a preset's grid while the pointer rests on its row: it shows a while
    after it is asked to, fades in and out, and hides itself when the manager's window loses
    the keyboard focus.                                                                       */
class GridPreviewComponent : public juce::BubbleComponent,
                             public juce::MultiTimer
{
public:
    enum TimerIds { showTimer = 1, hideTimer = 2, hiddenTimer = 3, watchTimer = 999 };
    static constexpr int fadeTime = 150;

    GridPreviewComponent();
    ~GridPreviewComponent() override;

    void setImage (const juce::Image& newImage);
    const juce::Image& getImage() const noexcept   { return image; }
    void scheduleShow (int delayMs);
    void scheduleHide (int delayMs);

    // The window whose focus the bubble watches (the bubble is a window of its own).
    void setWatchedWindow (juce::Component* window)   { watchedWindow = window; }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;
    void timerCallback (int timerId) override;

private:
    juce::Point<int> contentSize { 16, 16 };
    juce::Image image;
    juce::Component::SafePointer<juce::Component> watchedWindow;
};
