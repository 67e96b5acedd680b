#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A single-line text entry that keeps working inside the magnified editor: it owns its inner
    juce::TextEditor, paints a blinking caret of its own over it, and listens to the keys of the
    window that carries the magnified editor's keyboard input, so that typing reaches the entry
    while that window, not the entry, holds the keyboard focus. Return is handed to the inner
    editor as its return-key command at once: its listeners hear it and no text is inserted.

    Every key-listener registration it makes is undone in its destructor, on the component it
    was made with.                                                                           */
class MagnifiableTextEditor : public juce::Component,
                              public juce::KeyListener,
                              public juce::Timer
{
public:
    MagnifiableTextEditor();
    ~MagnifiableTextEditor() override;

    juce::TextEditor* getTextEditor() const noexcept   { return textEditor.get(); }
    bool isCaretVisible() const noexcept              { return caretVisible; }

    // Listens to the keys of another component as well (only one at a time); null stops. The
    // blink timer finds the magnified editor's host window and sets it here.
    void setKeyTarget (juce::Component* target);
    juce::Component* getKeyTarget() const noexcept    { return keyTarget.getComponent(); }

    // Where the caret is painted, in this component's coordinates.
    juce::Rectangle<int> getCaretArea() const;

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

    static constexpr int caretBlinkMs = 380;

private:
    void sendReturnToEditor();
    // Shown, with every component above it: the entry is open for typing.
    bool isOpen() const;

    std::unique_ptr<juce::TextEditor> textEditor;
    bool caretVisible = false;
    juce::Component::SafePointer<juce::Component> keyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagnifiableTextEditor)
};
