#include "manager/Wyn_ListViewComponent.h"
#include "manager/AssetManagerComponent.h"
#include "library/AssetUtilities.h"
#include "library/OMXMLParserHelper.h"
#include "manager/Wyn_SearchWidgetComponent.h"
#include "config/ProfileManager.h"
#include "document/GridFilterGraph.h"
#include <algorithm>
#include <cstring>

namespace
{
    Wyn_ListViewComponent::NameSources nameSources;

    juce::String effectNameOf (int id)
    {
        if (nameSources.effectName)
            return nameSources.effectName (id);
        auto* grid = GridFilterGraph::getInstanceWithoutCreating();
        auto* info = grid != nullptr ? grid->getEffectInfo (id) : nullptr;
        return info != nullptr ? info->name : juce::String();
    }

    juce::String ampNameOf (int value)
    {
        if (nameSources.ampName)
            return nameSources.ampName (value);
        auto* profile = ProfileManager::getInstanceWithoutCreating();
        return profile != nullptr ? profile->getValueLabel (value, 0) : juce::String();
    }

    juce::String cabNameOf (int number)
    {
        if (nameSources.cabName)
            return nameSources.cabName (number);
        auto* profile = ProfileManager::getInstanceWithoutCreating();
        return profile != nullptr ? profile->getCabName (number, true) : juce::String();
    }

    juce::String joined (const std::vector<int>& values, const char* separator, juce::String (*textOf) (int))
    {
        juce::StringArray texts;
        for (auto v : values)
            texts.add (textOf (v).substring (0, 256));
        return texts.joinIntoString (separator);
    }

    juce::String effectsText (const std::vector<int>& effects, bool friendly)
    {
        juce::StringArray texts;
        for (auto id : effects)
        {
            const auto name = id != 0 ? effectNameOf (id) : juce::String();
            if (friendly)
            {
                texts.add (name.substring (0, 256));
                continue;
            }
            // The tag and the number the effect's name ends with: "Amp 1" gives AMP1.
            int digitsStart = name.length();
            while (digitsStart > 0 && juce::CharacterFunctions::isDigit (name[digitsStart - 1]))
                --digitsStart;
            const auto number = name.substring (digitsStart).getIntValue();
            texts.add ((AssetUtilities::getEffectTag (id) + juce::String (number)).substring (0, 4));
        }
        return texts.joinIntoString (", ");
    }

    // An entry the preset does not play (a flag of inUse that is false) has no text; a record
    // without flags plays every entry.
    juce::String ampsText (const std::vector<int>& amps, const std::vector<bool>& inUse, int model)
    {
        auto played = [&] (size_t i) { return i >= inUse.size() || inUse[i]; };
        if (model != 3)
        {
            juce::StringArray texts;
            for (size_t i = 0; i < amps.size(); ++i)
                if (played (i))
                    texts.add (ampNameOf (amps[i]).substring (0, 256));
            return texts.joinIntoString (" / ");
        }
        auto a = [&] (size_t i) { return played (i) ? ampNameOf (amps[i]).substring (0, 256) : juce::String(); };
        switch (amps.size())
        {
            case 1:  return a (0);
            // The bracket holds the Y sets: without one in use there is none.
            case 2:  return played (1) ? a (0) + " (" + a (1) + ") " : a (0);
            case 4:  return a (0) + " / " + a (2) + (played (1) || played (3) ? " (" + a (1) + " / " + a (3) + ")" : juce::String());
            default: return {};
        }
    }

    juce::String cabsText (const std::vector<int>& cabs, int model)
    {
        if (model != 3)
            return joined (cabs, " / ", cabNameOf);
        if (cabs.size() < 4)
            return {};

        // Cabinet 1 stands for an empty place everywhere but the first of each half.
        auto c = [&cabs] (size_t i) { return cabNameOf (cabs[i]).substring (0, 256); };
        auto half = [&cabs, &c] (size_t first)
        {
            juce::String text = c (first);
            if (cabs[first + 1] != 1) text << " | " << c (first + 1);
            text << " ( ";
            if (cabs[first + 2] != 1) text << c (first + 2);
            if (cabs[first + 3] != 1) text << " | " << c (first + 3);
            text << " ) ";
            return text;
        };
        auto text = half (0);
        if (cabs.size() == 8)
            text << " / " << half (4);
        return text;
    }
}

