#include "controlstrip/ControlComponent.h"
#include "controlstrip/ControlLayoutManager.h"
#include "library/AssetDB.h"
#include "library/AssetRecord.h"
#include "library/AssetManager.h"
#include "manager/Wyn_ListViewComponent.h"
#include "library/iDBHost.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "platform/KeyboardState.h"
#include "mdi/MDICursorManager.h"
#include "manager/AssetAudition.h"

namespace
{
    std::function<juce::ModifierKeys()>& dropModifierSource()
    {
        static std::function<juce::ModifierKeys()> source;
        return source;
    }

    juce::ModifierKeys modifiersAtDrop()
    {
        auto& source = dropModifierSource();
        return source ? source() : platform::currentModifiers();
    }

    // The asset list a drag comes from (a table's rows) or the drag host itself.
    iDBHost* dropHostOf (juce::Component* source)
    {
        if (source == nullptr)
            return nullptr;
        if (auto* host = dynamic_cast<iDBHost*> (source))
            return host;
        if (dynamic_cast<juce::TableListBox*> (source) == nullptr && source->findParentComponentOfClass<juce::TableListBox>() == nullptr)
            return nullptr;
        for (auto* c = source->getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* host = dynamic_cast<iDBHost*> (c))
                return host;
        return nullptr;
    }

    void resetDropCursor (juce::Component* unit, juce::Component* source)
    {
        if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        {
            cursors->resetCursor (unit);
            if (source != nullptr && dynamic_cast<iDBHost*> (source) == nullptr)
                if (auto* list = source->findParentComponentOfClass<juce::TableListBox>())
                    cursors->resetCursor (list->getParentComponent());
        }
    }
}

void ControlComponent::setModifierKeysSource (std::function<juce::ModifierKeys()> source)
{
    dropModifierSource() = std::move (source);
}

bool ControlComponent::isDroppableAsset (const AssetRecord* asset, int activeModel) noexcept
{
    if (asset == nullptr || asset->model != activeModel)
        return false;
    if (activeModel == 3)
        return asset->format == 128 || asset->format == 16;
    if (activeModel == 0 || activeModel == 1)
        return asset->format == 1 || asset->format == 2;
    return true;
}

ControlComponent::DropAction ControlComponent::dropActionFor (juce::ModifierKeys modifiers, int assetType) noexcept
{
    if (modifiers.isCtrlDown())
        return DropAction::editAtSource;
    // Only an untyped asset is auditioned; a typed one is imported as with no key held.
    if (modifiers.isShiftDown() && assetType == 0)
        return DropAction::audition;
    return DropAction::import;
}

ControlComponent::DraggedAsset ControlComponent::findDraggedAsset (juce::Component* source) const
{
    DraggedAsset dragged;
    if (auto* host = dropHostOf (source))
    {
        if (dynamic_cast<ControlLayoutManager*> (host) != nullptr)
        {
            dragged.editBuffer = presetManager.makeEditBufferAsset();
            dragged.asset = dragged.editBuffer.get();
            return dragged;
        }

        dragged.db = host->getDB();
        dragged.index = host->getFirstSelectedIndex();
        if (dragged.db != nullptr && dragged.index >= 0)
            dragged.asset = dragged.db->getAsset (dragged.index, ASSET_ANY);
    }
    return dragged;
}

bool ControlComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return dropHostOf (details.sourceComponent.get()) != nullptr;
}

void ControlComponent::itemDragMove (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (dropHostOf (source) == nullptr)
        return;

    dragOver = true;
    dropInvalid = ! isDroppableAsset (findDraggedAsset (source).asset, DefaultProfile.load());
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->setCursor (this, dropInvalid ? MDICursorManager::noop : MDICursorManager::copy);
}

void ControlComponent::itemDragExit (const SourceDetails& details)
{
    resetDropCursor (this, details.sourceComponent.get());
    dragOver = false;
    repaint();
}

void ControlComponent::itemDropped (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    resetDropCursor (this, source);
    dragOver = false;

    if (dropHostOf (source) == nullptr)
        return;

    const auto dragged = findDraggedAsset (source);
    if (dragged.db == nullptr || ! isDroppableAsset (dragged.asset, DefaultProfile.load()))
        return;   // the strip's own preset dropped back on it is already the editor's

    const auto modifiers = modifiersAtDrop();

    // A row of an asset list opens as a double click in that list would, with the edit option
    // the drop's keys select.
    if (auto* list = source->findParentComponentOfClass<Wyn_ListViewComponent>(); list != nullptr && dynamic_cast<iDBHost*> (source) == nullptr)
    {
        list->openAssetByUid (dragged.asset->uid, false, modifiers);
        return;
    }

    switch (dropActionFor (modifiers, dragged.asset->type))
    {
        case DropAction::editAtSource:
            presetManager.editPresetAtSource (dragged.db, dragged.index);
            break;
        case DropAction::audition:
            AssetAudition::play (dropHostOf (source), modifiers.isAltDown());
            break;
        case DropAction::import:
            presetManager.editPresetViaImport (dragged.db, dragged.index, modifiers.isAltDown());
            break;
        case DropAction::none:
            break;
    }
}
