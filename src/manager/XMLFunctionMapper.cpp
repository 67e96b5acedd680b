#include "manager/XMLFunctionMapper.h"
#include "library/AssetLibraryEnvironment.h"
#include "library/AssetManager.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/SourceTreeView.h"
#include "manager/Wyn_ListViewComponent.h"

namespace
{
   #if JUCE_WINDOWS
    constexpr bool isWindows = true;
   #else
    constexpr bool isWindows = false;
   #endif

    juce::String lastLogLine;
    XMLFunctionMapper::LogSink logSink;
    XMLFunctionMapper::TickRule tickRule;

    struct ConditionScope
    {
        iDBHost* host = nullptr;
        AssetManagerComponent* view = nullptr;
        Wyn_ListViewComponent* list = nullptr;
        SourceTreeView* tree = nullptr;
        juce::XmlElement* document = nullptr;
        bool hostIsTree = false;
    };

    ConditionScope makeScope (iDBHost* host, AssetManagerComponent* view, Wyn_ListViewComponent* list)
    {
        ConditionScope scope;
        scope.host = host;
        scope.view = view;
        scope.list = list;
        if (scope.list == nullptr && view != nullptr && view->getViewport() != nullptr)
            scope.list = view->getViewport()->getListView();
        if (view != nullptr && view->getTreePanel() != nullptr)
            scope.tree = view->getTreePanel()->getSourceTree();
        scope.document = view != nullptr ? view->getViewConfig() : nullptr;
        if (scope.document == nullptr && scope.list != nullptr)
            scope.document = scope.list->getSettingsDocument();
        scope.hostIsTree = dynamic_cast<SourceTreeView*> (host) != nullptr;
        return scope;
    }

    juce::StringArray entriesOf (const juce::String& operand)
    {
        juce::StringArray entries;
        for (auto& item : juce::StringArray::fromTokens (operand, ",", {}))
            entries.add (item.trim());
        return entries;
    }

    // The host's selection as records of its database.
    juce::Array<AssetRecord*> selectedRecords (iDBHost* host, AssetDB*& db)
    {
        juce::Array<AssetRecord*> records;
        db = host != nullptr ? host->getDB() : nullptr;
        if (db == nullptr)
            return records;
        const auto indexes = host->getSelectedIndexes();   // a copy: evaluating changes nothing
        for (auto index : indexes)
            records.add (db->getAsset (index, ASSET_ANY));
        return records;
    }

    int nodeTypeOf (const AssetRecord* record)
    {
        if (record == nullptr || record->nodeXml == nullptr)
            return 3;
        const auto type = record->nodeXml->getStringAttribute ("type");
        return type == "xmlNode" ? 0 : type == "fileNode" ? 1 : type == "favoritesNode" ? 2 : 3;
    }

    juce::String nodeFunctionOf (const AssetRecord* record)
    {
        if (record != nullptr && record->nodeXml != nullptr)
            if (auto f = record->nodeXml->getStringAttribute ("function"); f.isNotEmpty())
                return f;
        return "UNKNOWN_FUNCTION";
    }

    int fileTypeFilter (const ConditionScope& scope, const juce::String& op, const juce::String& operand)
    {
        int mask = 0;
        for (auto& entry : entriesOf (operand))
            mask |= OMXMLParserHelper::getAssetTypeFlag (entry);

        AssetDB* db = nullptr;
        const auto records = selectedRecords (scope.host, db);
        if (records.isEmpty())
            return (operand != "NONE" && (op == "EQ" || op == "NE" || op == "GE" || op == "LE")) ? 0 : 1;

        for (auto* record : records)
        {
            const auto type = record != nullptr ? record->type : 0;
            const bool matches = (type & mask) != 0
                              || (operand.contains ("NODE") && nodeTypeOf (record) == 0)
                              || operand.contains (nodeFunctionOf (record));
            if (! matches)
                return 0;
        }
        return 1;
    }

    int selectionFilter (const ConditionScope& scope, const juce::String& operand)
    {
        if (scope.hostIsTree && operand == "ONE")
            return 1;
        if (scope.list == nullptr)
            return operand.isEmpty() || operand == "NONE" ? 1 : 0;

        const auto n = scope.list->getSelectedIndexes().size();
        const auto total = scope.list->getDB() != nullptr ? scope.list->getDB()->getNumAssets() : 0;
        if (operand.isEmpty() || operand == "NONE")  return n == 0 ? 1 : 0;
        if (operand == "ALL")                        return n == total ? 1 : 0;
        if (operand == "SOME")                       return (1 < n && n < total) ? 1 : 0;
        if (operand == "ONE")                        return n == 1 ? 1 : 0;
        if (operand == "MORE_THAN_ONE")              return n >= 2 ? 1 : 0;
        if (operand == "ANY")                        return n >= 1 ? 1 : 0;
        return 0;
    }

