#include "manager/Wyn_ListViewComponent.h"
#include "manager/AssetManagerComponent.h"
#include "manager/AssetManagerWindow.h"
#include "library/AssetLibraryEnvironment.h"
#include "manager/GridPreviewComponent.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "manager/ViewportSettings.h"
#include "config/SkinManager.h"
#include "document/GridFilterGraph.h"
#include <algorithm>

namespace
{
    juce::Image listSkinImage (const char* name)
    {
        return getSkinImageByHash (juce::String (name).hashCode64());
    }

    // Skips the leading characters that are neither letters nor digits.
    juce::String::CharPointerType skipLeadingMarks (juce::String::CharPointerType t)
    {
        while (! t.isEmpty() && ! t.isLetterOrDigit())
            ++t;
        return t;
    }
}

//==============================================================================
int RowTextComparator::compareText (const juce::String& a, const juce::String& b)
{
    auto ta = skipLeadingMarks (a.getCharPointer());
    auto tb = skipLeadingMarks (b.getCharPointer());
    const auto r = ta.compareIgnoreCase (tb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int RowTextComparator::compareElements (const AssetRowTexts& a, const AssetRowTexts& b) const
{
    int result = 0;
    if (! juce::isPositiveAndBelow (fieldId, AssetColumns::numFields))
        result = 0;
    else if (AssetColumns::isNumericField (fieldId) || AssetColumns::isDateField (fieldId))
    {
        const auto x = a[(size_t) fieldId].getLargeIntValue();
        const auto y = b[(size_t) fieldId].getLargeIntValue();
        result = x < y ? -1 : (y < x ? 1 : 0);
    }
    else
    {
        result = compareText (a[(size_t) fieldId], b[(size_t) fieldId]);
    }

    if (result == 0)
    {
        // Ties go by the database index as text, so "10" comes before "9".
        const auto r = a[(size_t) DB_ID].compare (b[(size_t) DB_ID]);
        result = r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return result * direction;
}

//==============================================================================
void ListViewLook::read (const juce::XmlElement& v, const juce::XmlElement* overlays)
{
    // Everything the element lacks goes back to nothing: a transparent colour, a zero.
    *this = ListViewLook();

    const auto size = (float) v.getDoubleAttribute ("fontSize", 0.0);
    auto fontOf = [&v, size] (const char* name)
    {
        juce::Font f (size);
        if (auto* typeface = getSkinTypeface (v.getStringAttribute (name)))
            f = juce::Font (juce::Typeface::Ptr (typeface));
        return f.withHeight (size);
    };
    auto colourOf = [&v] (const char* name)
    {
        return juce::Colour ((juce::uint32) v.getStringAttribute (name).getHexValue64());
    };

    font = fontOf ("font");
    fontUnknown = fontOf ("fontUnknown");
    fontEdited = fontOf ("fontEdited");
    fontUnsaved = fontOf ("fontUnsaved");
    fontLoaded = fontOf ("fontLoaded");
    fontURL = fontOf ("fontURL").withStyle (juce::Font::underlined);

    fontColor = colourOf ("fontColor");
    fontColorLoaded = colourOf ("fontColorLoaded");
    fontColorUnknown = colourOf ("fontColorUnknown");
    fontColorURL = colourOf ("fontColorURL");
    fontColorUnsaved = colourOf ("fontColorUnsaved");
    fontColorSelected = colourOf ("fontColorSelected");
    fontColorSelectedLoaded = colourOf ("fontColorSelectedLoaded");
    fontColorEdited = colourOf ("fontColorEdited");
    fontColorTarget = colourOf ("fontColorTarget");
    cellColor = colourOf ("cellColor");
    cellColorEdited = colourOf ("cellColorEdited");
    cellColorLoaded = colourOf ("cellColorLoaded");
    cellColorUnknown = colourOf ("cellColorUnknown");
    cellColorUnsaved = colourOf ("cellColorUnsaved");
    cellColorSelected = colourOf ("cellColorSelected");
    cellColorTarget = colourOf ("cellColorTarget");
    cellBorderLeftColor = colourOf ("cellBorderLeftColor");
    cellBorderRightColor = colourOf ("cellBorderRightColor");
    cellBorderTopColor = colourOf ("cellBorderTopColor");
    cellBorderBottomColor = colourOf ("cellBorderBottomColor");

    cellBorderLeftThickness = v.getIntAttribute ("cellBorderLeftThickness");
    cellBorderRightThickness = v.getIntAttribute ("cellBorderRightThickness");
    cellBorderTopThickness = v.getIntAttribute ("cellBorderTopThickness");
    cellBorderBottomThickness = v.getIntAttribute ("cellBorderBottomThickness");
    // A row of no height would leave the list mode nothing to divide by.
    cellHeight = juce::jmax (1, v.getIntAttribute ("cellHeight"));
    headerHeight = v.getIntAttribute ("headerHeight");
    cellAlign = v.getIntAttribute ("cellAlign");
    cellPaddingX = v.getIntAttribute ("cellPaddingX");
    cellPaddingY = v.getIntAttribute ("cellPaddingY");

    if (overlays != nullptr)
    {
        if (auto* noop = overlays->getChildByName ("NOOP"))
            overlayNoop = getSkinImageByHash (noop->getStringAttribute ("image").hashCode64());
        if (auto* orvo2 = overlays->getChildByName ("ORVO2"))
            overlayOrvo2 = getSkinImageByHash (orvo2->getStringAttribute ("image").hashCode64());
    }
}

//==============================================================================
Wyn_ListViewComponent::Wyn_ListViewComponent()
{
    addAndMakeVisible (table);
    addChildComponent (goneNotice);
    goneNotice.setJustificationType (juce::Justification::centred);
    goneNotice.setInterceptsMouseClicks (false, false);
    table.setMultipleSelectionEnabled (true);
    table.addMouseListener (this, true);
    table.addKeyListener (this);
}

Wyn_ListViewComponent::~Wyn_ListViewComponent()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    timers.reset();
    table.removeKeyListener (this);
    table.removeMouseListener (this);
    if (auto* view = keyHost.getComponent())
        view->removeKeyListener (this);
    if (auto* window = mouseHost.getComponent())
        window->removeMouseListener (this);
    gridPreview.reset();
    if (db != nullptr)
        db->removeChangeListener (this);
    rows.clear();
}

int Wyn_ListViewComponent::getNumRows()
{
    return viewMode == listView ? rowsPerGroup : (int) rows.size();
}

int Wyn_ListViewComponent::getAssetRowForCell (int columnId, int tableRow) const
{
    if (viewMode == tableView)
        return tableRow;
    if (viewMode != listView)
        return -1;
    const auto index = table.getHeader().getIndexOfColumnId (columnId, false);
    return tableRow + (index > 0 && columnsPerGroup > 0 ? index / columnsPerGroup : 0) * rowsPerGroup;
}

int Wyn_ListViewComponent::getAssetIndexForRow (int assetRow) const
{
    if (! juce::isPositiveAndBelow (assetRow, (int) rows.size()))
        return -1;
    return filteredAssetIndexes[(size_t) (rows[(size_t) assetRow] - filteredTexts.data())];
}

int Wyn_ListViewComponent::getUidForRow (int assetRow) const
{
    if (! juce::isPositiveAndBelow (assetRow, (int) rows.size()))
        return -1;
    return (*rows[(size_t) assetRow])[(size_t) DB_UID].getIntValue();
}

AssetRecord* Wyn_ListViewComponent::getAssetForRow (int assetRow) const
{
    const auto index = getAssetIndexForRow (assetRow);
    return db != nullptr && index >= 0 ? db->getAsset (index, ASSET_ANY) : nullptr;
}

int Wyn_ListViewComponent::getRowForAssetIndex (int assetIndex) const
{
    const auto text = juce::String (assetIndex);
    for (size_t i = 0; i < rows.size(); ++i)
        if ((*rows[i])[(size_t) DB_ID] == text)
            return (int) i;
    return -1;
}

juce::String Wyn_ListViewComponent::formatDate (juce::int64 millis)
{
    const juce::Time time (millis);
    return time.formatted ("%m/%d/%y %I:%M ") + (time.getHours() >= 12 ? "PM" : "AM");
}

juce::Image Wyn_ListViewComponent::buildGridSnapshot (const GridCells& cells)
{
    juce::Image image (juce::Image::ARGB, 240, 64, true);
    juce::Graphics g (image);
    auto* helper = OMXMLParserHelper::getInstanceWithoutCreating();

    for (int column = 0; column < 12; ++column)
        for (int row = 0; row < 4; ++row)
        {
            const auto& cell = cells[(size_t) (column * 4 + row)];
            const float x = 20.0f * (float) column, y = 16.0f * (float) row;
            if (helper != nullptr && cell.blockId != 0)
            {
                const auto icon = helper->getIconOverlayImage (ASSET_EFFECT, cell.blockId, false, false, false);
                if (icon.isValid())
                    g.drawImageAt (icon, (int) x, (int) y);
            }
            if (cell.bypassed)
            {
                g.setColour (juce::Colours::black.withAlpha (0.4f));
                g.fillRect (x, y, 16.0f, 16.0f);
                g.setColour (juce::Colours::white);
                g.drawLine (x, y + 8.0f, x + 16.0f, y + 8.0f, 0.7f);
            }
            if (column > 0)
            {
                g.setColour (juce::Colours::white);
                for (int k = 0; k < 4; ++k)
                    if ((cell.inputs & (1 << k)) != 0)
                        g.drawLine (x, y + 8.0f, x - 4.0f, 16.0f * (float) k + 8.0f, 0.7f);
            }
        }
    return image;
}

Wyn_ListViewComponent::GridCells Wyn_ListViewComponent::readGridCells (const AssetRecord& record)
{
    GridCells cells {};
    if (record.type != ASSET_PRESET)
        return cells;
    const auto* words = record.getDecodedImage();
    const auto size = record.getDecodedSize();
    // Both generations' images keep the grid after the preset's name, two words a cell: the
    // block id and the input flags.
    constexpr int firstCellWord = 34;
    if (words == nullptr || size < firstCellWord + 2 * 48)
        return cells;
    for (int c = 0; c < 48; ++c)
    {
        cells[(size_t) c].blockId = words[firstCellWord + 2 * c];
        cells[(size_t) c].inputs = words[firstCellWord + 2 * c + 1] & 15;
    }

    // A block is bypassed when this preset's own words for it hold its bypass switch on: the
    // preview is of the hovered preset, whatever the processor model has loaded. The second
    // generation reads the block's first set of values.
    const bool second = record.model == 3;
    const auto model = second ? 3 : 1;
    for (auto& cell : cells)
    {
        const auto bypassIndex = AssetUtilities::getBypassParamIndex (AssetUtilities::getEffectBlockType (cell.blockId, model), model);
        if (bypassIndex < 0)
            continue;
        if (second)
        {
            const auto& preset = record.getStructured();
            const auto* block = StructuredPresetLayout::getEffectBlock (preset, cell.blockId, 0);
            cell.bypassed = block != nullptr && (block - preset.words) + bypassIndex < StructuredPreset::numWords && block[bypassIndex] > 0;
        }
        else
        {
            const auto& preset = record.getStructuredGen1();
            const auto* block = StructuredPresetLayout::getEffectBlock (preset, cell.blockId);
            cell.bypassed = block != nullptr && (block - preset.words) + bypassIndex < StructuredPresetGen1::numWords && block[bypassIndex] > 0;
        }
    }
    return cells;
}

juce::Component* Wyn_ListViewComponent::refreshComponentForCell (int, int, bool, juce::Component* existing)
{
    delete existing;
    return nullptr;
}

void Wyn_ListViewComponent::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool)
{
    if (! skinApplied)
        applySkin();

    int assetRow = rowNumber;
    int field = columnId;
    if (viewMode == listView)
    {
        assetRow = getAssetRowForCell (columnId, rowNumber);
        field = getFieldIdForColumn (columnId);
    }

    juce::String text;
    juce::int64 value = 0;
    AssetRecord* record = nullptr;
    if (juce::isPositiveAndBelow (assetRow, (int) rows.size()) && juce::isPositiveAndBelow (field, AssetColumns::numFields))
    {
        const auto& row = *rows[(size_t) assetRow];
        text = row[(size_t) field];
        value = text.getLargeIntValue();
        record = getAssetForRow (assetRow);
        if (record == nullptr)
            return;
    }
    else
    {
        field = -1;
    }

    const bool loaded = record != nullptr && isLoaded (*record);
    const bool unsaved = record != nullptr && isUnsaved (*record);
    const bool selected = record != nullptr && record->isSelected;
    const bool known = record == nullptr || db == nullptr || isKnown (*db, *record);
    bool markedTarget = false;

    if (record != nullptr)
    {
        auto background = look.cellColor;
        if (loaded && ! unsaved)      background = look.cellColorLoaded;
        else if (loaded)              background = look.cellColorEdited;
        else if (selected)            background = look.cellColorSelected;
        else if (! known)             background = look.cellColorUnknown;
        else if (unsaved)             background = look.cellColorUnsaved;
        g.fillAll (background);

        // Where a drag in progress would land.
        if (dragOver && db != nullptr)
        {
            const bool inFootprint = dropRow < assetRow && assetRow < dropRow + draggedCount;
            const bool container = record->isFolder || record->type == ASSET_FOLDER || record->type == ASSET_BANK;
            g.setColour (look.cellColorTarget);
            if (assetRow == dropRow && container)
                g.fillAll();
            else if (db->isBank() || db->isCabSlots())
            {
                if (assetRow == dropRow && dropMode == dropInsert)
                    g.fillRect (0, 0, width, 3);
                else if (assetRow == dropRow || (inFootprint && dropMode != dropInsert))
                    g.fillAll(), markedTarget = true;
            }
            else if (db->getKind() == DB_FOLDER && dropMode == dropOnto && (assetRow == dropRow || inFootprint))
                g.fillAll(), markedTarget = true;
        }
    }

    bool urlStyle = false;
    int contentX = 0, contentY = 0;
    auto placeImage = [&] (const juce::Image& image)
    {
        if (! image.isValid())
            return;
        auto area = juce::Justification (look.cellAlign).appliedToRectangle (image.getBounds(), juce::Rectangle<int> (0, 0, width, height));
        area.translate (look.cellPaddingX, look.cellPaddingY);
        g.drawImageAt (image, area.getX(), area.getY());
    };

    if (record != nullptr)
    {
        const auto& row = *rows[(size_t) assetRow];
        switch (field)
        {
            case USER_KEEPER:
                placeImage (listSkinImage (value != 0 ? "keepers.png" : "keepers_off.png"));
                text.clear();
                break;
            case DB_ICON:
            {
                const auto type = row[(size_t) ASSET_TYPE].getIntValue();
                const auto model = row[(size_t) ASSET_PRODUCT].getIntValue();
                juce::Image icon;
                if (record->nodeXml != nullptr && record->nodeXml->getStringAttribute ("icon").isNotEmpty())
                    icon = getSkinImageByHash (record->nodeXml->getStringAttribute ("icon").hashCode64());
                else if (auto* helper = OMXMLParserHelper::getInstanceWithoutCreating())
                    icon = helper->getIconOverlayImage (type, row[(size_t) ASSET_EFFECT_TYPE].getIntValue(), record->isEdited, ! known, false);
                placeImage (icon);
                if (type < ASSET_FILE && ! AssetUtilities::isModelCompatible (model, AssetLibraryEnvironment::getModelIndex()))
                    placeImage (look.overlayNoop);
                if (model == 3)
                    placeImage (look.overlayOrvo2);
                text.clear();
                break;
            }
            case ASSET_LOCATION:
                if (auto* utilities = AssetUtilities::getInstanceWithoutCreating())
                    text = utilities->getPresetNumberText ((int) value, false, true, db.get());
                break;
            case ASSET_TYPE:
                if (auto* utilities = AssetUtilities::getInstanceWithoutCreating())
                    text = utilities->getAssetTypeName ((int) value);
                break;
            case DB_FILE_SIZE: case DB_VOLUME_FREE: case DB_VOLUME_SIZE:
                text = juce::File::descriptionOfSizeInBytes (value);
                break;
            case DB_DATE_CREATED: case DB_DATE_MODIFIED: case DB_DATE_UPLOADED:
                text = formatDate (value);
                break;
            case ASSET_PRODUCT:
                text = AssetUtilities::getModelName ((int) value);
                break;
            case ASSET_EFFECTS_USED:
                // The effects as their icons, side by side in the order the preset uses them.
                if (effectIconsShown)
                {
                    if (auto* helper = OMXMLParserHelper::getInstanceWithoutCreating())
                        for (size_t i = 0; i < record->effectsUsed.size(); ++i)
                        {
                            const auto icon = helper->getIconOverlayImage (ASSET_EFFECT, record->effectsUsed[i], false, false, false);
                            if (! icon.isValid())
                                continue;
                            const auto area = juce::Justification (look.cellAlign).appliedToRectangle (icon.getBounds(), juce::Rectangle<int> (0, 0, width, height));
                            g.drawImageAt (icon, area.getX() + (int) i * icon.getWidth() + look.cellPaddingX, area.getY() + look.cellPaddingY);
                        }
                    text.clear();
                }
                break;
            case ASSET_EFFECT_TYPE:
            {
                auto* grid = GridFilterGraph::getInstanceWithoutCreating();
                auto* info = grid != nullptr ? grid->getEffectInfo ((int) value) : nullptr;
                text = info != nullptr ? info->name : juce::String();
                break;
            }
            case DB_RATING:
            {
                const auto full = listSkinImage ("rate.png");
                const auto empty = listSkinImage ("rate-empty.png");
                for (int star = 0; star < 5; ++star)
                {
                    const auto& image = value > star ? full : empty;
                    if (image.isValid())
                        g.drawImageAt (image, look.cellPaddingX + star * image.getWidth(), look.cellPaddingY);
                }
                text.clear();
                break;
            }
            case USER_CLIP_URL:
            {
                const auto play = listSkinImage ("clip-play.png");
                placeImage (play);
                contentX = play.isValid() ? play.getWidth() : 0;
                urlStyle = true;
                break;
            }
            case DB_URL: case USER_CABS_USED: case USER_URL:
                urlStyle = true;
                break;
            default:
                break;
        }
    }

    if (text.isNotEmpty() && record != nullptr)
    {
        auto colour = look.fontColor;
        auto font = look.font;
        if (selected && loaded)           { colour = look.fontColorSelectedLoaded; font = look.fontLoaded; }
        else if (urlStyle)                { colour = look.fontColorURL; font = look.fontURL; }
        else if (loaded && ! unsaved)     { colour = look.fontColorLoaded; font = look.fontLoaded; }
        else if (loaded)                  { colour = look.fontColorEdited; font = look.fontEdited; }
        else if (selected)                { colour = look.fontColorSelected; }
        else if (unsaved)                 { colour = look.fontColorUnsaved; font = look.fontUnsaved; }
        else if (dragOver && markedTarget) { colour = look.fontColorTarget; }
        else if (! known)                 { colour = look.fontColorUnknown; font = look.fontUnknown; }
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, look.cellPaddingX + contentX, look.cellPaddingY + contentY, width - 4, height,
                    juce::Justification (look.cellAlign), true);
    }

    if (look.cellBorderLeftThickness != 0)
        g.setColour (look.cellBorderLeftColor), g.fillRect (0, 0, look.cellBorderLeftThickness, height);
    if (look.cellBorderTopThickness != 0)
        g.setColour (look.cellBorderTopColor), g.fillRect (0, 0, width, look.cellBorderTopThickness);
    if (look.cellBorderRightThickness != 0)
        g.setColour (look.cellBorderRightColor), g.fillRect (width - look.cellBorderRightThickness, 0, look.cellBorderRightThickness, height);
    if (look.cellBorderBottomThickness != 0)
        g.setColour (look.cellBorderBottomColor), g.fillRect (0, height - look.cellBorderBottomThickness, width, look.cellBorderBottomThickness);
}

