#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MDIPanel;

/*  The window of the docking framework: the frame a panel puts around each document in floating
    and column modes, and the base of the main window. Dragging its title bar moves it inside a
    floating panel, tears it off when it leaves the panel, starts a drag-and-drop from a column
    panel, and docks a desktop window into the asset manager's panel when dropped on a target. */
class MDIPanelWindow : public juce::DocumentWindow,
                       public juce::DragAndDropContainer,
                       public juce::MultiTimer
{
public:
    explicit MDIPanelWindow (juce::Colour backgroundColour);
    ~MDIPanelWindow() override;

    void dockInto (MDIPanel* panel, int insertIndex);
    void moveToColumn (int gapIndex);
    void notifyPanelOfActivation();
    MDIPanel* findDropHostAt (juce::Point<int> screenPosition);

    static MDIPanelWindow* findEnclosing (juce::Component* component);

    // The program's main window (the one that shows the editor) answers true: a panel gives it
    // back to the desktop rather than deleting it, and fits it to the editor after a change.
    virtual bool isMainWindow() const noexcept   { return false; }
    // Fits the main window to its editor (times the scale when asked); other windows keep their size.
    virtual void resizeToEditor (bool applyScale)   { juce::ignoreUnused (applyScale); }
    // The component when it is the main window, else null; and the main window that holds it.
    static MDIPanelWindow* asMainWindow (juce::Component* component);
    static MDIPanelWindow* mainWindowHolding (juce::Component* component);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void broughtToFront() override;
    void activeWindowStatusChanged() override;
    void closeButtonPressed() override;
    void maximiseButtonPressed() override;
    void timerCallback (int timerID) override;

    // The panel this window was torn off from, or the asset manager's panel it was last over.
    MDIPanel* dropHost = nullptr;

    // The panel of the asset manager's window, when a window of the desktop is one (the asset
    // manager sets this finder when its window exists).
    static std::function<MDIPanel* (juce::Component* topLevel)> assetManagerPanelOf;

protected:
    bool overDockTarget = false;
    bool overDropHost = false;

private:
    bool isNearDropTarget (MDIPanel& host, juce::Point<int> positionInHost) const;
    void clearDragFlags();

    static constexpr int dragTimerId = 0;
};
