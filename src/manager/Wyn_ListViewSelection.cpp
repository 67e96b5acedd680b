#include "manager/Wyn_ListViewComponent.h"
#include "manager/XMLFunctionMapper.h"
#include "manager/AssetEditCommands.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/iProtocolClock.h"
#include "mdi/MDICursorManager.h"
#include "manager/AssetAudition.h"

#include <typeinfo>

namespace
{
    bool altHeld()   { return juce::ModifierKeys::currentModifiers.isAltDown(); }

    /*  The framework keeps a drag's image component to itself: a window on the desktop, or a child
        of the drag's container when the drag stays inside its window. It is found by its class;
        its own Escape handling takes it away without a drop.                                    */
    juce::Component* findDragImage (juce::Component& container)
    {
        const auto isDragImage = [] (juce::Component* c)
        {
            return c != nullptr && juce::String (typeid (*c).name()).contains ("DragImageComponent");
        };
        for (auto* child : container.getChildren())
            if (isDragImage (child))
                return child;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (isDragImage (desktop.getComponent (i)))
                return desktop.getComponent (i);
        return nullptr;
    }

    // A bare event for the list, as a key press stands for a click.
    juce::MouseEvent keyboardEvent (juce::Component& list)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto position = list.getLocalPoint (nullptr, source.getScreenPosition());
        return juce::MouseEvent (source, position, juce::ModifierKeys::currentModifiers, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &list, &list, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 0, false);
    }
}

void Wyn_ListViewComponent::setClock (std::shared_ptr<iProtocolClock> newClock)
{
    timers.reset();
    clock = std::move (newClock);
}

iProtocolTimerSet& Wyn_ListViewComponent::getTimers()
{
    if (timers == nullptr)
    {
        if (clock == nullptr)
            clock = RealProtocolClock::getShared();
        timers = clock->createTimers ([this] (int id) { listTimerCallback (id); });
    }
    return *timers;
}

bool Wyn_ListViewComponent::isListTimerRunning (int timerId) const
{
    return timers != nullptr && timers->isTimerRunning (timerId);
}

void Wyn_ListViewComponent::setAssetSelected (int assetIndex, bool selected)
{
    if (auto* record = db != nullptr ? db->getAsset (assetIndex, ASSET_ANY) : nullptr)
        record->isSelected = selected;
}

void Wyn_ListViewComponent::cellClicked (int row, int columnId, const juce::MouseEvent& e)
{
    cellClicked (row, columnId, e, false);
}

void Wyn_ListViewComponent::cellClicked (int row, int columnId, const juce::MouseEvent& e, bool fromKeyboard)
{
    // A press opens its row's menu once: the table hands a press on a selected row on again at
    // its release, after mouseDown has opened the menu for it (a press of unknown time, made by
    // a program rather than the mouse, is always taken).
    if (e.mods.isPopupMenu() && e.mouseDownTime != juce::Time())
    {
        if (e.mouseDownTime == menuPressTime)
            return;
        menuPressTime = e.mouseDownTime;
    }
    clickState = 1;
    const auto r = getAssetRowForCell (columnId, row);
    const auto a = getAssetIndexForRow (r);
    const auto u = getUidForRow (r);
    clickedRow = r;
    rawRow = row;
    rawColumnId = columnId;
    updateSelectionFromClick (row, columnId, e);

    // The context menus are the menus' own; a click beside the assets clears the selection.
    if (e.mods.isPopupMenu())
    {
        if (db == nullptr || ! juce::isPositiveAndBelow (a, db->getNumAssets()))
            setAllRowsSelected (false);
        showRowMenu (a);
        return;
    }

    const bool wanted = (OMAutoAuditionOnClick != 0 && ! fromKeyboard) || (OMAutoAuditionOnKeys != 0 && fromKeyboard)
                     || (OMAutoAuditionOnReturn != 0 && fromKeyboard);
    if (! wanted || u < 0 || e.getNumberOfClicks() >= 2 || db == nullptr)
        return;
    if ((db->getKind() == DB_DEVICE_BANK || db->getKind() == DB_DEVICE_CABS) && OMAutoAuditioninKestrixMode == 0)
        return;
    if (auto* record = db->getAsset (a, ASSET_ANY); record != nullptr && record->type == ASSET_CAB && OMAutoAuditionCabs == 0)
        return;

    if (fromKeyboard)
        AssetAudition::play (this, altHeld());
    else
        getTimers().startTimer (clickAuditionTimer, juce::MouseEvent::getDoubleClickTimeout() + 50);
}

