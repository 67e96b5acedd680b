#include "mdi/MDIColumnsComponent.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"

MDIColumnsComponent::MDIColumnsComponent()
{
    setInterceptsMouseClicks (false, true);
}

MDIColumnsComponent::~MDIColumnsComponent()
{
    clearColumns();
}

int MDIColumnsComponent::parentWidth() const    { return getParentComponent() != nullptr ? getParentWidth() : getWidth(); }
int MDIColumnsComponent::parentHeight() const   { return getParentComponent() != nullptr ? getParentHeight() : getHeight(); }

void MDIColumnsComponent::clearColumns()
{
    for (auto* s : splitters)
        s->removeChangeListener (this);
    splitters.clear();
    deleteAllChildren();
}

void MDIColumnsComponent::rebuildColumns()
{
    rebuilding = true;
    panel = MDIPanel::findEnclosing (this);
    const int n = panel != nullptr ? panel->getNumDocuments() : 0;
    clearColumns();

    const int w = parentWidth();
    const int h = parentHeight();

    for (int i = 0; i <= n; ++i)
    {
        auto* s = splitters.add (new MDIColumnsDragger());
        addAndMakeVisible (s);

        if (i == 0)
        {
            s->setBounds (0, 0, MDIColumnsDragger::width, h);
            s->setLimits (0, 0);
        }
        else if (i == n)
        {
            s->setBounds (w, 0, MDIColumnsDragger::width, h);
            s->setLimits (w, w);
        }
        else
        {
            s->setBounds (i * w / n, 0, MDIColumnsDragger::width, h);
        }

        s->setIndex (i);
        s->addChangeListener (this);
    }

    updateInnerLimits();
    toFront (false);
    setInterceptsMouseClicks (false, true);
    resized();
    rebuilding = false;
}

void MDIColumnsComponent::updateInnerLimits()
{
    for (int j = 1; j < splitters.size() - 1; ++j)
        splitters[j]->setLimits (splitters[j - 1]->getX() + minimumColumnWidth,
                                 splitters[j + 1]->getX() - minimumColumnWidth);
}

void MDIColumnsComponent::resized()
{
    if (! splitters.isEmpty())
    {
        const double scale = (double) getWidth() / (double) (splitters.getLast()->getX() + MDIColumnsDragger::width);
        for (auto* s : splitters)
            s->setTopLeftPosition ((int) (s->getX() * scale), 0);
    }

    updateInnerLimits();
    for (auto* s : splitters)
        s->setBounds (s->getX(), 0, MDIColumnsDragger::width, getHeight());

    layoutColumns();
}

void MDIColumnsComponent::placeFrames (int numDocuments)
{
    if (panel == nullptr)
        return;

    // A column needs the splitters on both its sides; a layout that finds fewer splitters than
    // that (the panel rebuilds right after any change) leaves the columns without them alone.
    for (int j = 0; j < numDocuments && j + 1 < splitters.size(); ++j)
    {
        auto* document = panel->getDocument (j);
        auto* frame = document != nullptr ? MDIPanelWindow::findEnclosing (document) : nullptr;
        if (frame == nullptr || MDIPanel::findEnclosing (frame) == nullptr)
            continue;

        const int x = splitters[j]->getX();
        frame->setBounds (x + 2, 0, splitters[j + 1]->getX() - x, parentHeight());
    }
}

void MDIColumnsComponent::layoutColumns()
{
    panel = MDIPanel::findEnclosing (this);
    numColumns = panel != nullptr ? panel->getNumDocuments() : 0;
    updateInnerLimits();
    placeFrames (numColumns);
}

void MDIColumnsComponent::moveColumn (int fromColumn, int toPosition)
{
    juce::Array<int> widths;
    for (int i = 1; i < splitters.size(); ++i)
        widths.add (splitters[i]->getX() - splitters[i - 1]->getX());

    widths.move (fromColumn, toPosition);

    for (int j = 1; j < splitters.size() - 1; ++j)
        splitters[j]->setTopLeftPosition (splitters[j - 1]->getX() + widths[j - 1], 0);

    updateInnerLimits();
    panel = MDIPanel::findEnclosing (this);
    placeFrames (panel != nullptr ? panel->getNumDocuments() : 0);
    resized();
}

void MDIColumnsComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! rebuilding)
        layoutColumns();
}
