#include "manager/XMLFunctionMapper.h"
#include "manager/RenameCommands.h"
#include "library/AssetDB.h"
#include "manager/AssetEditCommands.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "manager/AssetManagerWindow.h"
#include "library/OMXMLParserHelper.h"
#include "manager/SourceTreeView.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_SearchWidgetComponent.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "manager/SaveBankAsDialog.h"
#include "config/ModalRunner.h"
#include "presets/PresetManager.h"
#include "config/SettingsGlobals.h"
#include "config/SettingsManager.h"
#include "document/GridFilterGraph.h"
#include "device/link/KestrixSyncAndBackupThread.h"
#include "platform/DesktopOpener.h"
#include "manager/AssetAudition.h"

namespace
{
    // Index = command id. 63 has no name of its own: the longer favourite name also runs 64.
    const char* const commandNames[] = {
        "",
        "NEW_ASSET", "SAVE", "SAVE_BANK_AS", "SAVE_BANK_AS_BANK_FILE", "SAVE_BANK_AS_PRESETS",
        "SAVE_BANK_TO_BACKUPS", "SAVE_SELECTED_AS", "LAUNCH_SYNC_AND_BACKUP", "LAUNCH_SYNC_AND_BACKUP_SILENT",
        "IMPORT_ASSET", "IMPORT_BANK_FILE", "IMPORT_PRESET_FROM_CSV", "EXPORT_PRESET", "EXPORT_PRESET_AS_CSV",
        "EXPORT_SELECTED_PRESETS", "EXPORT_SELECTED_PRESETS_AS_CSV", "OPEN_CONTAINER", "SHOW_ASSET_IN_OS",
        "DOWNLOAD_BANK", "DOWNLOAD_ALL_BANKS", "DOWNLOAD_THIS_BANK", "DOWNLOAD_SELECTED_BANKS",
        "DOWNLOAD_SELECTED_ASSETS", "DOWNLOAD_UNKNOWN_ASSETS", "DOWNLOAD_CHANGED_ASSETS", "UPLOAD_BANK",
        "UPLOAD_ALL_BANKS", "UPLOAD_THIS_BANK", "UPLOAD_SELECTED_BANKS", "UPLOAD_CABS", "UPLOAD_SELECTED_ASSETS",
        "UPLOAD_CHANGED_ASSETS", "RENAME_ASSET", "RENAME_FILE", "RENAME_UNIFIED", "CUT_ASSETS", "COPY_ASSETS",
        "CLEAR_ASSETS", "DELETE_ASSETS", "PASTE_ASSETS", "PASTE_ASSETS_VIA_INSERT", "PASTE_ASSETS_OVER",
        "PASTE_ASSETS_BY_NUMBERS", "UNDO_DB_OPERATION", "REDO_DB_OPERATION", "REVERT_BANK_HERE",
        "REVERT_BANK_TO_ZERO", "REVERT_BANK_DISCARDING", "SELECT_ALL_ASSETS", "SELECT_INVERSE",
        "DESELECT_ALL_ASSETS", "SHOW_MENU", "SHOW_VIEWPORT_MENU", "SHOW_NODE_MENU", "DETAIL_VIEW", "LIST_VIEW",
        "VIEW_MODE_TOGGLE", "TREE_PANEL_TOGGLE", "INFO_PANEL_TOGGLE", "SORT_ASSETS_BY", "REFRESH_VIEW",
        "ADD_VIEW_TO_FAVORITES", "LOAD_SELECTED_FAVORITE_AND_SET_SOURCE", "LOAD_SELECTED_FAVORITE",
        "SHOW_HIDDEN_FILES_TOGGLE", "HIDE_SYSTEM_FILES_TOGGLE", "GO_UP_DIRECTORY", "GO_BACK_HISTORY",
        "GO_FORWARD_HISTORY", "SHOW_COLOR_PICKER", "CANCEL_TRANSFERS", "NEW_VIEW_HERE", "PROPERTIES", "OPEN_NODE",
        "NEW_FOLDER", "NEW_BANK_FILE", "NEW_PRESET_FILE", "EDIT_ASSET_AT_SOURCE", "EDIT_ASSET_AT_IMPORT",
        "AUDITION_ASSET", "SHARE_ASSETS_VIA_ORVOCHANGE", "KEEPER_LIST_TOGGLE", "CLEAR_SEARCH_WIDGET",
        "PERFORM_SEARCH", "SET_SEARCH_FIELDS", "TOGGLE_SEARCH_VISIBLE_FIELDS_ONLY", "TOGGLE_SEARCH_IS_CASE_SENSITIVE",
        "TOGGLE_USE_WILDCARDS", "TOGGLE_EFFECTS_USED_FRIENDLY_NAMES", "TOGGLE_EFFECTS_USED_ICONS_HIDDEN",
        "TOGGLE_EFFECTS_GRID_SNAPSHOT", "SET_SORT_FIELD", "SHOW_VISIBLE_FIELDS_MENU", "SHOW_ALL_FIELDS_MENU",
        "SHOW_SEND_TO_CAB_MENU", "SEND_CAB_TO_SLOT"
    };
    constexpr int lastCommandId = 96;
    static_assert (sizeof (commandNames) / sizeof (commandNames[0]) == lastCommandId + 1, "one name per command id");