int Wyn_ListViewComponent::getColumnAutoSizeWidth (int columnId)
{
    int widest = 32;
    const auto field = getFieldIdForColumn (columnId);
    if (! juce::isPositiveAndBelow (field, AssetColumns::numFields))
        return widest + 8;
    // A name column is never narrower than a name of 24 characters, also while the list is
    // still empty (an automatic width taken then left it at "Plex...").
    if (field == ASSET_NAME)
        widest = look.font.getStringWidth (juce::String::repeatedString ("N", 24));
    for (int tableRow = 0; tableRow < getNumRows(); ++tableRow)
    {
        const auto assetRow = getAssetRowForCell (columnId, tableRow);
        if (juce::isPositiveAndBelow (assetRow, (int) rows.size()))
            widest = juce::jmax (widest, look.font.getStringWidth ((*rows[(size_t) assetRow])[(size_t) field]));
    }
    return widest + 8;
}

void Wyn_ListViewComponent::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    sortColumnId = newSortColumnId;
    sortForward = isForwards;
    if (db == nullptr)
        return;
    sortRows();
    table.updateContent();
    refreshRowSelection();
}

namespace
{
    // A text's sort key: upper-cased after its leading marks, as UTF-8. Its bytes compare as
    // RowTextComparator::compareText compares the texts (UTF-8 keeps the characters' order).
    std::string textSortKey (const juce::String& text)
    {
        std::string key;
        for (auto p = skipLeadingMarks (text.getCharPointer()); ! p.isEmpty();)
        {
            const auto c = juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
            char bytes[8] {};
            juce::CharPointer_UTF8 out (bytes);
            out.write (c);
            key += bytes;
        }
        return key;
    }
}

