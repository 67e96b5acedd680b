#include "dialogs/ApplicationSettings.h"
#include "dialogs/AuditionTabComponent.h"
#include "dialogs/GUITabComponent.h"
#include "dialogs/MouseTab.h"
#include "dialogs/UndoRedoTab.h"
#include "dialogs/WorkspaceTabComponent.h"
#include "uiframe/DialogFrame.h"

ApplicationSettings::ApplicationSettings (juce::Component* opener)
    : ownerComponent (opener)
{
    setName ("ApplicationSettings");

    tabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (30);

    const juce::Colour tabColour (0xffd3d3d3);
    tabs->addTab ("Workspace", tabColour, new WorkspaceTabComponent (false), true);
    tabs->addTab ("Mouse", tabColour, new MouseTab(), true);
    tabs->addTab ("Undo/Redo", tabColour, new UndoRedoTab(), true);
    tabs->addTab ("Auditions", tabColour, new AuditionTabComponent(), true);
    tabs->addTab ("GUI", tabColour, new GUITabComponent(), true);
    tabs->setCurrentTabIndex (0, true);

    setSize (728, 400);
}

ApplicationSettings::~ApplicationSettings()
{
    tabs.reset();
}

void ApplicationSettings::selectTab (int n)
{
    tabs->setCurrentTabIndex (n - 1, true);
}

int ApplicationSettings::show (juce::Component* opener, juce::Component* centreAround, int tabNumberFromOne)
{
    ApplicationSettings settings (opener);
    settings.selectTab (tabNumberFromOne);
    return DialogFrame::showModal (title, settings, centreAround);
}

void ApplicationSettings::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (122, 122, 122));
}

void ApplicationSettings::resized()
{
    tabs->setBounds (getLocalBounds());
}
