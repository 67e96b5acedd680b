#pragma once

#include "config/iResourceManager.h"
#include "uiframe/iSkinableComponent.h"
#include <juce_gui_basics/juce_gui_basics.h>

/*  The mouse cursors shown while something is dragged over a drop target: normal, copy, move,
    swap and no-operation, from the CURSORS section of the skin's view settings. Drop targets
    ask for a cursor by kind or by the modifier keys held.                                  */
class MDICursorManager : public iResourceManager,
                         public iSkinableComponent,
                         public juce::MultiTimer
{
public:
    enum Kind { current = 0, normal = 1, copy = 2, swap = 3, noop = 4, move = 5 };

    MDICursorManager();
    ~MDICursorManager() override;

    juce::String getResourceName() const override   { return "Wyn_MDICursorManager"; }
    void applySkin() override;
    void timerCallback (int) override {}

    void loadCursors();
    void freeCursors();

    void setCursor (juce::Component* component, int kind);
    void applyCursor (juce::Component* component, juce::MouseCursor* cursor);
    void updateCursorForModifiers (juce::Component* component);
    void updateCursorForModifiersEntry (juce::Component* component)   { updateCursorForModifiers (component); }
    void resetCursor (juce::Component* component);
    juce::MouseCursor getCurrentCursor() const;

    // The kind of cursor the given modifier keys ask for: Ctrl copies, Alt is normal, Shift swaps;
    // the later test wins, so Ctrl beats Alt and Shift, and Alt beats Shift.
    static Kind kindForModifiers (juce::ModifierKeys modifiers);
    void updateCursorForModifiers (juce::Component* component, juce::ModifierKeys modifiers);

    juce::MouseCursor* cursorOfKind (int kind) const;
    juce::MouseCursor* getCurrentCursorPointer() const noexcept   { return currentCursor; }

    ORVO_DECLARE_SINGLETON (MDICursorManager)

private:
    std::unique_ptr<juce::MouseCursor> loadCursor (const juce::XmlElement* cursors, const char* tag) const;

    std::unique_ptr<juce::MouseCursor> copyCursor;
    juce::MouseCursor* currentCursor = nullptr;
    std::unique_ptr<juce::MouseCursor> normalCursor, swapCursor, noopCursor, moveCursor;

    JUCE_DECLARE_NON_COPYABLE (MDICursorManager)
};
