#include "tools/GUILogWindow.h"
#include "tools/GUILogger.h"

namespace
{
    std::unique_ptr<GUILogWindow>& guiLogWindow()
    {
        static std::unique_ptr<GUILogWindow> window;
        return window;
    }

    juce::String takeGuiLogText()
    {
        auto* logger = GUILogger::getInstanceWithoutCreating();
        return logger != nullptr ? logger->takePendingText() : juce::String();
    }
}

GUILogWindow::GUILogWindow()
    : LogWindow ("GUI Log...", takeGuiLogText),
      logger (GUILogger::getInstance())
{
}

GUILogWindow::~GUILogWindow()
{
    LogWindow::stopUpdates();
    logger.reset();
}

GUILogWindow* GUILogWindow::showWindow (juce::Component* around)
{
    return showOnce (guiLogWindow (), around);
}

GUILogWindow* GUILogWindow::getWindow() noexcept   { return guiLogWindow().get(); }
void GUILogWindow::deleteWindow()                  { guiLogWindow().reset(); }

void GUILogWindow::startUpdates()
{
    if (logger != nullptr)
        logger->setDisabled (false);
    LogWindow::startUpdates();
}

void GUILogWindow::stopUpdates()
{
    LogWindow::stopUpdates();
    if (logger != nullptr)
        logger->setDisabled (true);
}
