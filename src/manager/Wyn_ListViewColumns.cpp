#include "manager/Wyn_ListViewComponent.h"
#include "manager/AssetManagerComponent.h"
#include "library/OMXMLParserHelper.h"
#include "manager/ViewportSettings.h"
#include "manager/XMLFunctionMapper.h"
#include "manager/XmlIdOrderComparator.h"

namespace
{
    constexpr int defaultColumnFlags = juce::TableHeaderComponent::defaultFlags;
}

//==============================================================================
juce::XmlElement* ViewportSettings::getViewports (juce::XmlElement* document)
{
    return document != nullptr ? document->getChildByName ("VIEWPORTS") : nullptr;
}

juce::XmlElement* ViewportSettings::findViewport (juce::XmlElement* document, const juce::String& name)
{
    if (auto* viewports = getViewports (document))
        for (auto* viewport : viewports->getChildWithTagNameIterator ("VIEWPORT"))
            if (viewport->getStringAttribute ("name") == name)
                return viewport;
    return nullptr;
}

int ViewportSettings::getFilterMask (const juce::String& filter)
{
    int mask = 0;
    for (auto& item : juce::StringArray::fromTokens (filter, ",", {}))
        mask |= OMXMLParserHelper::getAssetTypeFlag (item.trim());
    return mask;
}

bool ViewportSettings::filterPasses (const juce::String& filter, int assetType)
{
    if (filter.isEmpty())
        return false;
    const auto mask = getFilterMask (filter);
    if (mask == ASSET_ANY)
        return true;
    return (mask & assetType) != 0;
}

bool ViewportSettings::write (juce::XmlElement* document, juce::XmlElement* node, juce::TableHeaderComponent& header,
                              int sortColumnId, bool sortForward, int mode, bool isBank)
{
    if (node == nullptr || ! node->hasTagName ("NODE"))
        return false;
    if (node->getStringAttribute ("viewport").contains ("USER_CUSTOM_"))
        return false;

    node->setAttribute ("defaultViewportMode", mode != 0 ? "LISTVIEW" : "TABLEVIEW");
    if (mode != 0)
        return true;

    auto* viewports = getViewports (document);
    const auto name = node->getStringAttribute (isBank ? "bankEditViewport" : "viewport");
    auto* stored = findViewport (document, name);
    if (viewports == nullptr || stored == nullptr)
        return false;

    auto copy = std::make_unique<juce::XmlElement> (*stored);
    copy->setAttribute ("defaultSort", OMXMLParserHelper::getColumnIdName (sortColumnId));
    copy->setAttribute ("sortForward", sortForward ? "true" : "false");
    copy->deleteAllChildElements();

    for (int index = 0; index < header.getNumColumns (false); ++index)
    {
        const auto id = header.getColumnIdOfIndex (index, false);
        const auto visible = header.isColumnVisible (id);
        const auto width = juce::String (header.getColumnWidth (id));

        juce::XmlElement* entry = nullptr;
        for (auto* column : stored->getChildWithTagNameIterator ("COLUMN"))
            if (OMXMLParserHelper::getColumnIdForName (column->getStringAttribute ("id")) == id)
            {
                entry = column;
                break;
            }

        juce::String idText, text, widthText, visibleText, condition;
        if (entry != nullptr)
        {
            idText = entry->getStringAttribute ("id");
            text = entry->getStringAttribute ("text");
            widthText = entry->getStringAttribute ("defaultWidth") == "AUTO" ? juce::String ("AUTO") : width;
            const auto storedVisible = entry->getStringAttribute ("visible");
            const auto storedCondition = entry->getStringAttribute ("visibleCondition");
            visibleText = storedVisible;
            condition = storedCondition;
            if (visible && (storedVisible == "false" || storedCondition == "DETAILVIEW"))
            {
                visibleText = "CONDITION";
                condition = "DETAILVIEW";
            }
            else if (! visible && (storedVisible == "true" || storedCondition == "DETAILVIEW"))
            {
                visibleText = "false";
                condition = "DETAILVIEW";
            }
        }
        else if (visible)
        {
            idText = OMXMLParserHelper::getColumnIdName (id);
            text = header.getColumnName (id);
            widthText = width;
            visibleText = "CONDITION";
            condition = "DETAILVIEW";
        }
        else
        {
            continue;
        }

        auto* column = copy->createNewChildElement ("COLUMN");
        column->setAttribute ("id", idText);
        column->setAttribute ("text", text);
        column->setAttribute ("defaultWidth", widthText);
        column->setAttribute ("visible", visibleText);
        column->setAttribute ("visibleCondition", condition);
    }

    viewports->replaceChildElement (stored, copy.release());
    return true;
}

//==============================================================================
AssetManagerComponent* Wyn_ListViewComponent::getView() const
{
    if (view != nullptr)
        return view;
    return findParentComponentOfClass<AssetManagerComponent>();
}

juce::XmlElement* Wyn_ListViewComponent::getSettingsDocument() const
{
    if (auto* v = getView())
        if (auto* document = v->getViewConfig())
            return document;
    return ownDocument;
}

