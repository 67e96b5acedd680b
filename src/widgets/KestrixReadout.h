#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

/*  A value text over a skin image, in which the user can type a new value: a press opens an
    inline editor, Return confirms (one change message; the owner reads getText), Escape or a
    press elsewhere drops the typed text, and the arrow keys step the owning widget. While typing,
    the readout listens to the keys of its host window and to the presses of the editor window.  */
class KestrixReadout : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::KeyListener,
                       private juce::Timer
{
public:
    // The text area follows from the justification: a left inset of 6 below 36 (centred).
    KestrixReadout (const juce::String& imageName, const juce::String& fontName, float fontHeight,
                    juce::Colour colour, bool unused, juce::Justification justification);

    // With the text area given; the background is stretched to the readout when stretchBackground.
    KestrixReadout (const juce::String& imageName, const juce::String& fontName, float fontHeight,
                    juce::Colour colour, bool stretchBackground, juce::Justification justification,
                    juce::Rectangle<int> textArea);

    ~KestrixReadout() override;

    void setText (const juce::String& newText);
    juce::String getText() const   { return text; }
    // Whether the text shows whole in the text area: a longer one is cut where the area ends.
    bool showsWhole (const juce::String& candidate) const;
    void setTextFromFloat (float value);

    void setEditingAllowed (bool allowed) noexcept   { editingAllowed = allowed; }
    bool isEditingAllowed() const noexcept           { return editingAllowed; }

    // Ends typing without applying it.
    void endEditing();
    bool isEditing() const noexcept;

    juce::TextEditor& getEditor() noexcept                   { return *editor; }
    juce::Rectangle<int> getTextArea() const noexcept        { return textArea; }
    juce::Component* getKeyHost() const noexcept             { return keyHost.getComponent(); }
    bool isCaretOn() const noexcept                          { return caretOn; }

    // How many readouts are registered with a host window at this moment; a readout that went
    // away mid-edit must leave none behind.
    static int getNumHostRegistrations() noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override   {}

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    static constexpr int caretBlinkMs = 380;

    // One blink of the caret (public so that a test steps it by hand instead of waiting for
    // it); isTimerRunning tells that the caret blinks.
    void timerCallback() override;
    using juce::Timer::isTimerRunning;

private:
    void construct (const juce::String& imageName, const juce::String& fontName, float fontHeight);
    void beginEditing();
    void releaseHosts();

    juce::String text;
    std::unique_ptr<juce::Font> font;
    juce::Colour colour;
    juce::Image background;
    std::unique_ptr<juce::TextEditor> editor;
    juce::Component::SafePointer<juce::Component> mouseHost, keyHost;
    bool editingAllowed = true;
    bool listening = false;
    bool registeredWithKeyHost = false;
    bool stretchBackground = false;
    juce::Justification justification;
    int inset = 0;
    juce::Rectangle<int> textArea;
    bool caretOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrixReadout)
};