    SourceTreeView* treeOf (AssetManagerComponent* view)
    {
        return view != nullptr && view->getTreePanel() != nullptr ? view->getTreePanel()->getSourceTree() : nullptr;
    }
}

//==============================================================================
Wyn_ListViewComponent* XMLFunctionMapper::listViewOf (AssetManagerComponent* view)
{
    return view != nullptr && view->getViewport() != nullptr ? view->getViewport()->getListView() : nullptr;
}

XMLFunctionMapper::SelectionByIdentity::SelectionByIdentity (iDBHost* h) : host (h)
{
    db = host != nullptr ? host->getDB() : nullptr;
    if (db == nullptr)
        return;
    const auto indexes = host->getSelectedIndexes();
    for (auto index : indexes)
        if (auto* r = db->getAsset (index, ASSET_ANY))
            ids.push_back ({ r, r->path, r->uid, r->type });
}

void XMLFunctionMapper::SelectionByIdentity::restore() const
{
    if (db == nullptr || host == nullptr || host->getDB() != db || ids.empty())
        return;
    // The same records still there and marked: nothing was rebuilt.
    const auto stillMarked = [this] (const Id& id)
    {
        return db->getAssetList().contains (const_cast<AssetRecord*> (id.record)) && id.record->isSelected;
    };
    if (std::all_of (ids.begin(), ids.end(), stillMarked))
        return;
    for (int i = 0; i < db->getNumAssets(); ++i)
        if (auto* r = db->getAsset (i, ASSET_ANY))
            r->isSelected = std::any_of (ids.begin(), ids.end(), [r] (const Id& id)
                                         { return id.path == r->path && id.uid == r->uid && id.type == r->type; });
}

//==============================================================================
int XMLFunctionMapper::getFunctionId (const juce::String& name)
{
    if (name.isEmpty())
        return -1;
    for (int id = 1; id <= lastCommandId; ++id)
        if (name == commandNames[id])
            return id == 63 ? 64 : id;
    return -1;
}

juce::String XMLFunctionMapper::getFunctionName (int commandId)
{
    return juce::isPositiveAndNotGreaterThan (commandId, lastCommandId) ? juce::String (commandNames[commandId]) : juce::String();
}

//==============================================================================
void XMLFunctionMapper::pasteAssetsAt (iDBHost* host, bool insert, int order)
{
    auto* db = host != nullptr ? host->getDB() : nullptr;
    auto* manager = AssetDB::getLibrary();
    if (db == nullptr || manager == nullptr)
        return;
    int target = host->getFirstSelectedIndex();
    if (auto* r = db->getAsset (target, ASSET_ANY))
        target = r->uid;
    if (auto* source = manager->getClipboardDBHost())
    {
        AssetEditCommands::showFailure (db->copyAssets (source, host, target, insert, order));
        return;
    }
    if (auto clipboard = manager->getClipboardDB (true))
        AssetEditCommands::showFailure (db->moveAssets (clipboard.get(), host, target, insert, order));
}

void XMLFunctionMapper::setViewMode (Wyn_ListViewComponent* list, int mode)
{
    if (list == nullptr)
        return;
    const bool changed = list->getViewMode() != mode;
    // In a viewport the columns change with the mode as opening a location in that mode changes
    // them: flagged for a later reload instead, they never came back, and a table shown again
    // kept the list mode's empty header.
    if (auto* viewport = list->findParentComponentOfClass<Wyn_ViewportComponent>(); viewport != nullptr && changed)
    {
        viewport->setColumnMode (mode == Wyn_ListViewComponent::listView);
        return;
    }
    list->setViewMode (mode);
    list->setColumnsNeedReload (true);
    list->refreshRows (changed);
}

