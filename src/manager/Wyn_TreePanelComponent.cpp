#include "manager/Wyn_TreePanelComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "library/AssetLibraryEnvironment.h"
#include "manager/AssetManagerComponent.h"
#include "manager/ColourOffset.h"
#include "library/OMXMLParserHelper.h"
#include "manager/TreeViewCustomItem.h"
#include "config/SkinManager.h"
#include "platform/ThreadStop.h"

namespace
{
    juce::String withoutTrailingSeparator (juce::String s)
    {
        if (s.length() > 1 && s.endsWithChar (juce::File::getSeparatorChar()))
            s = s.dropLastCharacters (1);
        return s;
    }

    // Whether the path lies below the folder: "Presets/Big Renamed" does not lie below
    // "Presets/Big", which a walk to it must not open on the way.
    bool liesBelow (const juce::String& path, const juce::String& folder)
    {
        if (folder.isEmpty())
            return false;
        const auto sep = juce::File::getSeparatorChar();
        const auto prefix = folder.endsWithChar (sep) ? folder : folder + juce::String::charToString (sep);
        return path.length() > prefix.length() && path.startsWith (prefix);
    }

    SourceTreeViewItem* topLevelOf (SourceTreeViewItem* item, SourceTreeViewItem* root)
    {
        while (item != nullptr && item->getParentItem() != nullptr && item->getParentItem() != root)
            item = item->getParentItem();
        return item;
    }

    juce::Image panelSkinImage (const juce::String& name)
    {
        return name.isEmpty() ? juce::Image() : getSkinImageByHash (name.hashCode64());
    }
}

Wyn_TreePanelComponent::Wyn_TreePanelComponent()
{
    setName ("Tree View");
    directoryList = std::make_unique<AssetFolderListing> (scanThread);
    directoryList->setDirectory (AssetLibraryEnvironment::getWorkspaceFolder());
    directoryList->addChangeListener (this);
    scanThread.startThread (scanPriority);
}

Wyn_TreePanelComponent::~Wyn_TreePanelComponent()
{
    treeRootNode = nullptr;
    platform::stopThread (scanThread);
    if (tree != nullptr)
    {
        tree->removeListener (this);
        tree->setRootItem (nullptr);
        rootItem.reset();
        tree.reset();
    }
    directoryList->removeChangeListener (this);
    directoryList.reset();
}

void Wyn_TreePanelComponent::setTreeRoot (juce::XmlElement* node)
{
    treeRootNode = node;
    rebuildTree();
}

void Wyn_TreePanelComponent::rebuildTree()
{
    if (! skinApplied)
        applyTreeViewsSkin();

    if (tree != nullptr)
    {
        tree->removeListener (this);
        tree->setRootItem (nullptr);
        rootItem.reset();
        tree.reset();
    }

    tree = std::make_unique<SourceTreeView>();
    addAndMakeVisible (*tree);
    tree->setIndentSize (indentChildren);
    tree->setLineColour (ColourOffset::apply (baseColour, lineColorOffset));
    tree->setOpenCloseImages (openedImage, closedImage);
    resized();

    rootItem = std::make_unique<TreeViewCustomItem> (0, treeRootNode, tree.get(), directoryList.get(), 0,
                                                     directoryList->getDirectory(), &scanThread, false, juce::Image(),
                                                     ASSET_FILE, 256, -1);
    tree->addListener (this);
    tree->setRootItem (rootItem.get());
    rootItem->setOpen (true);
    tree->setMultiSelectEnabled (false);
    tree->setRootItemVisible (false);

    setBaseColour (baseColour);
    resized();
    if (auto* view = findParentComponentOfClass<AssetManagerComponent>())
        view->resized();
}

void Wyn_TreePanelComponent::setBaseColour (juce::Colour colour)
{
    baseColour = colour;
    if (tree != nullptr)
    {
        tree->setBackgroundColour (colour);
        tree->setLineColour (ColourOffset::apply (colour, lineColorOffset));
    }
    repaint();
}