juce::XmlElement* Wyn_ListViewComponent::getCurrentNode() const
{
    if (auto* v = getView())
        return v->getCurrentNode();
    return ownNode;
}

juce::XmlElement* Wyn_ListViewComponent::findBankLocationNode() const
{
    if (db == nullptr || ! db->isBank())
        return nullptr;

    juce::XmlElement* tree = nullptr;
    if (auto* v = getView())
        tree = v->getTreeConfiguration();
    if (tree == nullptr)
        if (auto* document = getSettingsDocument())
            tree = document->getChildByName ("TREEVIEWS");

    // The processor's banks lie at their own locations; a bank file lies anywhere, and is
    // edited as the bank files' location edits one.
    auto* helper = OMXMLParserHelper::getInstance();
    auto* found = helper != nullptr ? helper->findNodeForFunction (tree, db->getLocationPath()) : nullptr;
    if (found == nullptr && db->getKind() == DB_BANK_FILE)
        found = OMXMLParserHelper::findElementWithAttribute (tree, "NODE", "function", "ORVOEDIT_BANKS");
    return found;
}

juce::XmlElement* Wyn_ListViewComponent::resolveViewport()
{
    juce::String name;
    if (auto* current = getCurrentNode(); current != nullptr && db != nullptr)
    {
        node = current;
        name = node->getStringAttribute (db->isBank() ? "bankEditViewport" : "viewport");
    }
    else if (auto* bankLocation = findBankLocationNode())
    {
        // A bank opened where no location of the tree lies (a bank file kept anywhere, opened
        // as the editor's preset source) still shows as a bank: slots in their order.
        name = bankLocation->getStringAttribute ("bankEditViewport");
    }
    if (name.isEmpty())
        name = "DEFAULT";
    return ViewportSettings::findViewport (getSettingsDocument(), name);
}

bool Wyn_ListViewComponent::isColumnVisible (juce::XmlElement& column)
{
    return XMLFunctionMapper::getItemMatchesConditionFromXML (&column, "visible", this, getView(), this);
}

void Wyn_ListViewComponent::setupDefaultColumns()
{
    auto& header = getHeader();
    header.removeAllColumns();

    auto* viewport = ViewportSettings::findViewport (getSettingsDocument(), "DEFAULT");
    if (viewport == nullptr)
        return;

    sortForward = viewport->getBoolAttribute ("sortForward");
    const auto defaultSort = viewport->getStringAttribute ("defaultSort");
    for (auto* column : viewport->getChildWithTagNameIterator ("COLUMN"))
    {
        const auto idText = column->getStringAttribute ("id");
        const auto id = OMXMLParserHelper::getColumnIdForName (idText);
        if (id <= 0)
            continue;
        header.addColumn (column->getStringAttribute ("text"), id, column->getIntAttribute ("defaultWidth"),
                          AssetColumns::minimumWidth, -1, defaultColumnFlags);
        if (idText == defaultSort)
            sortColumnId = id;
    }
}

void Wyn_ListViewComponent::setHeaderHeight (int mode, int height)
{
    auto& header = getHeader();
    header.setPopupMenuActive (true);
    table.setHeaderHeight (mode == listView ? 0 : juce::jmax (0, height));
}

void Wyn_ListViewComponent::autoSizeColumn (int columnId)
{
    const auto width = getColumnAutoSizeWidth (columnId);
    if (width > 0)
        getHeader().setColumnWidth (columnId, width);
}

