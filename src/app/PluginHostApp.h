#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class StandaloneFilterWindow;

class PluginHostApp : public juce::JUCEApplication
{
public:
    PluginHostApp();
    ~PluginHostApp() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    const juce::String getApplicationName() override      { return "Orvo-Edit"; }
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override            { return true; }
    void systemRequestedQuit() override                   { quit(); }

    StandaloneFilterWindow* getMainWindow() const noexcept { return mainWindow.get(); }

    static bool initialised;
    static bool settingsResetRequested;
    static juce::File resetSettingsPath;

private:
    // Asks whether all settings are to be reset; true when the user agreed (and quit is on its way).
    bool offerSettingsReset();
    void scheduleTestQuitIfAsked();

    std::unique_ptr<StandaloneFilterWindow> mainWindow;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
};
