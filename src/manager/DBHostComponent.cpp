#include "manager/DBHostComponent.h"
#include "library/AssetManager.h"
#include "library/AssetRecord.h"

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

AssetDB* DBHostComponent::standInForFiles (const juce::StringArray& files)
{
    auto* host = getInstance();
    if (host == nullptr || files.isEmpty())
        return nullptr;
    auto* assets = AssetManager::getInstance();
    auto folder = assets != nullptr ? assets->openDB (juce::File (files[0]).getParentDirectory().getFullPathName()) : nullptr;
    host->setDragSource (folder.get());
    if (folder != nullptr)
        for (int i = 0; i < folder->getNumAssets(); ++i)
            if (auto* record = folder->getAsset (i, ASSET_ANY))
                record->isSelected = files.contains (record->path);
    return folder.get();
}
