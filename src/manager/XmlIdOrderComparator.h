#pragma once

#include <juce_core/juce_core.h>

/*  What the column-order comparator needs of a list view: the column id of a column name, the
    position of a column in its table header, and whether the view is in list mode (1).       */
class iColumnOrderSource
{
public:
    virtual ~iColumnOrderSource() = default;
    virtual int getColumnIdForName (const juce::String& name) const = 0;
    virtual int getColumnGroupForColumn (int columnId) const = 0;
    virtual int getViewMode() const = 0;
};

/*  Puts the COLUMN children of a saved view's viewport element into the order the columns have
    in the table header, so that the view reopens as the user arranged it. Columns the header
    does not know come first.                                                                 */
class XmlIdOrderComparator
{
public:
    XmlIdOrderComparator (juce::XmlElement& viewport, const iColumnOrderSource& listView);

    int compareElements (const juce::XmlElement* first, const juce::XmlElement* second) const;

    // Sorts the viewport's children unless the view is in list mode.
    static void sortColumns (juce::XmlElement& viewport, const iColumnOrderSource& listView);

private:
    int positionOf (const juce::XmlElement* column) const;

    juce::XmlElement& viewport;
    const iColumnOrderSource& listView;
};
