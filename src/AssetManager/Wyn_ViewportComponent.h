#pragma once

#include "AssetManager/AssetDB.h"
#include "AssetManager/Wyn_ListViewComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The middle of an asset view: the toolbars and the list or table of the location's assets.
    For now it opens the location's database and holds it; the list, its columns and toolbars
    come with the list view, which fills openLocation, writeViewSettings and setColumnMode.     */
class Wyn_ViewportComponent : public juce::Component
{
public:
    Wyn_ViewportComponent() = default;

    // Opens the database of a location: a root node's own database, else the path's.
    void openLocation (const juce::String& path, juce::XmlElement* node);
    const juce::String& getLocationPath() const noexcept   { return locationPath; }
    juce::XmlElement* getNode() const noexcept             { return node; }
    AssetDB* getDatabase() const noexcept                  { return database.get(); }

    // The list's columns into the view's settings (filled by the list view).
    void writeViewSettings() {}
    // List mode (true) or table mode.
    void setColumnMode (bool listMode) noexcept   { listModeOn = listMode; }
    bool isListMode() const noexcept              { return listModeOn; }

    // The list or table of the location's assets.
    Wyn_ListViewComponent* getListView() noexcept   { return &listView; }

private:
    Wyn_ListViewComponent listView;
    juce::String locationPath;
    juce::XmlElement* node = nullptr;
    AssetDB::Ptr database;
    bool listModeOn = false;
};

/*  The strip along the bottom of a view (colour picker and transfer progress, to come).     */
class Wyn_ViewportFooter : public juce::Component
{
public:
    Wyn_ViewportFooter()   { setInterceptsMouseClicks (false, false); }
};
