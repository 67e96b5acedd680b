#pragma once

#include "library/AssetDB.h"
#include "library/iDBHost.h"
#include "config/Singleton.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The invisible drag source for assets that do not come from a list view (files dropped from
    the desktop onto the preset display): it stands for one database, whose selected records
    are what is being dragged. The database is held until the drag ends or another replaces it. */
class DBHostComponent : public juce::Component,
                        public iDBHost
{
public:
    DBHostComponent();
    ~DBHostComponent() override;

    // The database the drag comes from; null clears it.
    void setDragSource (AssetDB* database);

    // Files dragged in from the system: the drag host takes the database of the first file's
    // folder, with exactly those files selected in it, and is returned with it (its database
    // null when the folder gives none). The description a drop target is handed with it.
    static AssetDB* standInForFiles (const juce::StringArray& files);
    static juce::String describeFiles (const juce::StringArray& files)   { return "files " + files.joinIntoString (","); }

    AssetDB* getDB() override   { return source.get(); }
    juce::Array<int>& getSelectedIndexes() override;
    int getFirstSelectedIndex() override;

    ORVO_DECLARE_SINGLETON (DBHostComponent)

private:
    AssetDB::Ptr source;
    juce::Array<int> selection;
};