void Wyn_ListViewComponent::configureColumns()
{
    auto* viewport = resolveViewport();
    if (viewport == nullptr)
        return;
    currentViewport = viewport;

    auto* viewports = ViewportSettings::getViewports (getSettingsDocument());
    setHeaderHeight (viewMode, viewports != nullptr ? viewports->getIntAttribute ("headerHeight") : 0);

    const auto defaultSort = viewport->getStringAttribute ("defaultSort");
    sortForward = viewport->getBoolAttribute ("sortForward");
    fileFilter = viewport->getStringAttribute ("fileFilter");
    sortColumnId = OMXMLParserHelper::getColumnIdForName (defaultSort);

    auto& header = getHeader();
    for (int index = 0; index < header.getNumColumns (false); ++index)
        header.setColumnVisible (header.getColumnIdOfIndex (index, false), false);

    if (viewMode == tableView)
    {
        int position = 0;
        for (auto* column : viewport->getChildWithTagNameIterator ("COLUMN"))
        {
            const auto idText = column->getStringAttribute ("id");
            const auto id = OMXMLParserHelper::getColumnIdForName (idText);
            // An entry that names no field, or a field the DEFAULT set lacks, changes nothing.
            if (id <= 0 || header.getIndexOfColumnId (id, false) < 0)
                continue;
            if (idText == defaultSort)
                sortColumnId = id;

            header.moveColumn (id, position);
            header.setColumnVisible (id, isColumnVisible (*column));
            header.setColumnName (id, column->getStringAttribute ("text"));
            header.setColumnWidth (id, column->getIntAttribute ("defaultWidth"));
            if (column->getStringAttribute ("defaultWidth") == "AUTO")
                autoSizeColumn (id);
            ++position;
        }
        return;
    }

    header.removeAllColumns();
    auto* scrollBar = &table.getHorizontalScrollBar();
    const auto rowHeight = juce::jmax (1, table.getRowHeight());
    const auto usable = table.getHeight() - (scrollBar->isVisible() ? scrollBar->getHeight() : 0);
    rowsPerGroup = juce::jmax (0, usable) / rowHeight;
    groupCount = 0;
    columnsPerGroup = 0;
    if (rowsPerGroup == 0)
        return;

    const auto numRows = (int) rows.size();
    groupCount = numRows / rowsPerGroup + (numRows % rowsPerGroup != 0 ? 1 : 0);
    for (int group = 0; group < groupCount; ++group)
    {
        for (auto* column : viewport->getChildWithTagNameIterator ("COLUMN"))
        {
            const auto idText = column->getStringAttribute ("id");
            const auto id = OMXMLParserHelper::getColumnIdForName (idText);
            // An entry that names no field would land in the group before: it is left out.
            if (id <= 0 || ! isColumnVisible (*column))
                continue;
            header.addColumn (column->getStringAttribute ("text"), group * AssetColumns::numFields + id,
                              column->getIntAttribute ("defaultWidth"), AssetColumns::minimumWidth, -1, defaultColumnFlags);
            if (group == 0)
            {
                ++columnsPerGroup;
                if (idText == defaultSort)
                    sortColumnId = id;
            }
        }
        for (auto* column : viewport->getChildWithTagNameIterator ("COLUMN"))
        {
            const auto id = OMXMLParserHelper::getColumnIdForName (column->getStringAttribute ("id"));
            if (id > 0 && column->getStringAttribute ("defaultWidth") == "AUTO"
                && header.getIndexOfColumnId (group * AssetColumns::numFields + id, false) >= 0)
                autoSizeColumn (group * AssetColumns::numFields + id);
        }
    }
}

juce::String Wyn_ListViewComponent::getFileFilter()
{
    auto* viewport = resolveViewport();
    if (viewport == nullptr)
        return {};
    fileFilter = viewport->getStringAttribute ("fileFilter");
    return fileFilter;
}

bool Wyn_ListViewComponent::passesFileFilter (int assetIndex, const AssetRowTexts& row)
{
    if (showHiddenFiles)
        return true;
    return passesFileFilter (assetIndex, row, getFileFilter());
}

bool Wyn_ListViewComponent::passesFileFilter (int assetIndex, const AssetRowTexts& row, const juce::String& filter)
{
    if (showHiddenFiles)
        return true;
    if (db != nullptr)
        if (auto* record = db->getAsset (assetIndex); record != nullptr && record->nodeXml != nullptr)
            return true;
    return ViewportSettings::filterPasses (filter, row[(size_t) ASSET_TYPE].getIntValue());
}

int Wyn_ListViewComponent::getFieldIdForColumn (int column) const
{
    if (viewMode != listView || columnsPerGroup <= 0)
        return column;
    const auto index = table.getHeader().getIndexOfColumnId (column, false);
    return column - (index / columnsPerGroup) * AssetColumns::numFields;
}

void Wyn_ListViewComponent::writeViewSettings()
{
    auto* v = getView();
    if (db == nullptr || node == nullptr || ! node->hasTagName ("NODE"))
        return;
    if (v != nullptr && v->getCurrentNode() == nullptr)
        return;
    try
    {
        ViewportSettings::write (getSettingsDocument(), node, getHeader(), sortColumnId, sortForward, viewMode, db->isBank());
    }
    catch (...)
    {
        // A layout that could not be written leaves the list and its settings as they were.
    }
}

void Wyn_ListViewComponent::captureViewport (juce::XmlElement& copy)
{
    copy.setAttribute ("fileFilter", fileFilter);
    copy.setAttribute ("defaultSort", OMXMLParserHelper::getColumnIdName (sortColumnId));
    copy.setAttribute ("sortForward", sortForward ? "true" : "false");

    auto& header = getHeader();
    for (auto* column : copy.getChildWithTagNameIterator ("COLUMN"))
    {
        const auto id = OMXMLParserHelper::getColumnIdForName (column->getStringAttribute ("id"));
        if (id <= 0 || header.getIndexOfColumnId (id, false) < 0)
            continue;
        column->setAttribute ("defaultWidth", header.getColumnWidth (id));
        if (column->getStringAttribute ("visible") != "CONDITION")
            column->setAttribute ("visible", header.isColumnVisible (id) ? "true" : "false");
    }

    struct HeaderOrder : public iColumnOrderSource
    {
        explicit HeaderOrder (Wyn_ListViewComponent& l) : list (l) {}
        int getColumnIdForName (const juce::String& name) const override   { return OMXMLParserHelper::getColumnIdForName (name); }
        int getColumnGroupForColumn (int columnId) const override           { return list.getHeader().getIndexOfColumnId (columnId, false); }
        int getViewMode() const override                                     { return list.getViewMode(); }
        Wyn_ListViewComponent& list;
    };
    XmlIdOrderComparator::sortColumns (copy, HeaderOrder (*this));
}
