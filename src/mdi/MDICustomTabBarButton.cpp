#include "mdi/MDICustomTabBarButton.h"
#include "mdi/MDITabCompButtonBar.h"
#include "mdi/MDITabbedComponent.h"
#include "mdi/MDIPanel.h"
#include "mdi/MDIPanelWindow.h"
#include "widgets/Wyn_LookAndFeel.h"

MDICustomTabBarButton::MDICustomTabBarButton (const juce::String& name, MDITabCompButtonBar& ownerBar, int)
    : juce::TabBarButton (name, ownerBar), bar (ownerBar)
{
    closeButton.reset (getLookAndFeel().createDocumentWindowButton (juce::DocumentWindow::closeButton));
    closeButton->setSize (closeButtonSize, closeButtonSize);
    addAndMakeVisible (*closeButton);
    closeButton->addListener (this);
}

MDICustomTabBarButton::~MDICustomTabBarButton()
{
    closeButton->removeListener (this);
}

void MDICustomTabBarButton::moveTabTo (int gapIndex)
{
    bar.moveTab (getIndex(), gapIndex);
    bar.repaint();
    repaint();
}

int MDICustomTabBarButton::bestLengthFor (float textWidth, int depth, int closeButtonWidth, int tabDefaultWidth)
{
    const int value = (int) textWidth + 2 * (depth / 3) + 2 + 16 + closeButtonWidth + 8;
    if (value < 2 * depth)
        return 2 * depth;
    return juce::jmin (value, tabDefaultWidth);
}

int MDICustomTabBarButton::getBestTabLength (int depth)
{
    auto* panel = MDIPanel::findEnclosing (this);
    const auto font = panel != nullptr ? panel->getTitleFont().withHeight ((float) panel->getTitleFontSize())
                                       : juce::Font ((float) depth * 0.45f);
    const auto textWidth = getButtonText().trim().isEmpty() ? 0.0f : font.getStringWidthFloat (getButtonText().trim());
    const int maxWidth = panel != nullptr ? panel->getTabDefaultWidth() : 150;
    return bestLengthFor (std::floor (textWidth), depth, closeButton->getWidth(), maxWidth);
}

void MDICustomTabBarButton::resized()
{
    closeButton->setBounds (getWidth() - 24, 2, closeButtonSize, closeButtonSize);
}

void MDICustomTabBarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The program's look-and-feel draws the tab in the skin's tab style; under any other the
    // framework's own tab is drawn.
    auto* skinned = dynamic_cast<Wyn_LookAndFeel*> (&getLookAndFeel());
    if (skinned == nullptr)
    {
        juce::TabBarButton::paintButton (g, isMouseOver, isButtonDown);
        resized();
        return;
    }

    const auto area = getActiveArea();
    g.setOrigin (area.getPosition());
    skinned->drawMDITabButton (g, area.getWidth(), area.getHeight(), bar.getTabBackgroundColour (getIndex()), getIndex(),
                               getButtonText(), *this, bar.getOrientation(), isMouseOver, isButtonDown, getToggleState(),
                               {});
    resized();
}

void MDICustomTabBarButton::buttonClicked (juce::Button* button)
{
    if (button != closeButton.get())
        return;

    auto* tabs = MDITabbedComponent::findEnclosing (this);
    auto* panel = MDIPanel::findEnclosing (this);
    if (tabs != nullptr && panel != nullptr)
        if (auto* content = tabs->getTabContentComponent (getIndex()))
            panel->removeWindow (content, true);
}

void MDICustomTabBarButton::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    juce::TabBarButton::mouseDown (e);
}

void MDICustomTabBarButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragStarted && ! e.mouseWasClicked())
    {
        dragStarted = true;
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            container->startDragging ("tab", this, juce::ScaledImage(), true);
    }

    juce::TabBarButton::mouseDrag (e);
}

void MDICustomTabBarButton::mouseUp (const juce::MouseEvent& e)
{
    auto* panel = MDIPanel::findEnclosing (this);
    if (panel == nullptr || panel->getLocalBounds().contains (e.getEventRelativeTo (panel).getPosition()))
    {
        juce::TabBarButton::mouseUp (e);
        return;
    }

    tearOff (e);
}

void MDICustomTabBarButton::tearOff (const juce::MouseEvent& e)
{
    auto* panel = MDIPanel::findEnclosing (this);
    auto* tabs = MDITabbedComponent::findEnclosing (this);
    auto* document = tabs != nullptr ? tabs->getTabContentComponent (getIndex()) : nullptr;
    if (panel == nullptr || document == nullptr)
        return;

    const auto topLeft = e.getScreenPosition() - e.getPosition();
    document->getProperties().set (MDIPanel::deleteKey, false);

    // This button is deleted with its tab by the removal below: nothing of it is used afterwards.
    panel->removeWindow (document, true);

    auto placeOnDesktop = [panel, topLeft] (MDIPanelWindow& window)
    {
        window.dropHost = panel;
        window.addToDesktop (0);
        window.setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
        window.toFront (true);
        window.setTopLeftPosition (topLeft);
        window.setResizable (true, false);
        window.setVisible (true);
    };

    if (auto* mainWindow = MDIPanelWindow::asMainWindow (document))
    {
        placeOnDesktop (*mainWindow);
        return;
    }

    if (auto* frame = panel->prepareWindow (document))
    {
        placeOnDesktop (*frame);
        frame->dropHost = panel;
    }
}

void MDICustomTabBarButton::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* panel = MDIPanel::findEnclosing (this))
        panel->setLayoutMode (MDIPanel::Docked);
}
