#include "mdi/MDITabCompButtonBar.h"
#include "mdi/MDICustomTabBarButton.h"
#include "mdi/MDITabbedComponent.h"

MDITabCompButtonBar::MDITabCompButtonBar (MDITabbedComponent& ownerToUse, Orientation orientation)
    : juce::TabbedButtonBar (orientation), owner (ownerToUse)
{
    addGapTarget();
}

MDITabCompButtonBar::~MDITabCompButtonBar()
{
    extraTabsButton.reset();
    gapTargets.clear();
}

void MDITabCompButtonBar::addGapTarget()
{
    addAndMakeVisible (gapTargets.add (new MDITabDragTarget()));
}

void MDITabCompButtonBar::addTab (const juce::String& name, juce::Colour colour, int insertIndex)
{
    const int count = getNumTabs();
    const int position = (insertIndex < 0 || insertIndex > count) ? count : insertIndex;
    displayOrder.insert (position, count);
    addGapTarget();
    juce::TabbedButtonBar::addTab (name, colour, count);
}

void MDITabCompButtonBar::removeTab (int tabIndex)
{
    displayOrder.removeFirstMatchingValue (tabIndex);
    for (auto& entry : displayOrder)
        if (entry > tabIndex)
            --entry;

    if (gapTargets.size() > 1)
    {
        removeChildComponent (gapTargets.getLast());
        gapTargets.removeLast();
    }

    juce::TabbedButtonBar::removeTab (tabIndex, false);
}

void MDITabCompButtonBar::moveTab (int tabIndex, int gapIndex)
{
    const int p = displayOrder.indexOf (tabIndex);
    if (p < 0 || gapIndex == p || gapIndex == p + 1)
        return;

    const int target = p < gapIndex ? gapIndex - 1 : gapIndex;
    displayOrder.move (p, target >= displayOrder.size() ? -1 : target);
    resized();
}

void MDITabCompButtonBar::clearTabs()
{
    for (auto* t : gapTargets)
        removeChildComponent (t);
    gapTargets.clear();
    addGapTarget();
    displayOrder.clear();
    juce::TabbedButtonBar::clearTabs();
}

void MDITabCompButtonBar::resized()
{
    const bool horizontal = ! isVertical();
    const int depth = horizontal ? getHeight() : getWidth();
    const int length = horizontal ? getWidth() : getHeight();

    juce::Array<int> best;
    for (int t = 0; t < getNumTabs(); ++t)
        best.add (getTabButton (t) != nullptr ? getTabButton (t)->getBestTabLength (depth) : 0);

    int total = -gapWidth;
    for (auto l : best)
        total += l + gapWidth;

    double scale = 1.0;
    if (total > length)
        scale = juce::jmax (0.7, (double) length / (double) total);

    int numVisible = displayOrder.size();
    if (length < scale * total)
    {
        // Too many tabs for the bar: the extra-tabs button takes the bar's end, and as many tabs
        // as fit at 70 % of their length share the rest. The tabs stop short of the button so it
        // never covers the last visible tab's text or close button.
        if (extraTabsButton == nullptr)
        {
            extraTabsButton.reset (getLookAndFeel().createTabBarExtrasButton());
            extraTabsButton->addListener (this);
            extraTabsButton->setAlwaysOnTop (true);
            extraTabsButton->setTriggeredOnMouseDown (true);
            addAndMakeVisible (extraTabsButton.get());
        }

        const int s = juce::jmax (1, (int) (juce::jmin (getWidth(), getHeight()) * 0.7));
        extraTabsButton->setSize (s, s);
        if (horizontal)
            extraTabsButton->setCentrePosition (getWidth() - s / 2 - 1, getHeight() / 2);
        else
            extraTabsButton->setCentrePosition (getWidth() / 2, getHeight() - s / 2 - 1);

        // The gaps keep their width; only the tabs shrink, to no less than 70 %.
        const int p = juce::jmax (1, length - s - gapWidth);
        int sumOfLengths = 0;
        numVisible = 0;
        for (int i = 0; i < displayOrder.size(); ++i)
        {
            const int l = best[displayOrder[i]];
            if (i > 0 && (sumOfLengths + l) * 0.7 + gapWidth * (i + 1) > p)
                break;
            numVisible = i + 1;
            sumOfLengths += l;
        }
        scale = sumOfLengths > 0 ? juce::jmax (0.7, (double) (p - gapWidth * numVisible) / (double) sumOfLengths) : 1.0;
    }
    else
    {
        extraTabsButton.reset();
    }
    numVisibleTabs = numVisible;

    int pos = gapWidth;
    if (getNumTabs() > 0 && ! gapTargets.isEmpty())
    {
        gapTargets[0]->setBounds (0, 0, gapWidth, getHeight());
        gapTargets[0]->setIndex (0);
    }

    juce::TabBarButton* front = nullptr;
    for (int i = 0; i < displayOrder.size(); ++i)
    {
        const int t = displayOrder[i];
        auto* button = getTabButton (t);
        // Rounded down while the extra-tabs button is shown, so the tabs stay clear of it.
        const int l = extraTabsButton != nullptr ? (int) std::floor (best[t] * scale)
                                                 : juce::roundToInt (best[t] * scale);

        if (button != nullptr)
        {
            if (i < numVisible)
            {
                if (horizontal)
                    button->setBounds (pos, 0, l, getHeight());
                else
                    button->setBounds (0, pos, getWidth(), l);
                button->toBack();
                if (t == getCurrentTabIndex())
                    front = button;
                button->setVisible (true);
            }
            else
            {
                button->setVisible (false);
            }
        }

        if (i + 1 < gapTargets.size())
        {
            gapTargets[i + 1]->setBounds (pos + l, 0, gapWidth, getHeight());
            gapTargets[i + 1]->setIndex (i + 1);
        }
        pos += l + gapWidth;
    }

    if (! gapTargets.isEmpty())
        gapTargets.getLast()->setBounds (pos - gapWidth, 0, juce::jmax (0, getWidth() - pos + gapWidth), getHeight());

    if (front != nullptr)
        front->toFront (false);
    for (auto* gap : gapTargets)
        gap->toFront (false);
    if (extraTabsButton != nullptr)
        extraTabsButton->toFront (false);
}

