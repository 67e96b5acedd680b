#include "ManagerMenus.h"

namespace managermenus
{
namespace
{
    // name, then terms "operation|operator|operand" joined by AND, or "@NAME" for another condition.
    struct Condition { const char* name; std::initializer_list<const char*> terms; };
    const Condition conditions[] = {
        { "IN_FOLDER",          { "EDIT_MODE_FILTER|EQ|FILE_SYSTEM_EDIT" } },
        { "IN_BANK_FILE",       { "EDIT_MODE_FILTER|EQ|BANK_FILE_EDIT" } },
        { "IN_DEVICE_BANK",     { "EDIT_MODE_FILTER|EQ|KESTRIX_BANK_EDIT" } },
        { "IN_DEVICE_CABS",     { "EDIT_MODE_FILTER|EQ|KESTRIX_CAB_EDIT" } },
        { "IN_ANY_BANK",        { "EDIT_MODE_FILTER|EQ|BANK_FILE_EDIT,KESTRIX_BANK_EDIT" } },
        { "IN_SLOTS",           { "EDIT_MODE_FILTER|EQ|BANK_FILE_EDIT,KESTRIX_BANK_EDIT,KESTRIX_CAB_EDIT" } },
        { "ON_DEVICE",          { "EDIT_MODE_FILTER|EQ|KESTRIX_BANK_EDIT,KESTRIX_CAB_EDIT" } },
        { "HAS_SELECTION",      { "SELECTION_FILTER|EQ|ANY" } },
        { "ONE_SELECTED",       { "SELECTION_FILTER|EQ|ONE" } },
        { "PRESETS_SELECTED",   { "SELECTION_FILTER|EQ|ANY", "FILE_TYPE_FILTER|EQ|PRESET" } },
        { "ONE_PRESET",         { "SELECTION_FILTER|EQ|ONE", "FILE_TYPE_FILTER|EQ|PRESET" } },
        { "CABS_SELECTED",      { "SELECTION_FILTER|EQ|ANY", "FILE_TYPE_FILTER|EQ|CAB" } },
        { "CAB_IN_FOLDER",      { "@CABS_SELECTED", "@IN_FOLDER" } },
        { "OPENABLE_SELECTED",  { "SELECTION_FILTER|EQ|ONE", "FILE_TYPE_FILTER|EQ|FOLDER,BANK,FAVORITE,NODE" } },
        { "RENAMEABLE",         { "SELECTION_FILTER|EQ|ONE", "FILE_TYPE_FILTER|EQ|PRESET,BANK,CAB,EFFECT,FOLDER,FILE" } },
        { "CAN_PASTE",          { "APP_ENABLED_FILTER|EQ|PASTE_ASSETS" } },
        { "CAN_UNDO",           { "APP_ENABLED_FILTER|EQ|UNDO_DB_OPERATION" } },
        { "CAN_REDO",           { "APP_ENABLED_FILTER|EQ|REDO_DB_OPERATION" } },
        { "UNKNOWN_ON_DEVICE",  { "APP_ENABLED_FILTER|EQ|DOWNLOAD_UNKNOWN_ASSETS" } },
        { "CHANGED_ON_DEVICE",  { "APP_ENABLED_FILTER|EQ|DOWNLOAD_CHANGED_ASSETS" } },
        { "DEVICE_BANK_NODE",   { "NODE_CONTEXT_FILTER|EQ|KESTRIX_BANKA,KESTRIX_BANKB,KESTRIX_BANKC" } },
        { "DEVICE_NODE",        { "NODE_CONTEXT_FILTER|EQ|KESTRIX_ROOT" } },
    };

    // One row of a menu: a command item, a sub-menu ("" function, arguments the menu or
    // generator), or a separator ("-"). visible and enabled name conditions, empty for always.
    struct Item { const char* text; const char* function; const char* arguments; const char* visible; const char* enabled; const char* icon; };
    const Item separator { "-", "", "", "", "", "" };

    const char* const presetIcon = "om/icon-preset.png";
    const char* const bankIcon = "om/icon-bank.png";
    const char* const folderIcon = "om/icon-folder.png";
    const char* const cabIcon = "om/icon-cab.png";

