#pragma once

#include "library/AssetFolderListing.h"
#include "manager/SourceTreeView.h"
#include <map>

class TreeViewCustomItemDnDTargetComponent;
class Wyn_TreePanelComponent;

/*  A row of the source tree: a location node of the tree configuration, a drive, a folder or
    file listed from a folder, or a favourite view file. Children are made when the row opens;
    a folder is listed on the tree's thread by the library's own folder listing, which also
    reads and classifies each ".syx" file there (by its size alone when it is longer than any
    asset, never opening what is not a regular file), so the message thread only sorts what
    the listing hands over.                                                                   */
class TreeViewCustomItem : public SourceTreeViewItem,
                           public juce::ChangeListener,
                           private juce::AsyncUpdater
{
public:
    TreeViewCustomItem (int entryKind, juce::XmlElement* node, SourceTreeView* ownerView,
                        AssetFolderListing* parentList, int listIndex, const juce::File& file,
                        juce::TimeSliceThread* thread, bool ownsNode, const juce::Image& icon,
                        int assetType, int sysexFormat, int modelByte);
    ~TreeViewCustomItem() override;

    juce::Image getIcon() override;
    const juce::File* getFile() const override   { return &file; }
    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override;
    int getItemHeight() const override;
    int getEntryKind() const override   { return entryKind; }
    int getAssetType() const override   { return assetType; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemDoubleClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getDragSourceDescription() override   { return file.getFullPathName(); }
    // A row with a file lies under a drop target of its own, made the first time the row is
    // shown and hidden while it is not.
    void rowLaidOut (juce::Rectangle<int> rowInContent, bool shown) override;

    void refreshContents();
    // A listed folder's row follows the database a view of its folder opened (none is opened
    // for it): when the folder goes away, removed or renamed from outside, the rows above list
    // their folder again, so the tree shows the folder as it is now.
    void watchFolder();
    void loadIcon();
    void setContentsList (AssetFolderListing* list);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    AssetFolderListing* getContentsList() const noexcept   { return contentsList; }
    AssetDB* getAssetDB() const noexcept                   { return assetDB.get(); }
    TreeViewCustomItemDnDTargetComponent* getDropTarget() const noexcept   { return dropTarget.get(); }
    int getSysexFormat() const noexcept                    { return sysexFormat; }
    int getModelByte() const noexcept                      { return modelByte; }

    // Whether a listed file passes a node's "fileFilter", by the filter's words; for a ".syx"
    // file the classified type decides (0 when the listing found no asset in it).
    enum class FilterResult { rejected, accepted, favorite, folder };
    static FilterResult applyFilter (const juce::String& filter, const juce::String& fileName, bool isFolder, int sysexType);

private:
    Wyn_TreePanelComponent* findPanel() const;
    void rebuildFromList();
    void openLocationChildren();
    void addDriveChildren();
    // The rows above list their folders again once the call that found the folder gone (a
    // rebuild of those rows among them) has returned.
    void handleAsyncUpdate() override;
    void stopWatchingFolder();

    struct Classification { int type = ASSET_FILE, format = 256, model = -1; };

    bool ownsNodeElement;
    juce::File file;
    std::unique_ptr<TreeViewCustomItemDnDTargetComponent> dropTarget;
    AssetDB::Ptr assetDB;
    AssetDB::Ptr watchedDB;
    bool folderGone = false;
    int lastAssetCount = 0;
    int assetType;
    AssetFolderListing* parentList;
    int listIndex;
    AssetFolderListing* contentsList = nullptr;
    bool isDirectory = false;
    bool ownsContentsList = false;
    juce::TimeSliceThread* thread;
    juce::Image icon;
    int entryKind;
    int sysexFormat;
    int modelByte;
    // The listing hands each ".syx" file's record over once; what it was is kept for the
    // rebuilds that follow.
    std::map<juce::String, Classification> classified;

    JUCE_DECLARE_NON_COPYABLE (TreeViewCustomItem)
};