    int viewModeFilter (const ConditionScope& scope, const juce::String& operand)
    {
        if (scope.list == nullptr)
            return 0;
        const auto mode = scope.list->getViewMode();
        return ((mode == 1 && operand.contains ("LISTVIEW")) || (mode == 0 && operand.contains ("TABLEVIEW"))) ? 1 : 0;
    }

    int editModeFilter (const ConditionScope& scope, const juce::String& operand)
    {
        auto* db = scope.list != nullptr ? scope.list->getDB() : nullptr;
        if (db == nullptr)
            return 0;
        static const char* const names[] = { "FILE_SYSTEM_EDIT", "BANK_FILE_EDIT", "KESTRIX_BANK_EDIT",
                                             "KESTRIX_CAB_EDIT", "ORVO_CHANGE_EDIT" };
        const auto kind = db->getKind();
        if (! juce::isPositiveAndBelow (kind, 5))
            return 0;
        return entriesOf (operand).contains (names[kind]) ? 1 : 0;
    }

    bool entryMatchesRecord (const juce::String& entry, const AssetRecord* record)
    {
        if (record == nullptr)
            return false;
        if (entry == "NODE")    return nodeTypeOf (record) == 0;
        if (entry == "FOLDER")  return record->isFolder;
        if (entry == "BANK")    return record->type == ASSET_BANK;
        return record->nodeXml != nullptr && record->nodeXml->getStringAttribute ("function") == entry;
    }

    bool entryMatchesItem (const juce::String& entry, SourceTreeViewItem& item)
    {
        if (entry == "NODE")    return item.getEntryKind() == 0;
        if (entry == "FOLDER")  { auto* f = item.getFile(); return f != nullptr && f->isDirectory(); }
        if (entry == "BANK")    return item.getAssetType() == ASSET_BANK;
        return item.getFunction() == entry;
    }

    int nodeContextFilter (const ConditionScope& scope, const juce::String& op, const juce::String& operand)
    {
        const auto entries = entriesOf (operand);
        int value = 0;
        if (op == "EQ" || op == "NE" || op == "GE" || op == "LE")
        {
            AssetDB* db = nullptr;
            for (auto* record : selectedRecords (scope.host, db))
                for (auto& entry : entries)
                    if (entryMatchesRecord (entry, record))
                        return 1;
        }

        auto* selected = scope.tree != nullptr ? scope.tree->getSelectedItem (0) : nullptr;
        if (selected == nullptr)
            return value;

        if (op == "EQ" || op == "NE" || op == "LT" || op == "LE")
        {
            auto* root = scope.tree->getRootItem();
            for (auto* item = selected; item != nullptr && item != root && value == 0; item = item->getParentItem())
                for (auto& entry : entries)
                    if (entryMatchesItem (entry, *item))
                    {
                        if (item == selected && (op == "EQ" || op == "NE" || op == "LE"))
                            value = 1;
                        if (item != selected && (op == "LT" || op == "LE"))
                            value = 1;
                    }
        }
        else if (op == "GT" || op == "GE")
        {
            for (auto& entry : entries)
                if (auto* found = XMLFunctionMapper::findItemWithFunction (selected, entry))
                    return (op == "GT" && found == selected) ? 0 : 1;
        }
        return value;
    }

