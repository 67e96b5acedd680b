#pragma once

#include "library/AssetDB.h"
#include "manager/Wyn_ListViewComponent.h"
#include "manager/Wyn_ViewportToolbarManager.h"
#include <juce_gui_basics/juce_gui_basics.h>

class Wyn_ProgressWidgetComponent;

/*  The middle of an asset view: the toolbars and the list or table of the location's assets.
    It opens the location's database and holds it; the list shows it and is built again on
    every change of it. The toolbars above the list come with the viewport's toolbars.
    It tells its listeners (the toolbars, whose toggles show the view's state) when it opens a
    location; the view's commands tell them through it too.                                 */
class Wyn_ViewportComponent : public juce::Component,
                              public juce::ChangeBroadcaster
{
public:
    Wyn_ViewportComponent();
    ~Wyn_ViewportComponent() override;

    static constexpr int gap = 4;

    // Opens the database of a location (a root node's own database, else the path's) and hands
    // it to the list with the node's mode.
    void openLocation (const juce::String& path, juce::XmlElement* node);
    const juce::String& getLocationPath() const noexcept   { return locationPath; }
    juce::XmlElement* getNode() const noexcept             { return node; }
    juce::XmlElement* getNodeElement() const noexcept      { return node; }
    AssetDB* getDatabase() const noexcept                  { return database.get(); }
    AssetDB* getAssetDB() const noexcept                   { return database.get(); }
    juce::XmlElement* getViewportElement() const noexcept  { return listView.getCurrentViewport(); }

    // The list's columns into the view's settings.
    void writeViewSettings()   { listView.writeViewSettings(); }
    // List mode (true) or table mode: a list leaving a mode records its columns first, then
    // starts again from the DEFAULT viewport's columns.
    void setColumnMode (bool listMode);
    bool isListMode() const noexcept   { return listView.getViewMode() == Wyn_ListViewComponent::listView; }

    // The list or table of the location's assets.
    Wyn_ListViewComponent* getListView() noexcept   { return &listView; }

    void resized() override;

    // The toolbars above the list (the view's toolbar set).
    Wyn_ViewportToolbarManager& getToolbarManager() noexcept   { return toolbarManager; }

private:
    void releaseAssetDB();

    Wyn_ListViewComponent listView;
    Wyn_ViewportToolbarManager toolbarManager { false, {} };
    juce::String locationPath;
    juce::XmlElement* node = nullptr;
    AssetDB::Ptr database;
};

/*  The view colour's selector: the framework's colour space, hue strip and sliders above,
    and below them rows of swatches whose colours come from the skin's SWATCHES element (the
    framework's selector lays out its own swatches, so these are laid out here).              */
class CustomColorSelector : public juce::Component,
                            public juce::ChangeBroadcaster,
                            private juce::ChangeListener
{
public:
    static constexpr int edgeGap = 4;

    explicit CustomColorSelector (const juce::XmlElement* swatchesElement);
    ~CustomColorSelector() override;

    int getNumSwatches() const;
    juce::Colour getSwatchColour (int index) const;
    void setSwatchColour (int, const juce::Colour&) {}
    void setSwatchesPerRow (int count)   { swatchesPerRow = count; resized(); }
    void setSwatchHeight (int height)    { swatchHeight = height; resized(); }
    // The rows the swatches take: their count over the swatches per row, rounded up.
    int getNumSwatchRows() const noexcept;
    juce::Component* getSwatch (int index) const   { return swatchCells[index]; }

    juce::Colour getCurrentColour() const                    { return selector.getCurrentColour(); }
    void setCurrentColour (juce::Colour c, juce::NotificationType n)   { selector.setCurrentColour (c, n); }

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { sendChangeMessage(); }

    juce::ColourSelector selector { 15, edgeGap, 7 };
    juce::OwnedArray<juce::Component> swatchCells;
    const juce::XmlElement* swatches = nullptr;
    int swatchesPerRow = 0, swatchHeight = 0;
};

/*  The strip along the bottom of a view: the transfer progress and the view colour's picker. */
class Wyn_ViewportFooter : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    Wyn_ViewportFooter();
    ~Wyn_ViewportFooter() override;

    juce::ImageButton& getColourPickerButton() noexcept   { return colourPicker; }
    CustomColorSelector* getColourSelector() const noexcept { return colourSelector.get(); }
    Wyn_ProgressWidgetComponent* getProgressWidget() const noexcept   { return progress.get(); }

    // Opens the colour selector under the button; the view follows it while it is open.
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::ImageButton colourPicker { "colorPicker" };
    juce::Image footerImage;
    std::unique_ptr<Wyn_ProgressWidgetComponent> progress;
    std::unique_ptr<CustomColorSelector> colourSelector;
};