//==============================================================================
void Wyn_TreePanelComponent::storeSelectionInViewConfig()
{
    if (tree == nullptr || tree->getSelectedItem (0) == nullptr)
        return;
    auto* location = tree->getSelectedNodeElement (0);
    auto* view = findParentComponentOfClass<AssetManagerComponent>();
    if (location == nullptr || view == nullptr || view->getTreeConfig() == nullptr)
        return;

    view->getTreeConfig()->setAttribute ("defaultTreeNode", location->getStringAttribute ("function"));
    view->getTreeConfig()->setAttribute ("defaultViewPath", SourceTreeView::getItemPath (tree->getSelectedItem (0)));
}

void Wyn_TreePanelComponent::restoreLocation (SourceTreeViewItem* item)
{
    if (item == nullptr || tree == nullptr)
        return;
    storeSelectionInViewConfig();

    if (lastLocationFunction == "NONE" || lastLocationPath == "NONE")
        return;

    auto* node = item->getNodeElement();
    const auto favorite = node != nullptr ? node->getStringAttribute ("favoriteFilePath") : juce::String();
    if (item->getEntryKind() == 0 && favorite.isEmpty()
        && SourceTreeView::findItemWithAttribute (item, "function", lastLocationFunction) == nullptr)
        return;

    const auto itemPath = favorite.isNotEmpty() ? favorite : SourceTreeView::getItemPath (item);

    if (! restoringLocation)
    {
        auto* ancestor = SourceTreeView::findAncestorWithAttribute (item, "function", lastLocationFunction);
        if (itemPath == lastLocationPath && ! item->isSelected() && ancestor != nullptr)
        {
            item->setSelected (true, true);
            storeSelectionInViewConfig();
            return;
        }
        if (ancestor == nullptr)
            return;
    }

    const auto L = withoutTrailingSeparator (lastLocationPath);
    const auto P = withoutTrailingSeparator (itemPath);
    const int n = item->getNumSubItems();
    bool done = ! restoringLocation;

    if (n == 0 && L == P)
    {
        done = true;
        item->setSelected (true, true);
    }
    else if (n == 0 && liesBelow (L, P))
    {
        restoringLocation = true;
        item->setSelected (true, true);
        item->setOpen (true);
        done = false;
    }
    else if (n > 0 && L == P)
    {
        done = true;
        item->setSelected (true, true);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            auto* child = item->getSubItem (i);
            const auto childPath = withoutTrailingSeparator (SourceTreeView::getItemPath (child));
            if (childPath == L)
            {
                done = true;
                child->setSelected (true, true);
                break;
            }
            done = false;
            if (liesBelow (L, childPath))
            {
                restoringLocation = true;
                child->setSelected (true, true);
                child->setOpen (true);
                break;
            }
        }
    }

    if (done)
        storeSelectionInViewConfig();
    restoringLocation = ! done;
}

void Wyn_TreePanelComponent::showNoLocation()
{
    lastLocationFunction = lastLocationPath = "NONE";
    restoringLocation = false;
    if (tree != nullptr)
        while (auto* selected = tree->getSelectedItem (0))
            selected->setSelected (false, false);
}

