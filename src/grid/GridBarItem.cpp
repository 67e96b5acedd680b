#include "grid/GridBarItem.h"
#include "uiframe/NoKeyboard.h"

GridBarItem::GridBarItem (int id, const juce::String& name)
    : juce::Button (name), itemId (id)
{
    // The grid's tools and selectors are skin pictures worked with the mouse.
    NoKeyboard::keepOff (*this);
}

GridBarItem::~GridBarItem() = default;

void GridBarItem::setEditingMode (EditingMode mode)
{
    editingMode = mode;
    repaint();
}