juce::String AssetUtilities::getEffectTag (int id)
{
    struct Range { int first, last; const char* tag; };
    static const Range tags[] =
    {
        { 100, 101, "CPR" }, { 102, 103, "GEQ" }, { 160, 161, "GEQ" }, { 104, 105, "PEQ" }, { 162, 163, "PEQ" },
        { 106, 107, "AMP" }, { 108, 109, "CAB" }, { 110, 111, "REV" }, { 112, 113, "DLY" }, { 114, 115, "MTD" },
        { 116, 117, "CHO" }, { 118, 119, "FLG" }, { 120, 121, "ROT" }, { 122, 123, "PHR" }, { 124, 125, "WAH" },
        { 126, 126, "FRM" }, { 127, 127, "VOL" }, { 166, 168, "VOL" }, { 128, 129, "PAN" }, { 130, 130, "PIT" },
        { 153, 153, "PIT" }, { 131, 132, "FIL" }, { 164, 165, "FIL" }, { 133, 134, "DRV" }, { 135, 135, "ENH" },
        { 136, 136, "FXL" }, { 137, 138, "MIX" }, { 140, 140, "OUT" }, { 141, 141, "CTL" }, { 142, 142, "SND" },
        { 143, 143, "RTN" }, { 144, 145, "SYN" }, { 146, 146, "VOC" }, { 147, 147, "MGT" }, { 148, 149, "XVR" },
        { 139, 139, "GTE" }, { 150, 151, "GTE" }, { 152, 152, "RNG" }, { 154, 155, "MBC" }, { 156, 157, "QCH" },
        { 158, 159, "RES" }
    };
    for (auto& range : tags)
        if (id >= range.first && id <= range.last)
            return range.tag;
    return {};
}

void Wyn_ListViewComponent::setNameSources (NameSources sources)
{
    nameSources = std::move (sources);
}

AssetRowTexts Wyn_ListViewComponent::buildRowTexts (const AssetRecord& r, int index, bool friendly)
{
    AssetRowTexts row ((size_t) AssetColumns::numFields);
    auto set = [&row] (int field, const juce::String& text) { row[(size_t) field] = text; };
    auto number = [] (juce::int64 v) { return juce::String (v); };

    set (USER_KEEPER, r.keeper ? "1" : "0");
    set (DB_ICON, number (r.type));
    set (ASSET_TYPE, number (r.type));
    set (DB_ID, number (index));
    set (ASSET_LOCATION, number (r.number));
    set (DB_UID, number (r.uid));
    set (ASSET_NAME, r.type >= ASSET_FILE && r.name.isEmpty() ? r.fileName : r.name);
    set (DB_FILE_NAME, r.fileName);
    set (DB_FILE_TYPE, r.fileTypeText);
    set (DB_FILE_SIZE, number (r.fileSize));
    set (DB_VOLUME_SIZE, number (r.volumeSize));
    set (DB_VOLUME_FREE, number (r.volumeFree));
    set (DB_DATE_CREATED, number (r.createdTime.toMilliseconds()));
    set (DB_DATE_MODIFIED, number (r.modifiedTime.toMilliseconds()));
    set (ASSET_PRODUCT, number (r.model));
    set (ASSET_VERSION, number (r.version));
    set (ASSET_EFFECT_TYPE, number ((juce::uint32) r.effectId));
    set (ASSET_GLOBAL_AMPS, number (r.globalAmps.empty() ? 0u : (juce::uint32) r.globalAmps.front()));
    set (DB_URL, r.assetUrl);
    set (USER_CLIP_URL, r.clipUrl());
    set (USER_DESCRIPTION, r.description);
    set (USER_ASSET_NAME, r.userAssetName);
    set (USER_HANDLE, r.userName);
    set (USER_SETUP, r.userSetup);
    set (USER_GUITAR, r.guitarUsed);
    set (USER_GENRE, r.genre);
    set (USER_ARTIST, r.artist);
    set (USER_SONG, r.song);
    set (USER_GUITARIST, r.guitarist);
    set (USER_URL, r.userUrl());
    set (DB_RATING, number ((juce::uint32) r.rating));
    set (DB_DOWNLOADS, number ((juce::uint32) r.downloads));
    set (DB_USER_UPLOADS, number ((juce::uint32) r.userUploads));
    set (DB_DATE_UPLOADED, number (r.dateUploaded.toMilliseconds()));
    set (USER_GAIN, number (r.gain));
    set (USER_MIX, number (r.mix));

    if (r.type < ASSET_FILE)
    {
        set (ASSET_EFFECTS_USED, effectsText (r.effectsUsed, friendly));
        set (ASSET_AMPS_USED, ampsText (r.ampsUsed, r.ampsInUse, r.model));
        set (ASSET_CABS_USED, cabsText (r.cabsUsed, r.model));
        juce::StringArray userCabs;
        for (auto cab : r.userCabs)
            userCabs.add (juce::String ((juce::uint32) cab).substring (0, 32));
        set (USER_CABS_USED, userCabs.joinIntoString (" / "));
    }
    return row;
}

