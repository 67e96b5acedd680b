#include "mdi/MDIFloatingWindow.h"

MDIFloatingWindow::Owner::~Owner()
{
    closeAllFloatingWindows();
}

MDIFloatingWindow* MDIFloatingWindow::Owner::createFloatingWindow (const juce::String& title,
                                                                   juce::Component* contentToOwn,
                                                                   juce::MouseListener* mouseListener)
{
    return floatingWindows.add (new MDIFloatingWindow (title, contentToOwn, *this, mouseListener));
}

void MDIFloatingWindow::Owner::closeFloatingWindow (MDIFloatingWindow* window)
{
    if (! floatingWindows.contains (window))
        return;

    window->setVisible (false);
    window->removeFromDesktop();
    floatingWindows.removeObject (window);
}

void MDIFloatingWindow::Owner::closeAllFloatingWindows()
{
    for (auto* window : floatingWindows)
    {
        window->setVisible (false);
        window->removeFromDesktop();
    }
    floatingWindows.clear();
}

MDIFloatingWindow::MDIFloatingWindow (const juce::String& title, juce::Component* contentToOwn,
                                      Owner& ownerToUse, juce::MouseListener* mouseListener)
    : juce::DocumentWindow (title, juce::Colours::grey, juce::DocumentWindow::allButtons, false),
      owner (ownerToUse), listener (mouseListener)
{
    setResizable (true, true);
    if (contentToOwn != nullptr)
        setContentOwned (contentToOwn, true);
}

void MDIFloatingWindow::showOnDesktop()
{
    addToDesktop();
    setVisible (true);
    toFront (true);
}

MDIFloatingWindow::~MDIFloatingWindow()
{
    clearContentComponent();
}

void MDIFloatingWindow::closeButtonPressed()
{
    // The owner deletes this window: nothing may touch it afterwards.
    owner.closeFloatingWindow (this);
}

void MDIFloatingWindow::mouseMove (const juce::MouseEvent& e)
{
    if (listener != nullptr && listener != this)
        listener->mouseMove (e);
}

void MDIFloatingWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (listener != nullptr && listener != this)
        listener->mouseDrag (e);
}
