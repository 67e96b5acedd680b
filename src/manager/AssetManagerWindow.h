#pragma once

#include "config/Singleton.h"
#include "uiframe/OrvoTextButton.h"
#include <juce_gui_basics/juce_gui_basics.h>

class AssetManagerComponent;
class MDIPanel;

/*  "Orvo-Manage": the manager's one window, a docking panel of asset views with four buttons in
    its title bar (View, Window, Settings, Orvo-Edit). Made hidden on first use, only hidden when
    closed, deleted with the main window at the end of the run.                                */
class AssetManagerWindow : public juce::DocumentWindow,
                           public juce::Button::Listener,
                           public juce::ChangeBroadcaster,
                           public juce::MultiTimer
{
public:
    AssetManagerWindow();
    ~AssetManagerWindow() override;

    void setEditorComponent (juce::Component* editor)   { editorComponent = editor; }
    juce::Component* getEditorComponent() const noexcept   { return editorComponent; }
    MDIPanel* getMainComponent() const noexcept   { return panel; }

    AssetManagerComponent* findViewForPath (const juce::String& path) const;
    AssetManagerComponent* openViewAt (const juce::String& path, juce::XmlElement* node);
    int getViewCounter() const noexcept   { return viewCounter; }
    int getNumViews() const;
    AssetManagerComponent* getView (int index) const;

    static AssetManagerWindow* findEnclosing (juce::Component* component);

    // Shows the window at a path (the editor's preset source; empty for none): the first time it
    // is made visible around the editor with a first view, later a view is added only for a path
    // no view shows. The control strip's manager button reaches it through the preset manager.
    static bool showAtPath (const juce::String& path, juce::Component* editor);
    void showWindowAtPath (const juce::String& path, juce::Component* editor);
    // Registers showAtPath as the preset manager's opener of the manager window.
    static void installOpener();

    // The title bar's menus; the result chosen (0 for none).
    int showViewMenu (bool ctrlHeld);
    int showWindowMenu();
    void performViewMenuResult (int result);
    void performWindowMenuResult (int result);
    // Every view records its list's columns, then the first view's settings are written; false
    // (and the user told) when they could not be.
    bool saveViewSettings (bool userFile);

    juce::TextButton& getButton (const juce::String& name);

    void resized() override;
    void closeButtonPressed() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;

    static constexpr int statusTimer = 0;
    static constexpr int raiseEditorTimer = 1;

    ORVO_DECLARE_SINGLETON (AssetManagerWindow)

private:
    void bringBack();

    juce::Component* editorComponent = nullptr;
    juce::OwnedArray<OrvoTextButton> buttons;
    int viewCounter = 0;
    bool shownOnce = false;
    MDIPanel* panel = nullptr;   // the content component, owned by the window

    JUCE_DECLARE_NON_COPYABLE (AssetManagerWindow)
};
