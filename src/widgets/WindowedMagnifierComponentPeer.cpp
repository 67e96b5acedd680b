#include "widgets/WindowedMagnifierComponentPeer.h"

WindowedMagnifierComponentPeer::WindowedMagnifierComponentPeer (juce::Component* contentToShow, juce::Component* host,
                                                                bool deleteContent)
    : content (contentToShow), hostWindow (host)
{
    setName ("WindowedMagnifierComponentPeer");

    magnifier = std::make_unique<Wyn_MagnifierComponent> (contentToShow, host, deleteContent);
    addAndMakeVisible (*magnifier);
    // Limited to the smallest factor: the view starts scaled and follows the width from the
    // first layout on.
    magnifier->setScaleFactor (0.01);

    if (contentToShow != nullptr)
        contentToShow->setSize (baseWidth, baseHeight);
    setVisible (true);
    setSize (baseWidth, baseHeight);

    juce::Desktop::getInstance().addFocusChangeListener (this);
}

WindowedMagnifierComponentPeer::~WindowedMagnifierComponentPeer()
{
    // The desktop outlives the container: it must not tell a deleted one of a focus change.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    magnifier.reset();
}

void WindowedMagnifierComponentPeer::setBaseSize (int width, int height)
{
    baseWidth = juce::jmax (1, width);
    baseHeight = juce::jmax (1, height);
    setSize (baseWidth, baseHeight);
    if (auto* c = content.getComponent())
        c->setSize (baseWidth, baseHeight);
    magnifier->setSize (baseWidth, baseHeight);
    resized();
}

double WindowedMagnifierComponentPeer::getScaledContentWidth() const noexcept
{
    return baseWidth * magnifier->getScaleFactor();
}

double WindowedMagnifierComponentPeer::getScaledContentHeight() const noexcept
{
    return baseHeight * magnifier->getScaleFactor();
}

void WindowedMagnifierComponentPeer::resized()
{
    magnifier->setScaleFactor ((double) getWidth() / (double) baseWidth);
    // Smaller than the base size the editor is drawn reduced from the top left.
    if (magnifier->getScaleFactor() < 1.0)
        magnifier->setSize (baseWidth, baseHeight);
}

void WindowedMagnifierComponentPeer::applySkin()
{
    resized();
}

void WindowedMagnifierComponentPeer::globalFocusChanged (juce::Component* focused)
{
    // The window itself took the keyboard (a click on its frame, a dialog closed over it): its
    // width may have changed meanwhile, and the factor follows it.
    auto* host = hostWindow.getComponent();
    if (focused != nullptr && focused == host && host->hasKeyboardFocus (false))
        resized();
}
