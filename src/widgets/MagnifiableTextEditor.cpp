#include "widgets/MagnifiableTextEditor.h"

MagnifiableTextEditor::MagnifiableTextEditor()
{
    setName ("MAGNIFIABLE_TEXT_EDITOR_COMP");

    textEditor = std::make_unique<juce::TextEditor> (juce::String(), 0);
    addAndMakeVisible (*textEditor);
    textEditor->addKeyListener (this);
    textEditor->setMultiLine (false, false);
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

bool MagnifiableTextEditor::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // A key shows the caret at once, so a magnified copy never lags a typed character.
    caretVisible = true;
    return false;
}

void MagnifiableTextEditor::timerCallback()
{
    caretVisible = ! caretVisible;
}

void MagnifiableTextEditor::resized()
{
    textEditor->setBounds (getLocalBounds());
}
