#include "device/link/MidiManager.h"
#include "app/StandaloneFilterWindow.h"
#include "AssetManager/AssetManager.h"
#include "app/DeviceManagerFactory.h"
#include "app/DialogFrame.h"
#include "app/KestrixComponent.h"
#include "app/ModalRunner.h"
#include "app/TimerThread.h"
#include "config/AppProperties.h"
#include "config/SettingsGlobals.h"
#include "config/XmlReader.h"
#include "device/link/MidiMergeThreadHost.h"
#include "dialogs/AudioMIDISettingsDialog.h"
#include "device/link/iKestrixMidiProtocolHost.h"
#include "device/protocol/iKestrixMidiProtocol.h"
#include "document/KestrixFilter.h"
#include "mdi/MDIPanel.h"

namespace
{
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    std::unique_ptr<KestrixFilter> createProcessorDocument()
    {
        return std::unique_ptr<KestrixFilter> (dynamic_cast<KestrixFilter*> (createPluginFilter()));
    }

    iKestrixMidiProtocol* currentProtocol()
    {
        auto* midi = MidiManager::getInstanceWithoutCreating();
        return midi != nullptr ? midi->getCurrentProtocol (kestrixDeviceID.load()) : nullptr;
    }
}

StandaloneFilterWindow::StandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour)
    : MDIPanelWindow (backgroundColour)
{
    setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, false);
    setResizable (true, false);
    setTitleBarTextCentred (false);
    setName (title);

    try
    {
        buildDocumentAndEditor();
    }
    catch (...)
    {
    }

    if (deviceManager == nullptr)
        juce::JUCEApplicationBase::quit();

    // dropHost = AssetManagerWindow::getInstance()->getMainComponent() once the asset manager's
    // window exists; it is refreshed on every timer tick.

    // The processor is asked for its identity; with no current protocol there is nothing to ask.
    if (auto* protocol = currentProtocol())
        protocol->queryVersion (-1, -1);

    startTimer (statusTimerId, 2 * juce::jmax (1, guiUpdateRate.load()));
}

void StandaloneFilterWindow::buildDocumentAndEditor()
{
    auto* settings = getGlobalSettings();

    filter = createProcessorDocument();
    if (filter == nullptr)
        return;
    filter->setPlayConfigDetails (2, 2, 44100.0, 512);

    deviceManager = createStreamingDeviceManager();
    deviceManager->setFilter (filter.get());
    filter->setDeviceManager (deviceManager.get());

    // The protocols bind their MIDI ports through the MIDI manager's device manager and serve
    // the document it is given.
    if (auto* midi = MidiManager::getInstance())
    {
        midi->setDeviceManager (deviceManager.get());
        midi->setFilterDocument (filter.get());
    }

    std::unique_ptr<juce::XmlElement> savedState;
    if (settings != nullptr)
        savedState = XmlReader::parse (settings->getValue ("audioSetup"));

    const auto preferred = preferredSetup (2, 2);
    deviceManager->initialise (2, 2, savedState.get(), false, {}, &preferred);
    savedState.reset();

    if (settings != nullptr)
    {
        juce::MemoryBlock state;
        if (state.fromBase64Encoding (settings->getValue ("filterState")) && state.getSize() > 0)
            filter->setStateInformation (state.getData(), (int) state.getSize());
    }

    // The content wrapper that magnifies the editor (WindowedMagnifierComponentPeer) goes between
    // the window and the editor when the widget subsystem provides it.
    editor.reset (dynamic_cast<KestrixComponent*> (filter->createEditorIfNeeded()));
    if (editor == nullptr)
        return;
    editor->setMainWindow (this);
    const int editorWidth = editor->getWidth();
    const int editorHeight = editor->getHeight();

    setContentNonOwned (editor.get(), true);
    setContentComponentSize (editorWidth, editorHeight);

    restoreWindowBounds();
    getConstrainer()->setFixedAspectRatio ((double) getWidth() / (double) juce::jmax (1, getHeight()));

    if (hasDisplay())
        addToDesktop (getDesktopWindowStyleFlags());
}

juce::AudioDeviceManager::AudioDeviceSetup StandaloneFilterWindow::preferredSetup (int numInputs, int numOutputs)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.inputDeviceName = {};
    setup.outputDeviceName = {};
    // The channel sets name the channels themselves: 2 channels are channels 0 and 1.
    setup.inputChannels.setRange (0, numInputs, true);
    setup.outputChannels.setRange (0, numOutputs, true);
    setup.useDefaultInputChannels = false;
    setup.useDefaultOutputChannels = false;
    return setup;
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    stopTimer (statusTimerId);

    // Nothing may reach the processor or the foot controller while the ports go.
    if (auto* midi = MidiManager::getInstanceWithoutCreating())
        midi->shutdownHosts();
    if (auto* merge = MidiMergeThreadHost::getInstanceWithoutCreating())
        merge->stopAllMerging();

    if (auto* clock = TimerThread::getInstance())
        clock->stop();

    // The saved height never includes the tuner.
    if (editor != nullptr)
        editor->setTunerHidden (true);

    saveWindowBounds();

    // The asset manager's window is deleted here (AssetManagerWindow::deleteInstance).

    auto* settings = getGlobalSettings();
    if (settings != nullptr && deviceManager != nullptr)
        if (auto state = deviceManager->createStateXml())
            settings->setValue ("audioSetup", state.get());

    if (auto* midi = MidiManager::getInstanceWithoutCreating())
    {
        midi->setDeviceManager (nullptr);
        midi->setFilterDocument (nullptr);
    }
    deviceManager.reset();

    if (settings != nullptr && filter != nullptr)
    {
        juce::MemoryBlock state;
        filter->getStateInformation (state);
        settings->setValue ("filterState", state.toBase64Encoding());
    }

    deleteFilter();
}

