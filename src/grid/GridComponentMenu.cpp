#include "grid/GridComponent.h"
#include "grid/BlockComponentGrid.h"
#include "grid/EffectSettingsCommands.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "document/GridFilterGraph.h"

/*  The menu of the gate's and the output's buttons: their settings copied, pasted, saved as a
    custom effect and recalled from the effects library. The target is always the button's own
    effect (139 or 140).                                                                      */

int GridComponent::showContextMenu (juce::Button* button)
{
    using namespace EffectSettingsCommands;
    const bool gate = button == gateButton.get();
    if (! gate && button != outputButton.get())
        return 0;

    const int self = gate ? noiseGateEffectId : outputEffectId;
    // The pool names the pseudo-blocks' types its own way; without an entry the usual names.
    juce::String selfType = poolType (graph, self);
    if (selfType.isEmpty())
        selfType = gate ? "NoiseGate" : "Output";
    const int copied = blockGrid->getCopiedEffectId();
    const auto copiedType = poolType (graph, copied);
    const auto copiedName = poolName (graph, copied);
    const bool canCopy = isEffect (self);
    // A copied id the pool no longer knows has no type: nothing to paste.
    const bool canPaste = copiedType.isNotEmpty() && (copied == self || selfType == copiedType);
    auto library = openLibrary();
    const auto* skins = &skinManager;

    juce::PopupMenu edit, settings, recall;
    edit.addItem (copyId, "Copy", canCopy);
    edit.addItem (pasteId, "Paste (" + copiedName + ")", canPaste);
    settings.addItem (saveId, "Save Settings", canCopy);
    settings.addItem (saveCopiedId, "Save (" + copiedName + ") Settings", copiedType.isNotEmpty());

    juce::StringArray types;
    for (int j = 0; j < graph.getNumPoolEntries(); ++j)
        if (const auto* entry = graph.getPoolEntry (j))
            types.addIfNotAlreadyThere (entry->type);
    for (const auto& type : types)
    {
        // The button's own type, however the configuration names it.
        if (! type.equalsIgnoreCase (gate ? "noisegate" : "output") && type != selfType)
            continue;
        juce::PopupMenu ofType;
        const bool enabled = graph.findFreeEffectIdOfType (type) >= 0 || type == selfType;
        if (addRecallItems (ofType, graph, library.get(), type, enabled, skins) > 0)
        {
            const auto* entry = graph.findPoolEntryOfType (type);
            recall.addSubMenu (type.toUpperCase(), ofType, true, entry != nullptr ? iconFor (graph, skins, entry->id) : nullptr);
        }
    }
    settings.addSubMenu ("Recall Settings", recall);

    juce::PopupMenu menu;
    menu.addSubMenu ("Edit", edit);
    menu.addSubMenu ("Settings", settings);

    const int r = ModalRunner::showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (button));
    if (r == 0)
        return 0;

    auto* presets = &presetManager;
    auto announcePaste = [this, self] (int ms)
    {
        pastedEffectId = self;
        announce ("Message_GridFilterSelected_" + juce::String (self));
        startTimer (0, ms);
    };

    switch (r)
    {
        case copyId:
            presets->copyEffectToClipboard (self, false);
            blockGrid->setCopiedEffectId (self);
            break;
        case pasteId:
            if (canPaste)
            {
                presets->pasteEffectFromClipboard (self, false, -1);
                announcePaste (pasteAnnounceMs);
            }
            break;
        case saveId:
            presets->copyEffectToClipboard (self, true);
            saveCustomEffect (suggestName (selfType, library.get()), true);
            break;
        case saveCopiedId:
            PresetManager::copyClipboardToCustomBuffer();
            saveCustomEffect (suggestName (copiedType, library.get()), true);
            break;
        default:
            if (r >= recallBase)
            {
                int model = -1, effectId = 0;
                if (loadLibraryAsset (library.get(), r - recallBase, model, effectId))
                {
                    presets->pasteEffectFromClipboard (self, true, model);
                    announcePaste (recallAnnounceMs);
                }
            }
            break;
    }

    blockGrid->refreshBlocks (true);
    graph.pushUndoState();
    return r;
}