Wyn_ListViewComponent::SearchPlan Wyn_ListViewComponent::makeSearchPlan() const
{
    SearchPlan plan;
    plan.textOnly = searchFields.contains ("TEXT_ONLY");
    plan.numbersOnly = searchFields.contains ("NUMBERS_ONLY");

    // "ALL" leaves out the last field, the volume's size.
    bool wanted[AssetColumns::numFields] {};
    if (searchFields.contains ("ALL"))
    {
        for (int k = 0; k < AssetColumns::numFields - 1; ++k)
            wanted[k] = true;
    }
    else
    {
        for (auto& item : juce::StringArray::fromTokens (searchFields, ",", {}))
            if (auto id = OMXMLParserHelper::getColumnIdForName (item); id > 0)
                wanted[id] = true;
    }

    auto& header = const_cast<Wyn_ListViewComponent*> (this)->getHeader();
    for (int k = 0; k < AssetColumns::numFields; ++k)
        if (wanted[k] && ! (visibleFieldsOnly && (header.getIndexOfColumnId (k, false) < 0 || ! header.isColumnVisible (k))))
            plan.fields.push_back (k);
    return plan;
}

bool Wyn_ListViewComponent::matchesSearch (const AssetRowTexts& row) const
{
    return matchesSearch (row, makeSearchPlan());
}

bool Wyn_ListViewComponent::matchesSearch (const AssetRowTexts& row, const SearchPlan& plan) const
{
    if (searchText.isEmpty())
        return true;

    for (auto k : plan.fields)
    {
        const auto& t = row[(size_t) k];
        if (plan.skips (t))
            continue;
        if (useWildcards && t.matchesWildcard (searchText, ! caseSensitive))
            return true;
        if (caseSensitive ? t.contains (searchText) : t.containsIgnoreCase (searchText))
            return true;
    }
    return false;
}

namespace
{
    // Between the fields (and rows) of the search index: a character no search text is
    // expected to hold. One that does is searched field by field.
    constexpr char indexSeparator = '\x01';

    bool isAsciiOnly (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p >= 0x80)
                return false;
        return true;
    }

    // The text as UTF-8, each character upper-cased as the case-blind comparisons of
    // juce::String do (so a byte match is exactly their match).
    void appendFolded (std::string& out, const juce::String& text, bool upperCase)
    {
        if (! upperCase)
        {
            out += text.toRawUTF8();
            return;
        }
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            auto c = (juce::uint32) juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
            if (c < 0x80)
                out += (char) c;
            else if (c < 0x800)
            {
                out += (char) (0xc0 | (c >> 6));
                out += (char) (0x80 | (c & 0x3f));
            }
            else if (c < 0x10000)
            {
                out += (char) (0xe0 | (c >> 12));
                out += (char) (0x80 | ((c >> 6) & 0x3f));
                out += (char) (0x80 | (c & 0x3f));
            }
            else
            {
                out += (char) (0xf0 | (c >> 18));
                out += (char) (0x80 | ((c >> 12) & 0x3f));
                out += (char) (0x80 | ((c >> 6) & 0x3f));
                out += (char) (0x80 | (c & 0x3f));
            }
        }
    }

    std::string folded (const juce::String& text, bool upperCase)
    {
        std::string out;
        appendFolded (out, text, upperCase);
        return out;
    }

    bool containsBytes (const char* from, const char* to, const std::string& needle)
    {
        return needle.empty() || memmem (from, (size_t) (to - from), needle.data(), needle.size()) != nullptr;
    }
}

