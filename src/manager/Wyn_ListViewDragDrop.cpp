#include "manager/Wyn_ListViewComponent.h"
#include "widgets/KeyboardRing.h"
#include "manager/AssetEditCommands.h"
#include "library/AssetManager.h"
#include "manager/DBHostComponent.h"
#include "manager/SourceTreeView.h"
#include "config/ModalRunner.h"
#include "config/SettingsGlobals.h"
#include "controlstrip/ControlLayoutManager.h"
#include "controlstrip/PresetDisplayComponent.h"
#include "grid/BlockComponent.h"
#include "mdi/MDICursorManager.h"
#include "platform/Volumes.h"

namespace
{
    template <class T>
    T* selfOrAncestor (juce::Component* c)
    {
        if (auto* t = dynamic_cast<T*> (c))
            return t;
        return c != nullptr ? c->findParentComponentOfClass<T>() : nullptr;
    }

    juce::String filesDescription (const juce::StringArray& files)   { return DBHostComponent::describeFiles (files); }

    bool isInside (const juce::String& path, const juce::String& folder)
    {
        return juce::File (path).isAChildOf (juce::File (folder));
    }

    /*  Which asset a drop acts on, kept across a modal question: the record's identity while
        the record lives; once a folder was listed again its records are new, and the file's
        path names the asset (a slot's path is its container's, so only in folders).          */
    struct DroppedAsset
    {
        juce::int64 identity = 0;
        juce::String path;
    };

    DroppedAsset droppedAssetOf (const AssetRecord& r)   { return { r.getIdentity(), r.path }; }

    AssetRecord* findDroppedAsset (AssetDB& db, const DroppedAsset& asset)
    {
        AssetRecord* byPath = nullptr;
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (auto* r = db.getAsset (i, ASSET_ANY))
            {
                if (r->getIdentity() == asset.identity)
                    return r;
                if (byPath == nullptr && db.getKind() == DB_FOLDER && asset.path.isNotEmpty() && r->path == asset.path)
                    byPath = r;
            }
        return byPath;
    }

    // Marks the dragged assets selected again, and only them; false when none is left.
    bool selectDroppedAgain (AssetDB& db, const std::vector<DroppedAsset>& dragged)
    {
        std::vector<AssetRecord*> found;
        for (const auto& asset : dragged)
            if (auto* r = findDroppedAsset (db, asset))
                found.push_back (r);
        if (found.empty())
            return dragged.empty();
        for (int i = 0; i < db.getNumAssets(); ++i)
            if (auto* r = db.getAsset (i, ASSET_ANY))
                r->isSelected = false;
        for (auto* r : found)
            r->isSelected = true;
        return true;
    }
}

int Wyn_ListViewComponent::chooseTransferMode (const DragSituation& s, int withinBankDefault)
{
    if (s.sameList && ! s.fromControlStrip)
    {
        if (s.ctrl)   return copyTransfer;
        if (s.alt)    return swapTransfer;
        if (s.shift)  return moveTransfer;
        return withinBankDefault == 1 ? moveTransfer : withinBankDefault == 2 ? copyTransfer
             : withinBankDefault == 3 ? swapTransfer : noTransfer;
    }
    if (s.sameVolume && ! s.fromControlStrip && ! s.treatAsVolumes)
    {
        if (s.ctrl)   return copyTransfer;
        if (s.alt)    return swapTransfer;
        return moveTransfer;
    }
    if (s.shift)  return moveTransfer;
    if (s.alt)    return swapTransfer;
    return copyTransfer;
}

int Wyn_ListViewComponent::askAboutDroppedFiles (int transfer, const char* place, std::atomic<int>& warning)
{
    bool ticked = false;
    const auto verb = transfer == moveTransfer ? "move" : transfer == copyTransfer ? "copy" : "swap";
    const auto answer = ModalRunner::showAlertWithTickBox (juce::MessageBoxIconType::QuestionIcon, "Drag and Drop...",
                                                           juce::String ("Are you sure you want to ") + verb + " the selected file(s)?",
                                                           juce::String ("Don't show me this warning again in OM ") + place + ".", ticked);
    warning = ticked ? 0 : 1;
    return answer;
}

