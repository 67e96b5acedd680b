#include "mdi/MDIManagerTabbedComponent.h"
#include "mdi/MDIPanel.h"

void MDIManagerTabbedComponent::currentTabChanged (int, const juce::String&)
{
    if (auto* panel = MDIPanel::findEnclosing (this))
        panel->updateDocumentOrder();
}
