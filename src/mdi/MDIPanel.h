#pragma once

#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

class MDIPanelWindow;
class MDIPanelDragTarget;
class MDIManagerTabbedComponent;
class MDIColumnsComponent;

/*  The document area of the docking framework: an ordered list of document components shown as
    floating frames, as tabs, or side by side in columns. A document carries its own state
    between frames, tabs and modes in its properties (whether the panel deletes it, its colour,
    its last floating position).                                                             */
class MDIPanel : public juce::Component,
                 public juce::ComponentListener,
                 public iSkinableComponent
{
public:
    enum LayoutMode { Floating = 0, Tabbed = 1, Docked = 2 };
    enum Arrangement { Tile = 3, Cascade = 4, Distribute = 5 };

    MDIPanel();
    ~MDIPanel() override;

    int getLayoutMode() const noexcept   { return layoutMode; }
    void setLayoutMode (int newMode);
    void arrangeWindows (int arrangement);

    bool addWindow (juce::Component* document, juce::Colour background, bool deleteOnClose);
    bool removeWindow (juce::Component* document, bool askFirst);
    bool closeAllDocuments (bool askFirst);
    void acceptWindow (MDIPanelWindow* window, int insertIndex);
    void moveWindow (juce::Component* document, int gapIndex);
    void showWindow (juce::Component* document);
    juce::Component* findWindowForContent (juce::Component* document);
    MDIPanelWindow* prepareWindow (juce::Component* document);
    bool shouldDeleteWindow (juce::Component* document) const;
    void updateDocumentOrder();

    int getNumDocuments() const noexcept   { return documents.size(); }
    juce::Component* getDocument (int index) const   { return documents[index]; }
    juce::Component* getActiveDocument() const;
    virtual bool canCloseDocument (juce::Component*)   { return true; }

    void readTitlebarSkin();
    void applySkin() override   { readTitlebarSkin(); }

    void setBackgroundColour (juce::Colour colour);
    void setBareSingleDocument (bool shouldShowBare)   { bareSingleDocument = shouldShowBare; }
    void setMaxDocuments (int maximum)                 { maxDocuments = maximum; }
    void relayoutColumns();

    // Skin metrics the tabs and frames use.
    int getTabDefaultWidth() const noexcept    { return tabDefaultWidth; }
    int getTabHeight() const noexcept          { return tabHeight; }
    int getTitlebarHeight() const noexcept     { return titlebarHeight; }
    const juce::Font& getTitleFont() const noexcept   { return titleFont; }
    int getTitleFontSize() const noexcept      { return (int) titleFontSize; }

    MDIManagerTabbedComponent* getTabs() const noexcept   { return tabs.get(); }
    MDIColumnsComponent* getColumns() const noexcept      { return columns.get(); }

    static MDIPanel* findEnclosing (juce::Component* component);

    static constexpr const char* deleteKey = "mdiDocumentDelete_";
    static constexpr const char* backgroundKey = "mdiDocumentBkg_";
    static constexpr const char* positionKey = "mdiDocumentPos_";

    virtual void bringDropTargetToBack();
    virtual MDIPanelWindow* createWindow();

    void paint (juce::Graphics&) override;
    void resized() override;
    void componentNameChanged (juce::Component&) override;

private:
    juce::Colour colourOf (juce::Component* document) const;
    void createTabsForAllDocuments (juce::Colour colour);
    void handMainWindowBack (juce::Component* document, juce::Point<int> screenPosition);
    juce::Array<MDIPanelWindow*> frames() const;   // child order, bottom first

    int tabDefaultWidth = 0;
    juce::Font titleFont;
    double titleFontSize = 0.0;
    int layoutMode = Tabbed;
    juce::Array<juce::Component*> documents;
    std::unique_ptr<MDIManagerTabbedComponent> tabs;
    std::unique_ptr<MDIColumnsComponent> columns;
    std::unique_ptr<MDIPanelDragTarget> dropTarget;
    juce::Colour backgroundColour { 0xff555555 };
    int maxDocuments = 0;
    bool bareSingleDocument = false;
    int tabHeight = 30;
    int titlebarHeight = 0;

    JUCE_DECLARE_NON_COPYABLE (MDIPanel)
};
