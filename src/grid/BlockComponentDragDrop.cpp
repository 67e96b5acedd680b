#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/GridComponent.h"
#include "grid/GridToolComponent.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "library/AssetTypes.h"
#include "library/OMXMLParserHelper.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "document/GridFilterGraph.h"
#include "mdi/MDICursorManager.h"
#include "platform/KeyboardState.h"

/*  Cells as drag sources and drop targets: a cell dragged onto another moves, swaps (Alt) or
    copies (Ctrl) its block; a grid tool dragged onto a cell acts on it; an effect asset dragged
    from a list view's table is loaded into it.                                               */

namespace
{
    const juce::String blockItem ("_BlockItem_"), toolItem ("_ToolItem_");

    std::function<juce::ModifierKeys()>& modifierSource()
    {
        static std::function<juce::ModifierKeys()> source;
        return source;
    }

    // The database and the asset a table of a list view drags: the nearest host above the table.
    struct TableDrag
    {
        bool fromTable = false;
        AssetDB* db = nullptr;
        int index = -1;
        const AssetRecord* asset = nullptr;
    };

    TableDrag findTableDrag (juce::Component* source)
    {
        TableDrag drag;
        auto* table = dynamic_cast<juce::TableListBox*> (source);
        if (table == nullptr)
            return drag;
        drag.fromTable = true;
        for (auto* c = table->getParentComponent(); c != nullptr; c = c->getParentComponent())
        {
            if (auto* host = dynamic_cast<iDBHost*> (c))
            {
                drag.db = host->getDB();
                drag.index = host->getFirstSelectedIndex();
                if (drag.db != nullptr && drag.index >= 0)
                    drag.asset = drag.db->getAssetUnchecked (drag.index, ASSET_ANY);
                break;
            }
        }
        return drag;
    }

    bool formatFitsModel (int format, int model)
    {
        if (model == 3)
            return format == SYX_EFFECT_GEN2;
        if (model == 0 || model == 1)
            return format == SYX_EFFECT_GEN1;
        return true;
    }
}

void BlockComponent::setModifierKeysSource (std::function<juce::ModifierKeys()> source)
{
    modifierSource() = std::move (source);
}

juce::ModifierKeys BlockComponent::currentDragModifiers()
{
    auto& source = modifierSource();
    return source ? source() : platform::currentModifiers();
}

//==============================================================================
void BlockComponent::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);
    if (dragStarted || ! e.mouseWasDraggedSinceMouseDown())
        return;
    dragStarted = true;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (blockItem, this, juce::ScaledImage(), true);
    // The press that began the drag selected this cell: its settings are what the file holds.
    copyToClipboardFolder();
}

bool BlockComponent::copyToClipboardFolder()
{
    auto* assets = AssetManager::getInstance();
    auto* locations = OMXMLParserHelper::getInstance();
    auto db = assets != nullptr ? assets->getClipboardDB (false) : AssetDB::Ptr();
    if (db == nullptr || locations == nullptr || graph == nullptr)
        return false;

    // Only the clipboard's own folder is emptied, and only of its effect and preset files: the
    // folder may have been set anywhere, and what else lies there is not ours.
    const auto place = db->getLocationPath();
    const auto clipboardPlace = locations->getLocationSubPath (CNP);
    if (! juce::File::isAbsolutePath (place) || ! juce::File::isAbsolutePath (clipboardPlace)
        || juce::File (place) != juce::File (clipboardPlace))
        return false;
    const juce::File folder (place);
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.syx"))
        file.deleteFile();

    const auto* record = graph->getBlockById (blockId);
    const juce::String name = record != nullptr ? record->type : juce::String();
    auto image = std::make_shared<std::vector<uint8_t>> (PresetManager::getInstance()->buildSelectedEffectSysex (name));
    if (db->writeAssetFile (image->data(), (int) image->size(), name.isNotEmpty() ? name : juce::String ("Effect"), true) < 0)
        return false;

    // The folder's rescan lists the file later; the drop may come first, so the record of what
    // was written is the list's only one now, without waiting on the message thread.
    auto written = AssetRecord::fromImage (image, image->data(), (int) image->size());
    if (written == nullptr)
        return false;
    const auto file = db->getLastWrittenFile();
    written->path = file.getFullPathName();
    written->fileName = file.getFileName();
    written->fileTypeText = ".syx File";
    written->hasFile = true;
    while (db->getNumAssets() > 0)
        db->removeAsset (db->getNumAssets() - 1);
    db->insertAsset (written.release(), 0);
    return true;
}

//==============================================================================
bool BlockComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == this)
        return false;
    const auto description = details.description.toString();
    return description == blockItem || description == toolItem || dynamic_cast<juce::TableListBox*> (source) != nullptr;
}

