#include "app/PluginHostApp.h"
#include "app/ModalRunner.h"
#include "app/StandaloneFilterWindow.h"
#include "config/AppProperties.h"
#include "config/SettingsFile.h"
#include "config/SettingsManager.h"
#include "platform/KeyboardState.h"
#include "platform/dsp/Denormals.h"

bool PluginHostApp::initialised = false;
bool PluginHostApp::settingsResetRequested = false;
juce::File PluginHostApp::resetSettingsPath;

PluginHostApp::PluginHostApp() = default;
PluginHostApp::~PluginHostApp() = default;

const juce::String PluginHostApp::getApplicationVersion()
{
    return juce::StringArray { juce::String (1), juce::String (0), juce::String (196) }.joinIntoString (".");
}

void PluginHostApp::initialise (const juce::String&)
{
    platform::enableFlushToZero();

    settingsResetRequested = false;
    initialised = true;

    SettingsFile::setUp();

    mainWindow = std::make_unique<StandaloneFilterWindow> ("Orvo-Edit", juce::Colours::black);

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget (this);

    if (platform::isShiftKeyDownNow() && offerSettingsReset())
        return;

    mainWindow->setVisible (true);
    scheduleTestQuitIfAsked();
}

bool PluginHostApp::offerSettingsReset()
{
    if (! ModalRunner::showOkCancel (juce::MessageBoxIconType::WarningIcon, "Reset Orvo-Edit?",
                                     "Are you sure you want to reset all Orvo-Edit settings?"))
        return false;

    settingsResetRequested = true;
    if (auto* settings = AppProperties::getInstance()->getUserSettings())
        resetSettingsPath = settings->getFile();

    ModalRunner::showMessage (juce::MessageBoxIconType::InfoIcon, "Orvo-Edit Settings Have Been Reset!",
                              "Please restart the application normally.  The application will now quit.");
    quit();
    return true;
}

void PluginHostApp::scheduleTestQuitIfAsked()
{
    // Lets the smoke test start the program, have its window drawn and quit it the normal way.
    const auto quitAfter = juce::SystemStats::getEnvironmentVariable ("ORVO_QUIT_AFTER_MS", {});
    if (quitAfter.isEmpty())
        return;

    const auto snapshotPath = juce::SystemStats::getEnvironmentVariable ("ORVO_SNAPSHOT", {});
    juce::Timer::callAfterDelay (juce::jmax (1, quitAfter.getIntValue()), [this, snapshotPath]
    {
        if (snapshotPath.isNotEmpty() && mainWindow != nullptr && juce::File::isAbsolutePath (snapshotPath))
        {
            auto image = mainWindow->createComponentSnapshot (mainWindow->getLocalBounds());
            juce::File target (snapshotPath);
            target.deleteFile();
            juce::FileOutputStream out (target);
            if (out.openedOk())
                juce::PNGImageFormat().writeImageToStream (image, out);
        }

        systemRequestedQuit();
    });
}

void PluginHostApp::shutdown()
{
    if (! initialised)
        return;

    mainWindow = nullptr;
    AppProperties::getInstance()->closeFiles();
    commandManager = nullptr;

    if (settingsResetRequested)
    {
        SettingsManager::deleteInstance();
        if (resetSettingsPath.existsAsFile())
            resetSettingsPath.deleteFile();
    }
}