void Wyn_ListViewComponent::listTimerCallback (int timerId)
{
    if (timerId == clickAuditionTimer)
    {
        getTimers().stopTimer (clickAuditionTimer);
        // A double click since, or a button still held (a drag began), sends nothing.
        if (clickState < 2 && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            AssetAudition::play (this, altHeld());
        clickState = 1;
    }
    else if (timerId == repaintTimer)
    {
        getTimers().stopTimer (repaintTimer);
        repaint();
    }
    else if (timerId == verticalScrollTimer || timerId == horizontalScrollTimer)
    {
        autoScrollStep (timerId);
    }
}

void Wyn_ListViewComponent::cellDoubleClicked (int row, int columnId, const juce::MouseEvent& e)
{
    clickState = 2;
    const auto r = getAssetRowForCell (columnId, row);
    const auto u = getUidForRow (r);
    clickedRow = r;
    rawRow = row;
    rawColumnId = columnId;
    updateSelectionFromClick (row, columnId, e);
    if (u >= 0)
        openAssetByUid (u, true);
}

void Wyn_ListViewComponent::backgroundClicked (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        setAllRowsSelected (false);
        XMLFunctionMapper::showMenuForComponent (6, getCurrentViewport(), this, getView(), nullptr);
    }
}

void Wyn_ListViewComponent::showRowMenu (int assetIndex)
{
    // A row's menu is named by its asset's node; an asset without one is offered the
    // viewport's menu for files. Right-click menus open at the pointer.
    auto* record = db != nullptr ? db->getAsset (assetIndex, ASSET_ANY) : nullptr;
    if (record != nullptr && record->nodeXml != nullptr)
    {
        XMLFunctionMapper::showMenuForComponent (7, record->nodeXml, this, getView(), nullptr);
        return;
    }
    if (record == nullptr)
    {
        XMLFunctionMapper::showMenuForComponent (6, getCurrentViewport(), this, getView(), nullptr);
        return;
    }
    std::unique_ptr<juce::XmlElement> fileNode;
    if (auto* viewport = getCurrentViewport())
        fileNode = std::make_unique<juce::XmlElement> (*viewport);
    else
        fileNode = std::make_unique<juce::XmlElement> ("VIEWPORT");
    fileNode->setAttribute ("type", "fileNode");
    XMLFunctionMapper::showMenuForComponent (7, fileNode.get(), this, getView(), nullptr);
}

void Wyn_ListViewComponent::rowBackgroundClicked (int, const juce::MouseEvent& e)
{
    setAllRowsSelected (false);
    if (e.mods.isPopupMenu())
        XMLFunctionMapper::showMenuForComponent (6, getCurrentViewport(), this, getView(), nullptr);
}

void Wyn_ListViewComponent::mouseDown (const juce::MouseEvent& e)
{
    // Rows lie in the table's scrolled content, one row height apart, their x as the header's.
    auto* content = table.getViewport() != nullptr ? table.getViewport()->getViewedComponent() : nullptr;
    if (content == nullptr || e.eventComponent == nullptr || ! content->isParentOf (e.eventComponent))
        return;
    const auto inContent = e.getEventRelativeTo (content).getPosition();
    const int row = inContent.y >= 0 ? inContent.y / juce::jmax (1, table.getRowHeight()) : -1;
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;
    if (const int columnId = getHeader().getColumnIdAtX (inContent.x); columnId != 0)
    {
        // The table keeps a press on a selected row for its release (a drag of the rows may
        // begin) and hands on a click only if the button came up within 300 ms: a right button
        // held a moment longer opened no menu there. The menu opens at the press on every row.
        if (e.mods.isPopupMenu())
            cellClicked (row, columnId, e, false);
        return;
    }
    // The table and the manager window both hand the press on: it is taken once.
    if (e.eventTime == lastBackgroundPress && e.eventComponent == lastBackgroundRow)
        return;
    lastBackgroundPress = e.eventTime;
    lastBackgroundRow = e.eventComponent;
    rowBackgroundClicked (row, e);
}

