#include "mdi/MDIPanelDragTarget.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"

bool MDIPanelDragTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()) != nullptr;
}

void MDIPanelDragTarget::itemDropped (const SourceDetails& details)
{
    if (auto* window = dynamic_cast<MDIPanelWindow*> (details.sourceComponent.get()))
        window->dockInto (MDIPanel::findEnclosing (this), -1);

    setDragOver (false);
}

void MDIPanelDragTarget::paint (juce::Graphics& g)
{
    g.fillAll (isDragOver() ? juce::Colour (0xffdaa520) : juce::Colour (0xff808080).withAlpha (0.3f));
}
