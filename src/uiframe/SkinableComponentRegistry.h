#pragma once

#include "config/SkinManager.h"
#include "config/Singleton.h"
#include <juce_core/juce_core.h>

class iSkinableComponent;

/*  The set of every live skinnable object, ordered by address. It is deleted explicitly at
    shut-down and never made again afterwards. Message thread only; the set has no lock.
    While it lives it listens to the skin manager: a new skin goes to every registered object. */
class SkinableComponentRegistry : private SkinManager::Listener
{
public:
    SkinableComponentRegistry();
    ~SkinableComponentRegistry() override;

    void registerComponent (iSkinableComponent* component);
    void unregisterComponent (iSkinableComponent* component);

    // Calls applySkin on every registered object, from the highest address down. An applySkin
    // that deletes or creates skinnable objects never makes the walk read past the set's end.
    void applySkinToAll();

    int size() const noexcept                                { return components.size(); }
    bool contains (iSkinableComponent* component) const      { return components.contains (component); }

    ORVO_DECLARE_SINGLETON (SkinableComponentRegistry)

private:
    void skinChanged() override   { applySkinToAll(); }
    int countBelow (iSkinableComponent* component) const;

    juce::SortedSet<iSkinableComponent*> components;

    JUCE_DECLARE_NON_COPYABLE (SkinableComponentRegistry)
};
