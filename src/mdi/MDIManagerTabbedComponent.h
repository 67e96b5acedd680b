#pragma once

#include "mdi/MDITabbedComponent.h"

/*  The tab component an MDIPanel shows its documents in; tells the panel which document is current. */
class MDIManagerTabbedComponent : public MDITabbedComponent
{
public:
    MDIManagerTabbedComponent() : MDITabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
};