int Wyn_ListViewComponent::cursorKindFor (int mode, int transfer)
{
    if (mode == dropNotAllowed)
        return 4;
    return transfer == copyTransfer ? 2 : transfer == swapTransfer ? 3 : 5;
}

juce::var Wyn_ListViewComponent::getDragSourceDescription (const juce::SparseSet<int>&)
{
    juce::StringArray numbers;
    const auto selected = collectSelectedAssets();
    for (int i = 0; i < selected.size(); ++i)
        numbers.add (juce::String (selected[i]));
    return numbers.joinIntoString (" ");
}

iDBHost* Wyn_ListViewComponent::assetHostOf (juce::Component* source)
{
    if (auto* host = dynamic_cast<iDBHost*> (source))
        return host;
    if (auto* table = dynamic_cast<juce::TableListBox*> (source))
        if (auto* list = table->findParentComponentOfClass<Wyn_ListViewComponent>())
            return list;
    return nullptr;
}

iDBHost* Wyn_ListViewComponent::sourceHostFor (juce::Component* source)
{
    if (auto* host = assetHostOf (source))
        return host;
    if (dynamic_cast<PresetDisplayComponent*> (source) != nullptr)
        if (auto* strip = source->findParentComponentOfClass<ControlLayoutManager>())
            return dynamic_cast<iDBHost*> (strip);
    return nullptr;
}

bool Wyn_ListViewComponent::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (dynamic_cast<DBHostComponent*> (source) != nullptr || dynamic_cast<juce::TableListBox*> (source) != nullptr
        || dynamic_cast<PresetDisplayComponent*> (source) != nullptr)
        return true;
    return db != nullptr && db->getKind() == DB_FOLDER
        && (dynamic_cast<BlockComponent*> (source) != nullptr || dynamic_cast<SourceTreeView*> (source) != nullptr);
}

void Wyn_ListViewComponent::itemDragEnter (const SourceDetails&)
{
    if (db == nullptr)
        return;
    if (db->getKind() != DB_FOLDER && dropRow >= (int) rows.size())
        return;
    dragOver = true;
    repaint();
}

void Wyn_ListViewComponent::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    getTimers().stopTimer (verticalScrollTimer);
    getTimers().stopTimer (horizontalScrollTimer);
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    repaint();
}

