#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KestrixFilter;

/*  The editor as the parts inside it and the windows around it know it. The widgets, the strip,
    the grid, the dialogs and the manager find it among their parents and reach its document and
    its main window through here, not through the editor's own class, which is built from them. */
class iEditorRoot
{
public:
    iEditorRoot();
    virtual ~iEditorRoot();

    virtual juce::Component& getEditorComponent() = 0;
    virtual KestrixFilter& getDocument() const noexcept = 0;
    // The window that holds the editor, null when the editor is shown outside one.
    virtual juce::Component* getMainWindowComponent() const noexcept = 0;

    virtual void setTunerHidden (bool shouldBeHidden) = 0;
    virtual void setTooltipsEnabled (bool enabled) = 0;
    virtual void resizeWindowToEditor (bool applyScale) = 0;

    // The editor that is the component or holds it, null when none does (a dialog, a test).
    static iEditorRoot* holding (const juce::Component& component);
    static juce::Component* componentHolding (const juce::Component& component);

    // Every editor of the program follows the setting "showTooltips" at once (the settings
    // dialog calls this when the user switches tips on or off).
    static void followTooltipSetting();
};
