#include "mdi/MDIPanelWindow.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIDnDTarget.h"

std::function<MDIPanel* (juce::Component*)> MDIPanelWindow::assetManagerPanelOf;

MDIPanelWindow::MDIPanelWindow (juce::Colour backgroundColour)
    : juce::DocumentWindow ({}, backgroundColour,
                            juce::DocumentWindow::maximiseButton | juce::DocumentWindow::closeButton, false)
{
}

MDIPanelWindow::~MDIPanelWindow()
{
    stopTimer (dragTimerId);
    getProperties().clear();
}

MDIPanelWindow* MDIPanelWindow::findEnclosing (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* w = dynamic_cast<MDIPanelWindow*> (c))
            return w;
    return nullptr;
}

void MDIPanelWindow::dockInto (MDIPanel* panel, int insertIndex)
{
    if (panel != nullptr)
        panel->acceptWindow (this, insertIndex);
}

void MDIPanelWindow::moveToColumn (int gapIndex)
{
    if (auto* panel = MDIPanel::findEnclosing (this))
        if (panel->getLayoutMode() == MDIPanel::Docked)
            if (auto* content = getContentComponent())
                panel->moveWindow (content, gapIndex);
}

void MDIPanelWindow::notifyPanelOfActivation()
{
    if (auto* panel = MDIPanel::findEnclosing (this))
        if (panel->getLayoutMode() != MDIPanel::Docked)
            panel->updateDocumentOrder();
}

MDIPanel* MDIPanelWindow::findDropHostAt (juce::Point<int> screenPosition)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* top = desktop.getComponent (i);
        if (top == nullptr || top == this || ! top->isShowing())
            continue;

        if (top->contains (top->getLocalPoint (nullptr, screenPosition)) && assetManagerPanelOf)
            if (auto* panel = assetManagerPanelOf (top))
                return panel;
    }
    return dropHost;
}

bool MDIPanelWindow::isNearDropTarget (MDIPanel& host, juce::Point<int> p) const
{
    const juce::Point<int> probes[] = { p.translated (-6, -6), p.translated (6, 6), p.translated (6, -6),
                                        p.translated (-6, 6), p };
    for (auto probe : probes)
        if (dynamic_cast<MDIDnDTarget*> (host.getComponentAt (probe)) != nullptr)
            return true;
    return false;
}

void MDIPanelWindow::clearDragFlags()
{
    overDockTarget = false;
    overDropHost = false;
}

void MDIPanelWindow::mouseDown (const juce::MouseEvent& e)
{
    juce::ResizableWindow::mouseDown (e);
}

void MDIPanelWindow::mouseDrag (const juce::MouseEvent& e)
{
    auto* panel = MDIPanel::findEnclosing (this);

    if (panel != nullptr && panel->getLayoutMode() == MDIPanel::Docked)
    {
        if (! isDragAndDropActive())
            startDragging (getName(), this, juce::ScaledImage(), true);
        return;
    }

    if (panel != nullptr && panel->getLayoutMode() == MDIPanel::Floating)
    {
        if (panel->getLocalBounds().contains (e.getEventRelativeTo (panel).getPosition()))
        {
            juce::ResizableWindow::mouseDrag (e);
            return;
        }

        // Dragged out of its panel: the frame becomes a window of its own; its document stays in
        // the panel's list until the panel next rebuilds it.
        dropHost = panel;
        const auto screenPos = getScreenPosition();
        addToDesktop (0);
        setTopLeftPosition (screenPos);
        setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
        toFront (true);
        setResizable (true, false);
        return;
    }

    if (panel != nullptr)
    {
        stopTimer (dragTimerId);
        clearDragFlags();
        juce::ResizableWindow::mouseDrag (e);
        return;
    }

    auto* host = findDropHostAt (e.getScreenPosition());
    const auto inHost = host != nullptr ? host->getLocalPoint (nullptr, e.getScreenPosition()) : juce::Point<int>();

    if (host == nullptr || ! isNearDropTarget (*host, inHost))
    {
        stopTimer (dragTimerId);
        clearDragFlags();
        setVisible (true);
        juce::ResizableWindow::mouseDrag (e);
        return;
    }

    auto* target = dynamic_cast<MDIDnDTarget*> (host->getComponentAt (inHost));
    overDockTarget = target != nullptr && target->isDragOver();
    overDropHost = true;
    dropHost = host;

    if (! isDragAndDropActive() || isVisible())
    {
        setVisible (true);
        if (! isDragAndDropActive())
        {
            const auto imageOffset = -e.getPosition();
            startDragging (getName(), this, juce::ScaledImage(), true, &imageOffset);
        }
    }

    startTimer (dragTimerId, 10);
}

