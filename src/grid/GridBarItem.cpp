#include "grid/GridBarItem.h"

GridBarItem::GridBarItem (int id, const juce::String& name)
    : juce::Button (name), itemId (id)
{
}

GridBarItem::~GridBarItem() = default;

void GridBarItem::setEditingMode (EditingMode mode)
{
    editingMode = mode;
    repaint();
}
