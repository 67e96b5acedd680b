#pragma once

#include "grid/GridBarItem.h"

/*  The item factories of the two selector bars: one item id (1), repeated once per column or
    per row; the items are SelectorComponents named after their bar and place.                */
class SelectorFactory : public GridBarItemFactory
{
public:
    void setItemCount (int count) noexcept   { itemCount = count; }
    int getItemCount() const noexcept        { return itemCount; }

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    GridBarItem* createItem (int itemId) override;

protected:
    explicit SelectorFactory (bool rowsToUse) noexcept : rows (rowsToUse) {}

private:
    const bool rows;
    int itemCount = 0, created = 0;
};

class SelectorColumnFactory : public SelectorFactory
{
public:
    SelectorColumnFactory() noexcept : SelectorFactory (false) {}
};

class SelectorRowFactory : public SelectorFactory
{
public:
    SelectorRowFactory() noexcept : SelectorFactory (true) {}
};
