#include "widgets/Wyn_MagnifierContainer.h"

Wyn_MagnifierContainer* Wyn_MagnifierContainer::findEnclosing (const juce::Component& component)
{
    return component.findParentComponentOfClass<Wyn_MagnifierContainer>();
}

juce::Component* Wyn_MagnifierContainer::findHostWindow (const juce::Component& component)
{
    if (auto* container = findEnclosing (component))
        if (auto* host = container->getHostWindow())
            return host;

    auto* top = component.getTopLevelComponent();
    return top != &component ? top : nullptr;
}