void Wyn_TreePanelComponent::showViewPath (const juce::String& pathToShow, juce::XmlElement* treeConfiguration)
{
    auto* view = findParentComponentOfClass<AssetManagerComponent>();
    auto* config = view != nullptr ? view->getTreeConfig() : nullptr;
    auto* helper = OMXMLParserHelper::getInstance();
    if (config == nullptr || helper == nullptr)
        return;

    auto N = config->getStringAttribute ("defaultTreeNode");
    auto D = config->getStringAttribute ("defaultViewPath");
    if (helper->getLocationPath (N).isEmpty())
    {
        N = withoutTrailingSeparator (N);
        D = withoutTrailingSeparator (D);
    }

    bool replaced = false;
    if (treeConfiguration != shownTreeConfiguration || tree == nullptr)
    {
        lastLocationFunction = lastLocationPath = "NONE";
        restoringLocation = false;
        shownTreeConfiguration = treeConfiguration;
        setTreeRoot (treeConfiguration);
        lastLocationFunction = N;
        lastLocationPath = D;
        restoringLocation = true;
        replaced = true;
    }
    if (treeRootNode != nullptr)
        lastLocationFunction = config->getStringAttribute ("defaultTreeNode");

    auto* selected = tree->getSelectedItem (0);
    const auto R = selected != nullptr ? selected->getFunction() : juce::String();
    juce::String S;
    if (auto* location = tree->findLocationNodeItem())
    {
        S = location->getFunction();
        if (selected != nullptr && selected->getNodeElement() != nullptr
            && selected->getNodeElement()->getStringAttribute ("favoriteFilePath").isNotEmpty())
            lastLocationFunction = "UTILITIES_FAVORITES";
    }
    if (S == "COMPUTER_ROOT_DRIVES" && R != N)
        N = R;

    auto* root = tree->getRootItem();
    SourceTreeViewItem* I = nullptr;
    if (! replaced && ((R == N && selected != nullptr) || R == "COMPUTER_ROOT_DRIVES"))
    {
        I = selected;
    }
    else
    {
        auto target = helper->resolveViewPath (D);
        if (target.isEmpty())
            target = D;
        auto* node = helper->findNodeByFunction (treeRootNode, target, lastLocationFunction);
        I = node != nullptr ? SourceTreeView::findItemForNode (root, node) : nullptr;
        if (I == nullptr)
            I = root;
    }
    if (I == nullptr)
        return;

    if (I != root)
    {
        auto* top = topLevelOf (I, root);
        if (S != N || (I != top && top != nullptr && ! top->isOpen()))
        {
            I = top;
            I->setOpen (true);
        }
        I->setSelected (true, true);
    }

    const auto targetPath = withoutTrailingSeparator (juce::File::isAbsolutePath (pathToShow) ? juce::File (pathToShow).getFullPathName() : pathToShow);
    const auto itemPath = withoutTrailingSeparator (SourceTreeView::getItemPath (I));
    lastLocationPath = targetPath;
    restoringLocation = true;

    bool done = false;
    if (R == "COMPUTER_ROOT_DRIVES" && ! D.contains ("COMPUTER_ROOT_DRIVES") && ! I->isOpen())
    {
        I->setOpen (true);
        return;
    }
    if (targetPath == itemPath)
    {
        I->setSelected (true, true);
        done = true;
    }
    else if (liesBelow (targetPath, itemPath) && (I->getNumSubItems() == 0 || ! I->isOpen()))
    {
        I->setSelected (true, true);
        I->setOpen (true);
    }
    else
    {
        done = I->getNumSubItems() > 0;
        for (int i = 0; i < I->getNumSubItems(); ++i)
        {
            auto* child = I->getSubItem (i);
            const auto childPath = withoutTrailingSeparator (SourceTreeView::getItemPath (child));
            if (childPath == targetPath)
            {
                child->setSelected (true, true);
                done = true;
                break;
            }
            if (liesBelow (targetPath, childPath))
            {
                child->setSelected (true, true);
                child->setOpen (true);
                done = false;
                break;
            }
        }
    }

    if (done)
    {
        storeSelectionInViewConfig();
        restoringLocation = false;
    }
}

//==============================================================================
void Wyn_TreePanelComponent::selectionChanged()
{
    sendChangeMessage();
}

