#include "manager/XmlIdOrderComparator.h"

XmlIdOrderComparator::XmlIdOrderComparator (juce::XmlElement& v, const iColumnOrderSource& l)
    : viewport (v), listView (l) {}

int XmlIdOrderComparator::positionOf (const juce::XmlElement* column) const
{
    const int id = listView.getColumnIdForName (column->getStringAttribute ("id"));
    return id < 0 ? -1 : listView.getColumnGroupForColumn (id);
}

int XmlIdOrderComparator::compareElements (const juce::XmlElement* first, const juce::XmlElement* second) const
{
    const int a = positionOf (first), b = positionOf (second);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void XmlIdOrderComparator::sortColumns (juce::XmlElement& viewport, const iColumnOrderSource& listView)
{
    if (listView.getViewMode() == 1 || viewport.getNumChildElements() < 2)
        return;

    XmlIdOrderComparator comparator (viewport, listView);
    viewport.sortChildElements (comparator, false);
}
