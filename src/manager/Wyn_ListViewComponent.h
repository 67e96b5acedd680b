#pragma once

#include "manager/AssetColumns.h"
#include "library/AssetDB.h"
#include "library/iDBHost.h"
#include "uiframe/iSkinableComponent.h"
#include "config/SettingsGlobals.h"
#include "device/protocol/iProtocolClock.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AssetManagerComponent;
class GridPreviewComponent;

/*  One row of the list: the texts of every field of one asset, by field id. DB_ID holds the
    asset's index in its database, which is how a row finds its asset again.               */
using AssetRowTexts = std::vector<juce::String>;

/*  The order of two rows by one field: numbers as numbers, times as 64-bit numbers, any other
    text ignoring case and leading characters that are neither letters nor digits. Equal
    values fall back to the DB_ID texts compared as text, and only rows with equal DB_ID texts
    compare equal, so the sort sees a strict weak ordering.                                   */
struct RowTextComparator
{
    int fieldId = DB_ID;
    int direction = 1;

    int compareElements (const AssetRowTexts& a, const AssetRowTexts& b) const;
    bool operator() (const AssetRowTexts* a, const AssetRowTexts* b) const   { return compareElements (*a, *b) < 0; }

    static int compareText (const juce::String& a, const juce::String& b);
};

/*  The look of the list's cells, read from the skin's VIEWPORTS element.                    */
struct ListViewLook
{
    juce::Font font, fontUnknown, fontEdited, fontUnsaved, fontLoaded, fontURL;
    juce::Colour fontColor, fontColorUnknown, fontColorSelected, fontColorSelectedLoaded, fontColorEdited,
                 fontColorUnsaved, fontColorLoaded, fontColorURL, fontColorTarget;
    juce::Colour cellColor, cellColorUnknown, cellColorSelected, cellColorEdited, cellColorUnsaved,
                 cellColorLoaded, cellColorTarget;
    juce::Colour cellBorderLeftColor, cellBorderTopColor, cellBorderRightColor, cellBorderBottomColor;
    int cellBorderLeftThickness = 0, cellBorderTopThickness = 0, cellBorderRightThickness = 0, cellBorderBottomThickness = 0;
    int cellHeight = 1;
    int headerHeight = 0;
    int cellAlign = 0;
    int cellPaddingX = 0, cellPaddingY = 0;
    juce::Image overlayNoop, overlayOrvo2;

    // Reads every attribute; one the element lacks is transparent or 0. The overlays come from
    // the ICONOVERLAYS element when given.
    void read (const juce::XmlElement& viewports, const juce::XmlElement* overlays);
};

/*  The assets of one database as a table (one row per asset, one column per field) or as a
    list (the rows flowing down and then across in groups of columns). It keeps the rows'
    texts, built again whenever its database changes; the columns come from the viewport
    settings of the view's settings document.                                                */
