#include "grid/SelectorFactories.h"
#include "grid/SelectorComponent.h"

void SelectorFactory::getAllToolbarItemIds (juce::Array<int>& ids)   { ids = { 1 }; }

void SelectorFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    created = 0;
    ids.clear();
    for (int i = 0; i < itemCount; ++i)
        ids.add (1);
}

// The names carry "_column_" / "_row_", which the selectors' drags match on.
GridBarItem* SelectorFactory::createItem (int itemId)
{
    if (itemId != 1)
        return nullptr;
    const juce::String name = rows ? "selector_row_" : "selector_column_";
    return new SelectorComponent (itemId, name + juce::String (created++), rows);
}
