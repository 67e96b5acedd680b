#include "widgets/KestrixReadout.h"
#include "widgets/Wyn_MagnifierContainer.h"
#include "widgets/iKestrixWidget.h"
#include "uiframe/iEditorRoot.h"
#include "config/SkinManager.h"
#include <atomic>

namespace
{
    std::atomic<int> hostRegistrations { 0 };
}

KestrixReadout::KestrixReadout (const juce::String& imageName, const juce::String& fontName, float fontHeight,
                                juce::Colour textColour, bool, juce::Justification just)
    : colour (textColour), justification (just)
{
    construct (imageName, fontName, fontHeight);
    inset = justification.getFlags() < 36 ? 6 : 0;
    textArea = { inset, 0, background.getWidth() - inset, background.getHeight() };
}

KestrixReadout::KestrixReadout (const juce::String& imageName, const juce::String& fontName, float fontHeight,
                                juce::Colour textColour, bool stretch, juce::Justification just,
                                juce::Rectangle<int> area)
    : colour (textColour), stretchBackground (stretch), justification (just), textArea (area)
{
    construct (imageName, fontName, fontHeight);
}

void KestrixReadout::construct (const juce::String& imageName, const juce::String& fontName, float fontHeight)
{
    setName (imageName);
    background = getSkinImageByHash (imageName.hashCode64());

    juce::Typeface::Ptr face (getSkinTypeface (fontName));
    font = face != nullptr ? std::make_unique<juce::Font> (face) : std::make_unique<juce::Font>();
    font->setHeight (fontHeight);

    editor = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
    addChildComponent (*editor);
    editor->setBorder ({});
    editor->setIndents (2, 0);
    editor->setSelectAllWhenFocused (true);
    editor->addKeyListener (this);

    setSize (background.getWidth(), background.getHeight());
}

KestrixReadout::~KestrixReadout()
{
    stopTimer();
    // Typing may still be under way: a window that outlives the readout must not keep calling it.
    releaseHosts();
    editor->removeKeyListener (this);
}

int KestrixReadout::getNumHostRegistrations() noexcept
{
    return hostRegistrations.load();
}

void KestrixReadout::setText (const juce::String& newText)
{
    text = newText;
    if (editingAllowed && editor->isVisible())
        editor->setText (text, true);
    repaint();
}

void KestrixReadout::setTextFromFloat (float value)
{
    setText (juce::String (value, 0));
}

bool KestrixReadout::isEditing() const noexcept
{
    return editor->isVisible();
}

void KestrixReadout::mouseDown (const juce::MouseEvent& e)
{
    if (editingAllowed && e.eventComponent == this)
    {
        beginEditing();
        return;
    }

    const bool inEditor = e.eventComponent == editor.get() || editor->isParentOf (e.eventComponent);
    if (! inEditor && e.eventComponent != this)
        endEditing();
}

void KestrixReadout::beginEditing()
{
    editor->setFont (*font);
    editor->setVisible (true);
    editor->setWantsKeyboardFocus (true);
    editor->setBounds (0, 0, getWidth(), getHeight());
    editor->setText (text, false);
    editor->selectAll();
    if (isShowing())
        editor->grabKeyboardFocus();

    // Keys typed while the window, not the editor, has the focus still reach the readout. The
    // host is the window that carries the (magnified) editor's keyboard input.
    if (keyHost == nullptr)
        keyHost = Wyn_MagnifierContainer::findHostWindow (*this);
    if (keyHost != nullptr && ! registeredWithKeyHost)
    {
        keyHost->addKeyListener (this);
        registeredWithKeyHost = true;
        ++hostRegistrations;
    }

    // A press anywhere else in the editor window drops the typing. Outside the editor (a dialog,
    // a test) the top-level component takes its place.
    if (mouseHost == nullptr)
    {
        if (auto* enclosing = iEditorRoot::componentHolding (*this))
            mouseHost = enclosing;
        else if (auto* top = getTopLevelComponent(); top != this)
            mouseHost = top;
    }
    if (mouseHost != nullptr && ! listening)
    {
        mouseHost->addMouseListener (this, true);
        listening = true;
    }

    startTimer (caretBlinkMs);
}

void KestrixReadout::releaseHosts()
{
    if (mouseHost != nullptr && listening)
        mouseHost->removeMouseListener (this);
    listening = false;

    if (registeredWithKeyHost)
    {
        if (keyHost != nullptr)
            keyHost->removeKeyListener (this);
        registeredWithKeyHost = false;
        --hostRegistrations;
    }
}

void KestrixReadout::endEditing()
{
    releaseHosts();
    editor->setVisible (false);
    caretOn = false;
    repaint();
    stopTimer();
}

bool KestrixReadout::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (! editor->isVisible())
        return false;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        setText (editor->getText());
        endEditing();
        sendChangeMessage();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        endEditing();
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        if (auto* widget = findParentComponentOfClass<iKestrixWidget>())
        {
            if (key.isKeyCode (juce::KeyPress::upKey))
                widget->increment (1);
            else
                widget->decrement (1);
        }
        return false;
    }

    if (originatingComponent != editor.get())
        editor->keyPressed (key);
    return false;
}

void KestrixReadout::timerCallback()
{
    if (! editingAllowed)
    {
        endEditing();
        return;
    }
    caretOn = ! caretOn;
    repaint();
}

bool KestrixReadout::showsWhole (const juce::String& candidate) const
{
    return font == nullptr || font->getStringWidthFloat (candidate) <= (float) textArea.getWidth();
}

void KestrixReadout::paint (juce::Graphics& g)
{
    if (background.isValid())
    {
        if (stretchBackground)
            g.drawImage (background, getLocalBounds().toFloat());
        else
            g.drawImageAt (background, 0, 0);
    }
    g.setFont (*font);
    g.setColour (colour);
    g.drawText (text, textArea, justification, false);
}

void KestrixReadout::paintOverChildren (juce::Graphics& g)
{
    if (! editor->isVisible())
        return;
    const auto caret = editor->getCaretRectangle().translated (editor->getX(), editor->getY() + 2);
    g.setColour (caretOn ? juce::Colours::black : juce::Colours::transparentBlack);
    g.fillRect (caret);
}