void Wyn_ListViewComponent::updateSelectionFromClick (int row, int columnId, const juce::MouseEvent& e)
{
    const auto r = getAssetRowForCell (columnId, row);
    const auto a = getAssetIndexForRow (r);
    if (db == nullptr)
        return;

    if (viewMode == listView)
    {
        if (e.mods.isCommandDown())
        {
            if (auto* record = a >= 0 ? db->getAsset (a, ASSET_ANY) : nullptr)
                record->isSelected = ! record->isSelected;
        }
        else if (e.mods.isShiftDown())
        {
            if (a >= 0)
            {
                if (! juce::isPositiveAndBelow (anchorAssetIndex, db->getNumAssets()))
                    setAssetSelected (a, true);
                else
                    for (int i = juce::jmin (r, anchorRow); i <= juce::jmax (r, anchorRow); ++i)
                        setAssetSelected (getAssetIndexForRow (i), true);
            }
        }
        else
        {
            auto* record = a >= 0 ? db->getAsset (a, ASSET_ANY) : nullptr;
            if (! e.mods.isPopupMenu() || (record != nullptr && ! record->isSelected))
                for (int i = 0; i < (int) rows.size(); ++i)
                    setAssetSelected (getAssetIndexForRow (i), false);
            if (a >= 0)
                setAssetSelected (a, true);
        }
        repaint();
    }
    else
    {
        const auto selectedRows = table.getSelectedRows();
        for (int i = 0; i < (int) rows.size(); ++i)
            setAssetSelected (getAssetIndexForRow (i), selectedRows.contains (i));
        repaint();
    }
    anchorRow = r;
    anchorAssetIndex = a;
}

void Wyn_ListViewComponent::setAllRowsSelected (bool select)
{
    if (db == nullptr)
        return;
    AssetEditCommands::setAllSelected (this, false);
    if (select)
    {
        for (int i = 0; i < (int) rows.size(); ++i)
        {
            const auto uid = getUidForRow (i);
            for (int k = 0; k < db->getNumAssets(); ++k)
                if (auto* record = db->getAsset (k, ASSET_ANY); record != nullptr && record->uid == uid)
                    record->isSelected = true;
        }
    }
    else
    {
        clickedRow = rawRow = rawColumnId = -1;
    }
    refreshRowSelection();
}

juce::SparseSet<int> Wyn_ListViewComponent::collectSelectedAssets() const
{
    juce::SparseSet<int> selected;
    int runStart = -1;
    for (int i = 0; i <= (int) rows.size(); ++i)
    {
        auto* record = i < (int) rows.size() ? getAssetForRow (i) : nullptr;
        const bool on = record != nullptr && record->isSelected;
        if (on && runStart < 0)
            runStart = i;
        if (! on && runStart >= 0)
        {
            selected.addRange ({ runStart, i });
            runStart = -1;
        }
    }
    return selected;
}

int Wyn_ListViewComponent::countSelectedRows() const
{
    int count = 0;
    for (int i = 0; i < (int) rows.size(); ++i)
        if (auto* record = db != nullptr ? db->getAssetByUid (getUidForRow (i)) : nullptr; record != nullptr && record->isSelected)
            ++count;
    return count;
}

void Wyn_ListViewComponent::refreshRowSelection()
{
    const auto selected = collectSelectedAssets();
    table.deselectAllRows();
    if (viewMode == tableView)
        table.setSelectedRows (selected, juce::sendNotification);
    repaint();
}

void Wyn_ListViewComponent::openContainer (AssetRecord& record, int assetIndex)
{
    // A file that cannot be reached by its listed name says so rather than opening as empty.
    if (record.isImageRefused())
    {
        record.readImageOrWarn ("Error whilst loading");
        return;
    }
    columnsNeedReload = true;
    auto* element = record.nodeXml != nullptr ? record.nodeXml : node;
    if (element != nullptr && db != nullptr)
        element->setAttribute ("defaultViewportMode", db->getAssetNodeType (assetIndex) != 0
                                                          ? juce::String (viewMode == listView ? "LISTVIEW" : "TABLEVIEW")
                                                          : element->getStringAttribute ("defaultViewportMode"));
    if (auto* v = getView())
        v->openViewPath (record.path, getParentComponent(), element);
}

void Wyn_ListViewComponent::openAssetByUid (int uid, bool fromDoubleClick)
{
    openAssetByUid (uid, fromDoubleClick, juce::ModifierKeys::currentModifiers);
}

