#pragma once

#include "manager/PanelResizer.h"
#include "manager/Wyn_TreePanelComponent.h"
#include "manager/Wyn_ViewportComponent.h"
#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The right-hand panel of a view. It shows nothing of its own: its width is the user's.     */
class Wyn_InfoPanelComponent : public juce::Component,
                               public juce::Button::Listener
{
public:
    Wyn_InfoPanelComponent()   { setInterceptsMouseClicks (false, false); }
    void buttonClicked (juce::Button*) override {}
};

/*  One asset view: the source tree on the left, the viewport with the list of the location in
    the middle, the information panel on the right, two splitters between them and the footer
    along the bottom. It keeps its own copy of the view settings and applies their "DEFAULT"
    VIEW, opens paths with a history, titles itself after the path it shows, and saves itself
    as a favourite view.                                                                        */
class AssetManagerComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::ChangeListener,
                              public iSkinableComponent
{
public:
    explicit AssetManagerComponent (const juce::String& name);
    ~AssetManagerComponent() override;

    Wyn_ViewportComponent* getViewport() const noexcept     { return viewport.get(); }
    Wyn_ViewportFooter* getFooter() const noexcept          { return footer.get(); }
    Wyn_TreePanelComponent* getTreePanel() const noexcept   { return treePanel.get(); }
    Wyn_InfoPanelComponent* getInfoPanel() const noexcept   { return infoPanel.get(); }
    PanelResizer* getLeftSplitter() const noexcept          { return leftSplitter.get(); }
    PanelResizer* getRightSplitter() const noexcept         { return rightSplitter.get(); }

    juce::Colour getBaseColour() const noexcept   { return baseColour; }
    void setBaseColour (juce::Colour colour);
    void setTreePanelCollapsed (bool collapse);
    void setInfoPanelCollapsed (bool collapse);
    void setTreePanelWidth (int width);
    void setInfoPanelWidth (int width);
    bool isTreePanelCollapsed() const noexcept   { return treeCollapsed; }
    bool isInfoPanelCollapsed() const noexcept   { return infoCollapsed; }

    void refreshLayout();
    // Applies the loaded skin's view settings ("DEFAULT" VIEW), opening its path when asked.
    void applySkinViewConfig (bool openPath);
    void setViewTitle (const juce::String& path, const juce::Image& icon);

    const juce::String& getPath() const noexcept        { return path; }
    juce::XmlElement* getCurrentNode() const noexcept   { return currentNode; }
    juce::XmlElement* getViewConfig() const noexcept    { return settingsDocument.get(); }
    juce::XmlElement* getTreeConfig() const noexcept    { return viewConfiguration; }
    juce::XmlElement* getTreeConfiguration() const noexcept   { return treeConfiguration; }
    const juce::File& getFavoriteFile() const noexcept  { return favoriteFile; }
    bool isConfigured() const noexcept                  { return configured; }

    // Writes the view's settings copy as the skin's "user.sorvy" (or "OM.sorvy"); false when it
    // could not be written.
    bool saveViewConfig (bool userFile);

    // View configurations.
    void applyViewConfig (const juce::XmlElement* document, bool openPath);
    void applyDefaultView (juce::XmlElement* view);
    void openViewPath (const juce::String& pathToOpen, juce::Component* caller, juce::XmlElement* node);
    bool openNode (const juce::File& favorite, bool openDefault);
    // The favourite file written, or a missing file when none could be.
    juce::File addViewToFavorites();
    // False when the capture ended early (no location item, no VIEWPORT of its name).
    bool captureViewSettings (juce::XmlElement& copy);

    // History of the paths shown.
    const juce::StringArray& getHistoryPaths() const noexcept   { return historyPaths; }
    int getHistoryIndex() const noexcept                        { return historyIndex; }
    bool goBack();
    bool goForward();

    // Ends every device transfer of the current host.
    static void resetProtocolHost();

    void resized() override;
    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void applySkin() override;
    void parentHierarchyChanged() override;

private:
    void applyTitleToContainer (const juce::String& title, const juce::Image& icon);
    void goToHistory (int index);

    std::unique_ptr<Wyn_ViewportComponent> viewport;
    std::unique_ptr<Wyn_ViewportFooter> footer;
    std::unique_ptr<Wyn_TreePanelComponent> treePanel;
    std::unique_ptr<Wyn_InfoPanelComponent> infoPanel;
    std::unique_ptr<PanelResizer> leftSplitter, rightSplitter;

    bool infoCollapsed = true;
    bool treeCollapsed = false;
    bool firstLayoutDone = false;
    int treeWidth = 150;
    int treeRestoreWidth = 150;
    int footerHeight = 24;
    juce::Colour baseColour { 0xff808080 };
    juce::XmlElement* treeConfiguration = nullptr;
    std::unique_ptr<juce::XmlElement> settingsDocument;
    juce::XmlElement* viewConfiguration = nullptr;
    juce::XmlElement* currentNode = nullptr;
    std::unique_ptr<juce::XmlElement> nodeCopy;   // the node shown, when it is a tree row's own
    juce::String treeViewName;
    bool configured = false;
    juce::String path;
    juce::File favoriteFile;
    juce::StringArray historyPaths;
    juce::Array<juce::XmlElement*> historyNodes;
    int historyIndex = 0;
    juce::Component::SafePointer<juce::Component> listenedWindow;

    JUCE_DECLARE_NON_COPYABLE (AssetManagerComponent)
};
