#include "mdi/MDIPanelDragTarget.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"

MDIPanelDragTarget::MDIPanelDragTarget()
{
    juce::ignoreUnused (gapIndex);
}

bool MDIPanelDragTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()) != nullptr;
}

void MDIPanelDragTarget::itemDragEnter (const SourceDetails& details)
{
    dragOver = isInterestedInDragSource (details);
    repaint();
}

void MDIPanelDragTarget::itemDragMove (const SourceDetails& details)
{
    itemDragEnter (details);
}

void MDIPanelDragTarget::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    repaint();
}

void MDIPanelDragTarget::itemDropped (const SourceDetails& details)
{
    if (auto* window = dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()))
        window->dockInto (MDIPanel::findEnclosing (this), -1);

    dragOver = false;
    repaint();
}

void MDIPanelDragTarget::paint (juce::Graphics& g)
{
    g.fillAll (dragOver ? juce::Colour (0xffdaa520) : juce::Colour (0xff808080).withAlpha (0.3f));
}