void Wyn_ListViewComponent::openAssetByUid (int uid, bool fromDoubleClick, juce::ModifierKeys mods)
{
    if (db == nullptr)
        return;
    const int option = mods.isCommandDown() ? OMEditOptionCommand.load() : mods.isShiftDown() ? OMEditOptionShift.load()
                                                                                            : OMEditOptionDefault.load();
    auto* record = db->getAssetByUid (uid);
    if (record == nullptr)
        return;
    const auto index = db->indexOfUid (uid);
    const bool container = record->type == ASSET_FOLDER || record->type == ASSET_BANK;
    auto* presets = PresetManager::getInstanceWithoutCreating();

    if (option == 1)
    {
        if (container)
            openContainer (*record, index);
        else if (record->type == ASSET_FAVORITE)
        {
            if (auto* v = getView())
                v->openNode (juce::File (record->path), true);
        }
        else if (presets != nullptr)
            presets->editPresetViaImport (db.get(), index, mods.isAltDown());
    }
    else if (option == 2)
    {
        // The source-change warning is armed only around the edit itself.
        const bool warn = OMEditWarnOnSourceChange != 0;
        if (warn)
            PresetManager::sourceChangeWarningArmed = 1;
        AssetDB::Ptr keep (db);
        if (! (record->type == ASSET_FOLDER && fromDoubleClick) && presets != nullptr)
            XMLFunctionMapper::editAssetAtSource (db.get(), index);
        if (warn)
            PresetManager::sourceChangeWarningArmed = 0;
        if (container)
            if (auto* again = keep->getAssetByUid (uid))
                openContainer (*again, keep->indexOfUid (uid));
    }
    else if (option == 3)
    {
        if ((db->getKind() == DB_DEVICE_BANK || db->getKind() == DB_DEVICE_CABS) && OMAutoAuditioninKestrixMode == 0)
            return;
        AssetAudition::play (this, altHeld());
    }
}

bool Wyn_ListViewComponent::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    auto* cursors = MDICursorManager::getInstanceWithoutCreating();
    if (key == juce::KeyPress::escapeKey)
    {
        // The list's own drag: its image goes, so the drag ends without a drop.
        if (isDragAndDropActive())
        {
            if (auto* image = findDragImage (*this))
                image->keyPressed (key);
            if (cursors != nullptr)
                cursors->resetCursor (this);
            return true;
        }
        return false;
    }

    const auto code = key.getKeyCode();
    if (origin == &table && (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
                             || code == juce::KeyPress::rightKey || code == juce::KeyPress::returnKey))
    {
        const auto e = keyboardEvent (*this);
        if (code == juce::KeyPress::returnKey)
        {
            if (OMAutoAuditionOnReturn == 0)
                return false;
            cellClicked (rawRow, rawColumnId, e, true);
            return true;
        }
        const int rowStep = code == juce::KeyPress::upKey ? -1 : code == juce::KeyPress::downKey ? 1 : 0;
        const int columnStep = viewMode == listView ? (code == juce::KeyPress::leftKey ? -AssetColumns::numFields
                                                       : code == juce::KeyPress::rightKey ? AssetColumns::numFields : 0) : 0;
        const int newRow = juce::jlimit (0, juce::jmax (0, getNumRows() - 1), rawRow + rowStep);
        const int newColumn = rawColumnId + columnStep;
        if (viewMode == tableView)
            table.selectRow (newRow, false, true);
        cellClicked (newRow, newColumn, e, OMAutoAuditionOnReturn == 0);
        return true;
    }

    if (key.getModifiers().isCommandDown())
    {
        // A letter typed with Ctrl comes from the X server as its control character (Ctrl+Z as
        // 0x1A); the key code still names the letter.
        const auto typed = key.getTextCharacter();
        const auto letter = juce::CharacterFunctions::toUpperCase (typed >= ' ' ? typed : (juce::juce_wchar) code);
        const juce::String handled ("ACVXYZ");
        if (! handled.containsChar (letter))
            return false;
        if (cursors != nullptr)
            cursors->resetCursor (this);
        switch (letter)
        {
            case 'A': setAllRowsSelected (true); break;
            case 'C': AssetEditCommands::showFailure (AssetEditCommands::copyAssets (this)); break;
            case 'V': AssetEditCommands::showFailure (AssetEditCommands::pasteAssets (this, 2)); break;
            case 'X': AssetEditCommands::cutAssets (this); break;
            case 'Y': if (db != nullptr) db->redo(); break;
            case 'Z': if (db != nullptr) db->undo(); break;
            default: break;
        }
        return true;
    }

    if (cursors != nullptr)
        cursors->updateCursorForModifiersEntry (this);
    return false;
}
