#include "AssetManager/DBHostComponent.h"
#include "AssetManager/AssetRecord.h"

ORVO_IMPLEMENT_SINGLETON (DBHostComponent)

DBHostComponent::DBHostComponent()
{
    setName ("DBHostComponent");
    setVisible (false);
}

DBHostComponent::~DBHostComponent()
{
    clearSingletonInstance();
}

void DBHostComponent::setDragSource (AssetDB* database)
{
    source = database;
}

juce::Array<int>& DBHostComponent::getSelectedIndexes()
{
    selection.clearQuick();
    if (source != nullptr)
        for (int i = 0; i < source->getNumAssets(); ++i)
            if (auto* record = source->getAsset (i))
                if (record->isSelected)
                    selection.add (i);
    return selection;
}

int DBHostComponent::getFirstSelectedIndex()
{
    auto& indexes = getSelectedIndexes();
    return indexes.isEmpty() ? -1 : indexes.getFirst();
}