void Wyn_ListViewComponent::evaluateDrag (juce::Component* source, int x, int y, juce::ModifierKeys mods)
{
    if (db == nullptr)
        return;

    auto* sourceList = selfOrAncestor<Wyn_ListViewComponent> (source);
    auto* strip = selfOrAncestor<ControlLayoutManager> (source);
    auto* tree = selfOrAncestor<SourceTreeView> (source);
    auto* host = sourceHostFor (source);
    auto* sourceDB = host != nullptr ? host->getDB() : nullptr;
    draggedCount = sourceList != nullptr ? sourceList->countSelectedRows() : 0;
    dragOver = true;

    DragSituation s;
    s.sameList = sourceList == this;
    s.fromControlStrip = strip != nullptr;
    // Volumes are compared by the device the folders lie on: labels are empty for most
    // volumes here, and equal labels said nothing about the device anyway.
    s.sameVolume = sourceDB != nullptr && platform::onSameVolume (juce::File (db->getLocationPath()), juce::File (sourceDB->getLocationPath()));
    s.treatAsVolumes = OMTreatBanksAsVolumes != 0 && (db->hasFixedSlots() || (sourceDB != nullptr && sourceDB->hasFixedSlots()));
    s.ctrl = mods.isCommandDown();
    s.alt = mods.isAltDown();
    s.shift = mods.isShiftDown();
    transferMode = chooseTransferMode (s, OMDnDWithinBankDefualt.load());
    const bool sameDatabase = s.sameList || (sourceDB != nullptr && sourceDB == db.get());

    // Where the drag is: the row under it and, in the list mode, the group of columns.
    const auto tableY = y - table.getY();
    const auto header = table.getHeaderHeight();
    const auto rowHeight = juce::jmax (1, table.getRowHeight());
    const auto rowTop = table.getViewport() != nullptr ? header - table.getViewport()->getViewPositionY() : header;
    const auto inRows = tableY - rowTop;
    dropRow = inRows >= 0 ? inRows / rowHeight : -1;
    dragX = x;
    contentX = x + (table.getViewport() != nullptr ? table.getViewport()->getViewPositionX() : 0);
    rowsY = tableY - header;
    if (viewMode == listView && dropRow >= 0)
    {
        auto& h = getHeader();
        const auto visible = h.getNumColumns (true);
        int groupWidth = 0;
        if (visible > columnsPerGroup && columnsPerGroup > 0)
            groupWidth = h.getColumnPosition (columnsPerGroup).getX();
        else if (visible > 0)
            groupWidth = h.getColumnPosition (visible - 1).getRight();
        const auto contentX = x + (table.getViewport() != nullptr ? table.getViewport()->getViewPositionX() : 0);
        const auto group = groupWidth > 0 ? contentX / groupWidth : 0;
        dropRow = juce::jmin (dropRow, getNumRows() - 1) + group * rowsPerGroup;
    }
    else if (viewMode == tableView && juce::isPositiveAndBelow (dropRow, getNumRows()))
    {
        table.scrollToEnsureRowIsOnscreen (dropRow);
    }
    updateAutoScroll();

    const auto targetRecord = getAssetForRow (dropRow);
    if (db->getKind() != DB_FOLDER)
    {
        if (db->getKind() == DB_UNSET && dropRow < 0)
            dropMode = dropNotAllowed;
        else if (juce::isPositiveAndBelow (dropRow, (int) rows.size()))
            dropMode = (! s.alt && inRows % rowHeight < 6) ? dropInsert : dropOnto;
        else
            dropMode = dropNotAllowed;
    }
    else
    {
        draggedCount = 1;
        const auto targetPath = targetRecord != nullptr ? targetRecord->path : db->getLocationPath();
        juce::String draggedPath;
        if (tree != nullptr)
        {
            if (auto* item = tree->getSelectedItem (0); item != nullptr && item->getFile() != nullptr)
                draggedPath = item->getFile()->getFullPathName();
        }
        else if (host != nullptr && sourceDB != nullptr)
        {
            const auto selection = host->getSelectedIndexes();
            for (auto index : selection)
                if (auto* r = sourceDB->getAsset (index, ASSET_ANY); r != nullptr && (strip == nullptr)
                    && (r->path == targetPath || isInside (targetPath, r->path)))
                {
                    draggedPath = r->path;
                    break;
                }
            if (draggedPath.isEmpty() && ! selection.isEmpty())
                if (auto* r = sourceDB->getAsset (selection.getFirst(), ASSET_ANY))
                    draggedPath = r->path;
        }

        const auto same = [] (const juce::String& a, const juce::String& b)
        { return juce::File (a) == juce::File (b); };
        if (transferMode == swapTransfer || same (draggedPath, targetPath))
            dropMode = dropNotAllowed;
        else if (transferMode == copyTransfer && sameDatabase)
            dropMode = dropInsert;
        else if (transferMode == copyTransfer && ! isInside (targetPath, draggedPath))
            dropMode = dropInsert;
        else if (transferMode == moveTransfer && sameDatabase && targetRecord != nullptr
                 && (targetRecord->isFolder || targetRecord->type == ASSET_FOLDER || targetRecord->type == ASSET_BANK))
            dropMode = dropOnto;
        else if (transferMode == moveTransfer && ! sameDatabase && ! isInside (targetPath, draggedPath) && ! isInside (draggedPath, targetPath))
            dropMode = dropOnto;
        else
            dropMode = dropNotAllowed;
    }

    // A slot takes only an asset of its own form.
    if (db->getKind() == DB_BANK_FILE || db->getKind() == DB_DEVICE_BANK || db->getKind() == DB_DEVICE_CABS)
    {
        const auto slotIndex = getAssetIndexForRow (dropRow);
        auto* slot = db->getAsset (slotIndex, ASSET_ANY);
        if (slot == nullptr)
            dropMode = dropNotAllowed;
        else if (host != nullptr && sourceDB != nullptr)
            for (auto index : host->getSelectedIndexes())
                if (auto* r = sourceDB->getAsset (index, ASSET_ANY); r != nullptr && r->format != slot->format)
                    dropMode = dropNotAllowed;
    }

    // Nothing lands on itself, and the tree's own nodes are never moved or swapped.
    if (sameDatabase && transferMode != noTransfer && host != nullptr && ! host->getSelectedIndexes().isEmpty())
    {
        auto* first = sourceDB != nullptr ? sourceDB->getAsset (host->getFirstSelectedIndex(), ASSET_ANY) : nullptr;
        if (first != nullptr && targetRecord != nullptr && first->uid == targetRecord->uid)
            dropMode = dropNotAllowed;
        else if ((dropMode == dropOnto || dropMode == dropInsert) && (transferMode == moveTransfer || transferMode == swapTransfer))
            for (auto index : host->getSelectedIndexes())
                if (auto* r = sourceDB->getAsset (index, ASSET_ANY); r != nullptr && r->nodeXml != nullptr
                    && r->nodeXml->getStringAttribute ("type") == "xmlNode")
                    dropMode = dropNotAllowed;
    }

    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->setCursor (this, cursorKindFor (dropMode, transferMode));
    repaint();
}