void MDIPanelWindow::timerCallback (int timerID)
{
    if (timerID != dragTimerId)
        return;

    // The framework keeps its drag image to itself: while a drag over a target runs, the image it
    // draws follows the mouse, so the window steps aside and comes back when the drag leaves.
    if (! overDropHost)
    {
        if (! isVisible())
            setVisible (true);
        return;
    }

    if (isDragAndDropActive() && isVisible())
        setVisible (false);
}

void MDIPanelWindow::mouseUp (const juce::MouseEvent& e)
{
    auto* panel = MDIPanel::findEnclosing (this);

    if (panel == nullptr && overDockTarget && isDragAndDropActive())
    {
        stopTimer (dragTimerId);
        clearDragFlags();
        setVisible (false);
        return;
    }

    if (panel != nullptr && panel->getLayoutMode() == MDIPanel::Docked)
    {
        const auto inPanel = e.getEventRelativeTo (panel).getPosition();
        if (! panel->getLocalBounds().contains (inPanel))
        {
            stopTimer (dragTimerId);
            clearDragFlags();
            dropHost = panel;
            const auto topLeft = e.getScreenPosition() - e.getPosition();
            auto* content = getContentComponent();

            if (auto* mainWindow = asMainWindow (content))
            {
                mainWindow->addToDesktop (0);
                mainWindow->toFront (true);
                mainWindow->getProperties().set (MDIPanel::deleteKey, false);
                mainWindow->setTopLeftPosition (topLeft);
                mainWindow->setResizable (true, false);
                mainWindow->resizeToEditor (true);
                panel->removeWindow (mainWindow, true);   // deletes this frame
                return;
            }

            addToDesktop (0);
            setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
            toFront (true);
            if (content != nullptr)
            {
                content->getProperties().set (MDIPanel::deleteKey, false);
                panel->removeWindow (content, true);
            }
            setTopLeftPosition (topLeft);
            setResizable (true, false);
            return;
        }

        if (overDockTarget || overDropHost)
        {
            stopTimer (dragTimerId);
            clearDragFlags();
        }
    }

    if (isDragAndDropActive() && overDockTarget)
        return;

    stopTimer (dragTimerId);
    clearDragFlags();
    setVisible (true);
    juce::ResizableWindow::mouseUp (e);
}

void MDIPanelWindow::broughtToFront()
{
    notifyPanelOfActivation();
}

void MDIPanelWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    notifyPanelOfActivation();
}

void MDIPanelWindow::closeButtonPressed()
{
    if (auto* panel = MDIPanel::findEnclosing (this))
    {
        if (auto* content = getContentComponent())
        {
            panel->removeWindow (content, true);
            return;
        }
    }

    setVisible (false);
    removeFromDesktop();
    delete this;
}

void MDIPanelWindow::maximiseButtonPressed()
{
    if (auto* panel = MDIPanel::findEnclosing (this))
        panel->setLayoutMode (MDIPanel::Tabbed);
    else
        juce::DocumentWindow::maximiseButtonPressed();
}

MDIPanelWindow* MDIPanelWindow::asMainWindow (juce::Component* component)
{
    auto* window = dynamic_cast<MDIPanelWindow*> (component);
    return window != nullptr && window->isMainWindow() ? window : nullptr;
}

MDIPanelWindow* MDIPanelWindow::mainWindowHolding (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* window = asMainWindow (c))
            return window;
    return nullptr;
}
