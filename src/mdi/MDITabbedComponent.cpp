#include "mdi/MDITabbedComponent.h"
#include "mdi/MDICustomTabBarButton.h"

namespace
{
    bool isDeletedByTabs (juce::Component* c)
    {
        return c != nullptr && (bool) c->getProperties() [MDITabbedComponent::deleteByTabKey];
    }
}

MDITabbedComponent::MDITabbedComponent (juce::TabbedButtonBar::Orientation orientation)
{
    tabs = std::make_unique<MDITabCompButtonBar> (*this, orientation);
    addAndMakeVisible (*tabs);
}

MDITabbedComponent::~MDITabbedComponent()
{
    getProperties().clear();
    clearTabs();
    tabs.reset();
}

void MDITabbedComponent::setTabBarDepth (int newDepth)
{
    if (newDepth != tabDepth)
    {
        tabDepth = newDepth;
        resized();
    }
}

void MDITabbedComponent::addTab (const juce::String& name, juce::Colour colour, juce::Component* content,
                                 bool deleteWhenNotNeeded, int insertIndex)
{
    // Contents stay in tab-index order (the bar always appends its tab); the insert index only
    // places the new tab in the bar's display order.
    contentComponents.add (content);
    if (content != nullptr)
        content->getProperties().set (deleteByTabKey, deleteWhenNotNeeded);
    tabs->addTab (name, colour, insertIndex);
    resized();
}

void MDITabbedComponent::removeTab (int tabIndex)
{
    if (! juce::isPositiveAndBelow (tabIndex, contentComponents.size()))
        return;

    auto* content = contentComponents[tabIndex];
    if (content == panelComponent.getComponent())
    {
        removeChildComponent (content);
        panelComponent = nullptr;
    }

    if (isDeletedByTabs (content))
        delete content;

    contentComponents.remove (tabIndex);
    tabs->removeTab (tabIndex);
}

juce::Component* MDITabbedComponent::getTabContentComponent (int tabIndex) const
{
    return contentComponents[tabIndex];
}

void MDITabbedComponent::clearTabs()
{
    if (auto* shown = panelComponent.getComponent())
    {
        shown->setVisible (false);
        removeChildComponent (shown);
        panelComponent = nullptr;
    }

    // The bar announces the change of tab while it clears: no content may be listed by then.
    const auto contents = contentComponents;
    contentComponents.clear();

    if (tabs != nullptr)
        tabs->clearTabs();

    for (int i = contents.size(); --i >= 0;)
    {
        auto* c = contents[i];
        if (isDeletedByTabs (c))
        {
            c->getProperties().clear();
            delete c;
        }
    }
}

void MDITabbedComponent::setOutline (int thickness)
{
    outlineThickness = thickness;
    repaint();
}

void MDITabbedComponent::setOrientation (juce::TabbedButtonBar::Orientation orientation)
{
    tabs->setOrientation (orientation);
    resized();
}

void MDITabbedComponent::changeCallback (int newCurrentTabIndex, const juce::String& newTabName)
{
    if (auto* shown = panelComponent.getComponent())
    {
        shown->setVisible (false);
        removeChildComponent (shown);
    }
    panelComponent = nullptr;

    if (newCurrentTabIndex >= 0)
    {
        if (auto* content = getTabContentComponent (newCurrentTabIndex))
        {
            panelComponent = content;
            addAndMakeVisible (content);
            content->toFront (true);
        }
        repaint();
    }

    resized();
    currentTabChanged (newCurrentTabIndex, newTabName);
}

void MDITabbedComponent::currentTabChanged (int, const juce::String&) {}
void MDITabbedComponent::popupMenuClickOnTab (int, const juce::String&) {}

juce::TabBarButton* MDITabbedComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    return new MDICustomTabBarButton (tabName, *tabs, tabIndex);
}

MDITabbedComponent* MDITabbedComponent::findEnclosing (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr; c = c->getParentComponent())
        if (auto* t = dynamic_cast<MDITabbedComponent*> (c))
            return t;
    return nullptr;
}

void MDITabbedComponent::lookAndFeelChanged()
{
    for (auto* c : contentComponents)
        if (c != nullptr)
            c->lookAndFeelChanged();
}

juce::Rectangle<int> MDITabbedComponent::contentArea() const
{
    auto area = getLocalBounds();
    switch (getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:     return area.withTrimmedTop (tabDepth);
        case juce::TabbedButtonBar::TabsAtBottom:  return area.withTrimmedBottom (tabDepth);
        case juce::TabbedButtonBar::TabsAtLeft:    return area.withTrimmedLeft (tabDepth);
        case juce::TabbedButtonBar::TabsAtRight:   return area.withTrimmedRight (tabDepth);
    }
    return area;
}

void MDITabbedComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::TabbedComponent::backgroundColourId));

    auto content = contentArea();
    const int current = getCurrentTabIndex();
    if (current >= 0)
    {
        g.setColour (tabs->getTabBackgroundColour (current));
        g.fillRect (content);
    }

    if (outlineThickness > 0)
    {
        g.setColour (findColour (juce::TabbedComponent::outlineColourId));
        auto outline = content;
        if (getOrientation() == juce::TabbedButtonBar::TabsAtTop)
            outline = outline.withTop (outline.getY() - 1);
        g.drawRect (outline, outlineThickness);
    }
}

void MDITabbedComponent::resized()
{
    auto bounds = getLocalBounds();
    const int border = outlineThickness + edgeIndent;
    const int barBorder = tabDepth + edgeIndent;
    juce::BorderSize<int> indents (border);

    switch (getOrientation())
    {
        case juce::TabbedButtonBar::TabsAtTop:
            tabs->setBounds (0, 0, getWidth(), tabDepth);
            indents.setTop (barBorder);
            break;
        case juce::TabbedButtonBar::TabsAtBottom:
            tabs->setBounds (0, getHeight() - tabDepth, getWidth(), tabDepth);
            indents.setBottom (barBorder);
            break;
        case juce::TabbedButtonBar::TabsAtLeft:
            tabs->setBounds (0, 0, tabDepth, getHeight());
            indents.setLeft (barBorder);
            break;
        case juce::TabbedButtonBar::TabsAtRight:
            tabs->setBounds (getWidth() - tabDepth, 0, tabDepth, getHeight());
            indents.setRight (barBorder);
            break;
    }

    const auto area = indents.subtractedFrom (bounds);
    for (auto* c : contentComponents)
        if (c != nullptr)
            c->setBounds (area);
}
