#include "uiframe/SkinableComponentRegistry.h"
#include "uiframe/iSkinableComponent.h"

ORVO_IMPLEMENT_SINGLETON (SkinableComponentRegistry)

SkinableComponentRegistry::SkinableComponentRegistry()
{
    SkinManager::addSkinListener (this);
}

SkinableComponentRegistry::~SkinableComponentRegistry()
{
    SkinManager::removeSkinListener (this);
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

int SkinableComponentRegistry::countBelow (iSkinableComponent* component) const
{
    int low = 0, high = components.size();
    while (low < high)
    {
        const int mid = (low + high) / 2;
        if (std::less<iSkinableComponent*>() (components.getUnchecked (mid), component))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void SkinableComponentRegistry::applySkinToAll()
{
    // After each call the walk goes on with the next lower address still registered, so an
    // applySkin that deletes or creates skinnable objects neither reads past the set's end nor
    // makes an object it has already visited re-read the skin.
    for (int i = components.size() - 1; i >= 0;)
    {
        auto* component = components.getUnchecked (i);
        component->applySkin();
        i = juce::jmin (countBelow (component), components.size()) - 1;
    }
}
