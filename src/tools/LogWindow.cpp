#include "tools/LogWindow.h"
#include "uiframe/iEditorRoot.h"

LogWindow::LogWindow (const juce::String& title, TextSource textSource)
    : juce::DialogWindow (title, juce::Colour (0xff808080), false, false),
      source (std::move (textSource))
{
    textView.setMultiLine (true, false);
    textView.setReadOnly (false);
    textView.setScrollToShowCursor (false);
    textView.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff));
    textView.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    textView.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain));
    textView.setSize (1024, 640);
    setContentNonOwned (&textView, true);
    setUsingNativeTitleBar (false);
    setResizable (true, true);
    setSize (1024, 640);
}

LogWindow::~LogWindow()
{
    stopTimer();
    clearContentComponent();
}

void LogWindow::placeAround (juce::Component* around)
{
    juce::Component* editor = around != nullptr ? iEditorRoot::componentHolding (*around) : nullptr;
    centreAroundComponent (editor, 1024, 640);
    addToDesktop (getDesktopWindowStyleFlags() | juce::ComponentPeer::windowAppearsOnTaskbar);
    setVisible (true);
}

void LogWindow::bringBack()
{
    if (! isShowing() || isMinimised())
    {
        setVisible (true);
        addToDesktop (getDesktopWindowStyleFlags() | juce::ComponentPeer::windowAppearsOnTaskbar);
        if (isMinimised())
            setMinimised (false);
    }
    toFront (true);
}

void LogWindow::startUpdates()
{
    startTimer (refreshMs);
}

void LogWindow::stopUpdates()
{
    stopTimer();
}

void LogWindow::refresh()
{
    const auto text = source ? source() : juce::String();
    if (text.isEmpty())
        return;
    textView.moveCaretToEnd();
    textView.insertTextAtCaret (text);
}

void LogWindow::closeButtonPressed()
{
    stopUpdates();
    textView.clear();
    setVisible (false);
}