void Wyn_ListViewComponent::updateAutoScroll()
{
    auto& t = getTimers();
    const auto rowHeight = juce::jmax (1, table.getRowHeight());
    const auto rowsBottom = table.getHeight() - table.getHeaderHeight() - 20;

    // Within a row's height of the top the list scrolls up, within 20 pixels of the bottom down;
    // the drop row is where the scroll starts from.
    if (viewMode == tableView && (rowsY < rowHeight || rowsY > rowsBottom))
    {
        scrollStep = rowsY < rowHeight ? -1 : 1;
        scrollRow = dropRow;
        if (! t.isTimerRunning (verticalScrollTimer))
            t.startTimer (verticalScrollTimer, 100);
    }
    else
    {
        scrollStep = 0;
        t.stopTimer (verticalScrollTimer);
    }

    // Within 20 pixels of either side of the list's visible width it scrolls sideways.
    if (dragX < 20 || dragX > getWidth() - 20)
    {
        if (! t.isTimerRunning (horizontalScrollTimer))
            t.startTimer (horizontalScrollTimer, 100);
    }
    else
    {
        t.stopTimer (horizontalScrollTimer);
    }
}

void Wyn_ListViewComponent::autoScrollStep (int timerId)
{
    auto& t = getTimers();
    if (timerId == verticalScrollTimer)
    {
        if (dragOver && scrollStep != 0 && scrollRow > 0 && scrollRow < getNumRows())
        {
            scrollRow = juce::jlimit (0, getNumRows() - 1, scrollRow + scrollStep);
            table.scrollToEnsureRowIsOnscreen (scrollRow);
            return;
        }
        t.stopTimer (verticalScrollTimer);
        return;
    }

    auto& bar = table.getHorizontalScrollBar();
    if (dragOver && dragX < 20 && bar.getCurrentRangeStart() > bar.getMinimumRangeLimit())
        bar.moveScrollbarInSteps (-1, juce::sendNotificationSync);
    else if (dragOver && dragX > getWidth() - 20 && bar.getCurrentRange().getEnd() < bar.getMaximumRangeLimit())
        bar.moveScrollbarInSteps (1, juce::sendNotificationSync);
    else
        t.stopTimer (horizontalScrollTimer);
}

void Wyn_ListViewComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    juce::Desktop::getInstance().beginDragAutoRepeat (333);
    juce::Component::modifierKeysChanged (modifiers);
}

