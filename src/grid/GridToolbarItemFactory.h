#pragma once

#include "grid/GridBarItem.h"

/*  The grid's tools by item id: 1 "controllers", 2 "cable", 3 "bypass", 4 "shunt", 5 "trash",
    6 "undo", 7 "redo", 8 "init"; shown as controllers, cable, shunt, bypass, init, trash, undo,
    redo.                                                                                      */
class GridToolbarItemFactory : public GridBarItemFactory
{
public:
    enum ToolId { controllers = 1, cable, bypass, shunt, trash, undo, redo, init };

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    GridBarItem* createItem (int itemId) override;

    static juce::String getItemName (int itemId);   // empty for an unknown id
};
