#include "controlstrip/ControlLayoutManager.h"

#include "controlstrip/PresetDisplayComponent.h"
#include "presets/PresetManager.h"

/*  Everything the strip asks of its preset display goes through here. */

namespace
{
    PresetDisplayComponent* asPresetDisplay (juce::Component* c)   { return dynamic_cast<PresetDisplayComponent*> (c); }
}

std::unique_ptr<juce::Component> ControlLayoutManager::makePresetDisplay()
{
    return std::make_unique<PresetDisplayComponent> (&skinManager);
}

void ControlLayoutManager::setDisplayCollapsed (bool shouldBeCollapsed)
{
    if (auto* display = asPresetDisplay (presetDisplay))
        display->setCollapsed (shouldBeCollapsed);
}

void ControlLayoutManager::applyDisplayBounds()
{
    if (auto* display = asPresetDisplay (presetDisplay))
        display->applyBounds();
}

bool ControlLayoutManager::isDisplayEditing() const
{
    auto* display = asPresetDisplay (presetDisplay);
    return display != nullptr && display->isEditorVisible();
}

void ControlLayoutManager::hideDisplayNameEditor()
{
    if (auto* display = asPresetDisplay (presetDisplay))
        display->showNameEditor (false);
}

void ControlLayoutManager::setAmpName (const juce::String& name, int index)
{
    if (auto* display = asPresetDisplay (presetDisplay))
        display->setAmpName (name, index);
}

juce::String ControlLayoutManager::getAmpText (int index) const
{
    if (auto* display = asPresetDisplay (presetDisplay))
        return display->getAmpText (index);
    return {};
}

bool ControlLayoutManager::displayLetsWheelStep (const juce::MouseEvent& e) const
{
    auto* display = asPresetDisplay (presetDisplay);
    return display != nullptr && display->letsStripStepWithWheel (e);
}

AssetRecord* ControlLayoutManager::getDisplayCurrentRecord()
{
    auto* presets = presetManager();
    return presets != nullptr ? presets->getPresetAsset (presets->getCurrentPresetNumber()) : nullptr;
}