bool Wyn_ListViewComponent::shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                                                  juce::StringArray& files, bool& canMoveFiles)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (! (mods.isAltDown() && (mods.isShiftDown() || mods.isCtrlDown())))
        return false;
    if (db == nullptr || db->getKind() == DB_BANK_FILE || db->getKind() == DB_UNSET)
        return false;

    for (int i = 0; i < db->getNumAssets(); ++i)
        if (auto* record = db->getAsset (i, ASSET_ANY); record != nullptr && record->isSelected && record->path.isNotEmpty())
            files.add (record->path);
    canMoveFiles = db->getKind() == DB_FOLDER;
    return true;
}

juce::Component* Wyn_ListViewComponent::getCellDragImageArea (int row, int columnId, juce::Rectangle<int>& area)
{
    if (viewMode != listView)
        return nullptr;
    area = table.getCellPosition (columnId, row, true);
    auto* record = getAssetForRow (getAssetRowForCell (columnId, row));
    return record != nullptr && record->isSelected ? table.getComponentAt (area.getPosition()) : nullptr;
}

juce::ScaledImage Wyn_ListViewComponent::Table::createSnapshotOfRows (const juce::SparseSet<int>& rowsToDrag, int& x, int& y)
{
    if (owner.isCellDragMode() == 0)
        return juce::TableListBox::createSnapshotOfRows (rowsToDrag, x, y);

    // The selected cells of the rows on screen, in the table's coordinates.
    juce::RectangleList<int> cells;
    auto& header = getHeader();
    const int first = juce::jmax (0, getRowContainingPosition (0, getHeaderHeight()));
    for (int row = first; row <= first + getNumRowsOnScreen() + 1 && row < owner.getNumRows(); ++row)
        for (int i = 0; i < header.getNumColumns (true); ++i)
        {
            juce::Rectangle<int> area;
            if (owner.getCellDragImageArea (row, header.getColumnIdOfIndex (i, true), area) != nullptr)
                cells.add (area.getIntersection (getLocalBounds()));
        }
    if (cells.isEmpty())
        return juce::TableListBox::createSnapshotOfRows (rowsToDrag, x, y);

    const auto bounds = cells.getBounds();
    x = bounds.getX();
    y = bounds.getY();
    const auto whole = createComponentSnapshot (bounds, true);
    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (image);
        cells.offsetAll (-bounds.getX(), -bounds.getY());
        g.reduceClipRegion (cells);
        g.drawImage (whole, image.getBounds().toFloat());
    }
    image.multiplyAllAlphas (0.6f);
    return juce::ScaledImage (image);
}

void Wyn_ListViewComponent::itemDragMove (const SourceDetails& details)
{
    evaluateDrag (details.sourceComponent.get(), details.localPosition.x, details.localPosition.y,
                  juce::ModifierKeys::currentModifiers);
}