void Wyn_ListViewComponent::sortRows()
{
    // Every filtered row is sorted once per field and direction, each row's key worked out
    // beforehand; the rows shown then follow that order (a search walks it and keeps it).
    const int field = getFieldIdForColumn (sortColumnId);
    const int direction = sortForward ? 1 : -1;
    const auto count = filteredTexts.size();
    if (sortedOrder.size() != count || sortedField != field || sortedDirection != direction)
    {
        sortedOrder.resize (count);
        for (size_t i = 0; i < count; ++i)
            sortedOrder[i] = (int) i;

        // Equal values go by the DB_ID texts compared as text, as RowTextComparator does.
        std::vector<std::string> ids (count);
        for (size_t i = 0; i < count; ++i)
            ids[i] = filteredTexts[i][(size_t) DB_ID].toStdString();
        auto ordered = [direction] (auto less) { return [less, direction] (int a, int b) { return direction > 0 ? less (a, b) : less (b, a); }; };
        if (! juce::isPositiveAndBelow (field, AssetColumns::numFields))
        {
            std::sort (sortedOrder.begin(), sortedOrder.end(), ordered ([&ids] (int a, int b) { return ids[(size_t) a] < ids[(size_t) b]; }));
        }
        else if (AssetColumns::isNumericField (field) || AssetColumns::isDateField (field))
        {
            std::vector<juce::int64> keys (count);
            for (size_t i = 0; i < count; ++i)
                keys[i] = filteredTexts[i][(size_t) field].getLargeIntValue();
            std::sort (sortedOrder.begin(), sortedOrder.end(), ordered ([&keys, &ids] (int a, int b)
            {
                const auto x = keys[(size_t) a], y = keys[(size_t) b];
                return x != y ? x < y : ids[(size_t) a] < ids[(size_t) b];
            }));
        }
        else
        {
            std::vector<std::string> keys (count);
            for (size_t i = 0; i < count; ++i)
                keys[i] = textSortKey (filteredTexts[i][(size_t) field]);
            std::sort (sortedOrder.begin(), sortedOrder.end(), ordered ([&keys, &ids] (int a, int b)
            {
                const auto r = keys[(size_t) a].compare (keys[(size_t) b]);
                return r != 0 ? r < 0 : ids[(size_t) a] < ids[(size_t) b];
            }));
        }
        sortedField = field;
        sortedDirection = direction;
        rowsFollowSortedOrder = false;
    }

    if (rowsFollowSortedOrder)
        return;
    std::vector<char> shown (count, rows.size() == count ? 1 : 0);
    if (rows.size() != count)
        for (auto* row : rows)
            shown[(size_t) (row - filteredTexts.data())] = 1;
    rows.clear();
    for (auto i : sortedOrder)
        if (shown[(size_t) i] != 0)
            rows.push_back (&filteredTexts[(size_t) i]);
    rowsFollowSortedOrder = true;
}

