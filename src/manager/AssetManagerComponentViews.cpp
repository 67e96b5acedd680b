// An asset view's configurations: applying the "DEFAULT" VIEW of a settings document, opening a
// path under it with the history, loading a favourite view and saving the view as one.
#include "manager/AssetManagerComponent.h"
#include "library/AssetManager.h"
#include "library/OMXMLParserHelper.h"
#include "config/XmlReader.h"

namespace
{
    // Whether a location of the tree (a node with a folder of its own) holds the path.
    bool liesInALocation (const juce::XmlElement* start, const juce::File& file, const OMXMLParserHelper& helper)
    {
        if (start == nullptr)
            return false;
        if (start->hasTagName ("NODE"))
        {
            const auto location = helper.getLocationPath (start->getStringAttribute ("function"));
            if (location.isNotEmpty() && juce::File::isAbsolutePath (location)
                && (file == juce::File (location) || file.isAChildOf (juce::File (location))))
                return true;
        }
        for (auto* child : start->getChildIterator())
            if (liesInALocation (child, file, helper))
                return true;
        return false;
    }

    bool holdsElement (juce::XmlElement* document, const juce::XmlElement* element)
    {
        return document != nullptr && (document == element || document->findParentElementOf (element) != nullptr);
    }
}

void AssetManagerComponent::applyViewConfig (const juce::XmlElement* document, bool openPath)
{
    historyPaths.clear();
    historyNodes.clear();
    historyIndex = 0;
    currentNode = nullptr;
    viewConfiguration = nullptr;
    treeConfiguration = nullptr;

    // The tree's items point into the old copy: the tree goes with it, and the list forgets
    // the node and viewport it kept from it.
    treePanel->setTreeRoot (nullptr);
    viewport->getListView()->releaseSettingsElements();
    settingsDocument = document != nullptr ? std::make_unique<juce::XmlElement> (*document) : nullptr;
    if (settingsDocument == nullptr)
        return;

    auto* helper = OMXMLParserHelper::getInstance();
    viewConfiguration = OMXMLParserHelper::getViewByName (settingsDocument.get(), "DEFAULT");
    if (viewConfiguration == nullptr || helper == nullptr)
        return;

    auto* panel = viewConfiguration->getChildByName ("TREEPANEL");
    treeViewName = panel != nullptr ? panel->getStringAttribute ("treeview") : juce::String();
    treeConfiguration = OMXMLParserHelper::getTreeViewByName (settingsDocument.get(), treeViewName);

    const auto defaultPath = helper->resolveViewPath (viewConfiguration->getStringAttribute ("defaultViewPath"));
    auto* node = helper->findNodeByFunction (treeConfiguration, defaultPath, viewConfiguration->getStringAttribute ("defaultTreeNode"));

    applyDefaultView (viewConfiguration);

    if (defaultPath.isNotEmpty() && openPath)
        openViewPath (defaultPath, this, node);
}

void AssetManagerComponent::applyDefaultView (juce::XmlElement* view)
{
    if (view == nullptr)
        return;

    setBaseColour (juce::Colour ((juce::uint32) view->getStringAttribute ("baseColor").getHexValue64()));

    auto* tree = view->getChildByName ("TREEPANEL");
    auto* info = view->getChildByName ("INFOPANEL");
    setTreePanelCollapsed (tree != nullptr && tree->getBoolAttribute ("collapsed"));
    setInfoPanelCollapsed (info != nullptr && info->getBoolAttribute ("collapsed"));
    setTreePanelWidth (tree != nullptr ? tree->getIntAttribute ("defaultWidth") : 0);
    setInfoPanelWidth (info != nullptr ? info->getIntAttribute ("defaultWidth") : 0);

    if (auto* helper = OMXMLParserHelper::getInstance())
    {
        const auto defaultPath = helper->resolveViewPath (view->getStringAttribute ("defaultViewPath"));
        if (auto* node = helper->findNodeByFunction (treeConfiguration, defaultPath, view->getStringAttribute ("defaultTreeNode")))
            if (node != treeConfiguration)
                node->setAttribute ("viewport", view->getStringAttribute ("defaultViewport"));
    }

    // The list's columns of the new mode are the list view's to load.
    viewport->setColumnMode (view->getStringAttribute ("defaultViewportMode") == "LISTVIEW");
}

void AssetManagerComponent::openViewPath (const juce::String& pathToOpen, juce::Component* caller, juce::XmlElement* node)
{
    if (! configured)
        refreshLayout();

    auto* helper = OMXMLParserHelper::getInstance();
    if (helper == nullptr)
        return;

    auto P = helper->resolveViewPath (pathToOpen);
    if (node == nullptr || treeConfiguration == nullptr)
    {
        if (P.isEmpty() && viewConfiguration != nullptr)
            P = helper->resolveViewPath (viewConfiguration->getStringAttribute ("defaultViewPath"));
        node = helper->findNodeForFunction (treeConfiguration, P);
    }

    if (viewConfiguration != nullptr)
    {
        if (node != nullptr)
            viewConfiguration->setAttribute ("defaultTreeNode", node->getStringAttribute ("function"));
        viewConfiguration->setAttribute ("defaultViewPath", P);
    }

    // A folder's node belongs to its row of the tree, which the tree deletes whenever it lists
    // the folder again (a click on the row above it, a folder removed from outside): the view
    // shows such a node through a copy of its own. The copy shown until now stays until the list
    // has recorded its columns into it.
    auto previousCopy = std::move (nodeCopy);
    if (node != nullptr && ! holdsElement (settingsDocument.get(), node))
    {
        nodeCopy = std::make_unique<juce::XmlElement> (*node);
        node = nodeCopy.get();
    }

    path = P;
    currentNode = node;

    if (caller != treePanel.get())
    {
        treePanel->showViewPath (P, treeConfiguration);
        // A file from elsewhere (a bank opened as the editor's source) has no row in the tree:
        // the row of the location shown before must not look as if it held it.
        if (node == nullptr && juce::File::isAbsolutePath (P) && ! liesInALocation (treeConfiguration, juce::File (P), *helper))
            treePanel->showNoLocation();
    }

    viewport->openLocation (P, node);
    // A list that kept its database across new view settings reads its viewport from them now.
    if (auto* list = viewport->getListView(); list->getDB() != nullptr && list->getCurrentViewport() == nullptr)
        list->refreshRows (true);

    juce::Image icon;
    if (auto* tree = treePanel->getSourceTree())
        if (auto* first = tree->getSelectedItem (0))
            icon = first->getIcon();
    setViewTitle (P, icon);
    resized();

    if (! historyPaths.contains (P))
    {
        historyPaths.add (P);
        // A copied node goes with the next path: going back finds the location's own node.
        historyNodes.add (node == nodeCopy.get() ? nullptr : node);
        historyIndex = historyPaths.size() - 1;
    }
}