void Wyn_ListViewComponent::itemDropped (const SourceDetails& details)
{
    if (auto* cursors = MDICursorManager::getInstanceWithoutCreating())
        cursors->resetCursor (this);
    if (db == nullptr || dropMode <= dropNotAllowed)
    {
        dragOver = false;
        return;
    }

    // The drop is checked again with its own keys: the last move may have been checked for
    // another transfer than the one the drop's keys now choose.
    const juce::WeakReference<juce::Component> sourceRef (details.sourceComponent);
    auto* source = sourceRef.get();
    evaluateDrag (source, details.localPosition.x, details.localPosition.y, juce::ModifierKeys::currentModifiers);
    dragOver = false;
    if (dropMode <= dropNotAllowed || transferMode == noTransfer)
        return;
    if (db->getKind() != DB_FOLDER && ! juce::isPositiveAndBelow (dropRow, (int) rows.size()))
        return;

    dropTargetUid = getUidForRow (dropRow);
    const auto mode = transferMode;
    const auto insert = dropMode == dropInsert;
    AssetDB::Ptr target (db);
    auto* host = sourceHostFor (source);
    if (host == nullptr)
        return;

    if (OMWarnDnDFilesInViews != 0 && db->getKind() == DB_FOLDER)
    {
        // The dialog's message loop may list the folders again, rebuild the rows or take the
        // source away: what the drop acts on is kept by what it is, not by row, uid or pointer.
        AssetDB::Ptr sourceDB (host->getDB());
        std::vector<DroppedAsset> dragged;
        if (sourceDB != nullptr)
            for (auto index : host->getSelectedIndexes())
                if (auto* r = sourceDB->getAsset (index, ASSET_ANY))
                    dragged.push_back (droppedAssetOf (*r));
        auto* targetRecord = getAssetForRow (dropRow);
        const bool ontoAnAsset = targetRecord != nullptr;
        const auto targetAsset = ontoAnAsset ? droppedAssetOf (*targetRecord) : DroppedAsset();
        const juce::Component::SafePointer<Wyn_ListViewComponent> self (this);

        const auto answer = askAboutDroppedFiles (mode, "views", OMWarnDnDFilesInViews);
        if (answer != 1 || self == nullptr || db != target)
            return;

        host = sourceHostFor (sourceRef.get());
        if (host == nullptr || host->getDB() != sourceDB.get())
            return;
        if (sourceDB != nullptr && ! selectDroppedAgain (*sourceDB, dragged))
            return;
        if (ontoAnAsset)
        {
            auto* found = findDroppedAsset (*target, targetAsset);
            if (found == nullptr)
                return;
            dropTargetUid = found->uid;
        }
    }

    juce::Result result = juce::Result::ok();
    if (mode == copyTransfer)       result = target->copyAssets (host, this, dropTargetUid, insert, 2);
    else if (mode == moveTransfer)  result = target->moveAssets (host, this, dropTargetUid, insert, 2);
    else                            result = target->swapAssets (host, this, dropTargetUid, insert, 2);
    lastDropResult = result;
    getTimers().startTimer (repaintTimer, 1);
    // The list dropped on takes the keyboard, so that Ctrl+Z takes the drop back at once. Where
    // the drag's image was a window of its own, the window takes the keyboard back only after
    // the drop, as a focus change of its own.
    keyboardAfterDrop = true;
    juce::Desktop::getInstance().addFocusChangeListener (this);
    takeKeyboardAfterDrop();
    AssetEditCommands::showFailure (result);
}

void Wyn_ListViewComponent::takeKeyboardAfterDrop()
{
    if (isShowing())
        table.grabKeyboardFocus();
}

void Wyn_ListViewComponent::globalFocusChanged (juce::Component* focused)
{
    // The list's own focus (taken at the drop) says nothing of what the window does next.
    if (! keyboardAfterDrop || focused == nullptr || focused == &table)
        return;
    // The window took the keyboard back from the drag's image and holds it itself, on no
    // component: the list dropped on takes it. Any other focus after the drop is the user's.
    keyboardAfterDrop = false;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (focused == getTopLevelComponent())
        takeKeyboardAfterDrop();
}

void Wyn_ListViewComponent::prepareFileSource (const juce::StringArray& files)
{
    DBHostComponent::standInForFiles (files);
}

bool Wyn_ListViewComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    prepareFileSource (files);
    return ! files.isEmpty() && isInterestedInDragSource ({ filesDescription (files), DBHostComponent::getInstance(), {} });
}

void Wyn_ListViewComponent::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    prepareFileSource (files);
    itemDragEnter ({ filesDescription (files), files.isEmpty() ? nullptr : DBHostComponent::getInstance(), { x, y } });
}

void Wyn_ListViewComponent::fileDragMove (const juce::StringArray&, int x, int y)
{
    evaluateDrag (DBHostComponent::getInstance(), x, y, juce::ModifierKeys::currentModifiers);
}

void Wyn_ListViewComponent::fileDragExit (const juce::StringArray& files)
{
    DBHostComponent::getInstance()->setDragSource (nullptr);
    itemDragExit ({ filesDescription (files), DBHostComponent::getInstance(), {} });
}

void Wyn_ListViewComponent::filesDropped (const juce::StringArray& files, int x, int y)
{
    prepareFileSource (files);
    itemDropped ({ filesDescription (files), DBHostComponent::getInstance(), { x, y } });
}

void Wyn_ListViewComponent::Table::paintOverChildren (juce::Graphics& g)
{
    juce::TableListBox::paintOverChildren (g);
    KeyboardRing::drawIfFocused (g, *this);
}