//==============================================================================
juce::Array<int>& Wyn_ListViewComponent::getSelectedIndexes()
{
    selectedIndexes.clearQuick();
    if (db != nullptr)
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto index = (*rows[i])[(size_t) DB_ID].getIntValue();
            if (auto* record = db->getAsset (index, ASSET_ANY); record != nullptr && record->isSelected)
                selectedIndexes.add (index);
        }
    return selectedIndexes;
}

int Wyn_ListViewComponent::getFirstSelectedIndex()
{
    // The clicked asset while it is selected; else the first selected one (a selection made
    // by a command or another view has no clicked row here).
    const auto clicked = getAssetIndexForRow (clickedRow);
    if (auto* record = clicked >= 0 && db != nullptr ? db->getAsset (clicked, ASSET_ANY) : nullptr; record != nullptr && record->isSelected)
        return clicked;
    const auto& selection = getSelectedIndexes();
    return selection.isEmpty() ? -1 : selection.getFirst();
}

void Wyn_ListViewComponent::hidePreview()
{
    if (gridPreview != nullptr)
        gridPreview->scheduleHide (100);
}

void Wyn_ListViewComponent::mouseExit (const juce::MouseEvent&)
{
    hidePreview();
}

void Wyn_ListViewComponent::mouseMove (const juce::MouseEvent& e)
{
    auto& header = getHeader();
    const auto screen = e.getScreenPosition();
    const bool focused = windowHasFocus ? windowHasFocus() : (getTopLevelComponent() != nullptr && getTopLevelComponent()->hasKeyboardFocus (true));
    if (! gridSnapshotShown || db == nullptr || rows.empty() || viewMode == listView
        || header.getIndexOfColumnId (ASSET_EFFECTS_USED, false) < 0 || ! header.isColumnVisible (ASSET_EFFECTS_USED)
        || ! focused || ! getScreenBounds().expanded (1).contains (screen))
    {
        hidePreview();
        return;
    }

    const auto position = e.getEventRelativeTo (&table).getPosition();
    const auto row = table.getRowContainingPosition (position.x, position.y);
    if (row < 0 || ! table.getCellPosition (ASSET_EFFECTS_USED, row, true).contains (position) || row >= db->getNumAssets())
    {
        hidePreview();
        return;
    }

    if (gridPreview == nullptr)
    {
        gridPreview = std::make_unique<GridPreviewComponent>();
        gridPreview->setAlwaysOnTop (true);
        gridPreview->addToDesktop (0);
        gridPreview->setInterceptsMouseClicks (false, false);
        gridPreview->setWatchedWindow (getTopLevelComponent());
    }

    if (row != hoverRow && juce::isPositiveAndBelow (row, (int) rows.size()))
    {
        if (auto* record = getAssetForRow (row))
            gridPreview->setImage (buildGridSnapshot (readGridCells (*record)));
        gridPreview->scheduleShow (500);
    }
    else if (row == hoverRow && juce::isPositiveAndBelow (row, (int) rows.size()))
    {
        gridPreview->scheduleShow (500);
    }
    gridPreview->setPosition (screen.toInt() + juce::Point<int> (24, 0));
    hoverRow = row;
}