class Wyn_ListViewComponent : public juce::Component,
                              public juce::TableListBoxModel,
                              public juce::ChangeListener,
                              public iSkinableComponent,
                              public juce::KeyListener,
                              public juce::DragAndDropTarget,
                              public juce::DragAndDropContainer,
                              public juce::FileDragAndDropTarget,
                              private juce::FocusChangeListener,
                              public iDBHost
{
public:
    enum ViewMode { tableView = 0, listView = 1 };

    Wyn_ListViewComponent();
    ~Wyn_ListViewComponent() override;

    // The view whose settings document and current node the list reads; found from the
    // parents when not set.
    void setView (AssetManagerComponent* v) noexcept   { view = v; }
    AssetManagerComponent* getView() const;
    // The settings document the columns and conditions come from: the view's, else one set
    // here (tests, a list without a view).
    void setSettingsDocument (juce::XmlElement* document) noexcept   { ownDocument = document; }
    juce::XmlElement* getSettingsDocument() const;
    void setCurrentNode (juce::XmlElement* n) noexcept   { ownNode = n; }
    juce::XmlElement* getCurrentNode() const;

    juce::TableListBox& getTable() noexcept        { return table; }
    juce::TableHeaderComponent& getHeader() noexcept   { return table.getHeader(); }
    int getViewMode() const noexcept               { return viewMode; }
    void setViewMode (int mode) noexcept           { viewMode = mode; }
    int getSortColumnId() const noexcept           { return sortColumnId; }
    bool isSortForward() const noexcept            { return sortForward; }
    const ListViewLook& getLook() const noexcept   { return look; }
    ListViewLook& getLook() noexcept               { return look; }

    // ---- columns and viewport settings
    void setupDefaultColumns();
    void configureColumns();
    void setHeaderHeight (int mode, int height);
    juce::String getFileFilter();
    bool passesFileFilter (int assetIndex, const AssetRowTexts& row);
    // The same with the filter already resolved (one resolve for all rows of a rebuild).
    bool passesFileFilter (int assetIndex, const AssetRowTexts& row, const juce::String& filter);
    int getFieldIdForColumn (int tableColumnId) const;
    void writeViewSettings();
    // Lets go of the node and viewport elements of a settings document that is about to go
    // (a view taking other settings): nothing is written into it afterwards.
    void releaseSettingsElements() noexcept   { node = nullptr; currentViewport = nullptr; }
    // Puts the list's filter, sort and columns (widths, shown or hidden, and in the table their
    // order in the header) into a copy of its viewport, as a favourite view keeps it.
    void captureViewport (juce::XmlElement& viewportCopy);
    // The viewport the location names ("DEFAULT" when it names none), null when missing.
    juce::XmlElement* resolveViewport();
    // For a bank shown without a location node: the tree's node of the location that holds
    // banks of its kind (its bank viewport is the bank's); null for anything else.
    juce::XmlElement* findBankLocationNode() const;
    juce::XmlElement* getCurrentViewport() const noexcept   { return currentViewport; }
    // What the list says over its rows while the folder it shows is gone; empty otherwise.
    juce::String getLocationGoneText() const   { return goneNotice.isVisible() ? goneNotice.getText() : juce::String(); }
    int getRowsPerGroup() const noexcept      { return rowsPerGroup; }
    int getGroupCount() const noexcept        { return groupCount; }
    int getColumnsPerGroup() const noexcept   { return columnsPerGroup; }
    void setShowHiddenFiles (bool show) noexcept   { showHiddenFiles = show; }
    bool isShowingHiddenFiles() const noexcept     { return showHiddenFiles; }
    void setColumnsNeedReload (bool reload) noexcept { columnsNeedReload = reload; }

    // ---- the states a row is painted by
    static bool isLoaded (const AssetRecord& r) noexcept    { return r.highlight[0]; }
    // Changes not stored: the editor's edits of the loaded asset, or a change the database holds
    // and has not written (a slot renamed or moved in a bank not yet saved), loaded or not.
    static bool isUnsaved (const AssetRecord& r) noexcept
    {
        return (r.highlight[0] && r.highlight[1]) || r.hasUnsavedChange();
    }
    // A processor slot is known once it was read or written; anything else always is.
    static bool isKnown (const AssetDB& d, const AssetRecord& r) noexcept
    {
        return (d.getKind() != DB_DEVICE_BANK && d.getKind() != DB_DEVICE_CABS) || r.stateFlags[AssetRecord::syncedFlag];
    }

    // ---- search settings
    bool getUseWildcards() const noexcept          { return useWildcards; }
    bool getCaseSensitive() const noexcept         { return caseSensitive; }
    bool getVisibleFieldsOnly() const noexcept     { return visibleFieldsOnly; }
    bool getFriendlyEffectNames() const noexcept   { return friendlyEffectNames; }

    // ---- rows and search
    /*  Where the composed texts get their names: an effect's, an amp type's and a cabinet's.
        The program's come from the signal-chain model and the profile.                      */
    struct NameSources
    {
        std::function<juce::String (int effectId)> effectName;
        std::function<juce::String (int ampType)> ampName;
        std::function<juce::String (int cabNumber)> cabName;
    };
    static void setNameSources (NameSources sources);
    // The texts of one record at index i of its database.
    static AssetRowTexts buildRowTexts (const AssetRecord& record, int index, bool friendlyEffectNames);

    void loadRows (AssetDB::Ptr newDB, juce::XmlElement* newNode, bool forceReset);
    void refreshRows (bool forceReset);
    void setSearchText (const juce::String& text);
    const juce::String& getSearchText() const noexcept   { return searchText; }
    void setSearchFields (const juce::String& fields)    { searchFields = fields; refreshRows (false); }
    void setUseWildcards (bool on)                       { useWildcards = on; refreshRows (false); }
    void setCaseSensitive (bool on)                      { caseSensitive = on; refreshRows (false); }
    void setVisibleFieldsOnly (bool on)                  { visibleFieldsOnly = on; refreshRows (false); }
    void setFriendlyEffectNames (bool on)                { friendlyEffectNames = on; refreshRows (false); }
    bool matchesSearch (const AssetRowTexts& row) const;
    // What one search looks at, worked out once for all rows.
    struct SearchPlan
    {
        std::vector<int> fields;
        bool textOnly = false, numbersOnly = false;
        // Whether a field's text is left out of the search: a number under "text only", a
        // word under "numbers only".
        bool skips (const juce::String& text) const
        {
            if (! (textOnly || numbersOnly))
                return false;
            const bool numeric = text.containsOnly ("0123456789.");
            return (textOnly && numeric) || (numbersOnly && ! numeric);
        }
    };
    SearchPlan makeSearchPlan() const;
    bool matchesSearch (const AssetRowTexts& row, const SearchPlan& plan) const;

    int getNumRows() override;
    int getNumAssetRows() const noexcept          { return (int) rows.size(); }
    const AssetRowTexts& getRow (int assetRow) const   { return *rows[(size_t) assetRow]; }
    int getAssetRowForCell (int columnId, int tableRow) const;
    int getAssetIndexForRow (int assetRow) const;
    int getUidForRow (int assetRow) const;
    AssetRecord* getAssetForRow (int assetRow) const;
    // The asset row showing a database index, -1 when it is not shown.
    int getRowForAssetIndex (int assetIndex) const;

    // ---- painting and sorting
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int, int, bool, juce::Component* existing) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void sortRows();

    // The texts of cells that are formatted from their value.
    static juce::String formatDate (juce::int64 millisSince1970);

    /*  The preview of a preset's grid: 12 columns of 4 cells, 16 x 16 on a pitch of 20 across
        and 16 down, each cell's icon, a bypassed block darkened and struck through, and a line
        from each cell to every cell of the column before that feeds it.                    */
    struct GridCell { int blockId = 0; int inputs = 0; bool bypassed = false; };
    using GridCells = std::array<GridCell, 48>;
    static juce::Image buildGridSnapshot (const GridCells& cells);
    // The cells of a preset's image of either generation, each block's bypass as the preset
    // holds it; empty cells for anything else.
    static GridCells readGridCells (const AssetRecord& record);

    // ---- clicks, keys and auditions. The list's timers run on this clock (the real one unless
    // a test gives its own).
    void setClock (std::shared_ptr<iProtocolClock> clock);
    enum ListTimers { clickAuditionTimer = 0, verticalScrollTimer = 1, horizontalScrollTimer = 2, repaintTimer = 3 };
    bool isListTimerRunning (int timerId) const;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&, bool fromKeyboard);
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    void rowBackgroundClicked (int rowNumber, const juce::MouseEvent&);
    void updateSelectionFromClick (int rowNumber, int columnId, const juce::MouseEvent&);
    void setAllRowsSelected (bool select);
    // The right-click menu of an asset's row (the background's for no asset).
    void showRowMenu (int assetIndex);
    void refreshRowSelection();
    juce::SparseSet<int> collectSelectedAssets() const;
    int countSelectedRows() const;
    void openAssetByUid (int uid, bool fromDoubleClick);
    // The same with the keys a drop was made with (the strip's drop of a row of this list).
    void openAssetByUid (int uid, bool fromDoubleClick, juce::ModifierKeys mods);
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void listTimerCallback (int timerId);
    int getClickedRow() const noexcept   { return clickedRow; }

    // ---- drag and drop
    // Non-zero (the list mode): a drag's image is made of the selected cells.
    int isCellDragMode() const noexcept   { return viewMode; }
    // The cell's place in the table; the table's component there when the cell's asset is
    // selected (its picture goes into the drag image), else none.
    juce::Component* getCellDragImageArea (int row, int columnId, juce::Rectangle<int>& area);
    // Rows dragged out of the window with Alt+Shift or Alt+Ctrl leave as the assets' files.
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray& files,
                                               bool& canMoveFiles) override;
    // A key pressed or let go during a drag: the drag events repeat, so the drop follows the keys.
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    enum DropMode { dropNotAllowed = 1, dropOnto = 2, dropInsert = 3 };
    enum TransferMode { noTransfer = 0, copyTransfer, moveTransfer, swapTransfer };

    /*  Asks whether a drop's copy, move or swap (a TransferMode) of the selected files goes
        ahead, for drops in the place named ("trees" or "views"); the tick box turns the
        question off in warning, that place's setting. The box's answer: 1 to go ahead.      */
    static int askAboutDroppedFiles (int transfer, const char* place, std::atomic<int>& warning);

    /*  What a drag does, from where it comes and the keys held: within one list the setting
        decides (Ctrl copies, Alt swaps, Shift moves); between folders of one volume a move;
        anything else a copy. Volumes are compared by device, and banks count as volumes of
        their own when the setting says so.                                                  */
    struct DragSituation
    {
        bool sameList = false, fromControlStrip = false, sameVolume = false, treatAsVolumes = false;
        bool ctrl = false, alt = false, shift = false;
    };
    static int chooseTransferMode (const DragSituation& situation, int withinBankDefault);
    // The cursor kind a drag shows: 4 refused, 2 copy, 3 swap, 5 move.
    static int cursorKindFor (int dropMode, int transferMode);

    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    // The drop the drag would make at a point of the list, with its source and modifier keys.
    int getDropRow() const noexcept        { return dropRow; }
    int getDropMode() const noexcept       { return dropMode; }
    int getTransferMode() const noexcept   { return transferMode; }
    const juce::Result& getLastDropResult() const noexcept   { return lastDropResult; }
    bool isDragOver() const noexcept       { return dragOver; }
    // The assets a dragged component stands for: an asset host itself, or a list's table.
    static iDBHost* assetHostOf (juce::Component* source);
    // Works out drop row, drop mode and transfer for a drag of the source at (x, y).
    void evaluateDrag (juce::Component* source, int x, int y, juce::ModifierKeys mods);

    // ---- iDBHost: the selection is the records' own mark, shared by every view of them.
    AssetDB* getDB() override   { return db.get(); }
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;

    // The grid preview while the pointer rests on a preset's effects cell. The bubble is a
    // window of its own: it is made the first time it is to show, not with the list.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    // The table tells of clicks on its columns only: a press on a row beside its last column is
    // the row's background (rowBackgroundClicked).
    void mouseDown (const juce::MouseEvent&) override;
    // The view whose keys and the window whose mouse the list follows (set with the skin).
    juce::Component* getKeyHost() const noexcept     { return keyHost.getComponent(); }
    juce::Component* getMouseHost() const noexcept   { return mouseHost.getComponent(); }
    void setGridSnapshotShown (bool shown) noexcept   { gridSnapshotShown = shown; }
    bool isGridSnapshotShown() const noexcept         { return gridSnapshotShown; }
    const juce::String& getSearchFields() const noexcept   { return searchFields; }
    // Whether the effects-used column shows icons; new lists take the stored setting.
    bool getEffectIconsShown() const noexcept         { return effectIconsShown; }
    void setEffectIconsShown (bool shown)             { effectIconsShown = shown; refreshRows (false); }
    GridPreviewComponent* getGridPreview() const noexcept   { return gridPreview.get(); }
    int getHoverRow() const noexcept   { return hoverRow; }
    // Whether the window holding the list has the keyboard focus (the preview shows only then).
    std::function<bool()> windowHasFocus;

    void resized() override;
    void applySkin() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    class Table : public juce::TableListBox
    {
    public:
        explicit Table (Wyn_ListViewComponent& o) : juce::TableListBox ("ViewportList", &o), owner (o) {}
        // In the list mode a drag shows the selected cells, not whole rows.
        juce::ScaledImage createSnapshotOfRows (const juce::SparseSet<int>& rows, int& x, int& y) override;
        // The keyboard ring while the list holds the keyboard (its keys act on its rows).
        void paintOverChildren (juce::Graphics& g) override;
        void focusGained (FocusChangeType) override   { repaint(); }
        void focusLost (FocusChangeType) override     { repaint(); }
        Wyn_ListViewComponent& owner;
    };

    void autoSizeColumn (int columnId);
    bool isColumnVisible (juce::XmlElement& column);

    Table table { *this };
    // Shown over the rows while the folder the list shows was removed or renamed from outside.
    juce::Label goneNotice { "locationGone" };
    void updateGoneNotice();
    AssetManagerComponent* view = nullptr;
    juce::XmlElement* ownDocument = nullptr;
    juce::XmlElement* ownNode = nullptr;

    AssetDB::Ptr db;
    juce::XmlElement* node = nullptr;
    juce::XmlElement* currentViewport = nullptr;
    // The rows shown: pointers into filteredTexts (never copies), in the sort's order.
    std::vector<const AssetRowTexts*> rows;
    std::vector<AssetRowTexts> filteredTexts;   // every asset's texts that pass the file filter
    std::vector<int> filteredAssetIndexes;       // their DB_IDs as numbers (a keystroke reads them all)
    bool rowTextsValid = false, reuseRowTexts = false;

    /*  The searched fields' texts of every filtered row, joined once into one buffer (each field
        followed by a separator no typed text holds), upper-cased unless the search minds case:
        a keystroke is then one scan of the buffer. Made again when the texts, the fields or the
        options change.                                                                       */
    struct SearchIndex
    {
        std::vector<int> fields;
        bool textOnly = false, numbersOnly = false, caseSensitive = false, valid = false;
        std::string text;
        std::vector<size_t> starts;        // where each row's texts begin; one more at the end
        std::vector<char> asciiOnly;       // whether a row's searched texts are all ASCII
    };
    SearchIndex searchIndex;
    void updateSearchIndex (const SearchPlan& plan);
    // The search that made the rows, so that a keystroke extending its text narrows them.
    struct LastSearch { juce::String text; std::vector<int> fields; bool textOnly = false, numbersOnly = false,
                        caseSensitive = false, wildcards = false, valid = false; };
    LastSearch lastSearch;
    void filterRows (const SearchPlan& plan);
    // Every filtered row's index in the order of the last sort (by field and direction); a
    // search walks it, so that its result needs no sort of its own.
    std::vector<int> sortedOrder;
    int sortedField = -1, sortedDirection = 0;
    bool rowsFollowSortedOrder = false;
    int viewMode = tableView;
    int rowsPerGroup = 0, groupCount = 0, columnsPerGroup = 0;
    int sortColumnId = DB_ID;
    bool sortForward = true;
    juce::String fileFilter;
    bool showHiddenFiles = false;
    bool columnsNeedReload = false;
    bool skinApplied = false;
    // The enclosing view (keys pressed anywhere in it) and manager window (the pointer anywhere in
    // it), each listened to once; the last row-background press, as the window and the table
    // both hand it on.
    void listenToViewAndWindow();
    juce::Component::SafePointer<juce::Component> keyHost, mouseHost;
    juce::Time lastBackgroundPress;
    juce::Component* lastBackgroundRow = nullptr;
    // The press whose row menu was opened, which the table may hand on again at its release.
    juce::Time menuPressTime;
    ListViewLook look;
    juce::String searchText;
    juce::String searchFields { "ALL" };
    bool useWildcards = false, caseSensitive = false, visibleFieldsOnly = true, friendlyEffectNames = false;
    juce::Array<int> selectedIndexes;
    std::unique_ptr<GridPreviewComponent> gridPreview;
    bool gridSnapshotShown = true;
    bool dragOver = false;
    juce::Result lastDropResult = juce::Result::ok();
    // Set by a drop until the next change of focus: a window that gave the keyboard to the
    // drag's image takes it back only after the drop, and then holds it on no component.
    bool keyboardAfterDrop = false;
    void takeKeyboardAfterDrop();
    void globalFocusChanged (juce::Component* focused) override;
    int dropRow = -1, dropMode = dropInsert, transferMode = noTransfer, draggedCount = 0, dropTargetUid = -1;
    // Where the drag is (list x, x in the scrolled content, y below the header) and the
    // auto-scroll's row and direction (-1, 0, +1).
    int dragX = 0, contentX = 0, rowsY = 0, scrollRow = 0, scrollStep = 0;
    // The auto-scroll near the list's edges while a drag hovers it (timers 1 and 2).
    void updateAutoScroll();
    void autoScrollStep (int timerId);
    iDBHost* sourceHostFor (juce::Component* source);
    void prepareFileSource (const juce::StringArray& files);
    bool effectIconsShown = ShowEffectIconsInOM.load() != 0;
    int clickedRow = -1, rawRow = -1, rawColumnId = -1, anchorRow = -1, anchorAssetIndex = -1, clickState = 0;
    std::shared_ptr<iProtocolClock> clock;
    std::unique_ptr<iProtocolTimerSet> timers;
    iProtocolTimerSet& getTimers();
    void setAssetSelected (int assetIndex, bool selected);
    void openContainer (AssetRecord& record, int assetIndex);
    int hoverRow = -1;
    void hidePreview();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wyn_ListViewComponent)
};