void XMLFunctionMapper::stepHistory (AssetManagerComponent* view, int step)
{
    if (view == nullptr || view->getHistoryPaths().isEmpty())
        return;
    if (step < 0) view->goBack();
    else          view->goForward();
}

void XMLFunctionMapper::setSortField (Wyn_ListViewComponent* list, const juce::String& name)
{
    if (list == nullptr)
        return;
    const int id = OMXMLParserHelper::getColumnIdForName (name);
    list->getHeader().setSortColumnId (id, list->isSortForward());
}

void XMLFunctionMapper::openContainer (AssetManagerComponent* view)
{
    if (view == nullptr)
        return;
    ModalRunner::FileRequest request;
    request.mode = ModalRunner::FileRequest::Mode::chooseFolder;
    request.title = "Open Directory...";
    request.pattern = "*.syx";
    juce::StringArray recent;
    if (auto* settings = SettingsManager::getInstanceWithoutCreating())
        recent = settings->getRecentPresetFolders();
    if (! recent.isEmpty())
        request.initial = juce::File (recent[recent.size() - 1]);
    else if (auto* list = listViewOf (view); list != nullptr && list->getDB() != nullptr)
        request.initial = juce::File (list->getDB()->getLocationPath());
    request.recentFolders = recent;
    const auto answer = ModalRunner::chooseFile (request);
    if (answer.chosen)
        view->openViewPath (answer.file.getFullPathName(), view, view->getCurrentNode());
}

//==============================================================================
bool XMLFunctionMapper::editAssetAtSource (AssetDB* db, int index)
{
    auto* presets = PresetManager::getInstance();
    const auto* asset = db != nullptr ? db->getAssetUnchecked (index, ASSET_ANY) : nullptr;
    if (presets == nullptr || asset == nullptr)
        return false;

    switch (asset->type)
    {
        case ASSET_FOLDER:
        case ASSET_BANK:
        {
            // The container is the source: a bank file row of a folder is not a preset of it.
            const bool processorBank = asset->nodeXml != nullptr
                                       && asset->nodeXml->getStringAttribute ("function").startsWith ("KESTRIX_BANK");
            const int type = processorBank ? PresetManager::processorSource
                           : asset->type == ASSET_BANK ? PresetManager::bankFileSource : PresetManager::presetFolderSource;
            return presets->setEditorSource (asset->path, type, index);
        }

        case ASSET_PRESET:
            return presets->editPresetAtSource (db, index);

        case ASSET_EFFECT:
        {
            auto* graph = GridFilterGraph::getInstance();
            if (graph == nullptr || ! presets->applyEffectAssetToSelectedBlock (db, index))
                return false;
            // One step of the grid's undo; the processor gets the edit buffer once the engine
            // has the new block.
            graph->pushUndoState();
            graph->startTimer (GridFilterGraph::storeEditBufferTimer, 1000);
            return true;
        }

        default:
            return false;
    }
}

