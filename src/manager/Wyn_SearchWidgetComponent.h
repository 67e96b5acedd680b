#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AssetManagerComponent;

/*  The search field of a viewport toolbar. What is typed reaches the list of the enclosing
    viewport after a pause in typing (500 ms), or at once after Return; Escape or leaving the
    field drops the typed text.                                                              */
class Wyn_SearchWidgetComponent : public juce::ToolbarItemComponent,
                                  public juce::ChangeBroadcaster,
                                  public juce::TextEditor::Listener,
                                  public juce::Timer
{
public:
    static constexpr int typingDelayMs = 500;
    static constexpr int returnDelayMs = 1;

    // widgetSize packs two widths as second * 65536 + first (a single width as itself).
    Wyn_SearchWidgetComponent (int itemId, const juce::String& widgetName, int widgetAlign, int widgetSize);
    ~Wyn_SearchWidgetComponent() override;

    const juce::String& getWidgetName() const noexcept   { return widgetName; }
    juce::TextEditor& getEditor() noexcept               { return searchField; }
    const juce::String& getAppliedText() const noexcept  { return text; }
    // Sets the field's text as typing would, so the delay starts.
    void setText (const juce::String& newText);

    // Empties every search field of that name inside the view.
    static void clearSearch (juce::Component* view, const juce::String& widgetName);

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

    void textEditorTextChanged (juce::TextEditor&) override        { startTimer (typingDelayMs); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override   { startTimer (returnDelayMs); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override   { stopTimer(); }
    void textEditorFocusLost (juce::TextEditor&) override          { stopTimer(); }
    void timerCallback() override;

private:
    juce::TextEditor searchField { "searchField" };
    juce::String text;
    int toolbarItemId = 0;
    juce::String widgetName;
    int minWidth = 0, maxWidth = 0;
    int widgetAlign = 0;
    int widgetSize = 0;
};
