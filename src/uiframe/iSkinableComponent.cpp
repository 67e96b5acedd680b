#include "uiframe/iSkinableComponent.h"
#include "uiframe/SkinableComponentRegistry.h"

iSkinableComponent::iSkinableComponent()
{
    // Once shut-down has deleted the registry there is nothing to register with; an object made
    // that late simply never hears of a skin change.
    if (auto* registry = SkinableComponentRegistry::getInstance())
        registry->registerComponent (this);
}

iSkinableComponent::iSkinableComponent (const iSkinableComponent&)
    : iSkinableComponent()
{
}

iSkinableComponent::~iSkinableComponent()
{
    if (auto* registry = SkinableComponentRegistry::getInstanceWithoutCreating())
        registry->unregisterComponent (this);
}
