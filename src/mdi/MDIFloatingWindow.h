#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A plain tear-off window: a desktop window with all three title-bar buttons and a corner
    resizer that owns its content and sizes itself to it. Its mouse moves and drags go to a
    listener (so a dragger can follow the pointer across windows) and its close button asks the
    owner that made it to put it away. The owner keeps the list of such windows.    */
class MDIFloatingWindow : public juce::DocumentWindow,
                          public juce::DragAndDropContainer
{
public:
    // Made and kept by an owner, which hides and forgets a window when its close button is pressed.
    class Owner
    {
    public:
        Owner() = default;
        virtual ~Owner();

        // Makes and keeps a window; showOnDesktop puts it on the screen.
        MDIFloatingWindow* createFloatingWindow (const juce::String& title, juce::Component* contentToOwn,
                                                 juce::MouseListener* mouseListener);
        // Hides the window, takes it off the desktop and deletes it.
        void closeFloatingWindow (MDIFloatingWindow* window);
        void closeAllFloatingWindows();

        int getNumFloatingWindows() const noexcept                   { return floatingWindows.size(); }
        MDIFloatingWindow* getFloatingWindow (int index) const noexcept { return floatingWindows[index]; }

    private:
        juce::OwnedArray<MDIFloatingWindow> floatingWindows;
        JUCE_DECLARE_NON_COPYABLE (Owner)
    };

    MDIFloatingWindow (const juce::String& title, juce::Component* contentToOwn,
                       Owner& owner, juce::MouseListener* mouseListener);
    ~MDIFloatingWindow() override;

    // Puts the window on the desktop, sized to its content, and brings it to the front.
    void showOnDesktop();

    void closeButtonPressed() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    Owner& owner;
    juce::MouseListener* listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MDIFloatingWindow)
};
