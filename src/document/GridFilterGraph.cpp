#include "document/GridFilterGraph.h"

#include "config/ConfigManager.h"
#include "config/SettingsGlobals.h"
#include "document/EngineGridCells.h"

ORVO_IMPLEMENT_SINGLETON (GridFilterGraph)

// --- outside services ------------------------------------------------------------------------

int GridModelHost::getModelIndex()                         { return DefaultProfile.load(); }
iKestrixMidiProtocol* GridModelHost::getCurrentProtocol()  { return nullptr; }
void GridModelHost::storeEditBuffer()                      {}
bool GridModelHost::isCurrentPresetEmpty()                 { return false; }
int GridModelHost::getBypassModifier (int)                 { return -1; }
void GridModelHost::suspendEngine (bool)                   {}
void GridModelHost::wait (int milliseconds)                { juce::Thread::sleep (milliseconds); }

// ---------------------------------------------------------------------------------------------

GridFilterGraph::GridFilterGraph()
    : columns (defaultColumns), rows (defaultRows),
      gridElement (std::make_unique<juce::XmlElement> ("GRIDFILTERGRAPH"))
{
}

GridFilterGraph::~GridFilterGraph()
{
    stopTimer (storeEditBufferTimer);
    stopTimer (sendBypassTimer);
    {
        const juce::ScopedLock sl (lock);
        blocks.clear();
        connections.clear();
        undoBlocks.clear();
        undoConnections.clear();
        pool.clear();
    }
    clearSingletonInstance();
}

void GridFilterGraph::setHost (GridModelHost* hostToUse) noexcept
{
    host = hostToUse != nullptr ? hostToUse : &defaultHost;
}

GridModelHost& GridFilterGraph::getHost() const noexcept
{
    return *host;
}

iKestrixMidiProtocol* GridFilterGraph::protocol() const
{
    return host->getCurrentProtocol();
}

// --- size and numbering ----------------------------------------------------------------------

void GridFilterGraph::setGridSize (int newRows, int newColumns)
{
    // Every column lookup divides by the column count; a grid needs at least two columns for
    // its diagonal rules.
    rows = juce::jmax (1, newRows);
    columns = juce::jmax (2, newColumns);
}

int GridFilterGraph::processorCellOfIndex (int listIndex) noexcept
{
    return (listIndex % defaultColumns) * 4 + listIndex / defaultColumns;
}

int GridFilterGraph::indexOfProcessorCell (int cell) noexcept
{
    return (cell % 4) * defaultColumns + cell / 4;
}

int GridFilterGraph::columnOfIndex (int listIndex) const noexcept
{
    // An absent block (index -1) lies in column -1: the remainder keeps the dividend's sign.
    return listIndex % columns;
}

int GridFilterGraph::columnOfBlock (int blockid) const
{
    return columnOfIndex (indexOfBlockId (blockid));
}

int GridFilterGraph::getLastShuntId() const
{
    return EngineGridCells (host->getModelIndex()).getLastShuntId();
}

int GridFilterGraph::findFreeShuntId() const
{
    const int last = getLastShuntId();
    for (int id = firstShuntId; id <= last; ++id)
        if (! containsEffectId (id, false))
            return id;
    return -1;
}

int GridFilterGraph::numFreeShuntIds() const
{
    int free = 0;
    const int last = getLastShuntId();
    for (int id = firstShuntId; id <= last; ++id)
        if (! containsEffectId (id, false))
            ++free;
    return free;
}

// --- lookups ---------------------------------------------------------------------------------

bool GridFilterGraph::getBlock (int listIndex, GridBlockRecord& out) const
{
    const juce::ScopedLock sl (lock);
    if (listIndex < 0 || listIndex >= (int) blocks.size())
        return false;
    out = blocks[(size_t) listIndex];
    return true;
}

const GridBlockRecord* GridFilterGraph::getBlock (int listIndex) const
{
    if (listIndex < 0 || listIndex >= (int) blocks.size())
        return nullptr;
    return &blocks[(size_t) listIndex];
}

int GridFilterGraph::indexOfBlockId (int blockid) const
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].blockid == blockid)
            return (int) i;
    return -1;
}

const GridBlockRecord* GridFilterGraph::getBlockById (int blockid) const
{
    return getBlock (indexOfBlockId (blockid));
}

GridBlockRecord* GridFilterGraph::findBlock (int blockid)
{
    const int index = indexOfBlockId (blockid);
    return index >= 0 ? &blocks[(size_t) index] : nullptr;
}

int GridFilterGraph::getBlockIdAt (int listIndex) const
{
    auto* record = getBlock (listIndex);
    return record != nullptr ? record->blockid : 0;
}

int GridFilterGraph::getBlockIdOfEffect (int effectId) const
{
    for (auto& record : blocks)
        if (record.id == effectId)
            return record.blockid;
    return -1;
}

int GridFilterGraph::getNumBlocks() const
{
    const juce::ScopedLock sl (lock);
    return (int) blocks.size();
}

int GridFilterGraph::getNumConnections() const
{
    return (int) connections.size();
}

const GridConnectionRecord* GridFilterGraph::getConnection (int index) const
{
    if (index < 0 || index >= (int) connections.size())
        return nullptr;
    return &connections[(size_t) index];
}

bool GridFilterGraph::hasNoEffectBlocks() const
{
    for (auto& record : blocks)
        if (record.id >= firstEffectId && record.id <= 255)
            return false;
    return true;
}

