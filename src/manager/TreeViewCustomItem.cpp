#include "manager/TreeViewCustomItem.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/ColourOffset.h"
#include "library/OMXMLParserHelper.h"
#include "manager/TreeViewCustomItemDnDTargetComponent.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "config/SettingsGlobals.h"
#include "config/SkinManager.h"
#include "config/XmlReader.h"

namespace
{
    juce::Image treeSkinImage (const juce::String& name)
    {
        if (name.isEmpty())
            return {};
        return getSkinImageByHash (name.hashCode64());
    }

    juce::String locationOf (const juce::XmlElement& node)
    {
        const auto function = node.getStringAttribute ("function");
        auto* helper = OMXMLParserHelper::getInstance();
        const auto path = helper != nullptr ? helper->getLocationPath (function) : juce::String();
        return path.isNotEmpty() ? path : function;
    }

    juce::File treeFileOf (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    // View files are small; a larger file, or one of no size (a pipe of that name), is not read.
    constexpr juce::int64 largestViewFile = 4 * 1024 * 1024;
}

TreeViewCustomItem::TreeViewCustomItem (int kind, juce::XmlElement* node, SourceTreeView* view,
                                        AssetFolderListing* list, int index, const juce::File& itemFile,
                                        juce::TimeSliceThread* timeSliceThread, bool ownsNode, const juce::Image& itemIcon,
                                        int type, int format, int model)
    : ownsNodeElement (ownsNode), file (itemFile), assetType (type), parentList (list), listIndex (index),
      thread (timeSliceThread), icon (itemIcon), entryKind (kind), sysexFormat (format), modelByte (model)
{
    nodeElement = node;
    ownerView = view;
    path = file.getFullPathName();

    AssetFolderListing::Entry entry;
    if (parentList != nullptr && parentList->getFileInfo (listIndex, entry))
        isDirectory = entry.isDirectory;
}

TreeViewCustomItem::~TreeViewCustomItem()
{
    if (dropTarget != nullptr)
    {
        dropTarget->removeChangeListener (this);
        dropTarget.reset();
    }
    clearSubItems();
    if (ownsContentsList && contentsList != nullptr)
    {
        contentsList->removeChangeListener (this);
        delete contentsList;
    }
    contentsList = nullptr;
    if (assetDB != nullptr)
        assetDB->removeChangeListener (this);
    assetDB = nullptr;
    stopWatchingFolder();
    if (ownsNodeElement)
        delete nodeElement;
    nodeElement = nullptr;
}

Wyn_TreePanelComponent* TreeViewCustomItem::findPanel() const
{
    return ownerView != nullptr ? ownerView->findParentComponentOfClass<Wyn_TreePanelComponent>() : nullptr;
}

juce::Image TreeViewCustomItem::getIcon()
{
    if (! icon.isValid())
        loadIcon();
    return icon;
}

bool TreeViewCustomItem::mightContainSubItems()
{
    if (isDirectory && entryKind == 1)
        return true;
    if (getNumSubItems() > 0)
        return true;
    if (nodeElement == nullptr)
        return false;
    if (nodeElement->getNumChildElements() > 0)
        return true;
    if (nodeElement->getStringAttribute ("name") == "COMPUTER")
        return true;
    if (nodeElement->getStringAttribute ("type") == "xmlNode")
        return nodeElement->getStringAttribute ("fileFilter").isNotEmpty();
    return false;
}

juce::String TreeViewCustomItem::getUniqueName() const
{
    return nodeElement != nullptr ? nodeElement->getStringAttribute ("name") : file.getFullPathName();
}

int TreeViewCustomItem::getItemWidth() const
{
    if (ownerView == nullptr || getParentItem() == nullptr)
        return 0;
    auto* panel = findPanel();
    if (panel == nullptr)
        return 0;
    const auto text = nodeElement != nullptr && nodeElement->hasTagName ("NODE") ? nodeElement->getStringAttribute ("name")
                                                                                  : file.getFileName();
    return panel->font.getStringWidth (text) + panel->textOffsetX;
}

int TreeViewCustomItem::getItemHeight() const
{
    auto* panel = findPanel();
    return panel != nullptr ? panel->rowHeight : 20;
}

//==============================================================================
void TreeViewCustomItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen)
    {
        // Closing the branch that holds the selection selects this item and shows its place.
        if (ownerView == nullptr)
            return;
        for (auto* item = ownerView->getSelectedItem (0); item != nullptr && item != ownerView->getRootItem(); item = item->getParentItem())
        {
            if (item != this)
                continue;
            setSelected (true, true);
            if (auto* view = ownerView->findParentComponentOfClass<AssetManagerComponent>())
                view->openViewPath (file.getFullPathName(), ownerView, ownerView->getNodeElementOfSelection (0));
            break;
        }
        SourceTreeViewItem::itemOpennessChanged (false);
        return;
    }

    if (assetDB == nullptr && file != juce::File())
        if (auto* assets = AssetManager::getInstance())
            if ((assetDB = assets->openDB (file.getFullPathName())) != nullptr)
                assetDB->addChangeListener (this);

    const auto function = nodeElement != nullptr ? nodeElement->getStringAttribute ("function") : juce::String();
    if (function == "COMPUTER_ROOT_DRIVES")
    {
        if (getNumSubItems() == 0)
            addDriveChildren();
    }
    else if (nodeElement != nullptr && (nodeElement->getStringAttribute ("type") == "xmlNode" || nodeElement->hasTagName ("TREEVIEW")))
    {
        // The tree configuration itself stands at the root: its NODEs are the top level.
        openLocationChildren();
    }
    else
    {
        refreshContents();
    }
    SourceTreeViewItem::itemOpennessChanged (true);
}