    struct Menu { const char* name; std::vector<Item> items; };

    // What each location offers. A processor bank: fetch, send, sync, audition and edit; a bank
    // file: save, send to a bank, import; a folder: new items, rename, import, export, paste;
    // the cabinet slots: send them; a folder's cabinets: send one to a slot.
    const std::vector<Menu>& menus()
    {
        static const std::vector<Menu> all = {
            { "ASSET_MENU", {
                { "Audition", "AUDITION_ASSET", "", "ONE_SELECTED", "", "" },
                { "Edit", "EDIT_ASSET_AT_SOURCE", "", "ONE_PRESET", "", presetIcon },
                { "Edit As Import", "EDIT_ASSET_AT_IMPORT", "", "ONE_PRESET", "", "" },
                { "Open", "OPEN_NODE", "", "OPENABLE_SELECTED", "", folderIcon },
                separator,
                { "Cut", "CUT_ASSETS", "", "", "HAS_SELECTION", "" },
                { "Copy", "COPY_ASSETS", "", "", "HAS_SELECTION", "" },
                { "Paste", "PASTE_ASSETS", "", "", "CAN_PASTE", "" },
                { "Paste Over", "PASTE_ASSETS_OVER", "NUMBERS", "IN_SLOTS", "CAN_PASTE", "" },
                { "Paste Inserting", "PASTE_ASSETS_VIA_INSERT", "", "IN_SLOTS", "CAN_PASTE", "" },
                { "Clear", "CLEAR_ASSETS", "", "IN_SLOTS", "HAS_SELECTION", "" },
                { "Delete", "DELETE_ASSETS", "", "IN_FOLDER", "HAS_SELECTION", "" },
                separator,
                { "Save Bank", "SAVE", "", "IN_BANK_FILE", "", bankIcon },
                { "Rename...", "RENAME_UNIFIED", "", "RENAMEABLE", "", "" },
                { "Save As...", "SAVE_SELECTED_AS", "", "ONE_SELECTED", "", "" },
                { "Export Preset...", "EXPORT_PRESET", "", "ONE_PRESET", "", presetIcon },
                { "Export Preset As CSV...", "EXPORT_PRESET_AS_CSV", "", "ONE_PRESET", "", "" },
                { "Export Selected Presets...", "EXPORT_SELECTED_PRESETS", "", "PRESETS_SELECTED", "", "" },
                { "Import File Here...", "IMPORT_ASSET", "", "IN_SLOTS", "HAS_SELECTION", "" },
                { "Import Preset From CSV...", "IMPORT_PRESET_FROM_CSV", "", "IN_SLOTS", "HAS_SELECTION", "" },
                separator,
                { "Send To Cab Slot", "SUB_MENU", "SHOW_SEND_TO_CAB_MENU", "CAB_IN_FOLDER", "", "" },
                { "Processor", "SUB_MENU", "DEVICE_MENU", "", "", "" },
                { "Sort By", "SUB_MENU", "SHOW_VISIBLE_FIELDS_MENU", "", "", "" },
                { "View", "SUB_MENU", "VIEW_MENU", "", "", "" },
                { "Show In File Browser", "SHOW_ASSET_IN_OS", "", "IN_FOLDER", "ONE_SELECTED", "" },
            } },
            { "VIEWPORT_MENU", {
                { "Paste", "PASTE_ASSETS", "", "", "CAN_PASTE", "" },
                { "Select All", "SELECT_ALL_ASSETS", "", "", "", "" },
                { "Undo", "UNDO_DB_OPERATION", "", "IN_SLOTS", "CAN_UNDO", "" },
                { "Redo", "REDO_DB_OPERATION", "", "IN_SLOTS", "CAN_REDO", "" },
                { "Revert Bank", "REVERT_BANK_HERE", "", "IN_BANK_FILE", "", "" },
                separator,
                { "New Folder...", "NEW_FOLDER", "HERE", "IN_FOLDER", "", folderIcon },
                { "New Bank File...", "NEW_BANK_FILE", "HERE", "IN_FOLDER", "", bankIcon },
                { "New Preset File...", "NEW_PRESET_FILE", "HERE", "IN_FOLDER", "", presetIcon },
                separator,
                { "Save", "SAVE", "", "IN_BANK_FILE", "", "" },
                { "Save Bank As...", "SAVE_BANK_AS", "HERE", "IN_ANY_BANK", "", bankIcon },
                { "Save Bank As Presets...", "SAVE_BANK_AS_PRESETS", "", "IN_ANY_BANK", "", "" },
                { "Import Bank File...", "IMPORT_BANK_FILE", "", "IN_ANY_BANK", "", "" },
                { "Open Folder...", "OPEN_CONTAINER", "", "", "", folderIcon },
                separator,
                { "Processor", "SUB_MENU", "DEVICE_MENU", "", "", "" },
                { "View", "SUB_MENU", "VIEW_MENU", "", "", "" },
            } },
            { "NODE_MENU", {
                { "Open", "OPEN_NODE", "", "", "", "" },
                { "New View Here", "NEW_VIEW_HERE", "", "", "", "" },
                { "Refresh", "REFRESH_VIEW", "", "", "", "" },
                { "Show In File Browser", "SHOW_ASSET_IN_OS", "", "", "", "" },
                separator,
                { "Download This Bank", "DOWNLOAD_THIS_BANK", "", "DEVICE_BANK_NODE", "", bankIcon },
                { "Send This Bank", "UPLOAD_THIS_BANK", "", "DEVICE_BANK_NODE", "", bankIcon },
                { "Sync And Backup This Bank...", "LAUNCH_SYNC_AND_BACKUP", "", "DEVICE_BANK_NODE", "", "" },
                { "Download All Banks", "DOWNLOAD_ALL_BANKS", "", "DEVICE_NODE", "", "" },
                { "Send All Cabs", "UPLOAD_CABS", "", "DEVICE_NODE", "", cabIcon },
                separator,
                { "Add View To Favorites", "ADD_VIEW_TO_FAVORITES", "", "", "", "" },
            } },
            { "DEVICE_MENU", {
                { "Download This Bank", "DOWNLOAD_THIS_BANK", "", "IN_DEVICE_BANK", "", bankIcon },
                { "Download Selected Presets", "DOWNLOAD_SELECTED_ASSETS", "", "IN_ANY_BANK", "HAS_SELECTION", "" },
                { "Download Unknown Presets", "DOWNLOAD_UNKNOWN_ASSETS", "", "IN_DEVICE_BANK", "UNKNOWN_ON_DEVICE", "" },
                { "Download Changed Presets", "DOWNLOAD_CHANGED_ASSETS", "", "IN_DEVICE_BANK", "CHANGED_ON_DEVICE", "" },
                { "Download All Banks", "DOWNLOAD_ALL_BANKS", "", "", "", "" },
                separator,
                { "Send This Bank", "UPLOAD_THIS_BANK", "", "IN_SLOTS", "", bankIcon },
                { "Send Selected", "UPLOAD_SELECTED_ASSETS", "", "", "HAS_SELECTION", "" },
                { "Send Changed", "UPLOAD_CHANGED_ASSETS", "", "IN_SLOTS", "", "" },
                { "Send All Cabs", "UPLOAD_CABS", "", "IN_DEVICE_CABS", "", cabIcon },
                separator,
                { "Sync And Backup...", "LAUNCH_SYNC_AND_BACKUP", "", "IN_DEVICE_BANK", "", "" },
                { "Save Bank To Backups", "SAVE_BANK_TO_BACKUPS", "", "IN_ANY_BANK", "", "" },
                { "Stop Transfers", "CANCEL_TRANSFERS", "", "", "", "" },
            } },
            { "VIEW_MENU", {
                { "Table", "DETAIL_VIEW", "", "", "", "" },
                { "List", "LIST_VIEW", "", "", "", "" },
                { "Tree Panel", "TREE_PANEL_TOGGLE", "", "", "", "" },
                separator,
                { "Back", "GO_BACK_HISTORY", "", "", "", "" },
                { "Forward", "GO_FORWARD_HISTORY", "", "", "", "" },
                { "Up", "GO_UP_DIRECTORY", "", "", "", "" },
                { "Refresh", "REFRESH_VIEW", "", "", "", "" },
                { "New View Here", "NEW_VIEW_HERE", "", "", "", "" },
                { "Add View To Favorites", "ADD_VIEW_TO_FAVORITES", "", "", "", "" },
                separator,
                { "Show Hidden Files", "SHOW_HIDDEN_FILES_TOGGLE", "", "IN_FOLDER", "", "" },
                { "Skip Hidden Files In Folders", "HIDE_SYSTEM_FILES_TOGGLE", "", "IN_FOLDER", "", "" },
                { "Sort By Any Field", "SUB_MENU", "SHOW_ALL_FIELDS_MENU", "", "", "" },
                { "Search", "SUB_MENU", "SEARCH_MENU", "", "", "" },
            } },
            { "SEARCH_MENU", {
                { "All Fields", "SET_SEARCH_FIELDS", "ALL", "", "", "" },
                { "Names Only", "SET_SEARCH_FIELDS", "ASSET_NAME", "", "", "" },
                { "Visible Fields Only", "TOGGLE_SEARCH_VISIBLE_FIELDS_ONLY", "", "", "", "" },
                { "Case Sensitive", "TOGGLE_SEARCH_IS_CASE_SENSITIVE", "", "", "", "" },
                { "Wildcards", "TOGGLE_USE_WILDCARDS", "", "", "", "" },
                separator,
                { "Effect Names", "TOGGLE_EFFECTS_USED_FRIENDLY_NAMES", "", "", "", "" },
                { "Hide Effect Icons", "TOGGLE_EFFECTS_USED_ICONS_HIDDEN", "", "", "", "" },
                { "Hide Grid Preview", "TOGGLE_EFFECTS_GRID_SNAPSHOT", "", "", "", "" },
                { "Clear Search", "CLEAR_SEARCH_WIDGET", "SEARCH_FIELD_WIDGET", "", "", "" },
            } },
        };
        return all;
    }