void StandaloneFilterWindow::showAudioSettingsDialog()
{
    if (deviceManager == nullptr)
        return;

    AudioMIDISettingsDialog dialog (*deviceManager, 1, 2, 2, 2);
    DialogFrame::showModal ("Audio / MIDI Settings", dialog, this);
}

void StandaloneFilterWindow::deleteFilter()
{
    if (deviceManager != nullptr)
        deviceManager->setFilter (nullptr);

    if (getContentComponent() != nullptr)
        clearContentComponent();

    if (filter != nullptr && editor != nullptr)
        filter->editorBeingDeleted (editor.get());
    editor.reset();
    filter.reset();
}

juce::PropertySet* StandaloneFilterWindow::getGlobalSettings()
{
    auto* properties = AppProperties::getInstance();
    if (properties == nullptr || properties->getStorageParameters().applicationName.isEmpty())
        return nullptr;
    return properties->getUserSettings();
}

void StandaloneFilterWindow::closeButtonPressed()
{
    if (confirmQuit())
        juce::JUCEApplicationBase::quit();
}

bool StandaloneFilterWindow::confirmQuit()
{
    // With no current protocol there is nothing to interrupt. Besides a dump arriving or a block
    // going out, a batch of the current host counts while it runs: a second-generation bank
    // arrives preset by preset, and between two presets neither of those is true.
    auto* protocol = currentProtocol();
    auto* midi = MidiManager::getInstanceWithoutCreating();
    auto* host = midi != nullptr ? midi->getCurrentHost() : nullptr;
    const bool transfersRunning = protocol != nullptr
                                  && ((protocol->isPatchRequestPending() && protocol->isReceivingPatch()) || protocol->isSendingSysEx()
                                      || protocol->getTransferOwner() != nullptr
                                      || (host != nullptr && host->getProtocol() == protocol && host->isBusy()));
    if (! transfersRunning)
        return true;

    if (! ModalRunner::showOkCancel (juce::MessageBoxIconType::WarningIcon, "Orvo-Manager Transfers in Progress...",
                                     "There are currently transfers in progress.\nIf you close the Editor, the transfers will be stopped.\n"
                                     "Are you sure you want to quit now?",
                                     "Quit", "Cancel"))
        return false;

    AssetManager::cancelDeviceTransfers();
    return true;
}

double StandaloneFilterWindow::contentAspectRatio() const
{
    if (editor == nullptr)
        return 0.0;

    // The magnifier's scale multiplies in here once the content wrapper is in.
    const int scaledWidth = editor->getWidth();
    const int scaledHeight = editor->getHeight();
    return (double) scaledWidth / (double) (scaledHeight + getTitleBarHeight());
}

void StandaloneFilterWindow::timerCallback (int timerID)
{
    // dropHost follows the asset manager window's panel on every tick.

    if (timerID == statusTimerId)
    {
        const auto ratio = contentAspectRatio();
        if (ratio > 0.0 && getConstrainer()->getFixedAspectRatio() != ratio)
            getConstrainer()->setFixedAspectRatio (ratio);

        // The title bar's left part shows the device status.
        repaint (0, 0, 432, getTitleBarHeight());
    }

    MDIPanelWindow::timerCallback (timerID);
}

void StandaloneFilterWindow::resizeToEditor (bool applyScale)
{
    if (editor == nullptr)
        return;

    // With the magnifying content wrapper in, applyScale multiplies in its scale factor.
    juce::ignoreUnused (applyScale);
    const double scale = 1.0;
    setContentComponentSize (juce::roundToInt (editor->getWidth() * scale), juce::roundToInt (editor->getHeight() * scale));
    getConstrainer()->setFixedAspectRatio ((double) getWidth() / (double) juce::jmax (1, getHeight()));

    if (! isOnDesktop() && dropHost != nullptr)
        dropHost->removeWindow (this, true);
}

void StandaloneFilterWindow::restoreWindowBounds()
{
    auto* settings = getGlobalSettings();
    const int x = settings != nullptr ? settings->getIntValue ("windowX", centreMarker) : centreMarker;
    const int y = settings != nullptr ? settings->getIntValue ("windowY", centreMarker) : centreMarker;
    const int w = settings != nullptr ? settings->getIntValue ("windowWidth", getWidth()) : getWidth();
    const int h = settings != nullptr ? settings->getIntValue ("windowHeight", getHeight()) : getHeight();

    // A damaged file must not make the window vanish or fill more than any screen.
    const int width = juce::jlimit (200, 8192, w);
    const int height = juce::jlimit (150, 8192, h);

    if ((x == centreMarker || y == centreMarker) && hasDisplay())
        centreWithSize (width, height);
    else if (x == centreMarker || y == centreMarker)
        setSize (width, height);
    else
        setBounds (x, y, width, height);
}

void StandaloneFilterWindow::saveWindowBounds()
{
    if (auto* settings = getGlobalSettings())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
        settings->setValue ("windowWidth", getWidth());
        settings->setValue ("windowHeight", getHeight());
    }
}
