#include "manager/TreeViewCustomItemDnDTargetComponent.h"
#include "manager/AssetEditCommands.h"
#include "library/AssetManager.h"
#include "manager/ColourOffset.h"
#include "manager/DBHostComponent.h"
#include "manager/SourceTreeView.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "mdi/MDICursorManager.h"
#include "platform/Volumes.h"

namespace
{
    std::function<juce::ModifierKeys()>& treeDropModifiers()
    {
        static std::function<juce::ModifierKeys()> source;
        return source;
    }

    juce::ModifierKeys treeDropKeys (juce::ModifierKeys fallback)
    {
        return treeDropModifiers() ? treeDropModifiers()() : fallback;
    }

    bool liesInside (const juce::String& path, const juce::String& folder)
    {
        return path.isNotEmpty() && folder.isNotEmpty() && juce::File (path).isAChildOf (juce::File (folder));
    }

    int cursorKindOf (int dropMode, int transfer)
    {
        if (dropMode == TreeViewCustomItemDnDTargetComponent::refused)
            return MDICursorManager::noop;
        return transfer == TreeViewCustomItemDnDTargetComponent::copyTransfer ? MDICursorManager::copy
             : transfer == TreeViewCustomItemDnDTargetComponent::swapTransfer ? MDICursorManager::swap : MDICursorManager::move;
    }
}

TreeViewCustomItemDnDTargetComponent::TreeViewCustomItemDnDTargetComponent (const juce::String& path) : targetPath (path) {}

TreeViewCustomItemDnDTargetComponent::~TreeViewCustomItemDnDTargetComponent()
{
    if (listeningForKeys)
        if (auto* panel = findParentComponentOfClass<Wyn_TreePanelComponent>())
            panel->removeKeyListener (this);
}

void TreeViewCustomItemDnDTargetComponent::setModifierSource (std::function<juce::ModifierKeys()> source)
{
    treeDropModifiers() = std::move (source);
}

int TreeViewCustomItemDnDTargetComponent::chooseTransfer (bool sameVolume, juce::ModifierKeys mods)
{
    if (sameVolume)
        return mods.isCtrlDown() ? copyTransfer : mods.isAltDown() ? swapTransfer : moveTransfer;
    return mods.isShiftDown() ? moveTransfer : mods.isAltDown() ? swapTransfer : copyTransfer;
}

int TreeViewCustomItemDnDTargetComponent::decideDrop (int mode, const juce::String& dragged, const juce::String& target,
                                                      bool targetIsFolder, bool topLevelRow, bool sameFolder)
{
    if (sameFolder || ! targetIsFolder || topLevelRow || mode == swapTransfer)
        return refused;
    if (juce::File (dragged) == juce::File (target))
        return refused;
    if (mode == copyTransfer)
        return liesInside (target, dragged) ? refused : copyDrop;
    return (liesInside (dragged, target) || liesInside (target, dragged)) ? refused : moveDrop;
}

void TreeViewCustomItemDnDTargetComponent::paint (juce::Graphics& g)
{
    if (! highlighted)
        return;
    if (auto* panel = findParentComponentOfClass<Wyn_TreePanelComponent>())
        g.fillAll (ColourOffset::apply (panel->getBaseColour(), panel->targetActiveColorOffset).withAlpha (0.5f));
}

//==============================================================================
juce::Component* TreeViewCustomItemDnDTargetComponent::treeContent() const
{
    auto* tree = findParentComponentOfClass<SourceTreeView>();
    return tree != nullptr ? tree->getContentComponent() : nullptr;
}

void TreeViewCustomItemDnDTargetComponent::mouseMove (const juce::MouseEvent& e)
{
    if (auto* content = treeContent())
        content->mouseMove (e.getEventRelativeTo (content));
}

void TreeViewCustomItemDnDTargetComponent::mouseDown (const juce::MouseEvent& e)
{
    // The click may rebuild the rows and this one with them: nothing of this is touched after.
    if (auto* content = treeContent())
        content->mouseDown (e.getEventRelativeTo (content));
}

void TreeViewCustomItemDnDTargetComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! listeningForKeys)
        if (auto* panel = findParentComponentOfClass<Wyn_TreePanelComponent>())
        {
            panel->addKeyListener (this);
            listeningForKeys = true;
        }
    if (auto* content = treeContent())
        content->mouseDrag (e.getEventRelativeTo (content));
}

void TreeViewCustomItemDnDTargetComponent::mouseUp (const juce::MouseEvent& e)
{
    if (listeningForKeys)
    {
        if (auto* panel = findParentComponentOfClass<Wyn_TreePanelComponent>())
            panel->removeKeyListener (this);
        listeningForKeys = false;
    }
    if (auto* content = treeContent())
        content->mouseUp (e.getEventRelativeTo (content));
}

void TreeViewCustomItemDnDTargetComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* content = treeContent())
        content->mouseDoubleClick (e.getEventRelativeTo (content));
}

juce::String TreeViewCustomItemDnDTargetComponent::getTooltip()
{
    auto* tips = dynamic_cast<juce::TooltipClient*> (treeContent());
    return tips != nullptr ? tips->getTooltip() : juce::String();
}

iDBHost* TreeViewCustomItemDnDTargetComponent::hostOf (juce::Component* source)
{
    return Wyn_ListViewComponent::assetHostOf (source);
}

bool TreeViewCustomItemDnDTargetComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == nullptr)
        return false;
    if (dynamic_cast<iDBHost*> (source) != nullptr)
        return true;
    for (auto* c = source->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<iDBHost*> (c) != nullptr)
            return true;
    return false;
}

void TreeViewCustomItemDnDTargetComponent::itemDragEnter (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->updateCursorForModifiers (this);
    highlighted = true;
    repaint();
}

void TreeViewCustomItemDnDTargetComponent::itemDragExit (const SourceDetails&)
{
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    highlighted = false;
    repaint();
}

SourceTreeViewItem* TreeViewCustomItemDnDTargetComponent::rowItemAt (int y, bool& topLevel) const
{
    topLevel = false;
    auto* tree = findParentComponentOfClass<SourceTreeView>();
    if (tree == nullptr)
        return nullptr;
    auto* item = tree->getItemAtContentY (tree->getContentComponent()->getLocalPoint (this, juce::Point<int> (0, y)).y);
    if (item != nullptr)
        topLevel = item->getParentItem() == tree->getRootItem();
    return item;
}

juce::String TreeViewCustomItemDnDTargetComponent::sourceLocation (iDBHost* host) const
{
    if (auto* tree = dynamic_cast<SourceTreeView*> (host))
    {
        auto* item = tree->getSelectedItem (0);
        return item != nullptr && item->getFile() != nullptr ? item->getFile()->getFullPathName() : juce::String();
    }
    return host != nullptr && host->getDB() != nullptr ? host->getDB()->getLocationPath() : juce::String();
}

juce::String TreeViewCustomItemDnDTargetComponent::draggedPath (juce::Component* source, iDBHost* host) const
{
    if (auto* tree = source != nullptr ? (dynamic_cast<SourceTreeView*> (source) != nullptr ? dynamic_cast<SourceTreeView*> (source)
                                                                                            : source->findParentComponentOfClass<SourceTreeView>())
                                       : nullptr)
    {
        auto* item = tree->getSelectedItem (0);
        return item != nullptr && item->getFile() != nullptr ? item->getFile()->getFullPathName() : juce::String();
    }
    if (host == nullptr || host->getDB() == nullptr)
        return {};
    auto* record = host->getDB()->getAsset (host->getFirstSelectedIndex(), ASSET_ANY);
    return record != nullptr ? record->path : juce::String();
}

void TreeViewCustomItemDnDTargetComponent::decide (juce::Component* source, int y, juce::ModifierKeys mods)
{
    bool topLevel = false;
    if (auto* item = rowItemAt (y, topLevel); item != nullptr && item->getFile() != nullptr)
        targetPath = item->getFile()->getFullPathName();

    auto* host = hostOf (source);
    const auto location = sourceLocation (host);
    const bool sameFolder = location.isNotEmpty() && juce::File (location) == juce::File (targetPath);
    // Compared by device: volume labels are empty on most systems here and say nothing anyway.
    const bool sameVolume = location.isNotEmpty() && platform::onSameVolume (juce::File (location), juce::File (targetPath));
    transfer = chooseTransfer (sameVolume, mods);

    // A host without a database (a folder of dragged files that opens none) has nothing to give.
    dropMode = host == nullptr || host->getDB() == nullptr ? refused
                               : decideDrop (transfer, draggedPath (source, host), targetPath, juce::File (targetPath).isDirectory(),
                                             topLevel, sameFolder);

    if (dropMode != refused)
    {
        auto* tree = dynamic_cast<SourceTreeView*> (host);
        if (auto* first = tree != nullptr ? tree->getSelectedItem (0) : nullptr; first != nullptr && first->getEntryKind() == 0)
            dropMode = refused;
        if (auto* db = host->getDB())
            for (auto index : host->getSelectedIndexes())
                if (auto* r = db->getAsset (index, ASSET_ANY); r != nullptr && r->nodeXml != nullptr
                    && r->nodeXml->getStringAttribute ("type") == "xmlNode")
                    dropMode = refused;
    }
}

void TreeViewCustomItemDnDTargetComponent::itemDragMove (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    decide (details.sourceComponent.get(), details.localPosition.y, treeDropKeys (juce::ModifierKeys::currentModifiers));
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->setCursor (this, cursorKindOf (dropMode, transfer));
    highlighted = true;
    repaint();
}

