#pragma once

#include "library/AssetDB.h"
#include "library/iDBHost.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

class SourceTreeView;

/*  One row of the source tree and the rows below it. Items make their children when opened and
    may lose them at any time (a folder's listing rebuilds them): the view forgets an item the
    moment it is deleted, so nothing it holds on to can dangle.                                */
class SourceTreeViewItem
{
public:
    SourceTreeViewItem();
    virtual ~SourceTreeViewItem();

    virtual juce::Image getIcon()                                   { return {}; }
    virtual const juce::File* getFile() const                       { return nullptr; }
    virtual bool mightContainSubItems() = 0;
    virtual juce::String getUniqueName() const                      { return {}; }
    virtual void itemOpennessChanged (bool isNowOpen);
    virtual int getItemWidth() const                                { return -1; }
    virtual int getItemHeight() const                               { return 20; }
    virtual juce::XmlElement* getNodeElement() const                { return nodeElement; }
    virtual int getEntryKind() const                                { return 0; }
    virtual int getAssetType() const                                { return 0; }
    virtual juce::String getFunction() const;
    virtual bool canBeSelected() const                              { return true; }
    virtual void paintItem (juce::Graphics&, int /*width*/, int /*height*/) {}
    virtual void paintOpenCloseButton (juce::Graphics&, int width, int height, bool isMouseOver);
    virtual void itemClicked (const juce::MouseEvent&)              { treeHasChanged(); }
    virtual void itemDoubleClicked (const juce::MouseEvent&);
    virtual void itemSelectionChanged (bool /*isNowSelected*/)      { treeHasChanged(); }
    virtual juce::String getTooltip()                               { return {}; }
    virtual juce::String getDragSourceDescription()                 { return {}; }
    // After every layout: where the row lies in the content component (its full width) and
    // whether it is shown at all (rows of closed branches and a hidden root are not). A row that
    // lays a component of its own over itself moves it here.
    virtual void rowLaidOut (juce::Rectangle<int> /*rowInContent*/, bool /*shown*/) {}

    int getNumSubItems() const noexcept                 { return subItems.size(); }
    SourceTreeViewItem* getSubItem (int index) const    { return subItems[index]; }
    SourceTreeViewItem* getParentItem() const noexcept  { return parentItem; }
    SourceTreeView* getOwnerView() const noexcept       { return ownerView; }
    bool isOpen() const noexcept;
    bool isSelected() const noexcept                    { return selected; }

    void addSubItem (SourceTreeViewItem* newItem, int insertPosition = -1);
    void clearSubItems();
    void setOpen (bool shouldBeOpen);
    void setSelected (bool shouldBeSelected, bool deselectOtherItemsFirst);
    void treeHasChanged() const;

    int getRowNumberInTree() const;
    int getNumRows() const;
    SourceTreeViewItem* getItemOnRow (int row);
    juce::Rectangle<int> getItemPosition (bool relativeToTreeViewTopLeft) const;
    int getIndentX() const;
    SourceTreeViewItem* getDeepestOpenParent();
    bool isLastOfSiblings() const;
    void setOwnerView (SourceTreeView* view);

    // The item's path (the file the view reports for a selection).
    juce::String path;

    // Layout results.
    int y = 0, itemHeight = 0, totalHeight = 0, itemWidth = 0, totalWidth = 0;
    const int uid;

protected:
    juce::XmlElement* nodeElement = nullptr;
    SourceTreeView* ownerView = nullptr;

private:
    friend class SourceTreeView;

    void updatePositions (int newY);
    void layOutRows (int width, bool shown);
    SourceTreeViewItem* findItemRecursively (int targetY);
    void paintRecursively (juce::Graphics& g, int width);
    void deselectAllRecursively();
    void collectSelected (juce::Array<SourceTreeViewItem*>& out);
    int countSelected() const;

    SourceTreeViewItem* parentItem = nullptr;
    juce::OwnedArray<SourceTreeViewItem> subItems;
    bool selected = false, drawLinesInside = true, drawsInLeftMargin = false;
    int openness = 0;   // 0 the view's default, 1 closed, 2 open

    JUCE_DECLARE_NON_COPYABLE (SourceTreeViewItem)
};

/*  The tree of library locations: rows laid out lazily, lines and open/close buttons, selection
    by mouse and keys, the start of a drag. It reports clicks to its FileBrowserListeners (the
    tree panel) and stands, as an asset host, for the selected item's asset (its database held
    while the tree names it, so a workspace change cannot leave it dangling).                   */
