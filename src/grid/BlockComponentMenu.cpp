#include "grid/BlockComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/EffectSettingsCommands.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "document/GridFilterGraph.h"

/*  The cell's context menu. The menu is synchronous: while it is open the grid may be rebuilt
    (a preset arrives) and this cell deleted. So everything the command needs is taken before
    the menu opens, and afterwards the cell is found again by its block id.                    */

namespace
{
    using namespace EffectSettingsCommands;

    // The input's gate, the output and the controllers stand at the grid's ends, never in a cell.
    // The configuration may name their types otherwise ("Noise Gate", "Control"): their effect
    // ids tell them too.
    bool hasNoMenuOfItsOwn (const GridFilterGraph& graph, const juce::String& type)
    {
        if (type.equalsIgnoreCase ("noisegate") || type.equalsIgnoreCase ("output") || type.equalsIgnoreCase ("controllers"))
            return true;
        for (int pseudo : { GridFilterGraph::inputEffectId, GridFilterGraph::outputEffectId, GridFilterGraph::controllersEffectId })
            if (EffectSettingsCommands::poolType (graph, pseudo) == type)
                return true;
        return false;
    }

    // The pool's types in the order of their first entry.
    juce::StringArray poolTypes (const GridFilterGraph& graph)
    {
        juce::StringArray types;
        for (int j = 0; j < graph.getNumPoolEntries(); ++j)
            if (const auto* entry = graph.getPoolEntry (j))
                types.addIfNotAlreadyThere (entry->type);
        return types;
    }

    void addItem (juce::PopupMenu& menu, int id, const juce::String& text, bool enabled, bool ticked = false,
                  std::unique_ptr<juce::Drawable> icon = {})
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        item.isTicked = ticked;
        item.image = std::move (icon);
        menu.addItem (std::move (item));
    }
}

int BlockComponent::showContextMenu()
{
    mouseClicked = true;
    if (graph == nullptr)
        return 0;

    auto* grid = getGrid();
    const SkinManager* skins = grid != nullptr ? grid->getSkinManager() : nullptr;
    const auto* record = graph->getBlockById (blockId);
    const int e = record != nullptr ? record->id : 0;
    const juce::String cellType = record != nullptr ? record->type : juce::String();
    const bool bypassed = record != nullptr && record->bypass;
    const int first = PresetManager::getFirstEffectId(), last = PresetManager::getLastEffectId();
    const int x = grid != nullptr ? grid->getCopiedEffectId() : -1;
    const auto copiedType = poolType (*graph, x);
    const auto copiedName = poolName (*graph, x);
    const auto rule = decidePaste (*graph, e, cellType, x);
    auto library = openLibrary();

    juce::PopupMenu menu;
    addItem (menu, bypassId, "Bypass", isEffect (e), bypassed);
    addItem (menu, shuntId, "Shunt", e <= last, false, iconFor (*graph, skins, 200));
    addItem (menu, deleteId, "Delete", e >= first);
    addItem (menu, disconnectId, "Disconnect", e >= first);
    menu.addSeparator();

    juce::PopupMenu edit;
    addItem (edit, cutId, "Cut", isEffect (e));
    addItem (edit, copyId, "Copy", isEffect (e));
    addItem (edit, pasteId, "Paste (" + copiedName + ")", rule.canPaste);
    menu.addSubMenu ("Edit", edit);

    const auto types = poolTypes (*graph);
    juce::PopupMenu settings, recall;
    addItem (settings, saveId, "Save Settings", isEffect (e));
    addItem (settings, saveCopiedId, "Save (" + copiedName + ") Settings", copiedType.isNotEmpty());
    for (const auto& type : types)
    {
        if (hasNoMenuOfItsOwn (*graph, type))
            continue;
        juce::PopupMenu ofType;
        const bool enabled = graph->findFreeEffectIdOfType (type) >= 0 || type == cellType;
        if (addRecallItems (ofType, *graph, library.get(), type, enabled, skins) > 0)
        {
            const auto* entry = graph->findPoolEntryOfType (type);
            recall.addSubMenu (type.toUpperCase(), ofType, true, entry != nullptr ? iconFor (*graph, skins, entry->id) : nullptr);
        }
    }
    settings.addSubMenu ("Recall Settings", recall);
    menu.addSubMenu ("Settings", settings);
    menu.addSeparator();

    for (const auto& type : types)
    {
        if (hasNoMenuOfItsOwn (*graph, type))
            continue;
        juce::PopupMenu ofType;
        int count = 0;
        for (int j = 0; j < graph->getNumPoolEntries(); ++j)
        {
            const auto* entry = graph->getPoolEntry (j);
            if (entry == nullptr || entry->type != type)
                continue;
            addItem (ofType, j + 1, entry->name, ! graph->containsEffectId (entry->id, false), false,
                     iconFor (*graph, skins, entry->id));
            ++count;
        }
        if (count == 1)
        {
            juce::PopupMenu::MenuItemIterator only (ofType);
            if (only.next())
            {
                auto item = only.getItem();
                addItem (menu, item.itemID, item.text, item.isEnabled, false, item.image != nullptr ? item.image->createCopy() : nullptr);
            }
        }
        else if (count > 1)
        {
            const auto* entry = graph->findPoolEntryOfType (type);
            // In capitals, as the blocks' own names beside it are ("CHORUS", "ENHANCER").
            menu.addSubMenu (type.toUpperCase(), ofType, true, entry != nullptr ? iconFor (*graph, skins, entry->id) : nullptr);
        }
    }

    juce::Component::SafePointer<BlockComponentGrid> safeGrid (grid);
    const int heldBlockId = blockId;
    auto* heldGraph = graph;
    // The cell is the menu's target so that the menu is drawn at the editor's scale; it still
    // opens where the mouse is.
    const int r = ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options()
                                                        .withTargetComponent (this)
                                                        .withMousePosition()
                                                        .withItemThatMustBeVisible (1)
                                                        .withMinimumWidth (100)
                                                        .withMaximumNumColumns (1));
    // From here on this cell may be gone: only what was held is used.
    runMenuCommand (r, heldGraph, safeGrid.getComponent(), heldBlockId, e, cellType, copiedType, rule.target);
    return r;
}

