#include "app/SkinableComponentRegistry.h"
#include "app/iSkinableComponent.h"

ORVO_IMPLEMENT_SINGLETON (SkinableComponentRegistry)

SkinableComponentRegistry::~SkinableComponentRegistry()
{
    components.clear();
    clearSingletonInstance();
}

void SkinableComponentRegistry::registerComponent (iSkinableComponent* component)
{
    if (component != nullptr)
        components.add (component);
}

void SkinableComponentRegistry::unregisterComponent (iSkinableComponent* component)
{
    // The set's storage shrinks by itself once fewer than half its places are used.
    components.removeValue (component);
}

void SkinableComponentRegistry::applySkinToAll()
{
    for (int i = components.size() - 1; i >= 0; i = juce::jmin (i, components.size()) - 1)
        components.getUnchecked (i)->applySkin();
}
