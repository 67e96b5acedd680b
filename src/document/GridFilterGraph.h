#pragma once

#include "config/iResourceManager.h"
#include "document/EngineGridCells.h"
#include "document/GridBlockRecord.h"
#include "document/GridConnectionRecord.h"
#include <juce_events/juce_events.h>
#include <vector>

class iKestrixMidiProtocol;

/*  What the signal-chain model needs from outside: the model index (which engine generation,
    which shunt range), the current protocol, the preset manager's edit buffer. The processor
    document installs one with GridFilterGraph::setHost; without one the defaults below answer
    (the model index from the settings, no protocol, nothing stored), so the model runs alone. */
class GridModelHost
{
public:
    virtual ~GridModelHost() = default;

    // 3 runs the second generation, every other value the first. Default: DefaultProfile.
    virtual int getModelIndex();
    // The current protocol, or null. Default: null.
    virtual iKestrixMidiProtocol* getCurrentProtocol();
    // Timer 0: store the edit buffer at the current preset number (store mode 1), then mark
    // the preset edited. Default: nothing.
    virtual void storeEditBuffer();
    // The current preset holds no value and was not loaded from a single preset file, so a load
    // from the engine gives an empty grid. Default: false.
    virtual bool isCurrentPresetEmpty();
    // The modifier on an effect's bypass (parameter 255) in the current preset, -1 for none.
    // Default: -1.
    virtual int getBypassModifier (int effectId);
    // Around a reset of engine cells that the audio callback reads: true before, false after.
    // Default: nothing.
    virtual void suspendEngine (bool shouldBeSuspended);
    // The pause between the two placements of selectBlock. Default: juce::Thread::sleep.
    virtual void wait (int milliseconds);
};

/*  The signal-chain model: the cells of the edited preset's 4 x 12 grid (list index = row * 12
    + column), the cables between them, the selected block, the effect pool and the undo history.

    Change messages (juce::ChangeBroadcaster, asynchronous, on the message thread) come in two
    kinds that a listener tells apart by hasChanged(): an edit (markChanged: hasChanged() true;
    the document rebuilds the engine routing and sends the grid) and a new selection
    (selectBlock: hasChanged() false).

    Threads: everything runs on the message thread, except getBlock (index, copy), which any
    thread may call; every change of the block list is made under the same lock. Pointers that
    the lookups return stay valid until the next edit.                                         */
