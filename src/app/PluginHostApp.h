#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class StandaloneFilterWindow;
class WindowCheckChannel;

/*  The application object: sets up where the settings live, creates the main window (whose
    construction builds the whole editor) and the command manager, offers to reset every
    setting when Shift is held at start, and tears the shell down in a fixed order.        */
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
    juce::ApplicationCommandManager* getCommandManager() const noexcept   { return commandManager.get(); }

    static bool initialised;
    static bool settingsResetRequested;
    static juce::File resetSettingsPath;

    // What the last shut-down did with the settings file after an accepted reset.
    enum class ResetOutcome { none, deleted, alreadyAbsent, couldNotDelete };
    static ResetOutcome lastResetOutcome;

    // The state lines the windowed checks read: the status line, the preset and its blocks.
    juce::String stateReport() const;

private:
    // Asks whether all settings are to be reset; true when the user agreed (and quit is on its way).
    bool offerSettingsReset();
    void scheduleTestQuitIfAsked();

    std::unique_ptr<StandaloneFilterWindow> mainWindow;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<WindowCheckChannel> checkChannel;
};
