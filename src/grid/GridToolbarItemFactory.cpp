#include "grid/GridToolbarItemFactory.h"
#include "grid/GridToolComponent.h"

void GridToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    getDefaultItemSet (ids);
}

void GridToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids = { controllers, cable, shunt, bypass, init, trash, undo, redo };
}

juce::String GridToolbarItemFactory::getItemName (int itemId)
{
    static const char* const names[] = { "controllers", "cable", "bypass", "shunt", "trash", "undo", "redo", "init" };
    return itemId >= controllers && itemId <= init ? names[itemId - 1] : "";
}

GridBarItem* GridToolbarItemFactory::createItem (int itemId)
{
    const auto name = getItemName (itemId);
    return name.isNotEmpty() ? new GridToolComponent (itemId, name) : nullptr;
}