    void setRule (juce::XmlElement& item, const char* attribute, const juce::String& condition)
    {
        if (condition.isEmpty())
            return;
        item.setAttribute (attribute, "CONDITION");
        item.setAttribute (juce::String (attribute) + "Condition", condition);
    }
}

void addSections (juce::XmlElement& root)
{
    auto* conditionsXml = root.getChildByName ("CONDITIONS");
    if (conditionsXml == nullptr)
        conditionsXml = root.createNewChildElement ("CONDITIONS");
    for (auto& c : conditions)
    {
        auto* condition = conditionsXml->createNewChildElement ("CONDITION");
        condition->setAttribute ("name", c.name);
        for (const juce::String term : c.terms)
        {
            auto* t = condition->createNewChildElement ("TERM");
            if (term.startsWithChar ('@'))
            {
                t->setAttribute ("condition", term.substring (1));
                continue;
            }
            const auto parts = juce::StringArray::fromTokens (term, "|", {});
            t->setAttribute ("operation", parts[0]);
            t->setAttribute ("operator", parts[1]);
            t->setAttribute ("operand", parts[2]);
        }
    }

    auto* menusXml = root.createNewChildElement ("MENUS");
    for (auto& m : menus())
    {
        auto* menu = menusXml->createNewChildElement ("MENU");
        menu->setAttribute ("name", m.name);
        for (auto& i : m.items)
        {
            if (juce::String (i.text) == "-")
            {
                menu->createNewChildElement ("SEPARATOR");
                continue;
            }
            auto* item = menu->createNewChildElement ("ITEM");
            item->setAttribute ("text", i.text);
            item->setAttribute ("function", i.function);
            if (juce::String (i.arguments).isNotEmpty())
                item->setAttribute ("arguments", i.arguments);
            if (juce::String (i.icon).isNotEmpty())
                item->setAttribute ("icon", i.icon);
            setRule (*item, "visible", i.visible);
            setRule (*item, "enabled", i.enabled);
        }
    }
}
}
