// An asset view: its children, layout, splitters, colour and title. Its view configurations
// (applying, opening paths, history, favourites) are in AssetManagerComponentViews.cpp.
#include "manager/AssetManagerComponent.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerWindow.h"
#include "manager/ColourOffset.h"
#include "library/OMXMLParserHelper.h"
#include "manager/TreeViewCustomItem.h"
#include "config/SkinManager.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"
#include "mdi/MDITabbedComponent.h"
#include "device/link/MidiManager.h"

AssetManagerComponent::AssetManagerComponent (const juce::String& name)
{
    setName (name);

    viewport = std::make_unique<Wyn_ViewportComponent>();
    footer = std::make_unique<Wyn_ViewportFooter>();
    treePanel = std::make_unique<Wyn_TreePanelComponent>();
    infoPanel = std::make_unique<Wyn_InfoPanelComponent>();
    leftSplitter = std::make_unique<PanelResizer> (*this);
    rightSplitter = std::make_unique<PanelResizer> (*this);

    // The splitters lie above the panels.
    addAndMakeVisible (*treePanel);
    addAndMakeVisible (*viewport);
    addAndMakeVisible (*footer);
    addAndMakeVisible (*infoPanel);
    addAndMakeVisible (*leftSplitter);
    addChildComponent (*rightSplitter);

    treePanel->addChangeListener (this);
    leftSplitter->addChangeListener (this);
    rightSplitter->addChangeListener (this);
    leftSplitter->setTopLeftPosition (150, 6);
    rightSplitter->setTopLeftPosition (450, 6);
    setSize (1040, 768);
}

AssetManagerComponent::~AssetManagerComponent()
{
    if (auto* window = dynamic_cast<juce::ChangeBroadcaster*> (listenedWindow.getComponent()))
        window->removeChangeListener (this);
    treePanel->removeChangeListener (this);
    leftSplitter->removeChangeListener (this);
    rightSplitter->removeChangeListener (this);

    getProperties().clear();
    historyPaths.clear();
    historyNodes.clear();
    historyIndex = 0;

    // The tree and its thread go before the settings their nodes belong to.
    treePanel.reset();
    viewport.reset();
    settingsDocument.reset();
}

void AssetManagerComponent::parentHierarchyChanged()
{
    auto* window = AssetManagerWindow::findEnclosing (this);
    if (window == listenedWindow.getComponent())
        return;
    if (auto* old = dynamic_cast<juce::ChangeBroadcaster*> (listenedWindow.getComponent()))
        old->removeChangeListener (this);
    listenedWindow = window;
    if (window != nullptr)
        window->addChangeListener (this);
}

//==============================================================================
void AssetManagerComponent::resized()
{
    if (! configured)
        refreshLayout();

    const int W = getWidth(), H = getHeight(), F = footerHeight;
    auto& L = *leftSplitter;
    auto& R = *rightSplitter;

    treePanel->setBounds (0, 6, treeCollapsed ? 0 : L.getX(), juce::jmax (0, H - F - 6));

    if (infoCollapsed)
        infoPanel->setBounds (W, 6, 0, juce::jmax (0, H - F - 6));
    else
        infoPanel->setBounds (R.getRight(), 6, W - R.getRight(), juce::jmax (0, H - F - 6));

    if (! firstLayoutDone && W > 0 && H > 0)
    {
        L.setTopLeftPosition (treeWidth, 6);
        R.setTopLeftPosition (W - treeWidth, 6);
        firstLayoutDone = true;
    }

    L.setSize (6, juce::jmax (0, H - F - 6));
    R.setSize (6, juce::jmax (0, H - F - 6));
    R.setDragLimits (L.getX() + 33, W - 33);
    L.setDragLimits (33, R.getX() - 33);

    viewport->setBounds (L.getRight(), 0, infoPanel->getX() - treePanel->getWidth() - L.getWidth(), H - F);
    footer->setBounds (0, H - F, W, F);
}

void AssetManagerComponent::paint (juce::Graphics& g)
{
    g.fillAll (baseColour);
}

void AssetManagerComponent::setTreePanelCollapsed (bool collapse)
{
    if (collapse)
        treeRestoreWidth = treePanel->getWidth();
    treeCollapsed = collapse;
    leftSplitter->setVisible (! collapse);
    leftSplitter->setTopLeftPosition (collapse ? 0 : treeRestoreWidth, 6);
    resized();
}