void TreeViewCustomItem::addDriveChildren()
{
    auto* helper = OMXMLParserHelper::getInstance();
    if (helper == nullptr)
        return;

    juce::StringArray names, paths;
    juce::Array<int> kinds;
    helper->getDriveDisplayName (names, paths, kinds);
    for (int j = 0; j < paths.size(); ++j)
    {
        auto node = OMXMLParserHelper::createDriveNode (*nodeElement, names[j], paths[j], helper->getTypeIcon (kinds[j], -1, false, false));
        addSubItem (new TreeViewCustomItem (0, node.release(), ownerView, parentList, 0, juce::File (paths[j]), thread, true,
                                            {}, kinds[j], 256, -1));
    }
}

void TreeViewCustomItem::openLocationChildren()
{
    if (getNumSubItems() > 0)
    {
        if (auto* panel = findPanel(); panel != nullptr && panel->isRestoringLocation())
            panel->restoreLocation (this);
        return;
    }

    bool madeAny = false;
    for (auto* child : nodeElement->getChildWithTagNameIterator ("NODE"))
    {
        if (child->getStringAttribute ("type") != "xmlNode")
            continue;
        auto* item = new TreeViewCustomItem (0, child, ownerView, parentList, 0, treeFileOf (locationOf (*child)), thread, false,
                                             {}, ASSET_FILE, 256, -1);
        addSubItem (item);
        madeAny = true;
        item->refreshContents();
        if (child->getNumChildElements() > 0)
            item->setOpen (true);
        item->setOpen (child->getBoolAttribute ("openByDefault", false));
    }

    if (! madeAny)
        refreshContents();
}

void TreeViewCustomItem::refreshContents()
{
    // The tree configuration at the root counts as a location node without a filter: its items
    // are its NODEs, never a listing of the workspace.
    const bool isXmlNode = nodeElement != nullptr && (nodeElement->getStringAttribute ("type") == "xmlNode" || nodeElement->hasTagName ("TREEVIEW"));
    if (isXmlNode && (nodeElement->getStringAttribute ("fileFilter").isEmpty()
                      || nodeElement->getStringAttribute ("function") == "COMPUTER_ROOT_DRIVES"))
        return;

    clearSubItems();

    if (isXmlNode)
        file = treeFileOf (locationOf (*nodeElement));
    else if (nodeElement != nullptr && nodeElement->getStringAttribute ("type") == "fileNode")
        file = treeFileOf (nodeElement->getStringAttribute ("function"));
    path = file.getFullPathName();

    isDirectory = file != juce::File() && file.isDirectory();
    if (! isDirectory || thread == nullptr)
        return;

    if (contentsList == nullptr)
    {
        auto* list = new AssetFolderListing (*thread);
        list->setPreparesRecords (true);
        list->setDirectory (file);
        setContentsList (list);
        ownsContentsList = true;
    }

    changeListenerCallback (contentsList);
}

