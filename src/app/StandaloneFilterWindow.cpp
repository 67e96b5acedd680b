#include "app/StandaloneFilterWindow.h"
#include "config/AppProperties.h"
#include "config/SettingsManager.h"

namespace
{
    constexpr int defaultWidth = 1280;
    constexpr int defaultHeight = 800;
    constexpr int centreMarker = -100;   // a stored position of -100 centres the window
}

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour)
    : juce::DocumentWindow (title, backgroundColour, juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);

    // The settings are read once while the editor is built.
    if (auto* settings = SettingsManager::getInstance())
        settings->loadSettings();

    restoreWindowBounds();
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    saveWindowBounds();
}

void StandaloneFilterWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void StandaloneFilterWindow::restoreWindowBounds()
{
    auto* settings = AppProperties::getInstance()->getUserSettings();
    const int x = settings != nullptr ? settings->getIntValue ("windowX", centreMarker) : centreMarker;
    const int y = settings != nullptr ? settings->getIntValue ("windowY", centreMarker) : centreMarker;
    const int w = settings != nullptr ? settings->getIntValue ("windowWidth", defaultWidth) : defaultWidth;
    const int h = settings != nullptr ? settings->getIntValue ("windowHeight", defaultHeight) : defaultHeight;

    const int width = juce::jlimit (400, 8192, w);
    const int height = juce::jlimit (300, 8192, h);

    if (x == centreMarker || y == centreMarker)
        centreWithSize (width, height);
    else
        setBounds (x, y, width, height);
}

void StandaloneFilterWindow::saveWindowBounds()
{
    if (auto* settings = AppProperties::getInstance()->getUserSettings())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
        settings->setValue ("windowWidth", getWidth());
        settings->setValue ("windowHeight", getHeight());
    }
}