void Wyn_ListViewComponent::resized()
{
    if (! skinApplied)
        applySkin();
    table.setBounds (getLocalBounds());
    goneNotice.setBounds (getLocalBounds().reduced (8, 0).withTrimmedTop (table.getHeaderHeight()).withHeight (64));
    if (viewMode == listView)
    {
        configureColumns();
        table.updateContent();
    }
}

void Wyn_ListViewComponent::applySkin()
{
    // Before the list sits in a view it has no view settings to read: it reads them at its first
    // use inside one, or it would keep a header without columns.
    auto* document = getSettingsDocument();
    if (document == nullptr)
        return;
    if (auto* viewports = ViewportSettings::getViewports (document))
    {
        look.read (*viewports, document->getChildByName ("ICONOVERLAYS"));
        // Beside the last column and below the last row the list shows its plain cell colour,
        // not the look-and-feel's list colour.
        table.setColour (juce::ListBox::backgroundColourId, look.cellColor);
        table.setRowHeight (look.cellHeight);
        table.setHeaderHeight (viewMode == listView ? 0 : look.headerHeight);
    }
    setupDefaultColumns();
    if (getHeader().getIndexOfColumnId (sortColumnId, false) >= 0)
        getHeader().setSortColumnId (sortColumnId, sortForward);
    table.setMultipleSelectionEnabled (true);
    table.updateContent();
    listenToViewAndWindow();
    skinApplied = true;
}

void Wyn_ListViewComponent::listenToViewAndWindow()
{
    juce::Component* view = getView();
    if (keyHost.getComponent() != view)
    {
        if (auto* old = keyHost.getComponent())
            old->removeKeyListener (this);
        if (view != nullptr)
            view->addKeyListener (this);
        keyHost = view;
    }

    juce::Component* window = findParentComponentOfClass<AssetManagerWindow>();
    if (mouseHost.getComponent() != window)
    {
        if (auto* old = mouseHost.getComponent())
            old->removeMouseListener (this);
        if (window != nullptr)
            window->addMouseListener (this, true);
        mouseHost = window;
    }
}

void Wyn_ListViewComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (db != nullptr && source == db.get())
        refreshRows (false);
}

void Wyn_ListViewComponent::updateGoneNotice()
{
    const bool gone = db != nullptr && db->isLocationGone();
    if (gone)
        goneNotice.setText ("\"" + juce::File (db->getLocationPath()).getFileName() + "\" is no longer there: it was removed or renamed.\n"
                            "Nothing is written to it. Choose a folder in the tree.", juce::dontSendNotification);
    goneNotice.setVisible (gone);
}