void AssetManagerComponent::setInfoPanelCollapsed (bool collapse)
{
    infoCollapsed = collapse;
    rightSplitter->setVisible (! collapse);
    resized();
}

void AssetManagerComponent::setTreePanelWidth (int width)
{
    if (width == -1)
        width = treeWidth;
    else if (width > 1)
        treeWidth = width;
    leftSplitter->setTopLeftPosition (width, 6);
    resized();
    treePanel->resized();
}

void AssetManagerComponent::setInfoPanelWidth (int width)
{
    rightSplitter->setTopLeftPosition (getWidth() - width, 6);
    resized();
}

void AssetManagerComponent::setBaseColour (juce::Colour colour)
{
    baseColour = colour;
    getProperties().set (MDIPanel::backgroundKey, (juce::int64) colour.getARGB());
    treePanel->setBaseColour (colour);

    if (auto* window = MDIPanelWindow::findEnclosing (this))
    {
        window->getProperties().set (MDIPanel::backgroundKey, (juce::int64) colour.getARGB());
        window->setBackgroundColour (colour);
    }
    else if (auto* tabs = MDITabbedComponent::findEnclosing (this))
    {
        const int index = tabs->getCurrentTabIndex();
        if (index >= 0)
        {
            tabs->getTabbedButtonBar().setTabBackgroundColour (index, colour);
            tabs->repaint();
        }
    }
    repaint();
}

void AssetManagerComponent::setViewTitle (const juce::String& pathToTitle, const juce::Image& icon)
{
    bool fullPath = false;
    if (auto* tree = treePanel->getSourceTree())
    {
        auto* first = tree->getSelectedItem (0);
        auto* root = tree->getRootItem();
        for (auto* item = first; item != nullptr && item != root && ! fullPath; item = item->getParentItem())
            fullPath = item->getFunction().contains ("COMPUTER");
        for (auto* item = first; item != nullptr && item != root && ! fullPath; item = item->getParentItem())
            fullPath = item->getFunction().contains ("FAVORITES");
    }

    auto title = pathToTitle;
    if (! fullPath && juce::File::isAbsolutePath (pathToTitle))
    {
        auto* helper = OMXMLParserHelper::getInstance();
        const juce::File workspace (helper != nullptr ? helper->getWorkspaceFolderPath() : juce::String());
        title = juce::File (pathToTitle).getRelativePathFrom (workspace);
    }

    applyTitleToContainer (title, icon);
    setName (title);
    repaint();
}

void AssetManagerComponent::applyTitleToContainer (const juce::String& title, const juce::Image& icon)
{
    if (auto* window = MDIPanelWindow::findEnclosing (this))
    {
        window->setName (title);
        if (icon.isValid())
            window->setIcon (icon);
    }
    else if (auto* tabs = MDITabbedComponent::findEnclosing (this))
    {
        const int index = tabs->getCurrentTabIndex();
        if (index >= 0)
            tabs->setTabName (index, title);
    }
}

void AssetManagerComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == leftSplitter.get() || source == rightSplitter.get())
    {
        resized();
        return;
    }

    if (source == treePanel.get() || source == dynamic_cast<juce::ChangeBroadcaster*> (listenedWindow.getComponent()))
    {
        if (auto* tree = treePanel->getSourceTree())
            if (auto* first = tree->getSelectedItem (0))
                if (auto icon = first->getIcon(); icon.isValid())
                    setViewTitle (path, icon);
        if (auto* panel = MDIPanel::findEnclosing (this))
            panel->resized();
    }
}

void AssetManagerComponent::applySkin()
{
    refreshLayout();
}

void AssetManagerComponent::refreshLayout()
{
    configured = true;
    applySkinViewConfig (true);
    resized();
}

void AssetManagerComponent::applySkinViewConfig (bool openPath)
{
    // Without a loaded skin the view keeps what it has.
    auto* helper = OMXMLParserHelper::getInstance();
    if (auto* root = helper != nullptr ? helper->getSkinDocument() : nullptr)
        applyViewConfig (root, openPath);
}

bool AssetManagerComponent::saveViewConfig (bool userFile)
{
    auto* skins = SkinManager::getInstanceWithoutCreating();
    return skins != nullptr && settingsDocument != nullptr && skins->saveSkinSettings (*settingsDocument, userFile);
}

void AssetManagerComponent::resetProtocolHost()
{
    MidiManager::cancelDeviceTransfers();
}