void BlockComponent::runMenuCommand (int r, GridFilterGraph* graph, BlockComponentGrid* grid, int blockId, int e,
                                     const juce::String& cellType, const juce::String& copiedType, int pasteTarget)
{
    if (r == 0 || graph == nullptr)
        return;

    auto* presets = PresetManager::getInstance();
    auto cellBypassLook = [&]
    {
        auto* cell = grid != nullptr ? grid->findBlockComponent (blockId) : nullptr;
        if (cell != nullptr)
            return cell->isBypassedLook();
        const auto* record = graph->getBlockById (blockId);
        return record != nullptr && record->bypass;
    };
    auto announceAfter = [&] (int ms)
    {
        if (grid == nullptr)
            return;
        if (auto* cell = grid->findBlockComponent (blockId))
            cell->announceSelectionAfter (ms);
        // The pasted settings reach the processor with the edit buffer.
        grid->storeAfterPaste();
    };
    auto placeAndPaste = [&] (int target, bool fromCustomBuffer, int model, int announceMs)
    {
        const bool bypass = cellBypassLook();
        const auto* entry = graph->getEffectInfo (target);
        if (entry == nullptr)
            return;
        const auto source = *entry;
        graph->applyEffectToBlock (blockId, source, true);
        presets->pasteEffectFromClipboard (target, fromCustomBuffer, model);
        graph->setBlockBypass (blockId, bypass, false);
        announceAfter (announceMs);
    };

    switch (r)
    {
        case deleteId:      graph->makeEmpty (blockId, true); break;
        case shuntId:       graph->makeShunt (blockId, true); break;
        case bypassId:      graph->toggleBlockBypass (blockId); break;
        case disconnectId:  graph->disconnectBlock (blockId); break;

        case copyId:
        case cutId:
            presets->copyEffectToClipboard (e, false);
            if (grid != nullptr)
                grid->setCopiedEffectId (e);
            if (r == cutId)
                graph->makeEmpty (blockId, true);
            break;

        case pasteId:
            // The menu enabled it for this target; the pool may have changed since only through
            // this same message thread, so the rule still holds.
            if (pasteTarget >= 0)
            {
                graph->makeShunt (blockId, true);
                placeAndPaste (pasteTarget, false, -1, pasteAnnounceMs);
            }
            break;

        case saveId:
            presets->copyEffectToClipboard (e, true);
            saveCustomEffect (suggestName (cellType, openLibrary().get()), false);
            break;

        case saveCopiedId:
            PresetManager::copyClipboardToCustomBuffer();
            saveCustomEffect (suggestName (copiedType, openLibrary().get()), false);
            break;

        default:
            if (r >= recallBase)
            {
                int model = -1, effectId = 0;
                auto library = openLibrary();
                if (! loadLibraryAsset (library.get(), r - recallBase, model, effectId))
                    break;
                graph->makeShunt (blockId, true);
                // The shunt freed the cell's own instance: it is the first free one of its type
                // again when it was of this type.
                const int target = graph->findFreeEffectIdOfType (poolType (*graph, effectId));
                if (target >= 0)
                    placeAndPaste (target, true, model, recallAnnounceMs);
            }
            else if (r >= 1 && r < 2000)
            {
                if (const auto* entry = graph->getPoolEntry (r - 1))
                {
                    const auto source = *entry;
                    graph->applyEffectToBlock (blockId, source, false);
                }
            }
            break;
    }

    if (grid != nullptr)
        grid->refreshBlocks (true);
    graph->pushUndoState();
}