class GridFilterGraph : public juce::ChangeBroadcaster,
                        public iResourceManager,
                        public juce::MultiTimer
{
public:
    static constexpr int defaultRows = 4;
    static constexpr int defaultColumns = 12;

    // Selection ids besides blockids, and their effect ids.
    enum Selection { noSelection = 0, inputSelection = -1, outputSelection = 1000, controllersSelection = -2 };
    enum PseudoEffect { inputEffectId = 139, outputEffectId = 140, controllersEffectId = 141 };
    // Cable ends besides blockids.
    enum CableEnd { gridInput = -1, gridOutput = 1000 };
    enum { firstEffectId = 100, firstShuntId = 200, bypassParameter = 255 };
    // Model timers.
    enum TimerId { storeEditBufferTimer = 0, sendBypassTimer = 1 };

    GridFilterGraph();
    ~GridFilterGraph() override;

    juce::String getResourceName() const override   { return "GridFilterGraph"; }

    // --- outside services ------------------------------------------------------------------
    void setHost (GridModelHost* hostToUse) noexcept;   // null restores the defaults
    GridModelHost& getHost() const noexcept;

    // --- size and numbering ----------------------------------------------------------------
    void setGridSize (int rows, int columns);
    int getNumRows() const noexcept      { return rows; }
    int getNumColumns() const noexcept   { return columns; }
    // Processor cell (column * 4 + row) of a list index, with 12 columns; and back.
    static int processorCellOfIndex (int listIndex) noexcept;
    static int indexOfProcessorCell (int cell) noexcept;
    // Column of a blockid; -1 for one no record holds (the grid's input and output included).
    int columnOfBlock (int blockid) const;
    // The shunt ids the current engine has: firstShuntId .. this.
    int getLastShuntId() const;
    // The lowest shunt id of the engine's range that no cell holds; -1 when all are taken.
    int findFreeShuntId() const;
    int numFreeShuntIds() const;

    // --- lookups ---------------------------------------------------------------------------
    bool getBlock (int listIndex, GridBlockRecord& out) const;   // copy-out; false past the end
    const GridBlockRecord* getBlock (int listIndex) const;      // null past the end
    const GridBlockRecord* getBlockById (int blockid) const;
    int indexOfBlockId (int blockid) const;                      // -1 when absent
    int getBlockIdAt (int listIndex) const;                      // 0 past the end
    int getBlockIdOfEffect (int effectId) const;                 // -1 when absent
    int getNumBlocks() const;
    int getNumConnections() const;
    const GridConnectionRecord* getConnection (int index) const;
    int getSelectedBlockId() const noexcept     { return selectedBlockId; }
    bool getSelectionByte() const noexcept      { return selectionNotify; }
    bool hasChanged() const noexcept            { return changed; }
    // No record holds an effect id from 100 (the first effect) to 255.
    bool hasNoEffectBlocks() const;
    bool isConnected (int src, int dst, int srcChannel, int dstChannel) const;
    // Both blockids exist, differ, and dst's column is src's or the next one.
    bool areInConnectableColumns (int a, int b) const;
    bool containsEffectId (int effectId, bool exceptSelected = false) const;

    // --- effect pool -----------------------------------------------------------------------
    // From a CONFIG element (its EffectPool); null empties the pool.
    void loadEffectPool (const juce::XmlElement* configRoot);
    // From the loaded model configuration (ConfigManager); false when none is loaded.
    bool loadEffectPool();
    const GridBlockRecord* getEffectInfo (int effectId) const;   // null when not in the pool
    int getNumPoolEntries() const noexcept      { return (int) pool.size(); }
    const GridBlockRecord* getPoolEntry (int index) const;
    bool hasFreeInstanceOfType (const juce::String& type) const;
    int findFreeEffectIdOfType (const juce::String& type) const; // -1 when none
    const GridBlockRecord* findPoolEntryOfType (const juce::String& type) const;

    // --- editing (each ends in normaliseConnections unless said otherwise) -------------------
    void addBlock (const juce::String& name, int count, int typeId);   // next blockid, empty fields
    void addBlock (const GridBlockRecord& record);                       // every field as given
    void makeEmpty (int blockid, bool resetEngineCell);
    // False (nothing changed) when the record is absent or no shunt id is free.
    bool makeShunt (int blockid, bool resetEngineCell);
    void swapBlocks (int a, int b);
    // False (nothing changed) when the cell left behind needs a shunt and none is free.
    bool moveBlock (int a, int b);
    void swapRows (int row, bool upwards);
    void swapColumns (int column, bool leftwards);
    void applyEffectToBlock (int blockid, const GridBlockRecord& source, bool force);
    // The caller normalises after connect and disconnect. connect refuses (false, nothing
    // changed) a link the rules reject, or one whose empty cells need more shunts than are free.
    // With noUndo the caller records the undo state, after its normalisation: a cable across
    // columns, through shunts, then records nothing of its own either.
    bool connect (int src, int dst, int srcChannel, int dstChannel, bool noUndo = false);
    bool connectAcross (int src, int dst, bool noUndo = false);
    void disconnect (int src, int dst, int srcChannel, int dstChannel);
    void disconnectBlock (int blockid);
    void normaliseConnections();

    void setBlockBypass (int blockid, bool bypass, bool send);
    void toggleBlockBypass (int blockid);
    void setBlockBypassModifier (int blockid, int modifier, bool notify);
    bool takeBypassSentFlag() noexcept;

    // Delivers a pending edit's message first (see the source), then announces the selection.
    void selectBlock (int blockid, bool notify);
    void holdNotifications() noexcept           { notificationsHeld = true; }
    void clearFlagAndMarkChanged();
    void markChanged();
    void clearChangedFlag() noexcept            { changed = false; }

    // --- undo, loading ----------------------------------------------------------------------
    void pushUndoState();
    void undo();
    void redo();
    void resetUndo();
    int getUndoPosition() const noexcept        { return undoPosition; }
    int getNumUndoSnapshots() const noexcept    { return (int) undoBlocks.size(); }
    bool snapshotHoldsEffectId (int snapshot, int effectId) const;

    void clearAll();
    void fillEmptyGrid();
    /*  Every cell empty, every cable gone, blockids from 1 again, the engine's modifiers off; one
        undo state; then the host stores the edit buffer and marks the preset edited.          */
    void deleteAllBlocks();
    // Rebuilds the grid from the current generation's engine cells after a preset load.
    void loadFromEngineGrid();

    // --- XML form (GRIDFILTERGRAPH) ------------------------------------------------------------
    const juce::XmlElement& writeToXml();
    void readFromXml (const juce::XmlElement& parent);

    void timerCallback (int timerID) override;

    // The pending bypass that timer 1 sends: effect id (-1 none) and value.
    int getRememberedBypassId() const noexcept      { return rememberedBypassId; }
    bool getRememberedBypassValue() const noexcept  { return rememberedBypassValue; }

    ORVO_DECLARE_SINGLETON (GridFilterGraph)

private:
    using BlockList = std::vector<GridBlockRecord>;
    using ConnectionList = std::vector<GridConnectionRecord>;

    int nextBlockId() noexcept   { return ++lastBlockId; }
    GridBlockRecord* findBlock (int blockid);
    int columnOfIndex (int listIndex) const noexcept;
    void resetEngineCellOf (int blockid);
    void assignShunt (GridBlockRecord& record, int shuntId);
    void restoreSnapshot (int index);
    void restoreModifierSources (const BlockList& before, int index);
    bool sameEffects (const BlockList& snapshot) const;
    int shuntIdFor (const GridBlockRecord& record) const;
    bool touchesCable (int blockid) const;
    void exchangeCells (const std::vector<std::pair<int, int>>& listIndexPairs);
    bool newestSnapshotHasCableAt (int fromIndex, int toIndex) const;
    void scheduleDeviceUpdate (bool sameEffectsAsBefore);
    iKestrixMidiProtocol* protocol() const;

    mutable juce::CriticalSection lock;
    GridModelHost defaultHost;
    GridModelHost* host = &defaultHost;

    BlockList blocks;
    ConnectionList connections;
    std::vector<BlockList> undoBlocks;
    std::vector<ConnectionList> undoConnections;
    // The engine's modifier links at each snapshot: removing a block turns its modifiers off,
    // and the undo that brings the block back turns them on again.
    std::vector<std::vector<EngineGridCells::ModifierLink>> undoModifiers;
    BlockList pool;
    int selectedBlockId = 0;
    int columns = 0;
    int rows = 0;
    int pivotColumn = -1;
    bool notificationsHeld = false;
    bool changed = false;
    bool selectionNotify = false;
    std::unique_ptr<juce::XmlElement> gridElement;
    bool bypassSent = false;
    int undoPosition = 0;
    int rememberedBypassId = -1;
    bool rememberedBypassValue = false;
    int lastBlockId = 0;
};