void Wyn_TreePanelComponent::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() > 1 || tree == nullptr)
        return;

    auto* view = findParentComponentOfClass<AssetManagerComponent>();

    if (e.mods.isPopupMenu())
    {
        // The clicked node's menu at the pointer (a folder entry takes its location's node).
        const juce::Component::SafePointer<Wyn_TreePanelComponent> alive (this);
        const int command = XMLFunctionMapper::showMenuForComponent (5, tree->getNodeElementOfSelection (0), tree.get(), view, nullptr);
        if (alive == nullptr || tree == nullptr)
            return;

        // The command may have added, renamed or removed entries: the tree is laid out again.
        if (command != 0)
            if (auto* first = tree->getSelectedItem (0))
                if (auto* parent = first->getParentItem())
                    parent->treeHasChanged();

        // Opening the node or keeping it as a favourite makes it the location: it is remembered.
        // After anything else the location selected before is selected again.
        auto* item = tree->getItemOnLastSelectedRow();
        if (item != nullptr && command != openNodeCommand && command != addViewToFavoritesCommand)
        {
            lastLocationPath = SourceTreeView::getItemPath (item);
            lastLocationFunction = item->getFunction();
            item->setSelected (true, true);
        }
        else
        {
            storeSelectionInViewConfig();
        }
        return;
    }

    storeSelectionInViewConfig();
    if (view == nullptr)
        return;

    auto* first = tree->getSelectedItem (0);
    auto* node = first != nullptr ? first->getNodeElement() : nullptr;
    const auto favorite = node != nullptr ? node->getStringAttribute ("favoriteFilePath") : juce::String();
    if (favorite.isNotEmpty())
        view->openNode (juce::File (favorite), false);
    else
        view->openViewPath (file.getFullPathName(), this, tree->getNodeElementOfSelection (0));

    // The view has opened the folder's database now: the row follows it.
    if (auto* row = dynamic_cast<TreeViewCustomItem*> (tree->getSelectedItem (0)))
        row->watchFolder();
}

void Wyn_TreePanelComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == directoryList.get() && ! directoryList->isStillLoading())
        sendChangeMessage();
}

void Wyn_TreePanelComponent::applySkin()
{
    treeRootNode = nullptr;
    shownTreeConfiguration = nullptr;
    applyTreeViewsSkin();
    repaint();
}

void Wyn_TreePanelComponent::applyTreeViewsSkin()
{
    skinApplied = false;
    auto* helper = OMXMLParserHelper::getInstance();
    auto* root = helper != nullptr ? helper->getSkinDocument() : nullptr;

    if (auto* look = root != nullptr ? root->getChildByName ("TREEVIEWS") : nullptr)
    {
        juce::Typeface::Ptr face (getSkinTypeface (look->getStringAttribute ("font")));
        font = face != nullptr ? juce::Font (face) : juce::Font();
        font.setHeight ((float) look->getIntAttribute ("fontSize"));
        fontColour = juce::Colour ((juce::uint32) look->getStringAttribute ("fontColor").getHexValue64());
        fontUseContrast = look->getDoubleAttribute ("fontUseContrast") != 0.0;
        rowHeight = look->getIntAttribute ("rowHeight");
        indentRoot = look->getIntAttribute ("indentRoot");
        indentChildren = look->getIntAttribute ("indentChildren");
        textOffsetX = look->getIntAttribute ("textOffsetX");
        textOffsetY = look->getIntAttribute ("textOffsetY");
        iconOffsetX = look->getIntAttribute ("iconOffsetX");
        iconOffsetY = look->getIntAttribute ("iconOffsetY");
        openedImage = panelSkinImage (look->getStringAttribute ("openedImage"));
        closedImage = panelSkinImage (look->getStringAttribute ("closedImage"));
        panelColorOffset = look->getDoubleAttribute ("panelColorOffset");
        lineColorOffset = look->getDoubleAttribute ("lineColorOffset");
        targetSelectedColorOffset = look->getDoubleAttribute ("targetSelectedColorOffset");
        targetActiveColorOffset = look->getDoubleAttribute ("targetActiveColorOffset");
    }

    overlayImage = {};
    if (auto* overlays = root != nullptr ? root->getChildByName ("ICONOVERLAYS") : nullptr)
        if (auto* noop = overlays->getChildByName ("NOOP"))
            overlayImage = panelSkinImage (noop->getStringAttribute ("image"));

    skinApplied = true;
    if (tree != nullptr)
        tree->setOpenCloseImages (openedImage, closedImage);
    resized();
}

void Wyn_TreePanelComponent::paint (juce::Graphics& g)
{
    if (! skinApplied)
        applyTreeViewsSkin();
    if (tree != nullptr)
    {
        g.setColour (ColourOffset::apply (baseColour, panelColorOffset));
        g.drawRect (tree->getBounds(), 1);
    }
}

void Wyn_TreePanelComponent::resized()
{
    if (tree != nullptr)
        tree->setBounds (indentRoot, 0, getWidth() - indentRoot, getHeight());
}