class SourceTreeView : public juce::Component,
                       public juce::SettableTooltipClient,
                       private juce::AsyncUpdater,
                       public iDBHost
{
public:
    SourceTreeView();
    ~SourceTreeView() override;

    void setRootItem (SourceTreeViewItem* newRoot);
    SourceTreeViewItem* getRootItem() const noexcept   { return rootItem; }
    void setIndentSize (int size);
    int getIndentSize() const noexcept                 { return indentSize; }
    void setMultiSelectEnabled (bool enabled)          { multiSelectEnabled = enabled; }
    bool isMultiSelectEnabled() const noexcept         { return multiSelectEnabled; }
    void setRootItemVisible (bool visible);
    bool isRootItemVisible() const noexcept            { return rootItemVisible; }
    bool areOpenCloseButtonsVisible() const noexcept   { return openCloseButtonsVisible; }
    bool isDefaultOpen() const noexcept                { return defaultOpenness; }

    void itemsChanged();
    int getNumRowsInTree() const;
    SourceTreeViewItem* getItemOnRow (int row) const;
    SourceTreeViewItem* getSelectedItem (int index) const;
    int getNumSelectedItems() const;
    void moveSelectedRow (int delta);
    void scrollToKeepItemVisible (SourceTreeViewItem* item, bool alsoShowChildren);

    void setBackgroundColour (juce::Colour c)   { backgroundColour = c; repaint(); }
    void setLineColour (juce::Colour c)         { lineColour = c; repaint(); }
    juce::Colour getBackgroundColour() const noexcept   { return backgroundColour; }
    juce::Colour getLineColour() const noexcept         { return lineColour; }
    // The pictures of the open/close button; without them the look-and-feel's box is drawn.
    void setOpenCloseImages (const juce::Image& opened, const juce::Image& closed);

    SourceTreeViewItem* getItemToKeepVisible() const;
    SourceTreeViewItem* getItemOnLastSelectedRow() const   { return getItemOnRow (lastSelectedRow); }
    SourceTreeViewItem* getLastSelectedItem() const noexcept   { return lastSelectedItem; }
    SourceTreeViewItem* getKeepVisibleItem() const noexcept    { return keepVisibleItem; }
    int getLastSelectedRow() const noexcept                    { return lastSelectedRow; }

    // Clicks and selections go to these listeners (the tree panel).
    void addListener (juce::FileBrowserListener* l)      { listeners.add (l); }
    void removeListener (juce::FileBrowserListener* l)   { listeners.remove (l); }
    void sendMouseClickMessage (const juce::File& file, const juce::MouseEvent& e);
    void sendDoubleClickMessage (const juce::File& file);
    void sendSelectionChangeMessage();
    int getNumSelectedFiles() const                      { return getNumSelectedItems(); }
    juce::File getSelectedFile (int index) const;
    void scrollToTop();

    // The full path of an item's file (its path when it has none); empty for no item.
    static juce::String getItemPath (const SourceTreeViewItem* item);

    // Node lookups over the selection and the items.
    juce::XmlElement* getNodeElementOfSelection (int index) const;
    juce::XmlElement* getSelectedXmlNode (int index) const;
    juce::XmlElement* getSelectedNodeElement (int index) const;
    SourceTreeViewItem* findLocationNodeItem() const;
    static SourceTreeViewItem* findItemWithAttribute (SourceTreeViewItem* item, const juce::String& attribute, const juce::String& value);
    static SourceTreeViewItem* findAncestorWithAttribute (SourceTreeViewItem* item, const juce::String& attribute, const juce::String& value);
    static SourceTreeViewItem* findItemForNode (SourceTreeViewItem* item, const juce::XmlElement* element);
    static juce::XmlElement* getInheritedNodeElement (SourceTreeViewItem* item);

    // iDBHost: the selected item as an asset of its parent's database (or of a root node's).
    AssetDB* getDB() override;
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;

    juce::Component* getContentComponent() const;
    // The row at a height in the content component's coordinates; null below the last row.
    SourceTreeViewItem* getItemAtContentY (int y);
    juce::Viewport& getViewport() const;

    void paint (juce::Graphics&) override;
    // The keyboard ring while the tree holds the keyboard (its arrows and Return act on rows).
    void paintOverChildren (juce::Graphics&) override;
    void focusGained (FocusChangeType) override   { repaint(); }
    void focusLost (FocusChangeType) override     { repaint(); }
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void enablementChanged() override   { repaint(); }

    juce::CriticalSection& getNodeAlterationLock() noexcept   { return nodeAlterationLock; }

    // The layout now, when anything changed since the last one.
    void recalculateIfNeeded();

protected:
    // Starts the drag of an item's description in the container (a test watches it here).
    virtual void startItemDrag (juce::DragAndDropContainer& container, const juce::String& description, const juce::Image& image);

private:
    friend class SourceTreeViewItem;
    class ContentComponent;
    class TreeViewport;

    void handleAsyncUpdate() override;
    void itemBeingDeleted (SourceTreeViewItem* item);
    void recordSelection (SourceTreeViewItem* item);
    void selectBasedOnModifiers (SourceTreeViewItem* item, const juce::ModifierKeys& modifiers);

    std::unique_ptr<TreeViewport> viewport;
    juce::CriticalSection nodeAlterationLock;
    SourceTreeViewItem* rootItem = nullptr;
    // Both are cleared by the item's own destructor (itemBeingDeleted).
    SourceTreeViewItem* lastSelectedItem = nullptr;
    SourceTreeViewItem* keepVisibleItem = nullptr;
    int lastSelectedRow = 0;
    int indentSize = 24;
    bool defaultOpenness = false, needsRecalculating = true, rootItemVisible = true,
         multiSelectEnabled = false, openCloseButtonsVisible = true;
    juce::Array<int> selectedIndexes;
    AssetDB::Ptr hostDB;
    bool resizePending = false;
    juce::Colour backgroundColour { 0xff808080 };
    juce::Colour lineColour { 0x00000000 };
    juce::Image openedImage, closedImage;
    juce::ListenerList<juce::FileBrowserListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (SourceTreeView)
};
