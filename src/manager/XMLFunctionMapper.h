#pragma once

#include <functional>
#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

class AssetManagerComponent;
class AssetDB;
class AssetRecord;
class SourceTreeView;
class SourceTreeViewItem;
class Wyn_ListViewComponent;
class iDBHost;

/*  The manager's named conditions: whether a column is shown (and, with the menus, whether an
    item is shown or enabled) is decided by a CONDITION of the view's settings document. A
    condition is a list of terms, each a filter on the view's state (the selection and its
    types, the number of selected rows, the list's mode, the kind of location, the source
    tree's selected node, application state), joined by AND and split into alternatives by
    OR markers; a term may stand for another condition by name.                              */
class XMLFunctionMapper
{
public:
    // The attribute ("visible", "enabled") of an ITEM or COLUMN: true, empty or missing shows
    // it; "CONDITION" asks the condition its "...Condition" attribute names; anything else hides it.
    // The list is the view's list unless given (a list that is not in a view yet).
    static bool getItemMatchesConditionFromXML (juce::XmlElement* element, const juce::String& attributeName,
                                                iDBHost* host, AssetManagerComponent* view,
                                                Wyn_ListViewComponent* list = nullptr);

    static bool evaluateXMLExpression (juce::XmlElement* condition, iDBHost* host, AssetManagerComponent* view,
                                       Wyn_ListViewComponent* list = nullptr);

    // The CONDITION of that name in the document's CONDITIONS: the first or the last of them.
    static juce::XmlElement* findCondition (juce::XmlElement* document, const juce::String& name, bool last);

    // The tree item at or below start (each item before its own children, each subtree before
    // the next sibling) whose function is the name; only items that exist are searched.
    static SourceTreeViewItem* findItemWithFunction (SourceTreeViewItem* start, const juce::String& function);

    // The mapper's one log writer: "source : text", kept as the last line and handed to the
    // log sink when there is one. The GUI log connects here: its sink writes the line only when
    // the GUI logger already exists and is not disabled, and never creates it.
    static void logMessage (const juce::String& source, const juce::String& text);
    static juce::String getLastLogLine();
    using LogSink = std::function<void (const juce::String& line)>;
    static void setLogSink (LogSink sink);

    // Whether a command of the view shows a tick; the menus supply the rules. Without them only
    // the list's own toggles are known.
    using TickRule = std::function<bool (AssetManagerComponent* view, const juce::String& command)>;
    static void setTickRule (TickRule rule);
    static bool isFunctionTicked (AssetManagerComponent* view, Wyn_ListViewComponent* list, const juce::String& command);

    // ---- The command table and its dispatcher -------------------------------------------------
    // Every menu item, toolbar button and key of the manager names one of these commands. The
    // names are exact and case-sensitive; -1 names no command.
    static int getFunctionId (const juce::String& name);
    static juce::String getFunctionName (int commandId);

    // One menu item of the menu built last: its result id, its command and its arguments.
    struct Entry { int itemId = 0; int commandId = -1; juce::String arguments; };
    static const Entry* getCommandIdForComponent (int itemId);
    static int getNumRegistryEntries();

    // Runs a command for the host (a list, a tree, a database) from the view, menus opening at
    // target (or the mouse), and writes its one log line.
    static void executeFunction (int commandId, const juce::String& arguments, iDBHost* host,
                                 AssetManagerComponent* view, juce::Component* target = nullptr);

