#include "manager/Wyn_SearchWidgetComponent.h"
#include "uiframe/NoKeyboard.h"
#include "manager/Wyn_ViewportComponent.h"

Wyn_SearchWidgetComponent::Wyn_SearchWidgetComponent (int itemId, const juce::String& name, int align, int size)
    : juce::ToolbarItemComponent (itemId, "Toolbar Search Widget", false),
      toolbarItemId (itemId), widgetName (name), widgetAlign (align), widgetSize (size)
{
    minWidth = size % 65536;
    maxWidth = size / 65536;
    searchField.setMultiLine (false);
    searchField.addListener (this);
    addAndMakeVisible (searchField);
    // The item holds a field, which takes the keyboard and rings itself; the item around it
    // takes none.
    NoKeyboard::keepOff (*this);
}

Wyn_SearchWidgetComponent::~Wyn_SearchWidgetComponent()
{
    searchField.removeListener (this);
}

void Wyn_SearchWidgetComponent::setText (const juce::String& newText)
{
    // The editor tells its listeners later, from the message loop; the delay starts now.
    searchField.setText (newText, false);
    textEditorTextChanged (searchField);
}

bool Wyn_SearchWidgetComponent::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = 333;
    minSize = widgetSize > 0 ? minWidth : 80;
    maxSize = widgetSize > 0 ? maxWidth : 52768;
    return true;
}

void Wyn_SearchWidgetComponent::contentAreaChanged (const juce::Rectangle<int>& area)
{
    searchField.setSize (area.getWidth() - 2, juce::jmin (area.getHeight() - 2, 22));
    searchField.setCentrePosition (area.getCentre());
    setVisible (true);
}

void Wyn_SearchWidgetComponent::timerCallback()
{
    stopTimer();
    text = searchField.getText();
    if (auto* viewport = findParentComponentOfClass<Wyn_ViewportComponent>())
        viewport->getListView()->setSearchText (text);
}

void Wyn_SearchWidgetComponent::clearSearch (juce::Component* view, const juce::String& name)
{
    if (view == nullptr)
        return;
    if (auto* widget = dynamic_cast<Wyn_SearchWidgetComponent*> (view); widget != nullptr && widget->widgetName == name)
        widget->setText ({});
    for (auto* child : view->getChildren())
        clearSearch (child, name);
}
