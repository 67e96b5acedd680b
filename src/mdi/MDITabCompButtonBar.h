#pragma once

#include "mdi/MDITabDragTarget.h"

class MDITabbedComponent;

/*  The tab bar of the docking framework. It keeps a display order apart from the tab indices (so
    a tab moved along the bar keeps its index and its content), a drop zone in every gap between
    tabs and behind the last one, and selects the tab under rows dragged from a list view.    */
class MDITabCompButtonBar : public juce::TabbedButtonBar,
                            public juce::DragAndDropContainer,
                            public juce::DragAndDropTarget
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
    void selectTabUnderMouse (const SourceDetails&);

    MDITabbedComponent& owner;
    juce::OwnedArray<MDITabDragTarget> gapTargets;
    juce::Array<int> displayOrder;
};
