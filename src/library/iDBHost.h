#pragma once

#include <juce_core/juce_core.h>

class AssetDB;

/*  Anything that stands for a database and a selection of its records: a database itself, a
    list view, the source tree, the asset manager's pending cut. Transfers, commands and drag
    and drop take their source and target as hosts.                                          */
class iDBHost
{
public:
    virtual ~iDBHost() = default;

    virtual AssetDB* getDB() = 0;

    // Indexes of the selected records, in list order; owned by the host.
    virtual juce::Array<int>& getSelectedIndexes() = 0;

    // The first selected index, -1 when nothing is selected.
    virtual int getFirstSelectedIndex() = 0;
};