    int appEnabledFilter (const ConditionScope& scope, const juce::String& operand)
    {
        AssetDB::Ptr clipboard;
        iDBHost* clipboardHost = nullptr;
        if (auto* manager = AssetManager::getInstanceWithoutCreating())
        {
            clipboard = manager->getClipboardDB (true);
            clipboardHost = manager->getClipboardDBHost();
        }

        AssetDB* db = nullptr;
        if (scope.view != nullptr && scope.view->getViewport() != nullptr)
            db = scope.view->getViewport()->getDatabase();
        else if (scope.list != nullptr)
            db = scope.list->getDB();

        for (auto& entry : entriesOf (operand))
        {
            bool holds = false;
            if (entry == "KESTRIX_MODEL_QUARTZ")
                holds = AssetLibraryEnvironment::getModelIndex() == 3;
            else if (entry == "KESTRIX_BANK_SYNCD")
                holds = db != nullptr && XMLFunctionMapper::countUnknownAssets (*db) == 0 && XMLFunctionMapper::countChangedAssets (*db) == 0;
            else if (entry == "OS_IS_WINDOWS")
                holds = isWindows;
            else if (entry == "REDO_DB_OPERATION")
                holds = db != nullptr && db->canRedo();
            else if (entry == "UNDO_DB_OPERATION")
                holds = db != nullptr && db->canUndo();
            else if (entry.startsWith ("PASTE_ASSETS"))
                holds = (clipboard != nullptr && clipboard->getFirstSelectedIndex() >= 0) || clipboardHost != nullptr;
            else if (entry == "DOWNLOAD_UNKNOWN_ASSETS")
                holds = db != nullptr && XMLFunctionMapper::countUnknownAssets (*db) > 0;
            else if (entry == "DOWNLOAD_CHANGED_ASSETS" || entry == "UPLOAD_CHANGED_ASSETS")
                holds = db != nullptr && XMLFunctionMapper::countChangedAssets (*db) > 0;

            if (holds || XMLFunctionMapper::isFunctionTicked (scope.view, scope.list, entry))
                return 1;
        }
        return 0;
    }

    // -1 when the operation is none of the filters.
    int evaluateFilter (const ConditionScope& scope, const juce::String& operation, const juce::String& op, const juce::String& operand)
    {
        if (operation == "FILE_TYPE_FILTER")     return fileTypeFilter (scope, op, operand);
        if (operation == "SELECTION_FILTER")     return selectionFilter (scope, operand);
        if (operation == "VIEW_MODE_FILTER")     return viewModeFilter (scope, operand);
        if (operation == "EDIT_MODE_FILTER")     return editModeFilter (scope, operand);
        if (operation == "NODE_CONTEXT_FILTER")  return nodeContextFilter (scope, op, operand);
        if (operation == "APP_ENABLED_FILTER")   return appEnabledFilter (scope, operand);
        return -1;
    }
}

//==============================================================================
int AssetDB::getAssetNodeType (int index) const                { return nodeTypeOf (getAsset (index, ASSET_ANY)); }
juce::String AssetDB::getAssetNodeFunction (int index) const   { return nodeFunctionOf (getAsset (index, ASSET_ANY)); }

void XMLFunctionMapper::logMessage (const juce::String& source, const juce::String& text)
{
    lastLogLine = source + " : " + text;
    if (logSink)
        logSink (lastLogLine);
}

juce::String XMLFunctionMapper::getLastLogLine()   { return lastLogLine; }
void XMLFunctionMapper::setLogSink (LogSink sink)  { logSink = std::move (sink); }
void XMLFunctionMapper::setTickRule (TickRule rule) { tickRule = std::move (rule); }

bool XMLFunctionMapper::isFunctionTicked (AssetManagerComponent* view, Wyn_ListViewComponent* list, const juce::String& command)
{
    if (tickRule)
        return tickRule (view, command);
    return isCommandTicked (view, list, command, {});
}

int XMLFunctionMapper::countChangedAssets (AssetDB& db)
{
    int count = 0;
    for (int i = 0; i < db.getNumAssets(); ++i)
        if (auto* record = db.getAsset (i, ASSET_ANY); record != nullptr && Wyn_ListViewComponent::isUnsaved (*record))
            ++count;
    return count;
}

int XMLFunctionMapper::countUnknownAssets (AssetDB& db)
{
    int count = 0;
    for (int i = 0; i < db.getNumAssets(); ++i)
        if (auto* record = db.getAsset (i, ASSET_ANY); record != nullptr && ! Wyn_ListViewComponent::isKnown (db, *record))
            ++count;
    return count;
}

juce::XmlElement* XMLFunctionMapper::findCondition (juce::XmlElement* document, const juce::String& name, bool last)
{
    auto* conditions = document != nullptr ? document->getChildByName ("CONDITIONS") : nullptr;
    if (conditions == nullptr)
        return nullptr;
    juce::XmlElement* found = nullptr;
    for (auto* condition : conditions->getChildWithTagNameIterator ("CONDITION"))
        if (condition->getStringAttribute ("name") == name)
        {
            found = condition;
            if (! last)
                break;
        }
    return found;
}

SourceTreeViewItem* XMLFunctionMapper::findItemWithFunction (SourceTreeViewItem* start, const juce::String& function)
{
    if (start == nullptr)
        return nullptr;
    if (start->getFunction() == function)
        return start;
    for (int i = 0; i < start->getNumSubItems(); ++i)
        if (auto* found = findItemWithFunction (start->getSubItem (i), function))
            return found;
    return nullptr;
}

