#pragma once

#include "tools/LogWindow.h"
#include <memory>

class GUILogger;

// The GUI log: owns the GUI logger, switched on while the window is shown and off once it is
// hidden, so only lines logged during a show appear, besides those kept for it from the start
// (GUILogger::keepMessage).
class GUILogWindow : public LogWindow
{
public:
    GUILogWindow();
    ~GUILogWindow() override;

    static GUILogWindow* showWindow (juce::Component* around);
    static GUILogWindow* getWindow() noexcept;
    static void deleteWindow();

    void startUpdates() override;
    void stopUpdates() override;

private:
    std::unique_ptr<GUILogger> logger;
};