void Wyn_ListViewComponent::updateSearchIndex (const SearchPlan& plan)
{
    auto& index = searchIndex;
    if (index.valid && index.fields == plan.fields && index.textOnly == plan.textOnly
        && index.numbersOnly == plan.numbersOnly && index.caseSensitive == caseSensitive)
        return;

    index.fields = plan.fields;
    index.textOnly = plan.textOnly;
    index.numbersOnly = plan.numbersOnly;
    index.caseSensitive = caseSensitive;
    index.valid = true;
    index.text.clear();
    index.starts.clear();
    index.asciiOnly.clear();
    index.starts.reserve (filteredTexts.size() + 1);
    index.asciiOnly.reserve (filteredTexts.size());
    for (auto& row : filteredTexts)
    {
        index.starts.push_back (index.text.size());
        bool ascii = true;
        for (auto k : plan.fields)
        {
            const auto& t = row[(size_t) k];
            if (plan.skips (t))
                continue;
            appendFolded (index.text, t, ! caseSensitive);
            index.text += indexSeparator;
            ascii = ascii && isAsciiOnly (t);
        }
        index.asciiOnly.push_back (ascii ? 1 : 0);
    }
    index.starts.push_back (index.text.size());
}

void Wyn_ListViewComponent::filterRows (const SearchPlan& plan)
{
    const auto count = filteredTexts.size();
    auto textAt = [this] (const AssetRowTexts* row) { return (size_t) (row - filteredTexts.data()); };

    // A text that extends the last one (same fields and options, no wildcards) can only match
    // rows the last one matched: those are searched again, in the order they are shown.
    const bool narrowing = lastSearch.valid && ! useWildcards && ! lastSearch.wildcards && lastSearch.text.isNotEmpty()
                           && searchText.startsWith (lastSearch.text) && lastSearch.fields == plan.fields
                           && lastSearch.textOnly == plan.textOnly && lastSearch.numbersOnly == plan.numbersOnly
                           && lastSearch.caseSensitive == caseSensitive;
    lastSearch = { searchText, plan.fields, plan.textOnly, plan.numbersOnly, caseSensitive, useWildcards, true };

    std::vector<const AssetRowTexts*> candidates;
    if (narrowing)
    {
        candidates.swap (rows);
    }
    else
    {
        rows.clear();
        rowsFollowSortedOrder = sortedOrder.size() == count;
        candidates.reserve (count);
        for (size_t i = 0; i < count; ++i)
            candidates.push_back (&filteredTexts[rowsFollowSortedOrder ? (size_t) sortedOrder[i] : i]);
    }

    if (searchText.isEmpty())
    {
        rows.swap (candidates);
        return;
    }

    rows.reserve (candidates.size());
    const bool separatorTyped = searchText.containsChar ((juce::juce_wchar) indexSeparator);
    if (separatorTyped)
    {
        for (auto* row : candidates)
            if (matchesSearch (*row, plan))
                rows.push_back (row);
        return;
    }

    updateSearchIndex (plan);
    const auto& index = searchIndex;
    const char* const text = index.text.data();
    if (! useWildcards)
    {
        const auto needle = folded (searchText, ! caseSensitive);
        if (narrowing)
        {
            for (auto* row : candidates)
            {
                const auto i = textAt (row);
                if (containsBytes (text + index.starts[i], text + index.starts[i + 1], needle))
                    rows.push_back (row);
            }
            return;
        }

        // One scan of the whole buffer; a match cannot cross a separator, so it lies in one row
        // (the rows' starts are walked alongside, as the matches only move on).
        std::vector<char> matched (count, 0);
        const char* const end = text + index.text.size();
        size_t i = 0;
        for (const char* from = text; from < end;)
        {
            auto* hit = static_cast<const char*> (memmem (from, (size_t) (end - from), needle.data(), needle.size()));
            if (hit == nullptr)
                break;
            while (index.starts[i + 1] <= (size_t) (hit - text))
                ++i;
            matched[i] = 1;
            from = text + index.starts[i + 1];
        }
        for (auto* row : candidates)
            if (matched[textAt (row)] != 0)
                rows.push_back (row);
        return;
    }

    // A wildcard pattern matches a whole field, and a plain match holds the whole text: either
    // way every run of ordinary characters in the pattern is in the row's texts. Rows without
    // one are passed over; the rest are matched field by field. The case-blind wildcard match
    // compares lower-cased characters, which is the same as upper-cased ones for ASCII only.
    std::vector<std::string> runs;
    for (auto& run : juce::StringArray::fromTokens (searchText, "*?", {}))
        if (run.isNotEmpty())
            runs.push_back (folded (run, ! caseSensitive));
    const bool patternAscii = isAsciiOnly (searchText);
    for (auto* row : candidates)
    {
        const auto i = textAt (row);
        if (caseSensitive || (patternAscii && index.asciiOnly[i] != 0))
        {
            bool possible = true;
            for (auto& run : runs)
                if (! (possible = containsBytes (text + index.starts[i], text + index.starts[i + 1], run)))
                    break;
            if (! possible)
                continue;
        }
        if (matchesSearch (*row, plan))
            rows.push_back (row);
    }
}