void BlockComponent::itemDragEnter (const SourceDetails& details)
{
    if (isInterestedInDragSource (details))
        setDragHover (true);
    else if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
}

int BlockComponent::cursorKindFor (const SourceDetails& details, juce::ModifierKeys modifiers) const
{
    auto* source = details.sourceComponent.get();
    const int model = graph != nullptr ? graph->getHost().getModelIndex() : DefaultProfile.load();

    const auto table = findTableDrag (source);
    if (table.fromTable)
    {
        const auto* asset = table.asset;
        if (asset == nullptr)
            return MDICursorManager::normal;
        if (asset->type == ASSET_EFFECT)
        {
            const auto* entry = graph != nullptr ? graph->getEffectInfo (asset->effectId) : nullptr;
            if (entry == nullptr || asset->model != model)
                return MDICursorManager::noop;
            // The cell's own instance of the type takes it too.
            const auto* cell = graph->getBlockById (blockId);
            const bool cellHoldsType = cell != nullptr && cell->isEffect() && cell->type == entry->type;
            return graph->hasFreeInstanceOfType (entry->type) || cellHoldsType ? MDICursorManager::copy : MDICursorManager::noop;
        }
        return asset->model == model && formatFitsModel (asset->format, model) ? MDICursorManager::normal : MDICursorManager::noop;
    }

    const auto description = details.description.toString();
    if (description == toolItem)
        return MDICursorManager::normal;
    if (description != blockItem)
        return 0;

    auto* dragged = dynamic_cast<BlockComponent*> (source);
    if (dragged == nullptr)
        return 0;
    if (modifiers.isCtrlDown())
    {
        const auto* record = graph != nullptr ? graph->getBlockById (dragged->getBlockId()) : nullptr;
        const bool free = record != nullptr && graph->hasFreeInstanceOfType (record->type);
        return free ? MDICursorManager::copy : MDICursorManager::noop;
    }
    return modifiers.isAltDown() ? MDICursorManager::swap : MDICursorManager::move;
}

void BlockComponent::itemDragMove (const SourceDetails& details)
{
    auto* cursors = MDICursorManager::getInstanceWithoutCreating();
    if (! isInterestedInDragSource (details))
    {
        if (cursors != nullptr)
            cursors->resetCursor (this);
        return;
    }

    const int kind = cursorKindFor (details, currentDragModifiers());
    if (kind == 0)
        return;
    if (cursors != nullptr)
        cursors->setCursor (this, kind);
    setDragHover (true);
}

void BlockComponent::itemDragExit (const SourceDetails&)
{
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    setDragHover (false);
}

void BlockComponent::itemDropped (const SourceDetails& details)
{
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    setDragHover (false);
    if (graph == nullptr)
        return;

    auto* source = details.sourceComponent.get();
    auto* presets = PresetManager::getInstance();
    const auto table = findTableDrag (source);
    if (table.fromTable)
    {
        if (table.asset != nullptr && table.asset->type == ASSET_EFFECT)
        {
            auto* grid = getGrid();
            graph->selectBlock (blockId, true);
            // The loaded settings reach the processor with the edit buffer, as a paste's do, and
            // the load is one step of the grid's undo.
            if (presets->applyEffectAssetToSelectedBlock (table.db, table.index))
            {
                if (grid != nullptr)
                {
                    grid->storeAfterPaste();
                    grid->refreshBlocks (true);
                }
                graph->pushUndoState();
            }
        }
        return;
    }

    // Whatever the drop does may rebuild the grid: the cell is not used after it.
    auto* grid = getGrid();
    const int target = blockId;
    const auto description = details.description.toString();

    if (description == toolItem)
    {
        applyDroppedTool (details);
        return;
    }

    if (description != blockItem)
        return;
    auto* dragged = dynamic_cast<BlockComponent*> (source);
    if (dragged == nullptr)
        return;

    const int from = dragged->getBlockId();
    const auto modifiers = currentDragModifiers();
    if (modifiers.isCtrlDown())
    {
        const auto* record = graph->getBlockById (from);
        if (record != nullptr && graph->hasFreeInstanceOfType (record->type))
        {
            auto* db = dragged->getDB();
            if (db != nullptr && db->getAssetUnchecked (0, ASSET_EFFECT) != nullptr)
            {
                graph->selectBlock (target, true);
                if (presets->applyEffectAssetToSelectedBlock (db, 0) && grid != nullptr)
                    grid->storeAfterPaste();
            }
        }
    }
    else if (grid != nullptr && modifiers.isAltDown())
    {
        grid->swapBlocks (from, target);
    }
    else if (grid != nullptr)
    {
        grid->moveBlock (from, target);
    }

    if (grid != nullptr)
        grid->refreshBlocks (true);
    graph->pushUndoState();
}
