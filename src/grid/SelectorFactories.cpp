#include "grid/SelectorFactories.h"
#include "grid/SelectorComponent.h"

namespace
{
    void defaultSet (juce::Array<int>& ids, int count)
    {
        ids.clear();
        for (int i = 0; i < count; ++i)
            ids.add (1);
    }
}

// The names carry "_column_" / "_row_", which the selectors' drags match on.
void SelectorColumnFactory::getAllToolbarItemIds (juce::Array<int>& ids)   { ids = { 1 }; }
void SelectorColumnFactory::getDefaultItemSet (juce::Array<int>& ids)      { created = 0; defaultSet (ids, itemCount); }

GridBarItem* SelectorColumnFactory::createItem (int itemId)
{
    return itemId == 1 ? new SelectorComponent (itemId, "selector_column_" + juce::String (created++), false) : nullptr;
}

void SelectorRowFactory::getAllToolbarItemIds (juce::Array<int>& ids)   { ids = { 1 }; }
void SelectorRowFactory::getDefaultItemSet (juce::Array<int>& ids)      { created = 0; defaultSet (ids, itemCount); }

GridBarItem* SelectorRowFactory::createItem (int itemId)
{
    return itemId == 1 ? new SelectorComponent (itemId, "selector_row_" + juce::String (created++), true) : nullptr;
}