void TreeViewCustomItem::setContentsList (AssetFolderListing* list)
{
    contentsList = list;
    if (list != nullptr)
        list->addChangeListener (this);
}

//==============================================================================
TreeViewCustomItem::FilterResult TreeViewCustomItem::applyFilter (const juce::String& filter, const juce::String& fileName,
                                                                  bool isFolder, int sysexType)
{
    if (filter.isEmpty())
        return FilterResult::rejected;
    if (filter.contains ("*.*") || filter.contains ("ANY"))
        return FilterResult::accepted;

    const auto extension = fileName.fromLastOccurrenceOf (".", true, false);
    const bool hasDot = fileName.containsChar ('.');
    if (! isFolder && hasDot && extension == ".sorvy")
        return FilterResult::favorite;
    if ((filter.contains ("DRIVE") || filter.contains ("FOLDER")) && isFolder)
        return FilterResult::folder;

    if (! isFolder && hasDot && extension == ".syx"
        && (filter.contains ("PRESET") || filter.contains ("BANK") || filter.contains ("EFFECT") || filter.contains ("CAB")))
    {
        const bool accepted = (sysexType == ASSET_BANK && filter.contains ("BANK"))
                              || (sysexType == ASSET_PRESET && filter.contains ("PRESET"))
                              || (sysexType == ASSET_EFFECT && filter.contains ("EFFECT"))
                              || (sysexType == ASSET_CAB && filter.contains ("CAB"));
        return accepted ? FilterResult::accepted : FilterResult::rejected;
    }

    if (isFolder || ! hasDot)
        return FilterResult::rejected;
    for (auto part : juce::StringArray::fromTokens (filter, ",", {}))
    {
        part = part.trim();
        if (part.length() > 1 && extension == part.substring (1))
            return FilterResult::accepted;
    }
    return FilterResult::rejected;
}

void TreeViewCustomItem::rebuildFromList()
{
    auto* panel = findPanel();
    if (! isOpen())
    {
        if (panel != nullptr)
            panel->restoreLocation (this);
        return;
    }

    clearSubItems();

    auto* templateNode = SourceTreeView::getInheritedNodeElement (this);
    if (nodeElement != nullptr)
        templateNode = nodeElement;
    if (templateNode == nullptr)
        return;
    const auto filter = templateNode->getStringAttribute ("fileFilter");
    if (filter.isEmpty())
        return;

    auto* helper = OMXMLParserHelper::getInstance();
    const int count = contentsList->getNumFiles();

    // Folders first, then files, each in the listing's order.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < count; ++i)
        {
            AssetFolderListing::Entry entry;
            if (! contentsList->getFileInfo (i, entry) || entry.isDirectory != (pass == 0) || entry.isHidden)
                continue;

            const auto f = contentsList->getFile (i);
            Classification c;
            if (! entry.isDirectory && entry.filename.endsWith (".syx"))
            {
                if (auto record = contentsList->takePreparedRecord (i))
                    classified[entry.filename] = { record->type, record->format, record->model };
                if (auto known = classified.find (entry.filename); known != classified.end())
                    c = known->second;
                else
                    c.type = 0;
            }

            const auto result = applyFilter (filter, entry.filename, entry.isDirectory, c.type);
            if (result == FilterResult::rejected)
                continue;

            TreeViewCustomItem* child = nullptr;
            if (result == FilterResult::favorite)
            {
                std::unique_ptr<juce::XmlElement> view;
                if (entry.fileSize > 0 && entry.fileSize <= largestViewFile)
                    view = XmlReader::parse (f);
                const auto viewPath = view != nullptr ? view->getStringAttribute ("name") : juce::String();
                const auto target = treeFileOf (viewPath);
                auto node = OMXMLParserHelper::createFavoriteNode (*templateNode, target.getFileName(), f.getFullPathName(),
                                                                  target.getFullPathName(),
                                                                  helper != nullptr ? helper->getTypeIcon (ASSET_FAVORITE, 0, false, false) : juce::String());
                const auto favIcon = helper != nullptr ? helper->getIconOverlayImage (ASSET_FAVORITE, 0, false, false, false) : juce::Image();
                child = new TreeViewCustomItem (0, node.release(), ownerView, contentsList, i, target, thread, true, favIcon,
                                                ASSET_FAVORITE, 256, -1);
            }
            else
            {
                const int type = result == FilterResult::folder ? ASSET_FOLDER
                               : (c.type > 0 && c.type < ASSET_FILE ? c.type : (entry.isDirectory ? ASSET_FOLDER : ASSET_FILE));
                auto node = std::make_unique<juce::XmlElement> (*templateNode);
                node->deleteAllChildElements();
                node->setAttribute ("type", "fileNode");
                node->setAttribute ("name", f.getFileName());
                node->setAttribute ("function", f.getFullPathName());
                node->setAttribute ("favoriteFilePath", juce::String());
                const auto childIcon = helper != nullptr ? helper->getIconOverlayImage (type, 0, false, false, false) : juce::Image();
                child = new TreeViewCustomItem (1, node.release(), ownerView, contentsList, i, f, thread, true, childIcon,
                                                type, c.format, c.model);
            }

            addSubItem (child);
            if (panel != nullptr)
                panel->restoreLocation (child);
        }
    }
}

