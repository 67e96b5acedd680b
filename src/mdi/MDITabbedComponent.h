#pragma once

#include "mdi/MDITabCompButtonBar.h"

/*  A tabbed component built like the framework's, on the docking framework's own tab bar: one
    content per tab by tab index, shown below the bar. Contents are not owned unless their
    "deleteByTabComp_" property says so.                                                      */
class MDITabbedComponent : public juce::Component
{
public:
    explicit MDITabbedComponent (juce::TabbedButtonBar::Orientation orientation);
    ~MDITabbedComponent() override;

    void setTabBarDepth (int newDepth);
    int getTabBarDepth() const noexcept   { return tabDepth; }

    int getNumTabs() const                { return tabs->getNumTabs(); }
    int getCurrentTabIndex() const        { return tabs->getCurrentTabIndex(); }
    juce::TabbedButtonBar::Orientation getOrientation() const noexcept   { return tabs->getOrientation(); }
    MDITabCompButtonBar& getTabbedButtonBar() const noexcept             { return *tabs; }
    void setCurrentTabIndex (int index, bool sendChangeMessage = true)   { tabs->setCurrentTabIndex (index, sendChangeMessage); }
    juce::Component* getCurrentContentComponent() const noexcept         { return panelComponent.getComponent(); }

    void addTab (const juce::String& name, juce::Colour colour, juce::Component* content,
                 bool deleteWhenNotNeeded, int insertIndex = -1);
    void removeTab (int tabIndex);
    juce::Component* getTabContentComponent (int tabIndex) const;
    void setTabName (int tabIndex, const juce::String& name)   { tabs->setTabName (tabIndex, name); }
    void clearTabs();

    juce::String getCurrentTabName() const                      { return tabs->getCurrentTabName(); }
    juce::Colour getTabBackgroundColour (int tabIndex) const    { return tabs->getTabBackgroundColour (tabIndex); }
    juce::StringArray getTabNames() const                       { return tabs->getTabNames(); }
    void setOutline (int thickness);
    void setOrientation (juce::TabbedButtonBar::Orientation orientation);

    // Called by the bar when another tab became current.
    void changeCallback (int newCurrentTabIndex, const juce::String& newTabName);

    virtual void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName);
    virtual void popupMenuClickOnTab (int tabIndex, const juce::String& tabName);
    virtual juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex);

    static MDITabbedComponent* findEnclosing (juce::Component* component);

    static constexpr const char* deleteByTabKey = "deleteByTabComp_";

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> contentArea() const;

    std::unique_ptr<MDITabCompButtonBar> tabs;
    int tabDepth = 30;
    int outlineThickness = 1;
    int edgeIndent = 0;
    juce::Array<juce::Component*> contentComponents;
    juce::Component::SafePointer<juce::Component> panelComponent;
};