void AssetManagerComponent::goToHistory (int index)
{
    historyIndex = index;
    openViewPath (historyPaths[index], this, historyNodes[index]);
    historyIndex = index;
}

bool AssetManagerComponent::goBack()
{
    if (historyIndex <= 0 || historyIndex >= historyPaths.size())
        return false;
    goToHistory (historyIndex - 1);
    return true;
}

bool AssetManagerComponent::goForward()
{
    if (historyIndex + 1 >= historyPaths.size())
        return false;
    goToHistory (historyIndex + 1);
    return true;
}

//==============================================================================
bool AssetManagerComponent::openNode (const juce::File& favorite, bool openDefault)
{
    auto document = XmlReader::parse (favorite);
    // A favourite that is not a view settings document is refused: the view stays as it is.
    if (document == nullptr || OMXMLParserHelper::getViewByName (document.get(), "DEFAULT") == nullptr)
        return false;

    favoriteFile = favorite;
    const auto function = treePanel->getLastLocationFunction();
    applyViewConfig (document.get(), openDefault);

    auto* node = OMXMLParserHelper::findElementWithAttribute (treeConfiguration, "NODE", "function", function);
    if (! openDefault)
    {
        openViewPath (document->getStringAttribute ("name"), treePanel->getSourceTree(), node);
        treePanel->setLastLocationFunction (function);
        treePanel->setLastLocationPath (favorite.getFullPathName());
    }
    return true;
}

bool AssetManagerComponent::captureViewSettings (juce::XmlElement& copy)
{
    auto* view = OMXMLParserHelper::getViewByName (&copy, "DEFAULT");
    auto* tree = treePanel->getSourceTree();
    auto* locationItem = tree != nullptr ? tree->findLocationNodeItem() : nullptr;
    if (view == nullptr || locationItem == nullptr)
        return false;

    auto* first = tree->getSelectedItem (0);
    const auto firstPath = first != nullptr && first->getFile() != nullptr ? first->getFile()->getFullPathName() : juce::String();

    view->setAttribute ("defaultTreeNode", locationItem->getFunction());
    view->setAttribute ("defaultViewPath", firstPath);
    view->setAttribute ("baseColor", baseColour.toDisplayString (true));
    view->setAttribute ("defaultTreeNodeOpen", first != nullptr && first->isOpen() ? "true" : "false");
    view->setAttribute ("defaultViewportMode", viewport->isListMode() ? "LISTVIEW" : "TABLEVIEW");

    if (auto* panel = view->getChildByName ("TREEPANEL"))
    {
        panel->setAttribute ("collapsed", treeCollapsed ? "true" : "false");
        panel->setAttribute ("defaultWidth", treePanel->getWidth());
    }
    if (auto* panel = view->getChildByName ("INFOPANEL"))
    {
        panel->setAttribute ("collapsed", infoCollapsed ? "true" : "false");
        panel->setAttribute ("defaultWidth", infoPanel->getWidth());
    }

    const auto viewportName = locationItem->getNodeElement()->getStringAttribute ("viewport");
    auto* viewports = copy.getChildByName ("VIEWPORTS");
    auto* source = viewports != nullptr ? viewports->getChildByAttribute ("name", viewportName) : nullptr;
    if (source == nullptr)
        return false;

    // The list's columns go into the copy once the list view records them.
    auto* custom = new juce::XmlElement (*source);
    viewport->getListView()->captureViewport (*custom);
    custom->setAttribute ("name", "USER_CUSTOM_" + viewportName);
    view->setAttribute ("defaultViewport", "USER_CUSTOM_" + viewportName);
    viewports->addChildElement (custom);

    copy.setAttribute ("name", firstPath);
    copy.setAttribute ("author", "USER_CUSTOM");
    return true;
}

juce::File AssetManagerComponent::addViewToFavorites()
{
    auto* assets = AssetManager::getInstance();
    if (settingsDocument == nullptr || assets == nullptr)
        return {};

    juce::XmlElement copy (*settingsDocument);
    captureViewSettings (copy);

    auto* view = OMXMLParserHelper::getViewByName (&copy, "DEFAULT");
    auto favorites = assets->getFavoritesDB();
    if (view == nullptr || favorites == nullptr)
        return {};

    auto last = view->getStringAttribute ("defaultViewPath");
    while (last.length() > 1 && last.endsWithChar (juce::File::getSeparatorChar()))
        last = last.dropLastCharacters (1);
    const auto base = view->getStringAttribute ("defaultTreeNode") + "_"
                      + (juce::File::isAbsolutePath (last) ? juce::File (last).getFileNameWithoutExtension() : last);
    return favorites->writeXmlAsNewFile (copy, base);
}