juce::Array<int> MDITabCompButtonBar::getHiddenTabs() const
{
    juce::Array<int> hidden;
    for (int i = numVisibleTabs; i < displayOrder.size(); ++i)
        hidden.add (displayOrder[i]);
    return hidden;
}

juce::PopupMenu MDITabCompButtonBar::createExtraTabsMenu() const
{
    juce::PopupMenu menu;
    for (auto t : getHiddenTabs())
        menu.addItem (t + 1, getTabNames()[t], true, t == getCurrentTabIndex());
    return menu;
}

void MDITabCompButtonBar::chooseFromExtraTabsMenu (int menuResult)
{
    const int tab = menuResult - 1;
    if (tab >= 0 && tab < getNumTabs())
        setCurrentTabIndex (tab, true);
}

void MDITabCompButtonBar::buttonClicked (juce::Button* button)
{
    if (button == extraTabsButton.get())
        showExtraTabsMenu();
}

void MDITabCompButtonBar::showExtraTabsMenu()
{
    juce::Component::SafePointer<MDITabCompButtonBar> self (this);
    createExtraTabsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (extraTabsButton.get()),
                                         [self] (int result)
                                         {
                                             if (self != nullptr)
                                                 self->chooseFromExtraTabsMenu (result);
                                         });
}

void MDITabCompButtonBar::currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    owner.changeCallback (newCurrentTabIndex, newCurrentTabName);
}

void MDITabCompButtonBar::popupMenuClickOnTab (int tabIndex, const juce::String& tabName)
{
    owner.popupMenuClickOnTab (tabIndex, tabName);
}

juce::TabBarButton* MDITabCompButtonBar::createTabButton (const juce::String& tabName, int tabIndex)
{
    return owner.createTabButton (tabName, tabIndex);
}

bool MDITabCompButtonBar::isInterestedInDragSource (const SourceDetails& details)
{
    return dynamic_cast<juce::TableListBox*> (details.sourceComponent.get()) != nullptr;
}

void MDITabCompButtonBar::selectTabUnderMouse (const SourceDetails& details)
{
    auto* under = getComponentAt (details.localPosition);
    if (auto* button = dynamic_cast<MDICustomTabBarButton*> (under))
        if (auto* tabs = MDITabbedComponent::findEnclosing (this))
            tabs->setCurrentTabIndex (button->getIndex(), true);
}

void MDITabCompButtonBar::itemDragEnter (const SourceDetails& details)   { selectTabUnderMouse (details); }
void MDITabCompButtonBar::itemDragMove (const SourceDetails& details)    { selectTabUnderMouse (details); }
