#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  A single-line text entry that a magnifier can enlarge: it owns its inner juce::TextEditor,
    listens to its keys and blinks a caret flag for the magnified copy. The magnifier itself
    reads caretVisible and the inner editor; this class only keeps them current.

    Every key-listener registration it makes is undone in its destructor.                    */
class MagnifiableTextEditor : public juce::Component,
                              public juce::KeyListener,
                              public juce::Timer
{
public:
    MagnifiableTextEditor();
    ~MagnifiableTextEditor() override;

    juce::TextEditor* getTextEditor() const noexcept   { return textEditor.get(); }
    bool isCaretVisible() const noexcept              { return caretVisible; }

    // Listens to the keys of another component as well (only one at a time); null stops.
    void setKeyTarget (juce::Component* target);
    juce::Component* getKeyTarget() const noexcept    { return keyTarget.getComponent(); }

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void timerCallback() override;
    void resized() override;

    static constexpr int caretBlinkMs = 380;

private:
    std::unique_ptr<juce::TextEditor> textEditor;
    bool caretVisible = false;
    juce::Component::SafePointer<juce::Component> keyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagnifiableTextEditor)
};
