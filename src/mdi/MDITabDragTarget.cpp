#include "mdi/MDITabDragTarget.h"
#include "mdi/MDICustomTabBarButton.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"

bool MDITabDragTarget::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    return dynamic_cast<MDICustomTabBarButton*> (source) != nullptr || dynamic_cast<MDIPanelWindow*> (source) != nullptr;
}

void MDITabDragTarget::itemDropped (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (auto* tab = dynamic_cast<MDICustomTabBarButton*> (source))
        tab->moveTabTo (gapIndex);
    else if (auto* window = dynamic_cast<MDIPanelWindow*> (source))
        window->dockInto (MDIPanel::findEnclosing (this), gapIndex);

    setDragOver (false);
}

void MDITabDragTarget::paint (juce::Graphics& g)
{
    g.fillAll (isDragOver() ? juce::Colour (0xffdaa520) : juce::Colour (0xff808080).withAlpha (0.3f));
}
