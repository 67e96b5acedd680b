#include "widgets/MagnifiableTextEditor.h"
#include "widgets/Wyn_MagnifierContainer.h"

namespace
{
    // The framework's own command id for a text editor's Return (its listeners' return-key call).
    constexpr int textEditorReturnCommand = 0x10003002;
}

MagnifiableTextEditor::MagnifiableTextEditor()
{
    setName ("MAGNIFIABLE_TEXT_EDITOR_COMP");

    textEditor = std::make_unique<juce::TextEditor> (juce::String(), 0);
    addAndMakeVisible (*textEditor);
    textEditor->addKeyListener (this);
    // Word wrap is asked for, but a single line never wraps.
    textEditor->setMultiLine (false, true);
    textEditor->setReturnKeyStartsNewLine (false);

    startTimer (caretBlinkMs);
    setVisible (true);
}

MagnifiableTextEditor::~MagnifiableTextEditor()
{
    stopTimer();
    setKeyTarget (nullptr);
    textEditor->removeKeyListener (this);
}

void MagnifiableTextEditor::setKeyTarget (juce::Component* target)
{
    if (auto* old = keyTarget.getComponent())
        old->removeKeyListener (this);
    keyTarget = target;
    if (target != nullptr)
        target->addKeyListener (this);
}

void MagnifiableTextEditor::sendReturnToEditor()
{
    // Straight away rather than posted, as the framework's own Return would be: the listeners act
    // before the next key arrives. Reached through the component's public command handler.
    static_cast<juce::Component&> (*textEditor).handleCommandMessage (textEditorReturnCommand);
}

bool MagnifiableTextEditor::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // A closed entry leaves the window's keys to the grid, the readouts and the strip: it would
    // take their arrows and Delete into text nobody sees.
    if (origin != textEditor.get() && ! isOpen())
        return false;

    caretVisible = true;

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        sendReturnToEditor();
        // From the inner editor itself the key is spent: its own handling would tell its
        // listeners a second time. From the window it stays free for the window's other listeners.
        return origin == textEditor.get();
    }
    if (origin != textEditor.get())
        return textEditor->keyPressed (key);
    return false;
}

bool MagnifiableTextEditor::isOpen() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

void MagnifiableTextEditor::timerCallback()
{
    if (keyTarget == nullptr && Wyn_MagnifierContainer::findEnclosing (*this) != nullptr)
        if (auto* host = Wyn_MagnifierContainer::findHostWindow (*this); host != nullptr && host != keyTarget.getComponent())
            setKeyTarget (host);

    caretVisible = ! caretVisible;
    repaint();
}

void MagnifiableTextEditor::resized()
{
    textEditor->setBounds (getLocalBounds());
}

juce::Rectangle<int> MagnifiableTextEditor::getCaretArea() const
{
    // The inner editor's caret (its border, text offset and indents included), one pixel wide.
    return textEditor->getCaretRectangle().withWidth (1) + textEditor->getPosition();
}

void MagnifiableTextEditor::paintOverChildren (juce::Graphics& g)
{
    g.setColour (caretVisible ? juce::Colours::black : juce::Colours::transparentBlack);
    g.fillRect (getCaretArea());
}
