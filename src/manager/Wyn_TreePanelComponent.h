#pragma once

#include "library/AssetFolderListing.h"
#include "manager/SourceTreeView.h"
#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

class TreeViewCustomItem;

/*  The left panel of an asset view: the source tree built from a TREEVIEW's NODE elements, its
    look (the skin's TREEVIEWS), and the walk that finds the remembered location again whenever
    parts of the tree are rebuilt. Clicks open the location in the view, or a favourite as a
    view. Folder listings of the whole tree run on the panel's own thread.                     */
class Wyn_TreePanelComponent : public juce::Component,
                               public juce::DragAndDropContainer,
                               public juce::FileBrowserListener,
                               public iSkinableComponent,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster
{
public:
    Wyn_TreePanelComponent();
    ~Wyn_TreePanelComponent() override;

    SourceTreeView* getSourceTree() const noexcept   { return tree.get(); }
    void setTreeRoot (juce::XmlElement* node);
    juce::XmlElement* getTreeRoot() const noexcept   { return treeRootNode; }
    void rebuildTree();
    void setBaseColour (juce::Colour colour);
    juce::Colour getBaseColour() const noexcept      { return baseColour; }

    void setLastLocationPath (const juce::String& text)       { lastLocationPath = text; }
    void setLastLocationFunction (const juce::String& text)   { lastLocationFunction = text; }
    const juce::String& getLastLocationPath() const noexcept      { return lastLocationPath; }
    const juce::String& getLastLocationFunction() const noexcept  { return lastLocationFunction; }
    bool isRestoringLocation() const noexcept                 { return restoringLocation; }
    void setRestoringLocation (bool walking) noexcept         { restoringLocation = walking; }

    // Moves the walk to the remembered location on, now that the item's children exist.
    void restoreLocation (SourceTreeViewItem* item);
    // The selected location's key and path into the view's configuration.
    void storeSelectionInViewConfig();
    // The node menu's commands after which the right-clicked item stays the remembered location.
    static constexpr int openNodeCommand = 74, addViewToFavoritesCommand = 62;

    // Shows a path of the view (a view that opens a path itself, or applies a configuration).
    void showViewPath (const juce::String& path, juce::XmlElement* treeConfiguration);
    // No row lit and none sought: the view shows a path that no row of the tree stands for.
    void showNoLocation();

    // FileBrowserListener
    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent& e) override;
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applySkin() override;
    void applyTreeViewsSkin();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TimeSliceThread& getScanThread() noexcept   { return scanThread; }

    // The tree's look, as the skin's TREEVIEWS gives it.
    juce::Font font;
    juce::Colour fontColour;
    bool fontUseContrast = false;
    int rowHeight = 0, indentRoot = 0, indentChildren = 0, iconOffsetX = 0, iconOffsetY = 0, textOffsetX = 0, textOffsetY = 0;
    juce::Image overlayImage, openedImage, closedImage;
    double panelColorOffset = 0, lineColorOffset = 0, targetSelectedColorOffset = 0, targetActiveColorOffset = 0;
    bool skinApplied = false;

    // The priority the tree's listings run at.
    static constexpr juce::Thread::Priority scanPriority = juce::Thread::Priority::normal;

private:
    juce::Colour baseColour { 0x00000000 };
    juce::XmlElement* treeRootNode = nullptr;
    juce::XmlElement* shownTreeConfiguration = nullptr;
    juce::TimeSliceThread scanThread { "Wyn TreeView" };
    std::unique_ptr<AssetFolderListing> directoryList;
    std::unique_ptr<TreeViewCustomItem> rootItem;
    std::unique_ptr<SourceTreeView> tree;
    bool restoringLocation = false;
    juce::String lastLocationPath, lastLocationFunction;

    JUCE_DECLARE_NON_COPYABLE (Wyn_TreePanelComponent)
};