void Wyn_ListViewComponent::setSearchText (const juce::String& text)
{
    searchText = text;
    // Only the search changed: the texts built last time are filtered again, not built again.
    reuseRowTexts = true;
    refreshRows (false);
    reuseRowTexts = false;
}

void Wyn_ListViewComponent::refreshRows (bool forceReset)
{
    if (db != nullptr)
        loadRows (db, node, forceReset);
}

void Wyn_ListViewComponent::loadRows (AssetDB::Ptr newDB, juce::XmlElement* newNode, bool forceReset)
{
    if (! skinApplied)
        applySkin();

    const bool dbChanged = db.get() != newDB.get();
    const bool fullReset = dbChanged || db == nullptr || forceReset || (viewMode == listView && groupCount == 0);
    node = newNode;

    if (dbChanged)
    {
        if (db != nullptr)
            db->removeChangeListener (this);
        db = nullptr;
        // The search field empties; the list hears of it through the field's own delay.
        juce::Component* scope = getView();
        if (scope == nullptr)
            scope = getParentComponent();
        Wyn_SearchWidgetComponent::clearSearch (scope, "SEARCH_FIELD_WIDGET");
    }

    db = newDB;
    if (db != nullptr && dbChanged)
        db->addChangeListener (this);
    const auto previousTableRows = getNumRows();

    const auto plan = makeSearchPlan();
    const bool textsRebuilt = ! (reuseRowTexts && rowTextsValid && ! dbChanged);
    if (textsRebuilt)
    {
        // Every asset's texts, kept for the searches that follow until the database changes;
        // the rows, the search index and the sorted order point into them and go with them.
        rows.clear();
        searchIndex.valid = false;
        lastSearch.valid = false;
        sortedOrder.clear();
        rowsFollowSortedOrder = false;
        filteredTexts.clear();
        filteredAssetIndexes.clear();
        rowTextsValid = db != nullptr;
        const auto filter = db != nullptr ? getFileFilter() : juce::String();
        if (db != nullptr)
        {
            filteredTexts.reserve ((size_t) db->getNumAssets());
            for (int i = 0; i < db->getNumAssets(); ++i)
                if (auto* record = db->getAsset (i, ASSET_ANY))
                {
                    auto row = buildRowTexts (*record, i, friendlyEffectNames);
                    if (passesFileFilter (i, row, filter))
                    {
                        filteredTexts.push_back (std::move (row));
                        filteredAssetIndexes.push_back (i);
                    }
                }
        }
    }
    filterRows (plan);

    if (fullReset && ! columnsNeedReload)
    {
        configureColumns();
        if (getHeader().getIndexOfColumnId (sortColumnId, false) >= 0)
            getHeader().setSortColumnId (sortColumnId, sortForward);
        sortRows();
    }
    else
    {
        if (dbChanged && ((db != nullptr && db->getKind() == DB_BANK_FILE) || (fullReset && columnsNeedReload)))
            configureColumns();
        if (dbChanged)
            columnsNeedReload = false;
        sortRows();
    }
    // The index for the columns as they are now, so that the first keystroke finds it made.
    if (textsRebuilt && db != nullptr)
        updateSearchIndex (makeSearchPlan());

    table.updateContent();
    if (getNumRows() == previousTableRows)
        repaint();
    updateGoneNotice();
    resized();
    // The table keeps marks of its own on the rows it shows selected: after a rebuild they
    // follow the records again (a bank read back from its file has none selected). A row the
    // table still marked would take a press as no click, and a drag from it would carry nothing.
    refreshRowSelection();

    if (fullReset)
    {
        table.updateContent();
        if (auto* viewport = table.getViewport())
        {
            auto position = viewport->getViewPosition();
            if (viewport->getHorizontalScrollBar().getRangeLimit().getLength() <= viewport->getHorizontalScrollBar().getCurrentRangeSize())
                position.x = 0;
            if (viewport->getVerticalScrollBar().getRangeLimit().getLength() <= viewport->getVerticalScrollBar().getCurrentRangeSize())
                position.y = 0;
            viewport->setViewPosition (position);
        }
    }
}