bool XMLFunctionMapper::getItemMatchesConditionFromXML (juce::XmlElement* element, const juce::String& attributeName,
                                                        iDBHost* host, AssetManagerComponent* view, Wyn_ListViewComponent* list)
{
    if (element == nullptr)
        return false;
    const auto value = element->getStringAttribute (attributeName);
    const auto conditionAttribute = attributeName + "Condition";
    juce::String conditionName;
    bool result;

    if (element->getBoolAttribute (attributeName) || value.isEmpty())
        result = true;
    else if (value != "CONDITION")
        result = false;
    else
    {
        conditionName = element->getStringAttribute (conditionAttribute);
        const auto scope = makeScope (host, view, list);
        auto* condition = findCondition (scope.document, conditionName, false);
        result = condition != nullptr && evaluateXMLExpression (condition, host, view, list);
    }

    logMessage ("...XMLFunctionMapper::getItemMatchesConditionFromXML",
                conditionName + " : " + conditionAttribute + " = " + juce::String (result ? 1 : 0));
    return result;
}

bool XMLFunctionMapper::evaluateXMLExpression (juce::XmlElement* condition, iDBHost* host, AssetManagerComponent* view,
                                               Wyn_ListViewComponent* list)
{
    if (condition == nullptr)
        return false;
    const auto scope = makeScope (host, view, list);

    int count = juce::jmax (1, condition->getNumChildElements());
    int top = 0;
    auto* current = condition->getNumChildElements() > 0 ? condition->getChildElement (0) : condition;
    juce::XmlElement* container = nullptr;
    int containerIndex = 0;
    std::vector<int> values;

    logMessage ("//XMLFunctionMapper::evaluateXMLExpression", "numConditions = " + juce::String (count));

    for (int v = 0; v < count && current != nullptr; ++v)
    {
        // Follow the term's references; a name met before in this chain is not followed again,
        // so a chain that comes back on itself ends.
        juce::StringArray followed;
        for (auto name = current->getStringAttribute ("condition"); name.isNotEmpty(); name = current->getStringAttribute ("condition"))
        {
            if (followed.contains (name))
                break;
            followed.add (name);

            juce::XmlElement* found = nullptr;
            if (auto* conditions = scope.document != nullptr ? scope.document->getChildByName ("CONDITIONS") : nullptr)
                for (auto* candidate : conditions->getChildWithTagNameIterator ("CONDITION"))
                    if (candidate->getStringAttribute ("name") == name)
                    {
                        logMessage ("...XMLFunctionMapper::evaluateXMLExpression", "nestedCondition = " + name);
                        found = candidate;
                    }
            if (found == nullptr)
                break;
            if (found->getNumChildElements() > 0)
            {
                container = found;
                containerIndex = 0;
                current = found->getChildElement (0);
            }
            else
            {
                current = found;
            }
        }

        const auto operation = current->getStringAttribute ("operation");
        const auto op = current->getStringAttribute ("operator");
        const auto operand = current->getStringAttribute ("operand");

        int termValue = -2;   // none
        if (op == "OR")
            termValue = -1;
        else if (op != "AND")
            if (auto value = evaluateFilter (scope, operation, op, operand); value >= 0)
                termValue = value;

        if (op == "NE")
            termValue = termValue == -2 ? 1 : (termValue == 0 ? 1 : 0);

        if (termValue != -2)
            values.push_back (termValue);

        logMessage ("->XMLFunctionMapper::evaluateXMLExpression",
                    "condition[" + juce::String (v) + "] = " + juce::String (termValue == -2 ? 0 : termValue)
                        + " (" + operation + " " + op + " " + operand + ")");

        // Advance: through the container's children, else to the condition's next term.
        if (container == nullptr || condition->containsChildElement (current)
            || containerIndex + 1 >= container->getNumChildElements())
        {
            container = nullptr;
            current = condition->getChildElement (++top);
        }
        else
        {
            ++containerIndex;
            ++count;
            current = container->getChildElement (containerIndex);
        }
    }

    if (values.empty())
        return false;

    int acc = values.front();
    for (size_t i = 1; i < values.size(); ++i)
    {
        const auto value = values[i];
        if (value == -1)
        {
            if (acc != 0)
                break;
            acc = 1;
        }
        acc &= value;
    }

    logMessage ("\\XMLFunctionMapper::evaluateXMLExpression", "expression matched = " + juce::String (acc));
    return acc != 0;
}
