#pragma once

#include "mdi/MDITabDragTarget.h"

class MDITabbedComponent;

/*  The tab bar of the docking framework. It keeps a display order apart from the tab indices (so
    a tab moved along the bar keeps its index and its content), a drop zone in every gap between
    tabs and behind the last one, and selects the tab under rows dragged from a list view.
    Tabs that do not fit are hidden behind an extra-tabs button at the bar's end, whose menu
    lists them for selection.    */
class MDITabCompButtonBar : public juce::TabbedButtonBar,
                            public juce::DragAndDropContainer,
                            public juce::DragAndDropTarget,
                            private juce::Button::Listener
{
public:
    MDITabCompButtonBar (MDITabbedComponent& owner, Orientation orientation);
    ~MDITabCompButtonBar() override;

    void addTab (const juce::String& name, juce::Colour colour, int insertIndex);
    void removeTab (int tabIndex);
    void moveTab (int tabIndex, int gapIndex);
    void clearTabs();

    const juce::Array<int>& getDisplayOrder() const noexcept   { return displayOrder; }
    int getNumGapTargets() const noexcept                      { return gapTargets.size(); }
    MDITabDragTarget* getGapTarget (int index) const           { return gapTargets[index]; }

    // The extra-tabs button exists only while some tabs are hidden.
    juce::Button* getExtraTabsButton() const noexcept          { return extraTabsButton.get(); }
    int getNumVisibleTabs() const noexcept                      { return numVisibleTabs; }
    // Hidden tabs in display order; the menu's item ids are tab index + 1.
    juce::Array<int> getHiddenTabs() const;
    juce::PopupMenu createExtraTabsMenu() const;
    void chooseFromExtraTabsMenu (int menuResult);

    void resized() override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void popupMenuClickOnTab (int tabIndex, const juce::String& tabName) override;
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override   {}
    void itemDropped (const SourceDetails&) override    {}

    static constexpr int gapWidth = 6;

private:
    void addGapTarget();
    void buttonClicked (juce::Button*) override;
    void showExtraTabsMenu();
    void selectTabUnderMouse (const SourceDetails&);

    MDITabbedComponent& owner;
    juce::OwnedArray<MDITabDragTarget> gapTargets;
    juce::Array<int> displayOrder;
    std::unique_ptr<juce::Button> extraTabsButton;
    int numVisibleTabs = 0;
};
