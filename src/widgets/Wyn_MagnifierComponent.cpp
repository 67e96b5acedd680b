#include "widgets/Wyn_MagnifierComponent.h"
#include "config/SettingsGlobals.h"

namespace
{
    // How often the magnifier looks whether the accessibility values have moved.
    constexpr int accessibilityPollMs = 100;
}

Wyn_MagnifierComponent::Wyn_MagnifierComponent (juce::Component* contentToShow, juce::Component* host, bool ownsContent)
    : content (contentToShow), hostWindow (host), deleteContent (ownsContent)
{
    setName ("Wyn_MagnifierComponent");
    if (contentToShow != nullptr)
        addChildComponent (*contentToShow);
    seenAccessibilityChange = accessibilityChanged.load();
    setScaleFactor (1.0);
    startTimer (accessibilityPollMs);
}

Wyn_MagnifierComponent::~Wyn_MagnifierComponent()
{
    stopTimer();
    setComponentEffect (nullptr);
    if (auto* c = content.getComponent())
    {
        removeChildComponent (c);
        c->setTransform ({});
        if (deleteContent)
            delete c;
    }
}

void Wyn_MagnifierComponent::setScaleFactor (double newFactor)
{
    const double s = juce::jlimit (minimumScale, maximumScale, newFactor);
    if (s == scaleFactor)
        return;

    scaleFactor = s;
    if (auto* c = content.getComponent())
    {
        // Scaled, the content is always shown; back at 1 it keeps whatever visibility it has.
        if (s != 1.0)
            c->setVisible (true);
        c->setTransform (s == 1.0 ? juce::AffineTransform() : juce::AffineTransform::scale ((float) s));
        childBoundsChanged (c);
    }
    updateFilter();
    repaint();
}

void Wyn_MagnifierComponent::childBoundsChanged (juce::Component* child)
{
    if (child != nullptr && child == content.getComponent())
        setSize (juce::roundToInt (child->getWidth() * scaleFactor), juce::roundToInt (child->getHeight() * scaleFactor));
}

void Wyn_MagnifierComponent::updateFilter()
{
    // At exactly 1 the view is drawn as it is: the filter belongs to the magnified view.
    const bool wanted = accessibilityAdjustmentsActive.load() && scaleFactor != 1.0;
    if (wanted != isFilterApplied())
        setComponentEffect (wanted ? &filter : nullptr);
}

void Wyn_MagnifierComponent::timerCallback()
{
    followAccessibilitySettings();
}

void Wyn_MagnifierComponent::followAccessibilitySettings()
{
    const int change = accessibilityChanged.load();
    if (change == seenAccessibilityChange)
        return;
    seenAccessibilityChange = change;
    updateFilter();
    repaint();
}