bool GridFilterGraph::isConnected (int src, int dst, int srcChannel, int dstChannel) const
{
    for (auto& cable : connections)
        if (cable.isSameCable (src, dst, srcChannel, dstChannel))
            return true;
    return false;
}

bool GridFilterGraph::areInConnectableColumns (int a, int b) const
{
    const int ia = indexOfBlockId (a), ib = indexOfBlockId (b);
    if (ia < 0 || ib < 0 || a == b)
        return false;
    const int step = columnOfIndex (ib) - columnOfIndex (ia);
    return step == 0 || step == 1;
}

bool GridFilterGraph::containsEffectId (int effectId, bool exceptSelected) const
{
    if (exceptSelected && effectId != 0)
        if (auto* selected = getBlockById (selectedBlockId))
            if (selected->id == effectId)
                return false;

    for (auto& record : blocks)
        if (record.id == effectId)
            return true;
    return false;
}

// --- effect pool -----------------------------------------------------------------------------

void GridFilterGraph::loadEffectPool (const juce::XmlElement* configRoot)
{
    pool.clear();
    if (configRoot == nullptr)
        return;
    auto* effectPool = configRoot->getChildByName ("EffectPool");
    if (effectPool == nullptr)
        return;

    for (auto* instance : effectPool->getChildWithTagNameIterator ("EffectPoolInstance"))
    {
        GridBlockRecord entry (this, instance->getStringAttribute ("name"), 0,
                               GridBlockRecord::effectKind, instance->getIntAttribute ("blockid", 0),
                               instance->getIntAttribute ("id", 0), instance->getStringAttribute ("type"),
                               instance->getStringAttribute ("bypass") == "true", 0);
        if (entry.id >= firstEffectId)
            pool.push_back (entry);
    }
}

bool GridFilterGraph::loadEffectPool()
{
    auto* config = ConfigManager::getInstance();
    auto* root = config != nullptr ? config->getConfigXml() : nullptr;
    loadEffectPool (root);
    return root != nullptr;
}

const GridBlockRecord* GridFilterGraph::getEffectInfo (int effectId) const
{
    for (auto& entry : pool)
        if (entry.id == effectId)
            return &entry;
    return nullptr;
}

const GridBlockRecord* GridFilterGraph::getPoolEntry (int index) const
{
    if (index < 0 || index >= (int) pool.size())
        return nullptr;
    return &pool[(size_t) index];
}

int GridFilterGraph::findFreeEffectIdOfType (const juce::String& type) const
{
    if (type.isEmpty())
        return -1;
    for (auto& entry : pool)
        if (entry.type == type && ! containsEffectId (entry.id, false))
            return entry.id;
    return -1;
}

bool GridFilterGraph::hasFreeInstanceOfType (const juce::String& type) const
{
    return findFreeEffectIdOfType (type) >= 0;
}

const GridBlockRecord* GridFilterGraph::findPoolEntryOfType (const juce::String& type) const
{
    for (auto& entry : pool)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

// --- XML form --------------------------------------------------------------------------------

const juce::XmlElement& GridFilterGraph::writeToXml()
{
    gridElement->deleteAllChildElements();
    for (auto& record : blocks)
    {
        auto* filter = gridElement->createNewChildElement ("FILTER");
        filter->setAttribute ("blockid", record.blockid);
        filter->setAttribute ("id", record.id);
        filter->setAttribute ("name", record.name);
        filter->setAttribute ("count", record.count);
        filter->setAttribute ("typeid", record.typeId);
        filter->setAttribute ("type", record.type);
        filter->setAttribute ("bypass", record.bypass ? "true" : "false");
    }
    for (auto& cable : connections)
    {
        auto* connection = gridElement->createNewChildElement ("CONNECTION");
        connection->setAttribute ("srcBlock", cable.srcBlock);
        connection->setAttribute ("dstBlock", cable.dstBlock);
        connection->setAttribute ("dstChannel", cable.dstChannel);
        connection->setAttribute ("srcChannel", cable.srcChannel);
    }
    return *gridElement;
}

void GridFilterGraph::readFromXml (const juce::XmlElement& parent)
{
    clearAll();
    auto* grid = parent.getChildByName ("GRIDFILTERGRAPH");
    if (grid == nullptr)
    {
        fillEmptyGrid();
        return;
    }

    // A file's cells beyond the grid's size, or a blockid given twice, would break the one
    // record per cell and one key per record that every edit relies on.
    for (auto* filter : grid->getChildWithTagNameIterator ("FILTER"))
    {
        if ((int) blocks.size() >= rows * columns)
            break;
        const int blockid = filter->getIntAttribute ("blockid", 0);
        if (indexOfBlockId (blockid) >= 0)
            continue;
        addBlock (GridBlockRecord (this, filter->getStringAttribute ("name"), filter->getIntAttribute ("count", 0),
                                   filter->getIntAttribute ("typeid", 0), blockid, filter->getIntAttribute ("id", 0),
                                   filter->getStringAttribute ("type"), filter->getStringAttribute ("bypass") == "true", -1));
        lastBlockId = juce::jmax (lastBlockId, blockid);
    }

    for (auto* connection : grid->getChildWithTagNameIterator ("CONNECTION"))
        connect (connection->getIntAttribute ("srcBlock"), connection->getIntAttribute ("dstBlock"),
                 connection->getIntAttribute ("srcChannel"), connection->getIntAttribute ("dstChannel"), false);

    normaliseConnections();
}