void XMLFunctionMapper::executeFunction (int commandId, const juce::String& arguments, iDBHost* host,
                                         AssetManagerComponent* view, juce::Component* target)
{
    const bool altHeld = juce::ModifierKeys::currentModifiers.isAltDown();
    AssetDB::Ptr db = host != nullptr ? host->getDB() : nullptr;
    const int firstIndex = db != nullptr ? host->getFirstSelectedIndex() : -1;
    const int kind = db != nullptr ? db->getKind() : -1;
    auto* firstAsset = db != nullptr ? db->getAsset (firstIndex, ASSET_ANY) : nullptr;
    auto* list = listViewOf (view);
    auto* tree = treeOf (view);
    juce::String result ("OK");
    // A command may close its view; its toolbars are told of the view's new state only while it lives.
    const juce::Component::SafePointer<AssetManagerComponent> viewAlive (view);

    switch (commandId)
    {
        // ---- saving
        case 2:
            if (kind == DB_BANK_FILE && ! db->saveBankFile (true))
                ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, AssetDB::saveErrorTitle,
                                          db->describeBankSaveFailure (db->getBankFilePath()));
            else if (kind == DB_DEVICE_BANK || kind == DB_DEVICE_CABS)
                runDeviceTransfer (commandId, arguments, host, view, target);
            break;
        case 3: case 4:
            if (kind == DB_BANK_FILE || kind == DB_DEVICE_BANK)
            {
                const auto path = db->saveBankAs (view, {}, SaveBankAsDialog::chooseBankForBankFile);
                if (commandId == 3 && path.isNotEmpty())
                {
                    db->refresh (false);
                    if (arguments.contains ("HERE") && view != nullptr)
                    {
                        if (view->getTreePanel() != nullptr)
                            view->getTreePanel()->rebuildTree();
                        view->openViewPath (path, view, nullptr);
                    }
                    else if (auto* window = AssetManagerWindow::findEnclosing (view))
                    {
                        window->openViewAt (path, nullptr);
                    }
                }
            }
            break;
        case 5:
            if (kind == DB_BANK_FILE || kind == DB_DEVICE_BANK)
                db->savePresetsToFolder();
            break;
        case 6:
            if (db != nullptr)
            {
                AssetDB::Ptr bank = db;
                if (firstAsset != nullptr)
                {
                    const auto function = firstAsset->nodeXml != nullptr ? firstAsset->nodeXml->getStringAttribute ("function") : juce::String();
                    if (firstAsset->type == ASSET_BANK || function.startsWith ("KESTRIX_BANK"))
                        if (auto* manager = AssetDB::getLibrary())
                            if (auto opened = manager->openDB (firstAsset->path))
                                bank = opened;
                }
                const juce::File file (bank->getBankFilePath().isNotEmpty() ? bank->getBankFilePath() : bank->getLocationPath());
                const auto what = bank->getKind() == DB_DEVICE_BANK
                                      ? "The editor's bank " + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 2, bank->getBankIndex())))
                                      : "The bank file \"" + file.getFileName() + "\"";
                if (refusedForPlaceholders (*bank, what, true))
                    break;
                if (! saveBankToBackups (*bank, false))
                {
                    auto* manager = AssetManager::getInstanceWithoutCreating();
                    auto backups = manager != nullptr ? manager->getBackupsDB() : AssetDB::Ptr();
                    const auto refusal = bank->describeBankWriteRefusal();
                    ModalRunner::showMessage (juce::MessageBoxIconType::WarningIcon, AssetDB::saveErrorTitle,
                                              refusal.isNotEmpty() ? refusal
                                                                   : "The bank's backup could not be written to the Backups folder:\n"
                                                                         + (backups != nullptr ? backups->getLocationPath() : juce::String()));
                }
            }
            break;
        case 7:
            if (db != nullptr && firstAsset != nullptr)
                db->saveAssetFileAs (firstIndex);
            break;

        // ---- import and export
        case 10: case 12:
            if (firstAsset != nullptr && firstAsset->type != ASSET_FILE)
                AssetEditCommands::importAsset (host, commandId == 12);
            break;
        case 11:
            if (kind == DB_BANK_FILE || kind == DB_DEVICE_BANK)
                db->importBank();
            break;
        case 13: case 14:
            if (firstAsset != nullptr)
                db->exportPreset (firstIndex, {}, commandId == 14, false, false);
            break;
        case 15: case 16:
            if (firstAsset != nullptr)
                db->exportSelectedPresets (commandId == 16);
            break;

        // ---- locations and views
        case 17:
            openContainer (view);
            break;
        case 18:
        {
            juce::String path;
            if (firstAsset != nullptr)
                path = firstAsset->path;
            else if (tree != nullptr)
                if (auto* item = tree->getSelectedItem (0); item != nullptr && item->getFile() != nullptr)
                    path = item->getFile()->getFullPathName();
            if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
            {
                const juce::File file (path);
                if (file.existsAsFile())
                    platform::openWithDesktop (file.getParentDirectory().getFullPathName());
                else if (file.isDirectory())
                    platform::openWithDesktop (file.getFullPathName());
            }
            break;
        }
        case 72:
            if (auto* window = AssetManagerWindow::findEnclosing (view); window != nullptr && db != nullptr)
            {
                if (firstAsset == nullptr)
                {
                    window->openViewAt (db->getLocationPath(), db->getNodeElement() != nullptr ? db->getNodeElement()
                                                               : tree != nullptr ? tree->getSelectedNodeElement (0) : nullptr);
                }
                else
                {
                    // Opening a view may rebuild the records: the asset is taken by value first.
                    const auto path = firstAsset->path;
                    const bool favourite = firstAsset->type == ASSET_FAVORITE;
                    if (auto* opened = window->openViewAt (path, tree != nullptr ? tree->getSelectedNodeElement (0) : nullptr);
                        opened != nullptr && favourite)
                        opened->openNode (juce::File (path), true);
                }
            }
            break;
        case 74:
            if (view != nullptr && tree != nullptr)
            {
                // Selecting the tree's item tells its listeners, which may rebuild the records:
                // the asset is taken by value first.
                const auto path = firstAsset != nullptr ? firstAsset->path : juce::String();
                const int type = firstAsset != nullptr ? firstAsset->type : 0;
                auto* assetNode = firstAsset != nullptr ? firstAsset->nodeXml : nullptr;
                if (auto* item = tree->getSelectedItem (0))
                {
                    item->setSelected (true, true);
                    item->setOpen (true);
                }
                if (firstAsset != nullptr && (type == ASSET_FOLDER || type == ASSET_BANK))
                {
                    auto* node = assetNode != nullptr ? assetNode : view->getCurrentNode();
                    if (node != nullptr)
                        node->setAttribute ("defaultViewportMode", list != nullptr && list->getViewMode() == 1 ? "LISTVIEW" : "TABLEVIEW");
                    view->openViewPath (path, view->getViewport(), node);
                }
                else if (firstAsset != nullptr && type == ASSET_FAVORITE)
                    view->openNode (juce::File (path), true);
                else if (auto* item = tree->getSelectedItem (0); item != nullptr && item->getFile() != nullptr)
                    view->openViewPath (item->getFile()->getFullPathName(), firstAsset != nullptr ? (juce::Component*) view : (juce::Component*) tree,
                                        tree->getNodeElementOfSelection (0));
            }
            break;
        case 67:
            if (view != nullptr && tree != nullptr)
                if (auto* item = tree->getSelectedItem (0))
                    if (auto* parent = item->getParentItem();
                        parent != nullptr && parent != tree->getRootItem() && parent->getFile() != nullptr)
                    {
                        parent->setSelected (true, true);
                        view->openViewPath (parent->getFile()->getFullPathName(), view, parent->getNodeElement());
                    }
            break;
        case 68: stepHistory (view, -1); break;
        case 69: stepHistory (view, 1); break;
        case 63: case 64:
            if (view != nullptr && firstAsset != nullptr && firstAsset->type == ASSET_FAVORITE)
                view->openNode (juce::File (firstAsset->path), commandId == 64);
            break;
        case 61:
            if (db != nullptr)
                db->refresh (true);
            break;
        case 58:
            if (view != nullptr)
                view->setTreePanelCollapsed (! view->isTreePanelCollapsed());
            break;
        case 62:
            if (view != nullptr)
                view->addViewToFavorites();
            break;
        case 71:
            AssetManagerComponent::resetProtocolHost();
            break;

        // ---- library edits
        case 36: AssetEditCommands::cutAssets (host); break;
        case 37: AssetEditCommands::showFailure (AssetEditCommands::copyAssets (host)); break;
        case 38: AssetEditCommands::clearAssets (host); break;
        case 39: AssetEditCommands::showFailure (AssetEditCommands::deleteAssets (host)); break;
        case 40:
            AssetEditCommands::showFailure (AssetEditCommands::pasteAssets (host, AssetEditCommands::pasteOrder (commandId, arguments)));
            break;
        case 41: case 42:
            pasteAssetsAt (host, commandId == 41, AssetEditCommands::pasteOrder (commandId, arguments));
            break;
        case 43: AssetEditCommands::showFailure (AssetEditCommands::pasteAssetsByNumbers (host)); break;
        case 44: if (db != nullptr) db->undo(); break;
        case 45: if (db != nullptr) db->redo(); break;
        case 46: case 47: case 48:
            if (db != nullptr)
                db->revert (commandId - 46);
            break;
        case 49: AssetEditCommands::setAllSelected (host, true); break;
        case 50: AssetEditCommands::selectInverse (host); break;
        case 51: AssetEditCommands::setAllSelected (host, false); break;

        // ---- renaming and new items
        case 33:
            if (host != nullptr)
                RenameCommands::renameAsset (*host);
            break;
        case 34:
            if (host != nullptr)
                RenameCommands::renameFile (*host);
            break;
        case 35:
            if (host != nullptr)
                RenameCommands::renameUnified (*host, target != nullptr ? target : (juce::Component*) view);
            break;
        case 75: case 76: case 77:
            createNewAssetFor (commandId, arguments, host);
            break;

        // ---- menus
        case 52:
            showMenu (arguments, host, view, target);
            break;
        case 53: case 54:
        {
            auto tokens = juce::StringArray::fromTokens (arguments, ",", {});
            auto* element = commandId == 53 ? (list != nullptr ? list->getCurrentViewport() : nullptr)
                                            : (list != nullptr ? list->getCurrentNode() : view != nullptr ? view->getCurrentNode() : nullptr);
            auto name = element != nullptr ? element->getStringAttribute (tokens[0].trim()) : juce::String();
            if (name.isEmpty() && tokens.size() == 2)
                name = tokens[1].trim();
            showMenu (name, host, view, target);
            break;
        }
        case 93: case 94: case 95:
        {
            auto* menuXml = commandId == 95 ? createSendToCabMenu() : createFieldsMenu (view, commandId == 93);
            auto menu = createMenuFromXML (menuXml, host, view, 1, 1);
            auto options = juce::PopupMenu::Options();
            if (target != nullptr)
                options = options.withTargetComponent (target);
            const SelectionByIdentity selection (host);
            const int chosen = menu.getNumItems() > 0 ? ModalRunner::showPopupMenu (menu, options) : 0;
            selection.restore();
            if (chosen != 0)
                if (auto* entry = getCommandIdForComponent (chosen))
                {
                    const auto entryCopy = *entry;
                    executeFunction (entryCopy.commandId, entryCopy.arguments, host, view, nullptr);
                }
            break;
        }

        // ---- view modes and list options
        case 55: setViewMode (list, 0); break;
        case 56: setViewMode (list, 1); break;
        case 57: if (list != nullptr) setViewMode (list, (list->getViewMode() + 1) % 2); break;
        case 65:
            if (list != nullptr)
            {
                list->setShowHiddenFiles (! list->isShowingHiddenFiles());
                list->refreshRows (false);
            }
            break;
        case 66:
            if (list != nullptr && list->getDB() != nullptr)
                list->getDB()->setIgnoreHiddenFiles (! list->getDB()->ignoresHiddenFiles());
            break;
        case 83:
            Wyn_SearchWidgetComponent::clearSearch (view, arguments);
            break;
        case 85: if (list != nullptr) list->setSearchFields (arguments); break;
        case 86: if (list != nullptr) list->setVisibleFieldsOnly (! list->getVisibleFieldsOnly()); break;
        case 87: if (list != nullptr) list->setCaseSensitive (! list->getCaseSensitive()); break;
        case 88: if (list != nullptr) list->setUseWildcards (! list->getUseWildcards()); break;
        case 89: if (list != nullptr) list->setFriendlyEffectNames (! list->getFriendlyEffectNames()); break;
        case 90:
            if (list != nullptr)
            {
                const bool shown = ! list->getEffectIconsShown();
                list->setEffectIconsShown (shown);
                ShowEffectIconsInOM = shown ? 1 : 0;
            }
            break;
        case 91: if (list != nullptr) list->setGridSnapshotShown (! list->isGridSnapshotShown()); break;
        case 92: setSortField (list, arguments); break;

        // ---- the editor and auditions
        case 78: case 79:
            if (auto* presets = PresetManager::getInstance(); presets != nullptr && firstAsset != nullptr)
            {
                if (commandId == 78) editAssetAtSource (db.get(), firstIndex);
                else                 presets->editPresetViaImport (db.get(), firstIndex, altHeld);
            }
            break;
        case 80:
            AssetAudition::play (host, altHeld);
            break;

        // ---- the processor
        case 8: case 9:
        case 19: case 20: case 21: case 22: case 23: case 24: case 25:
        case 26: case 27: case 28: case 29: case 30: case 31: case 32:
            runDeviceTransfer (commandId, arguments, host, view, target);
            break;
        case 96:
            if (! runDeviceTransfer (commandId, arguments, host, view, target))
                return;   // an audition without a slot writes no line
            break;

        case 70: case 73: case 81: case 82: case 84:
            result = "NOT YET IMPL.";
            break;

        default:   // 1, 59, 60 and every id outside the table
            result = "UKNOWN FUNCTION";
            break;
    }

    logMessage ("XMLFunctionMapper::executeFunction",
                "func = " + juce::String (commandId) + " args = " + arguments + " result = " + result);

    // Whichever way the command came (menu, key, toolbar), the toggles show what it changed.
    if (auto* alive = viewAlive.getComponent())
        if (auto* viewport = alive->getViewport())
            viewport->sendChangeMessage();
}
