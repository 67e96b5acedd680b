#pragma once

#include <functional>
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
    // log sink when there is one.
    static void logMessage (const juce::String& source, const juce::String& text);
    static juce::String getLastLogLine();
    using LogSink = std::function<void (const juce::String& line)>;
    static void setLogSink (LogSink sink);

    // Whether a command of the view shows a tick; the menus supply the rules. Without them only
    // the list's own toggles are known.
    using TickRule = std::function<bool (AssetManagerComponent* view, const juce::String& command)>;
    static void setTickRule (TickRule rule);
    static bool isFunctionTicked (AssetManagerComponent* view, Wyn_ListViewComponent* list, const juce::String& command);

    // What the conditions count in a database: records whose content differs from the
    // processor's or the file's, and device slots whose content is not known.
    static int countChangedAssets (AssetDB& db);
    static int countUnknownAssets (AssetDB& db);
};