void TreeViewCustomItem::rowLaidOut (juce::Rectangle<int> rowInContent, bool shown)
{
    if (! shown)
    {
        if (dropTarget != nullptr)
            dropTarget->setVisible (false);
        return;
    }
    auto* content = ownerView != nullptr ? ownerView->getContentComponent() : nullptr;
    if (content == nullptr || file == juce::File())
        return;
    if (dropTarget == nullptr)
    {
        dropTarget = std::make_unique<TreeViewCustomItemDnDTargetComponent> (file.getFullPathName());
        dropTarget->addChangeListener (this);
    }
    if (dropTarget->getParentComponent() != content)
        content->addChildComponent (*dropTarget);
    dropTarget->setBounds (rowInContent);
    dropTarget->setVisible (true);
}

void TreeViewCustomItem::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == contentsList && contentsList != nullptr)
    {
        rebuildFromList();
        return;
    }

    // A drop into this row's folder: what it holds now is listed again.
    if (dropTarget != nullptr && source == dropTarget.get())
    {
        if (ownerView == nullptr || this == ownerView->getRootItem())
            return;
        if (contentsList != nullptr)
            contentsList->refresh();
        else
            refreshContents();
        return;
    }

    // The folder went away: what the rows above list is out of date.
    if (source != nullptr && ((assetDB != nullptr && source == assetDB.get()) || (watchedDB != nullptr && source == watchedDB.get())))
    {
        const bool gone = static_cast<AssetDB*> (source)->isLocationGone();
        const bool wentAway = gone && ! folderGone;
        folderGone = gone;
        if (wentAway)
        {
            triggerAsyncUpdate();
            return;
        }
    }

    if (assetDB == nullptr || source != assetDB.get())
        return;

    const int count = assetDB->getNumAssets();
    const bool countChanged = count != lastAssetCount;
    lastAssetCount = count;
    const bool rightButtonDown = juce::ModifierKeys::currentModifiers.isPopupMenu();

    if ((isSelected() && ! rightButtonDown) || countChanged)
    {
        if (ownerView != nullptr && this != ownerView->getRootItem() && contentsList != nullptr)
            contentsList->refresh();
        else
            refreshContents();
    }
}

void TreeViewCustomItem::watchFolder()
{
    if (entryKind != 1 || ! isDirectory || watchedDB != nullptr)
        return;
    if (auto* assets = AssetManager::getInstance())
        if ((watchedDB = assets->findOpenDB (file.getFullPathName())) != nullptr)
            watchedDB->addChangeListener (this);

    // A row made from a listing read before its folder went away: its database has said so
    // already, and says it no more.
    if (watchedDB != nullptr && watchedDB->isLocationGone() && ! folderGone)
    {
        folderGone = true;
        triggerAsyncUpdate();
    }
}

