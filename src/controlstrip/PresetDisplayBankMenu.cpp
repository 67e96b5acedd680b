// The preset display's bank menu, dragging presets out as files and preset files dropped in.
#include "controlstrip/PresetDisplayComponent.h"
#include "controlstrip/PresetDisplayHost.h"
#include "controlstrip/PresetSourceMenu.h"
#include "library/AssetDB.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"
#include "manager/DBHostComponent.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "platform/KeyboardState.h"

namespace
{
    std::function<juce::ModifierKeys()>& presetDisplayModifierSource()
    {
        static std::function<juce::ModifierKeys()> source;
        return source;
    }

    juce::ModifierKeys presetDisplayModifiers()
    {
        auto& source = presetDisplayModifierSource();
        return source ? source() : platform::currentModifiers();
    }
}

void PresetDisplayComponent::setModifierSource (std::function<juce::ModifierKeys()> source)
{
    presetDisplayModifierSource() = std::move (source);
}

void PresetDisplayComponent::showBankMenu()
{
    auto* presets = PresetManager::getInstance();
    PresetSourceMenu::Options options;
    options.withSyncItems = true;
    options.onlyCurrentModelInFolder = true;
    const int type = presets->getSourceType();
    auto* source = type == PresetManager::processorSource ? nullptr : presets->getSourceDocument();
    const auto menu = PresetSourceMenu::build (type, source, options);
    if (menu.getNumItems() == 0)
        return;

    auto shownAt = juce::PopupMenu::Options();
    if (presetMenuButton != nullptr)
        shownAt = shownAt.withTargetComponent (presetMenuButton.get());
    performBankMenuResult (ModalRunner::showPopupMenu (menu, shownAt));
}

void PresetDisplayComponent::performBankMenuResult (int result)
{
    auto* host = findHost();
    if (host == nullptr || result == 0)
        return;
    if (result >= PresetSourceMenu::syncAllBanksId)
    {
        host->startBankSync (result - PresetSourceMenu::syncBankAId);
        return;
    }
    host->setShownPresetNumber (result);
    if (recall)
        recall (result);
    repaint();
}

//==============================================================================
bool PresetDisplayComponent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                                                   juce::StringArray& files, bool& canMoveFiles)
{
    const auto mods = presetDisplayModifiers();
    if (! (mods.isAltDown() && (mods.isShiftDown() || mods.isCtrlDown())))
        return false;

    auto* host = findHost();
    auto* db = host != nullptr ? host->getDisplaySourceDB() : nullptr;
    if (db == nullptr || db->getKind() == DB_BANK_FILE || db->getKind() == DB_UNSET)
        return false;

    for (int i = 0; i < db->getNumAssets(); ++i)
        if (auto* record = db->getAsset (i))
            if (record->isSelected)
                files.add (record->path);

    // The strip's own selection is the preset it holds: with nothing selected in its source,
    // that preset's file is what the drag carries out.
    if (files.isEmpty())
        if (auto* current = host->getDisplayCurrentRecord())
            for (int i = 0; i < db->getNumAssets(); ++i)
                if (db->getAsset (i) == current && current->path.isNotEmpty())
                    files.add (current->path);
    if (files.isEmpty())
        return false;
    canMoveFiles = db->getKind() == DB_FOLDER;
    return true;
}

juce::String PresetDisplayComponent::describeFileDrag (const juce::StringArray& files)
{
    return DBHostComponent::describeFiles (files);
}

AssetDB* PresetDisplayComponent::prepareDropHost (const juce::StringArray& files)
{
    return DBHostComponent::standInForFiles (files);
}

juce::DragAndDropTarget* PresetDisplayComponent::findDropTarget() const
{
    return findParentComponentOfClass<juce::DragAndDropTarget>();
}

bool PresetDisplayComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    auto* target = findDropTarget();
    if (target == nullptr)
        return false;
    prepareDropHost (files);
    juce::Component* source = files.isEmpty() ? nullptr : DBHostComponent::getInstance();
    return target->isInterestedInDragSource ({ describeFileDrag (files), source, {} });
}

void PresetDisplayComponent::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    if (auto* target = findDropTarget())
    {
        prepareDropHost (files);
        juce::Component* source = files.isEmpty() ? nullptr : DBHostComponent::getInstance();
        target->itemDragEnter ({ describeFileDrag (files), source, { x, y } });
    }
}

void PresetDisplayComponent::fileDragMove (const juce::StringArray& files, int x, int y)
{
    if (auto* target = findDropTarget())
        target->itemDragMove ({ describeFileDrag (files), DBHostComponent::getInstance(), { x, y } });
}

void PresetDisplayComponent::fileDragExit (const juce::StringArray& files)
{
    DBHostComponent::getInstance()->setDragSource (nullptr);
    if (auto* target = findDropTarget())
        target->itemDragExit ({ describeFileDrag (files), DBHostComponent::getInstance(), {} });
}

void PresetDisplayComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    auto* target = findDropTarget();
    if (target == nullptr)
        return;
    auto* db = prepareDropHost (files);
    juce::Component* source = (! files.isEmpty() && db != nullptr && db->getNumAssets() > 0) ? DBHostComponent::getInstance() : nullptr;
    target->itemDropped ({ describeFileDrag (files), source, { x, y } });
}