void TreeViewCustomItemDnDTargetComponent::itemDropped (const SourceDetails& details)
{
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    highlighted = false;
    repaint();

    auto* source = details.sourceComponent.get();
    bool topLevel = false;
    if (! isInterestedInDragSource (details) || rowItemAt (details.localPosition.y, topLevel) == nullptr)
        return;

    // The drop is decided again with its own keys: the last move may have been checked for
    // another transfer than the one the drop's keys choose.
    decide (source, details.localPosition.y, treeDropKeys (juce::ModifierKeys::currentModifiers));
    const auto folder = targetPath;
    const int mode = dropMode, chosen = transfer;
    if (! juce::File (folder).isDirectory())
        return;
    auto* assets = AssetManager::getInstance();
    auto target = assets != nullptr ? assets->openDB (folder) : nullptr;
    if (target == nullptr || target->getKind() != DB_FOLDER || hostOf (source) == nullptr)
        return;

    // The question and the transfer run modal loops, in which the tree may rebuild its rows and
    // delete this one: what the drop needs is held here, and this is touched again only while
    // it still exists.
    juce::Component::SafePointer<TreeViewCustomItemDnDTargetComponent> self (this);
    if (mode != refused)
    {
        bool proceed = true;
        // The tree's transfers are the list's, by number: the list asks for both.
        static_assert ((int) copyTransfer == (int) Wyn_ListViewComponent::copyTransfer
                       && (int) moveTransfer == (int) Wyn_ListViewComponent::moveTransfer
                       && (int) swapTransfer == (int) Wyn_ListViewComponent::swapTransfer);
        if (OMWarnDnDFilesInTrees != 0)
            proceed = Wyn_ListViewComponent::askAboutDroppedFiles (chosen, "trees", OMWarnDnDFilesInTrees) != 0;

        // The source may have gone with the question's loop as well.
        source = details.sourceComponent.get();
        iDBHost* host = source != nullptr ? hostOf (source) : nullptr;
        AssetDB::Ptr sourceFolder;
        if (proceed && host != nullptr && dynamic_cast<SourceTreeView*> (host) != nullptr)
        {
            // A row of a tree stands for its file: the transfer takes it from its folder.
            const juce::File dragged (details.description.toString());
            sourceFolder = assets->openDB (dragged.getParentDirectory().getFullPathName());
            if (sourceFolder != nullptr)
                sourceFolder->selectAssetByPath (dragged.getFullPathName());
            host = sourceFolder.get();
        }

        if (proceed && host != nullptr && chosen == copyTransfer)
            AssetEditCommands::showFailure (target->copyAssets (host, target.get(), -1, mode == copyDrop, 2));
        else if (proceed && host != nullptr && chosen == moveTransfer)
            AssetEditCommands::showFailure (target->moveAssets (host, target.get(), -1, mode == copyDrop, 2));
    }
    if (self != nullptr)
        sendChangeMessage();
}

//==============================================================================
bool TreeViewCustomItemDnDTargetComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;
    DBHostComponent::standInForFiles (files);
    return isInterestedInDragSource ({ DBHostComponent::describeFiles (files), DBHostComponent::getInstance(), {} });
}

void TreeViewCustomItemDnDTargetComponent::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    DBHostComponent::standInForFiles (files);
    itemDragEnter ({ DBHostComponent::describeFiles (files), files.isEmpty() ? nullptr : DBHostComponent::getInstance(), { x, y } });
}

void TreeViewCustomItemDnDTargetComponent::fileDragMove (const juce::StringArray& files, int x, int y)
{
    itemDragMove ({ DBHostComponent::describeFiles (files), DBHostComponent::getInstance(), { x, y } });
}

void TreeViewCustomItemDnDTargetComponent::fileDragExit (const juce::StringArray& files)
{
    if (auto* host = DBHostComponent::getInstance())
        host->setDragSource (nullptr);
    itemDragExit ({ DBHostComponent::describeFiles (files), DBHostComponent::getInstance(), {} });
}

void TreeViewCustomItemDnDTargetComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    DBHostComponent::standInForFiles (files);
    itemDropped ({ DBHostComponent::describeFiles (files), DBHostComponent::getInstance(), { x, y } });
}

bool TreeViewCustomItemDnDTargetComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    bool used = false;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this); container != nullptr && container->isDragAndDropActive())
    {
        used = true;
        if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
            cursors->resetCursor (this);
    }
    if (listeningForKeys)
    {
        if (auto* panel = findParentComponentOfClass<Wyn_TreePanelComponent>())
            panel->removeKeyListener (this);
        listeningForKeys = false;
    }
    return used;
}