    // ---- Menus from the view settings' MENUS --------------------------------------------------
    static juce::PopupMenu createMenuFromXML (juce::XmlElement* menu, iDBHost* host, AssetManagerComponent* view,
                                              int firstItemId, int depth);
    // Kind 5 and 7: a node's menu ("nodeContextMenu" for an xmlNode, else "assetContextMenu");
    // kind 6: the viewport's "viewportContextMenu". The command id that ran, 0 when none.
    static int showMenuForComponent (int kind, juce::XmlElement* element, iDBHost* host,
                                     AssetManagerComponent* view, juce::Component* target);
    static int showMenu (const juce::String& menuName, iDBHost* host, AssetManagerComponent* view, juce::Component* target);
    static juce::PopupMenu getMenuForAttribute (const juce::String& attributeName, juce::XmlElement* element,
                                                iDBHost* host, AssetManagerComponent* view);
    static juce::PopupMenu getMenuByName (const juce::String& menuName, iDBHost* host, AssetManagerComponent* view);
    // The generated menus; the mapper keeps them until the next of the same kind.
    static juce::XmlElement* createFieldsMenu (AssetManagerComponent* view, bool visibleOnly);
    static juce::XmlElement* createSendToCabMenu();
    static bool isItemTicked (juce::XmlElement* item, AssetManagerComponent* view);
    // The tick rules of the commands, for menu items and toolbar toggles.
    static bool isCommandTicked (AssetManagerComponent* view, Wyn_ListViewComponent* list,
                                 const juce::String& functionName, const juce::String& arguments);

    // ---- Device transfers ----------------------------------------------------------------------
    // Edit from Source of one asset of a database: a folder or bank row becomes the editor's
    // source itself (a processor bank's tree node the processor), a preset opens where it lies,
    // an effect goes onto the grid's selected cell. False when nothing changed.
    static bool editAssetAtSource (AssetDB* db, int index);

    static void uploadSelectedAssets (iDBHost* host);
    static void downloadSelectedAssets (iDBHost* host);
    // The mask bits 0-2 (banks A, B, C) of a selection's bank nodes or of a decimal mask.
    static void bankFlagsFromSelection (iDBHost* host, int (&flags)[3]);
    static void bankFlagsFromMask (int mask, int (&flags)[3]);
    // A whole bank holding slots never received from the processor is neither sent nor backed
    // up: says why (what names the bank) and returns true. Every bank send and backup asks it.
    static bool refusedForPlaceholders (const AssetDB& bank, const juce::String& what, bool backup);
    // How sync and backup is launched (the real thread unless a test gives its own):
    // banks, whether the dialog shows, the dialog's initial ticks.
    using SyncLauncher = std::function<void (int banks, juce::Component* parent, bool showDialog, int ticks)>;
    static void setSyncLauncher (SyncLauncher launcher);
    // The transfer commands' cases; false only for a cabinet auditioned without a slot, which
    // writes no log line.
    static bool runDeviceTransfer (int commandId, const juce::String& arguments, iDBHost* host,
                                   AssetManagerComponent* view, juce::Component* target);

    /*  The host's selection remembered by identity (a record's path, uid and type). A modal
        loop (a menu, a prompt, a dialog) lets change messages rebuild the records; restore
        marks the same assets again afterwards, wherever they now are.                        */
    struct SelectionByIdentity
    {
        explicit SelectionByIdentity (iDBHost* host);
        void restore() const;
        struct Id { const AssetRecord* record; juce::String path; int uid; int type; };
        iDBHost* host = nullptr;
        AssetDB* db = nullptr;
        std::vector<Id> ids;
    };

    // ---- Handlers of the library, view and list commands ----------------------------------------
    // The list of the view's viewport, null without one.
    static Wyn_ListViewComponent* listViewOf (AssetManagerComponent* view);
    static void pasteAssetsAt (iDBHost* host, bool insert, int order);
    static void setViewMode (Wyn_ListViewComponent* list, int mode);
    static void stepHistory (AssetManagerComponent* view, int step);
    static void setSortField (Wyn_ListViewComponent* list, const juce::String& name);
    static void openContainer (AssetManagerComponent* view);
    // New folder (32), bank file (1) or preset file (2) in a folder database, named by a prompt.
    static void createNewAsset (iDBHost* target, int kind);
    static void createNewAssetFor (int commandId, const juce::String& arguments, iDBHost* host);

    // What the conditions count in a database: records whose content differs from the
    // processor's or the file's, and device slots whose content is not known.
    static int countChangedAssets (AssetDB& db);
    static int countUnknownAssets (AssetDB& db);
};