void TreeViewCustomItem::stopWatchingFolder()
{
    // The same database may be the one the opened row follows: that one keeps listening.
    if (watchedDB != nullptr && watchedDB != assetDB)
        watchedDB->removeChangeListener (this);
    watchedDB = nullptr;
}

void TreeViewCustomItem::handleAsyncUpdate()
{
    // The nearest row above whose folder is still there lists it again; the rebuild that follows
    // (on the listing's change message, not now) replaces this row.
    for (auto* item = getParentItem(); item != nullptr; item = item->getParentItem())
    {
        auto* row = dynamic_cast<TreeViewCustomItem*> (item);
        if (row != nullptr && row->contentsList != nullptr && row->file.isDirectory())
        {
            row->contentsList->refresh();
            return;
        }
    }
}

//==============================================================================
void TreeViewCustomItem::loadIcon()
{
    if (icon.isValid())
        return;

    auto* helper = OMXMLParserHelper::getInstance();
    const auto nodeIcon = nodeElement != nullptr ? nodeElement->getStringAttribute ("icon") : juce::String();

    if (file == juce::File() && nodeIcon.isNotEmpty())
        icon = treeSkinImage (nodeIcon);

    // This system gives no icons for files: folders and drives take the skin's, files that of
    // their kind.
    if (file != juce::File() && helper != nullptr)
        icon = helper->getIconOverlayImage (file.getFileExtension().isEmpty() || isDirectory ? ASSET_FOLDER : assetType,
                                            0, false, false, false);

    if (nodeIcon.isNotEmpty() && entryKind == 0)
        if (auto image = treeSkinImage (nodeIcon); image.isValid())
            icon = image;
}

void TreeViewCustomItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* panel = findPanel();
    if (panel == nullptr)
        return;

    if (isSelected())
    {
        g.setColour (ColourOffset::apply (panel->getBaseColour(), panel->targetSelectedColorOffset));
        g.fillRect (0, 0, width, height);
    }

    loadIcon();
    const auto text = nodeElement != nullptr ? nodeElement->getStringAttribute ("name") : file.getFileName();
    g.setColour (panel->fontUseContrast ? ColourOffset::contrasting (panel->getBaseColour()) : panel->fontColour);
    g.setFont (panel->font);
    g.drawText (text, juce::Rectangle<int> (panel->textOffsetX, panel->textOffsetY, width - panel->textOffsetX, height - panel->textOffsetY),
                juce::Justification::topLeft, false);
    if (icon.isValid())
        g.drawImageAt (icon, panel->iconOffsetX, panel->iconOffsetY);

    if (sysexFormat >= 1 && sysexFormat <= 255 && modelByte != DefaultProfile.load() && panel->overlayImage.isValid())
        g.drawImageAt (panel->overlayImage, panel->iconOffsetX, panel->iconOffsetY);
}

void TreeViewCustomItem::itemClicked (const juce::MouseEvent& e)
{
    if (auto* panel = findPanel())
    {
        panel->setLastLocationPath (file.getFullPathName());
        SourceTreeViewItem* top = this;
        while (top->getParentItem() != nullptr && top->getParentItem() != ownerView->getRootItem())
            top = top->getParentItem();
        panel->setLastLocationFunction (top->getFunction());
    }

    if (! e.mods.isPopupMenu())
        refreshContents();

    SourceTreeViewItem::itemClicked (e);
    if (ownerView != nullptr)
        ownerView->sendMouseClickMessage (file, e);
}

void TreeViewCustomItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    SourceTreeViewItem::itemDoubleClicked (e);
    if (ownerView != nullptr)
        ownerView->sendDoubleClickMessage (file);
}

void TreeViewCustomItem::itemSelectionChanged (bool isNowSelected)
{
    SourceTreeViewItem::itemSelectionChanged (isNowSelected);
    if (isNowSelected)
        watchFolder();
    else
        stopWatchingFolder();
    if (ownerView != nullptr)
        ownerView->sendSelectionChangeMessage();
}
