#include "manager/GridPreviewComponent.h"

GridPreviewComponent::GridPreviewComponent()
{
    setAllowedPlacement (juce::BubbleComponent::right);
    setAlpha (0.0f);
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xaa1a1a1a));
    startTimer (watchTimer, 2000);
}

GridPreviewComponent::~GridPreviewComponent()
{
    stopTimer (watchTimer);
    if (isVisible() && getAlpha() > 0.0f)
        juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeTime);
}

void GridPreviewComponent::setImage (const juce::Image& newImage)
{
    image = newImage.createCopy();
    contentSize = { image.getWidth(), image.getHeight() };
    repaint();
}

void GridPreviewComponent::scheduleShow (int delayMs)
{
    stopTimer (hideTimer);
    stopTimer (hiddenTimer);
    if (isVisible() && getAlpha() >= 1.0f)
    {
        stopTimer (showTimer);
        return;
    }
    setAlpha (0.0f);
    setVisible (true);
    startTimer (showTimer, delayMs);
}

void GridPreviewComponent::scheduleHide (int delayMs)
{
    if (! isVisible() && getAlpha() == 0.0f)
    {
        stopTimer (hideTimer);
        return;
    }
    startTimer (hideTimer, delayMs);
}

void GridPreviewComponent::getContentSize (int& width, int& height)
{
    width = contentSize.x + 4;
    height = contentSize.y + 4;
}

void GridPreviewComponent::paintContent (juce::Graphics& g, int, int)
{
    g.setOpacity (0.9f);
    g.drawImageAt (image, 0, 0);
}

void GridPreviewComponent::timerCallback (int timerId)
{
    if (! image.isValid())
        return;

    auto& animator = juce::Desktop::getInstance().getAnimator();
    switch (timerId)
    {
        case showTimer:
            stopTimer (showTimer);
            animator.fadeIn (this, fadeTime);
            startTimer (watchTimer, 2000);
            break;
        case hideTimer:
            stopTimer (hideTimer);
            animator.fadeOut (this, fadeTime);
            startTimer (hiddenTimer, fadeTime + 10);
            break;
        case hiddenTimer:
            stopTimer (hiddenTimer);
            setAlpha (0.0f);
            setVisible (false);
            break;
        case watchTimer:
            // A window that no longer holds the keyboard focus takes its preview with it.
            if (watchedWindow != nullptr && ! watchedWindow->hasKeyboardFocus (true))
                startTimer (hideTimer, 50);
            break;
        default:
            break;
    }
}
