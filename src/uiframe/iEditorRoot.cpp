#include "uiframe/iEditorRoot.h"
#include "config/SettingsGlobals.h"

namespace
{
    // The editors alive now, on the message thread.
    juce::Array<iEditorRoot*>& liveEditors()
    {
        static juce::Array<iEditorRoot*> editors;
        return editors;
    }
}

iEditorRoot::iEditorRoot()    { liveEditors().add (this); }
iEditorRoot::~iEditorRoot()   { liveEditors().removeFirstMatchingValue (this); }

iEditorRoot* iEditorRoot::holding (const juce::Component& component)
{
    if (auto* editor = dynamic_cast<iEditorRoot*> (const_cast<juce::Component*> (&component)))
        return editor;
    return component.findParentComponentOfClass<iEditorRoot>();
}

juce::Component* iEditorRoot::componentHolding (const juce::Component& component)
{
    auto* editor = holding (component);
    return editor != nullptr ? &editor->getEditorComponent() : nullptr;
}

void iEditorRoot::followTooltipSetting()
{
    for (auto* editor : liveEditors())
        editor->setTooltipsEnabled (showTooltips.load() != 0);
}
